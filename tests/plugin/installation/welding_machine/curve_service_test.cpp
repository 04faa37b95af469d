// The conversion-curve dialog against the real welding service: what the operator confirms ends up
// in the user's curve file, the built-in curves are never offered, and a restarted service lists
// the confirmed state.
// First: before any Qt header.
#include "machine_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "common/metatype/welding_curve_json.h"
#include "component/combo_box.h"
#include "component/frameless_widget.h"
#include "curve_fixture.h"
#include "welding_machine/welding_machine_installation_node_view.h"
#include "welding_machine/fitting_form.h"
#include "welding_machine/simulation_curve_form.h"

namespace {

using curve_test::curveWithPoints;
using welding_service::testing::ServiceProcess;
// The column of actual (welder) values on a fitting page.
constexpr int kActual = FittingForm::TbwCurveColumn_Actual;

// Runs before the service starts so that it loads these curves at startup. The path is the same
// one userFile() reads back.
void writeUserCurves(const ServiceProcess& service, const std::vector<WeldingCurve>& curves) {
    const auto file = service.home() / "telm_ws/config/Welding/simulation_curve_io.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << nlohmann::json(curves).dump(2);
}

// Keeps the service's order, so the comparisons check order as well as membership.
std::vector<std::string> names(const std::vector<WeldingCurve>& curves) {
    std::vector<std::string> out;
    for (const auto& c : curves) out.push_back(c.welder_name);
    return out;
}

// The built-in curve file is installed alongside three user curves, so the list assertions also
// prove the built-ins are filtered out. client_ talks to the service's fixed port.
class CurveServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        service_.installCurveFile(TELM_BUILTIN_CURVE_FILE);
        writeUserCurves(service_, {curveWithPoints("User A"), curveWithPoints("User B"), curveWithPoints("Old")});
        ASSERT_TRUE(service_.start());
        ASSERT_TRUE(service_.waitUntilServing());
    }
    std::filesystem::path userFile() const { return service_.home() / "telm_ws/config/Welding/simulation_curve_io.json"; }
    // Reads the file through the service process and parses it strictly; a malformed file throws
    // here.
    std::vector<WeldingCurve> fileCurves() const {
        return nlohmann::json::parse(service_.readFile(userFile())).get<std::vector<WeldingCurve>>();
    }

    ServiceProcess service_{"curve_dialog_service"};
    WeldClientPtr client_ = curve_test::clientAt(welding_service::testing::kFixedPort);
};

TEST_F(CurveServiceTest, ConfirmedEditsReachTheUserFileAndSurviveARestart) {
    curve_test::DialogHarness d(client_);
    d.show();
    ASSERT_EQ(d.listed(), QStringList({"User A", "User B", "Old"}));  // none of the built-in models

    ASSERT_TRUE(d.select("User A"));
    // Page 1, row 2, actual column: the feedback-current welder value of the third point.
    ASSERT_TRUE(d.type(1, 2, kActual, "350"));  // feedback current, third point
    ASSERT_TRUE(d.select("User B"));
    ASSERT_TRUE(d.rename("User C"));
    ASSERT_TRUE(d.select("Old"));
    // Deletes "Old", then adds a new default curve that the service stores as "Custom Welder_1".
    d.remove();
    d.add();
    d.openPage(3);
    // The new curve's page 3 is empty, so this click adds row 0, which the next line fills with
    // 120.
    d.dialog->page(3)->findChild<QAbstractButton*>("pbn_add")->click();
    ASSERT_TRUE(d.type(3, 0, kActual, "120"));
    d.confirm();
    EXPECT_FALSE(d.isOpen());
    // One confirm emits sigDataChanged exactly once, however many curves changed.
    EXPECT_EQ(d.data_changed, 1);
    EXPECT_EQ(d.lastToast().first, -1) << d.lastToast().second.toStdString();

    // Stored in place, new ones appended: the renamed curve is new to the service.
    const std::vector<std::string> expected = {"User A", "Custom Welder_1", "User C"};
    const std::vector<WeldingCurve> listed = client_->getAllWeldingCurve();
    EXPECT_EQ(names(listed), expected);
    const std::vector<WeldingCurve> stored = fileCurves();
    ASSERT_EQ(names(stored), expected);
    EXPECT_DOUBLE_EQ(stored[0].sim_voltage_to_actual_current.data_points.at(2).welder_value, 350.0);
    EXPECT_FALSE(stored[0].sim_voltage_to_actual_current.data_curves.empty());  // the service derived them
    EXPECT_EQ(stored[2].sim_voltage_to_actual_voltage.data_points.size(), 3u);
    // The added curve holds only the single point typed on page 3.
    ASSERT_EQ(stored[1].actual_current_to_sim_voltage.data_points.size(), 1u);
    EXPECT_DOUBLE_EQ(stored[1].actual_current_to_sim_voltage.data_points[0].welder_value, 120.0);
    EXPECT_EQ(stored[1].file_source_type, EXTERNAL_FILE);

    // After SIGTERM and a restart, the service reloads the user file, and show() fetches the list
    // again.
    service_.sendSignal(SIGTERM);
    ASSERT_TRUE(service_.waitExit().has_value());
    ASSERT_TRUE(service_.start());
    ASSERT_TRUE(service_.waitUntilServing());
    d.show();
    EXPECT_EQ(d.listed(), QStringList({"User A", "Custom Welder_1", "User C"}));
}

// The page's curve button opens the dialog; a rename of the chosen model leaves the page showing
// the stored name as invalid rather than choosing another model by itself.
class PageCurveTest : public machine_test::MachineNodeServiceTest {};

// Renames the only model, which is also the node's selected one, and checks that the node keeps
// "User A" while the service holds only "User Z".
TEST_F(PageCurveTest, CurveButtonOpensTheDialogAndTheModelListFollowsAConfirm) {
    writeUserCurves(service_, {curveWithPoints("User A")});
    ASSERT_TRUE(startService());
    auto node = startHost();
    node->set_welder_type("User A");
    host_->pageArea()->show();
    host_->showPage(0);
    auto* view = dynamic_cast<WeldingMachineInstallationNodeView*>(
        host_->findPage(machine_test::kNodeName)->installationView.get());
    ASSERT_TRUE(view);
    auto* models = view->findChild<ComboBox*>("cmb_welder_type");
    ASSERT_EQ(models->currentText(), "User A");
    SimulationCurveForm* dialog = view->curveDialog();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->isVisible());
    // The dialog's container sits on the view's top-level window, not inside the page.
    EXPECT_EQ(dialog->container()->parentWidget(), view->window());  // over the whole window

    auto* open = view->findChild<QAbstractButton*>("pbn_simulation_curve");
    ASSERT_TRUE(open);
    open->click();
    ASSERT_TRUE(dialog->isVisible());
    ASSERT_EQ(dialog->findChild<QComboBox*>("cmb_welder_type")->count(), 1);
    ASSERT_TRUE(host_->keyboard().enter(dialog->findChild<QAbstractButton*>("tbn_rename"), "User Z"));
    dialog->findChild<QAbstractButton*>("pbn_confirm")->click();
    EXPECT_FALSE(dialog->isVisible());

    EXPECT_EQ(node->get_welder_type(), "User A");  // nothing chosen behind the operator's back
    EXPECT_EQ(models->currentText(), "User A");
    EXPECT_EQ(models->property("box_valid").toString(), "invalid");
    // "User Z" appears after the stale "User A", which stays at index 0 and is marked invalid.
    EXPECT_GE(models->findText("User Z"), 1);
    EXPECT_EQ(models->findText("User A", Qt::MatchExactly), 0);
    EXPECT_EQ(names(weld_model_->getWeldClientPtr()->getAllWeldingCurve()), std::vector<std::string>{"User Z"});
}

}  // namespace
