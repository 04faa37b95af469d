// The welding-machine page through its widgets and the kit's keyboard, on the simulated
// controller's IO through the robot proxy: boxes, panel, set values, jogs, torch, robustness.
// First: before any Qt header.
#include "machine_fixture.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cmath>

#include "component/combo_box.h"
#include "component/toast_form.h"
#include "component/touch_button.h"
#include "pendant_support.h"
#include "robot_math/pose.h"
#include "welding_machine/welder_io_config_form.h"
#include "welding_machine/welding_machine_installation_node_view.h"

using namespace telm::pendio;
using namespace telm::pendio::host;
using namespace machine_test;
using telm::sim::RobotIo;
using telm::test::waitUntil;

namespace {

// The torch mesh pose when the tool offset cannot be read. It is also the second operand of
// pose_trans when the offset can be read.
const std::vector<double> kFixedTorchPose{0, 0, 0, 0, 3.14, -1.57};

// Fixture helpers over the page: its widgets by object name, showing it, and its toasts.
template <class Base>
class PageFixture : public Base {
protected:
    // Toasts are found through host_, which still exists here because fixture members are
    // destroyed only after TearDown. They are deleted before the base runs.
    void TearDown() override {
        for (ToastForm* toast : toasts()) delete toast;
        Base::TearDown();
    }

    // Looked up from the host's page record on each call, so it follows whichever host startHost()
    // built last.
    WeldingMachineInstallationNodeView* view() {
        return dynamic_cast<WeldingMachineInstallationNodeView*>(
            this->host_->findPage(kNodeName)->installationView.get());
    }
    template <class W>
    W* widget(const char* name) {
        W* w = view()->template findChild<W*>(name);
        // A missing widget becomes a named test failure rather than an unexplained null.
        EXPECT_TRUE(w) << name;
        return w;
    }
    // Shows the page and lets the node fill it.
    void openPage() {
        // The page area is shown first so the page becomes visible. Index 0 is taken as the
        // welding page, as every test here relies on.
        this->host_->pageArea()->show();
        this->host_->showPage(0);
    }
    QList<ToastForm*> toasts() {
        // An empty list when no host was started, so TearDown also works for such a test.
        return this->host_ ? this->host_->pageArea()->template findChildren<ToastForm*>() : QList<ToastForm*>{};
    }
    QString toastText() {
        const auto all = toasts();
        // The newest toast is the last one found. With no toast, the text is empty, so contains()
        // checks fail cleanly.
        if (all.isEmpty()) return {};
        return all.back()->template findChild<QLabel*>("lbl_text")->text();
    }
    // The lamp's state is read from its border-image property, which the tests compare with words
    // such as "fatal" and "finished".
    QString lamp(const char* name) { return widget<QLabel>(name)->property("qproperty-border-image").toString(); }
    bool enter(const char* edit, const std::string& text) {
        // Typed through the host's keyboard. It returns false when the keyboard rejects the text,
        // as with -1 or 10000.5 below.
        return this->host_->keyboard().enter(widget<QLineEdit>(edit), text);
    }
    double analogOut(int index) {
        // Reads the simulated controller directly, not the page, so it shows what actually reached
        // the output.
        return this->robotIo([&](RobotIo& r) { return r.standard_analog_outputs[index]; });
    }
    bool digitalOut(int index) {
        return this->robotIo([&](RobotIo& r) { return bool(r.standard_outputs[index]); });
    }
    void setAnalogIn(int index, double volts) {
        this->robotIo([&](RobotIo& r) { r.standard_analog_inputs[index] = volts; });
    }
    // One refresh of the panel, as its timer runs it.
    void refresh() { QMetaObject::invokeMethod(view(), "onUpdateTimerTimeout", Qt::DirectConnection); }

    // Holds the button until its jog acts, running `check` while held, then releases it.
    void holdButton(const char* name, const std::function<void()>& while_held) {
        auto* button = widget<TouchTbn>(name);
        bool pressed = false;
        // The jog acts on pressed0, so the helper waits for that signal rather than for the mouse
        // event alone.
        auto connection = QObject::connect(button, &TouchTbn::pressed0, [&] { pressed = true; });
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_TRUE(waitUntil([&] { return pressed; }));
        // Disconnected before returning, because the lambda captures the local `pressed` by
        // reference and must not fire after the helper ends.
        QObject::disconnect(connection);
        while_held();
        QTest::mouseRelease(button, Qt::LeftButton);
    }
};

using MachineViewTest = PageFixture<MachineNodeTest>;
using MachineViewServiceTest = PageFixture<MachineNodeServiceTest>;

// The N/A entries carry 0 under Qt::UserRole - 1, the role where QStandardItemModel keeps item
// flags.
TEST_F(MachineViewTest, FixedBoxesOfferOnlyWhatThePageSupports) {
    auto node = startHost();
    openPage();
    auto* weld_type = widget<ComboBox>("cmb_weld_type");
    ASSERT_EQ(weld_type->count(), 2);
    EXPECT_EQ(weld_type->itemText(0), "Arc Welding");
    EXPECT_TRUE(weld_type->itemText(1).endsWith(" (N/A)")) << weld_type->itemText(1).toStdString();
    EXPECT_EQ(weld_type->itemData(1, Qt::UserRole - 1).toInt(), 0);
    auto* comm = widget<ComboBox>("cmb_communication");
    ASSERT_EQ(comm->count(), 2);
    EXPECT_EQ(comm->itemText(0), "Modbus Tcp (N/A)");
    EXPECT_EQ(comm->itemData(0, Qt::UserRole - 1).toInt(), 0);
    EXPECT_EQ(comm->itemText(1), "IO");
    // Index 1 is the IO entry, matching comm mode 1, which a NEW installation stores.
    EXPECT_EQ(comm->currentIndex(), 1);
    auto* mode = widget<ComboBox>("cmb_working_mode");
    ASSERT_EQ(mode->count(), 1);
    EXPECT_EQ(mode->itemText(0), "Separation");
    // Working mode 3 is the only one offered, and it is the default a NEW installation stores.
    EXPECT_EQ(mode->itemData(0).toInt(), 3);
    EXPECT_EQ(mode->property("box_valid").toString(), "valid");
    // The service is down: the model box holds the stored (empty) name alone, marked.
    auto* model = widget<ComboBox>("cmb_welder_type");
    // The service is down, so no model list arrives and the box holds only the stored empty name.
    EXPECT_EQ(model->count(), 1);
    EXPECT_EQ(model->property("box_valid").toString(), "invalid");
    EXPECT_EQ(widget<QLabel>("lbl_set_current_unit")->text(), "A");
    EXPECT_EQ(widget<QLabel>("lbl_feedback_voltage_unit")->text(), "V");
    EXPECT_EQ(widget<QLabel>("lbl_weld_type")->property("qproperty-font").toString(), "description");
    EXPECT_EQ(widget<QLabel>("lbl_set_voltage_unit")->property("qproperty-font").toString(), "unit");
    EXPECT_EQ(widget<QPushButton>("pbn_comm_config")->property("qproperty").toString(), "pbn_0");
}

TEST_F(MachineViewTest, AnUnsupportedStoredWorkingModeGoesOnceAnotherIsChosen) {
    // Stores a working mode the page does not support before the page is first filled.
    startHost()->set_welder_working_mode(0);
    openPage();
    auto* mode = widget<ComboBox>("cmb_working_mode");
    ASSERT_EQ(mode->count(), 2);
    // The stored unsupported mode is listed first and selected, with Separation after it.
    EXPECT_EQ(mode->itemText(0), "Standard(Unsupported)");
    EXPECT_EQ(mode->currentIndex(), 0);
    EXPECT_EQ(mode->property("box_valid").toString(), "invalid");
    // startHost()'s result was discarded above, so the node is fetched from the host again.
    auto node = std::dynamic_pointer_cast<WeldingMachineInstallationNode>(host_->installationNode(kNodeName));
    mode->setCurrentIndex(1);
    // Choosing Separation removes the unsupported entry and stores 3.
    EXPECT_EQ(mode->count(), 1);
    EXPECT_EQ(mode->currentText(), "Separation");
    EXPECT_EQ(mode->property("box_valid").toString(), "valid");
    EXPECT_EQ(node->get_welder_working_mode(), 3);
}

TEST_F(MachineViewTest, CommunicationModeSwitchesButtonsAndStores) {
    auto node = startHost();
    node->set_welder_comm_mode(0);
    openPage();
    EXPECT_TRUE(widget<QPushButton>("pbn_simulation_curve")->isHidden());
    EXPECT_FALSE(widget<TouchTbn>("tbn_fault_reset")->isHidden());
    node->set_welder_ready(node->getIo("standard_input_0"));
    // The ready input is high and analog input 0 is at 2.0 V. So in Modbus mode, the fatal lamps
    // and 0.00 readings come from the mode, not from the inputs.
    robotIo([](RobotIo& r) { r.standard_inputs[0] = true; });
    setAnalogIn(0, 2.0);
    node->set_feedback_current(node->getIo("standard_analog_input_0"));
    refresh();
    for (const char* name : {"lbl_conn_status_icon", "lbl_welder_ready_icon", "lbl_arc_ok_icon",
                             "lbl_wire_feeding_state_icon", "lbl_wire_retracting_state_icon",
                             "lbl_gas_flowing_state_icon"})
        EXPECT_EQ(lamp(name), "fatal") << name;
    EXPECT_EQ(widget<QLabel>("lbl_feedback_current")->text(), "0.00");
    EXPECT_EQ(widget<QLabel>("lbl_feedback_voltage")->text(), "0.00");

    // Switching the box alone stores comm mode 1 and swaps which of the two buttons is hidden.
    widget<ComboBox>("cmb_communication")->setCurrentIndex(1);
    EXPECT_EQ(node->get_welder_comm_mode(), 1);
    EXPECT_FALSE(widget<QPushButton>("pbn_simulation_curve")->isHidden());
    EXPECT_TRUE(widget<TouchTbn>("tbn_fault_reset")->isHidden());
    refresh();
    EXPECT_EQ(lamp("lbl_conn_status_icon"), "finished");
    EXPECT_EQ(lamp("lbl_welder_ready_icon"), "finished");
    // No arc-ok role is assigned, so its lamp stays fatal even in IO mode.
    EXPECT_EQ(lamp("lbl_arc_ok_icon"), "fatal");
    // Feedback current reads 55 times the analog input: 2.0 V gives 110.00.
    EXPECT_EQ(widget<QLabel>("lbl_feedback_current")->text(), "110.00");
}

TEST_F(MachineViewTest, FeedbackReadingsShowTheSourcesCurrentAndVoltage) {
    auto node = startHost();
    node->set_feedback_current(node->getIo("standard_analog_input_0"));
    node->set_feedback_voltage(node->getIo("standard_analog_input_1"));
    openPage();
    // Both inputs get the same voltage. Current scales by 55 (0.5 to 27.50, 10.0 to 550.00).
    // Voltage follows no single factor: 1.0 gives 0.00 while 0.5 gives 2.50.
    const struct {
        double volts;
        const char* current;
        const char* voltage;
    } readings[] = {
        {0.0, "0.00", "0.00"},   {0.5, "27.50", "2.50"},  {0.6, "33.00", "3.00"}, {1.0, "55.00", "0.00"},
        {2.0, "110.00", "5.00"}, {5.0, "275.00", "25.00"}, {10.0, "550.00", "58.33"},
        // The idle-arc levels are never met by a reading held in single precision.
        {0.28, "15.40", "0.00"}, {0.44, "24.20", "2.20"},
    };
    for (const auto& r : readings) {
        SCOPED_TRACE(r.volts);
        setAnalogIn(0, r.volts);
        setAnalogIn(1, r.volts);
        refresh();
        EXPECT_EQ(widget<QLabel>("lbl_feedback_current")->text(), r.current);
        EXPECT_EQ(widget<QLabel>("lbl_feedback_voltage")->text(), r.voltage);
    }
    // A digital IO in an analog role reads 0.
    node->set_feedback_voltage(node->getIo("standard_input_3"));
    refresh();
    EXPECT_EQ(widget<QLabel>("lbl_feedback_voltage")->text(), "0.00");
}

TEST_F(MachineViewTest, ThePanelRefreshesOnlyWhileThePageIsShown) {
    startHost();
    QTimer* timer = view()->updateTimer();
    // Before the page is shown, the panel timer is not running.
    EXPECT_FALSE(timer->isActive());
    openPage();
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 50);
    // Hiding the page area stops the timer, and showing it again restarts it.
    host_->pageArea()->hide();
    EXPECT_FALSE(timer->isActive());
    host_->pageArea()->show();
    EXPECT_TRUE(timer->isActive());
}

TEST_F(MachineViewTest, SetValuesWithoutAnAnalogRoleOrServiceOutputNothing) {
    auto node = startHost();
    openPage();
    // No role: nothing asked, written, stored or shown.
    ASSERT_TRUE(enter("le_set_current", "150"));
    EXPECT_FALSE(node->has_show_current());
    EXPECT_TRUE(toasts().isEmpty());
    // A digital output in the role: the same.
    node->set_set_current(node->getIo("standard_output_0"));
    ASSERT_TRUE(enter("le_set_current", "160"));
    EXPECT_FALSE(node->has_show_current());
    EXPECT_FALSE(digitalOut(0));
    EXPECT_TRUE(toasts().isEmpty());
    // The service down: nothing written, the stored value kept, a warning shown.
    robotIo([](RobotIo& r) { r.standard_analog_outputs[0] = 1.25; });
    node->set_set_voltage(node->getIo("standard_analog_output_0"));
    ASSERT_TRUE(enter("le_set_voltage", "20"));
    EXPECT_DOUBLE_EQ(analogOut(0), 1.25);
    EXPECT_FALSE(node->has_show_voltage());
    EXPECT_TRUE(toastText().contains("did not answer")) << toastText().toStdString();
    // The keyboard takes 0 to 10000 only.
    EXPECT_FALSE(enter("le_set_voltage", "-1"));
    EXPECT_FALSE(enter("le_set_voltage", "10000.5"));
}

TEST_F(MachineViewTest, OpeningWithStoredSetValuesShowsThemAndOutputsNothing) {
    auto node = startHost();
    node->set_set_current(node->getIo("standard_analog_output_0"));
    node->set_set_voltage(node->getIo("standard_analog_output_1"));
    node->set_show_current(12.5);
    node->set_show_voltage(20);
    openPage();
    // Stored set values are shown with two decimals: 12.5 becomes "12.50".
    EXPECT_EQ(widget<QLineEdit>("le_set_current")->text(), "12.50");
    EXPECT_EQ(widget<QLineEdit>("le_set_voltage")->text(), "20.00");
    // Opening the page only shows the stored values. Both analog outputs stay at 0.0 and no toast
    // appears.
    EXPECT_DOUBLE_EQ(analogOut(0), 0.0);
    EXPECT_DOUBLE_EQ(analogOut(1), 0.0);
    EXPECT_TRUE(toasts().isEmpty());
}

struct JogButtonCase {
    const char* button;
    void (WeldingMachineInstallationNode::*setRole)(const IoPtr&);
};

// Each button is paired with the setter of the role its jog drives.
const JogButtonCase kJogButtons[] = {
    {"tbn_jog_wire_feed", &WeldingMachineInstallationNode::set_wire_feeding},
    {"tbn_jog_wire_retract", &WeldingMachineInstallationNode::set_wire_retracting},
    {"tbn_jog_gas_purge", &WeldingMachineInstallationNode::set_gas_flowing},
    {"tbn_manual_spot_welding", &WeldingMachineInstallationNode::set_arc_on_off},
};

TEST_F(MachineViewTest, JogButtonsDriveTheirOutputWhileHeldInIoModeOnly) {
    auto node = startHost();
    openPage();
    int out = 0;
    for (const JogButtonCase& jog : kJogButtons) {
        SCOPED_TRACE(jog.button);
        // Outputs 1 to 4 are used in table order, one per button, so each check sees only this
        // button's output.
        ++out;
        (node.get()->*jog.setRole)(node->getIo(QString("standard_output_%1").arg(out)));
        for (int comm : {0, 1}) {
            SCOPED_TRACE(comm);
            node->set_welder_comm_mode(comm);
            holdButton(jog.button, [&] {
                // The output is high while held only when comm mode is 1 (IO).
                EXPECT_EQ(digitalOut(out), comm == 1);
                refresh();
                // No wire-feeding-state role is assigned, and the lamp stays fatal even while the
                // wire-feed output is driven.
                EXPECT_EQ(lamp("lbl_wire_feeding_state_icon"), "fatal");
            });
            EXPECT_FALSE(digitalOut(out));
        }
        // An analog output in the role: nothing moves.
        (node.get()->*jog.setRole)(node->getIo("standard_analog_output_1"));
        // With an analog output in the role, holding the button leaves analog output 1 at 0.0.
        holdButton(jog.button, [&] { EXPECT_DOUBLE_EQ(analogOut(1), 0.0); });
    }
}

TEST_F(MachineViewTest, AJogStopsWhenItsPageIsHiddenOrDestroyedWhileHeld) {
    auto node = startHost();
    node->set_arc_on_off(node->getIo("standard_output_4"));
    openPage();
    auto* button = widget<TouchTbn>("tbn_manual_spot_welding");
    QTest::mousePress(button, Qt::LeftButton);
    // Waits on the output itself, since the press reaches the controller only after the button's
    // pressed0 handling runs.
    ASSERT_TRUE(waitUntil([&] { return digitalOut(4); }));
    host_->pageArea()->hide();
    // Hiding the page while the button is still held drops the output.
    EXPECT_FALSE(digitalOut(4));

    host_->pageArea()->show();
    QTest::mousePress(button, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] { return digitalOut(4); }));
    // The page widget is deleted with no release sent. Its destruction alone must drop output 4.
    delete host_->findPage(kNodeName)->widget;  // the page goes while the button is held
    EXPECT_FALSE(digitalOut(4));
}

TEST_F(MachineViewTest, IoReadsAndJogsSurviveALostLinkAndRecoverWithIt) {
    auto node = startHost();
    node->set_welder_ready(node->getIo("standard_input_2"));
    node->set_wire_feeding(node->getIo("standard_output_6"));
    robotIo([](RobotIo& r) { r.standard_inputs[2] = true; });
    openPage();
    refresh();
    ASSERT_EQ(lamp("lbl_welder_ready_icon"), "finished");

    // From here, every digital input read on the controller drops the connection.
    robot_.controller.setFault("R1.IoControl.getStandardDigitalInput", telm::sim::ReplyFault::DropConnection);
    // Three ticks show that each failed read is handled, not only the first.
    for (int tick = 0; tick < 3; ++tick) refresh();  // nothing escapes the tick
    EXPECT_EQ(lamp("lbl_conn_status_icon"), "fatal");
    EXPECT_EQ(lamp("lbl_welder_ready_icon"), "fatal");
    holdButton("tbn_jog_wire_feed", [] {});  // a jog on the dead link neither throws nor hangs
    // The jog could not reach the controller, so output 6 stays low.
    EXPECT_FALSE(digitalOut(6));

    // The link comes back: a new logged-in proxy behind the host's IO.
    robot_.controller.clearScripts();
    std::string error;
    auto proxy = connectRobot("127.0.0.1:" + std::to_string(robot_.base), "orvo", "739048", error);
    ASSERT_TRUE(proxy) << error;
    host_->io().setBackend(std::make_shared<RigportIoBackend>(proxy));
    // After a failure the panel reads again about a second later, as its timer ticks.
    EXPECT_TRUE(waitUntil([&] {
        refresh();
        return lamp("lbl_conn_status_icon") == "finished";
    }));
    EXPECT_EQ(lamp("lbl_welder_ready_icon"), "finished");
    // Jogs work again through the new backend and release cleanly.
    holdButton("tbn_jog_wire_feed", [&] { EXPECT_TRUE(digitalOut(6)); });
    EXPECT_FALSE(digitalOut(6));
}

TEST_F(MachineViewTest, TheTorchTakesTheFixedPoseWhenTheToolOffsetCannotBeRead) {
    auto node = startHost();
    node->set_welder_type("Stored-Model");
    openPage();
    auto* model = widget<ComboBox>("cmb_welder_type");
    ASSERT_EQ(model->itemText(0), "Stored-Model");
    EXPECT_EQ(model->property("box_valid").toString(), "invalid");
    // The service is down and lists nothing, so an entry is added by hand to have something to
    // choose.
    model->addItem("Other-Model");  // as if the service listed one
    // The tool offset read fails just before the choice that places the torch.
    robot_.controller.setError("R1.RobotConfig.getTcpOffset", -1, "no tool");
    model->setCurrentIndex(1);
    EXPECT_EQ(node->get_welder_type(), "Other-Model");
    // The stored invalid entry is dropped once another model is chosen, leaving one entry.
    EXPECT_EQ(model->count(), 1);
    ASSERT_EQ(host_->render().meshes.size(), 1u);
    // With no offset, the mesh pose is exactly the fixed pose.
    EXPECT_EQ(host_->render().meshes[0].pose, kFixedTorchPose);
}

// ---- with the service ----

TEST_F(MachineViewServiceTest, ChoosingAListedModelStoresSendsAndPlacesTheTorchAtTheTool) {
    ASSERT_TRUE(startService());
    const auto models = weld_model_->getWeldClientPtr()->getAllWeldingMachineModel().second;
    ASSERT_GE(models.size(), 2u);
    const std::vector<double> tool{0.01, 0.02, 0.15, 0.0, 0.0, 0.5};
    // The simulated robot reports this tool offset, which the torch pose must include.
    robot_.controller.model().with([&](telm::sim::ModelState& s) { s.robots[0].tcp_offset = tool; });
    auto node = startHost();
    node->set_welder_type("Unlisted");
    openPage();
    auto* model = widget<ComboBox>("cmb_welder_type");
    // The listed models plus the stored unlisted name. No torch mesh is placed while the unlisted
    // model is selected.
    ASSERT_EQ(model->count(), int(models.size()) + 1);
    EXPECT_EQ(model->currentText(), "Unlisted");
    EXPECT_TRUE(host_->render().meshes.empty());
    // "Unlisted" is at index 0, so index 2 is models[1].
    model->setCurrentIndex(2);  // the second listed model
    EXPECT_EQ(node->get_welder_type(), models[1]);
    EXPECT_EQ(model->property("box_valid").toString(), "valid");
    EXPECT_TRUE(node->ensureWeldingMachineType());
    ASSERT_EQ(host_->render().meshes.size(), 1u);
    const MeshRecord& mesh = host_->render().meshes[0];
    EXPECT_EQ(mesh.name, "Welding");
    EXPECT_EQ(mesh.type, 6);
    EXPECT_EQ(mesh.file, "/root/telm_ws/extensions/Welding/3ds/welding_gun.3ds");
    // The expected pose is the tool offset composed with the fixed torch pose, compared element by
    // element within 1e-9.
    const std::vector<double> expected = telm::robot_math::pose_trans(tool, kFixedTorchPose);
    ASSERT_EQ(mesh.pose.size(), 6u);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(mesh.pose[i], expected[i], 1e-9) << i;
}

TEST_F(MachineViewServiceTest, AnEmptyStoredModelTakesTheServicesFirst) {
    auto node = startHost();  // NEW with the service down: nothing stored
    ASSERT_EQ(node->get_welder_type(), "");
    ASSERT_TRUE(startService());
    openPage();
    const auto models = weld_model_->getWeldClientPtr()->getAllWeldingMachineModel().second;
    ASSERT_FALSE(models.empty());
    EXPECT_EQ(node->get_welder_type(), models.front());
    EXPECT_EQ(widget<ComboBox>("cmb_welder_type")->currentText(), QString::fromStdString(models.front()));
    // No extra entry appears for the empty stored name: the box holds just the service's models.
    EXPECT_EQ(widget<ComboBox>("cmb_welder_type")->count(), int(models.size()));
    EXPECT_TRUE(node->ensureWeldingMachineType());
    EXPECT_EQ(host_->render().meshes.size(), 1u);
}

TEST_F(MachineViewServiceTest, SetValuesAreWrittenOnlyWhenTheCurveGivesAVoltage) {
    startHost()->set_welder_type("M500");
    // LOAD happens before the service starts, so the stored "M500" is not held there until the
    // page is opened.
    auto node = startHost();  // LOAD while the service is down: the model is not held there
    ASSERT_TRUE(startService());
    node->set_set_current(node->getIo("standard_analog_output_0"));
    node->set_set_voltage(node->getIo("standard_analog_output_1"));
    openPage();
    // Within the curve: written and stored, through the stored model's curve.
    ASSERT_TRUE(enter("le_set_current", "150"));
    // The same conversion is asked of the client after the entry, so the expected value is the one
    // the page wrote.
    const double expected = *weld_model_->getWeldClientPtr()->tryConvertCurrentToAnalogVoltage(150).value;
    EXPECT_GT(expected, 0.0);
    EXPECT_NEAR(analogOut(0), expected, 1e-9);
    EXPECT_DOUBLE_EQ(node->get_show_current(), 150.0);
    EXPECT_TRUE(toasts().isEmpty());
    // Outside the curve (-1): nothing written, nothing stored, said so.
    ASSERT_TRUE(enter("le_set_current", "9000"));
    // Output 0 and the stored current still hold the 150 result, so the out-of-curve entry changed
    // neither.
    EXPECT_NEAR(analogOut(0), expected, 1e-9);
    EXPECT_DOUBLE_EQ(node->get_show_current(), 150.0);
    EXPECT_TRUE(toastText().contains("outside the conversion curve")) << toastText().toStdString();
}

TEST_F(MachineViewServiceTest, AModelWithoutCurveWritesNothing) {
    startHost()->set_welder_type("No-Such-Model");
    // The service starts before this load, so the LOAD below tells it the stored name.
    ASSERT_TRUE(startService());  // a fresh service holds no curve
    auto node = startHost();      // LOAD: the service is told a model it has no curve for
    node->set_set_voltage(node->getIo("standard_analog_output_1"));
    // Output 1 is preset to 0.75, so an unchanged 0.75 shows nothing was written.
    robotIo([](RobotIo& r) { r.standard_analog_outputs[1] = 0.75; });
    openPage();
    ASSERT_TRUE(enter("le_set_voltage", "20"));
    EXPECT_DOUBLE_EQ(analogOut(1), 0.75);
    EXPECT_FALSE(node->has_show_voltage());
    EXPECT_TRUE(toastText().contains("no conversion curve")) << toastText().toStdString();
}

}  // namespace
