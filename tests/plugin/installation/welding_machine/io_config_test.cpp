// The welder IO dialog on its own, and its Save and Cancel round trips through the page to the
// stored roles.
// First: before any Qt header.
#include "machine_fixture.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>

#include "component/combo_box.h"
#include "component/frameless_widget.h"
#include "welding_machine/welder_io_config_form.h"
#include "welding_machine/welding_machine_installation_node_view.h"

using namespace telm::pendio;
using namespace machine_test;

namespace {

// Each test gets a fresh dialog made over window_ with a null first argument, so the form is
// tested with no node, host or page behind it.
class IoConfigFormTest : public ::testing::Test {
protected:
    QWidget window_;
    WelderIOConfigForm* form_ = new WelderIOConfigForm(nullptr, &window_);

    // Looked up by object name on every call, so each check sees the page the stack shows at that
    // moment.
    QStackedWidget* pages() { return form_->findChild<QStackedWidget*>("stk_config"); }
    // The title label sits under the form's container(), not directly under the form, so it is
    // searched there.
    QString title() { return form_->container()->findChild<QLabel*>("lbl_title")->text(); }
};

// A fresh dialog starts on page_io with the IO title, and each mode change must move the page and
// the title together.
TEST_F(IoConfigFormTest, TheFirstModeAppliesAndPageAndTitleAgree) {
    EXPECT_EQ(pages()->currentWidget()->objectName(), "page_io");
    EXPECT_EQ(title(), "IO Address Configuration");
    form_->setWelderCommMode(WelderCommMode_ModbusTcp);  // a fresh dialog's first mode always applies
    EXPECT_EQ(pages()->currentWidget()->objectName(), "page_modbus");
    EXPECT_EQ(title(), "Modbus Address Configuration");
    form_->setWelderCommMode(WelderCommMode_IO);
    EXPECT_EQ(pages()->currentWidget()->objectName(), "page_io");
    EXPECT_EQ(title(), "IO Address Configuration");
    // The stack is moved directly, without the form, so the next check only passes if the repeated
    // IO call leaves the stack untouched.
    pages()->setCurrentIndex(0);
    form_->setWelderCommMode(WelderCommMode_IO);  // the same mode again changes nothing
    EXPECT_EQ(pages()->currentIndex(), 0);
}

TEST_F(IoConfigFormTest, TenRoleBoxesShowTheirListsAndSelections) {
    // The window is shown first because isVisible() is true only when every ancestor is visible
    // too; otherwise every count below would be zero.
    window_.show();
    form_->setWelderCommMode(WelderCommMode_IO);
    form_->show();
    int visible = 0;
    // Every ComboBox child is found, hidden or not, and only the visible ones are counted: IO mode
    // shows 10 of them.
    for (ComboBox* box : form_->findChildren<ComboBox*>()) visible += box->isVisible() ? 1 : 0;
    EXPECT_EQ(visible, 10);
    for (auto role : {WelderIOConfigForm::WireFeedingState, WelderIOConfigForm::WireRetractingState,
                      WelderIOConfigForm::GasFlowingState, WelderIOConfigForm::EmerStop})
        EXPECT_FALSE(form_->roleBox(role)->isVisible());

    form_->setDigitalInputIoNames({"in_0", "in_1"});
    form_->setAnalogOutputVoltageIoNames({"ao_0", "ao_1"});
    // GasFlowingState is one of the four hidden boxes above, yet it holds both entries from the
    // two-name digital input list.
    EXPECT_EQ(form_->roleBox(WelderIOConfigForm::GasFlowingState)->count(), 2);  // hidden boxes are filled too
    form_->setWelderReadyName("in_1");
    EXPECT_EQ(form_->getWelderReadyName(), "in_1");
    form_->setSetVoltageName("ao_0");
    EXPECT_EQ(form_->getSetVoltageName(), "ao_0");
    // The lookup is case-sensitive: "IN_1" matches no entry, so the box drops its earlier "in_1"
    // selection rather than keeping it.
    form_->setWelderReadyName("IN_1");  // exact text only
    EXPECT_EQ(form_->getWelderReadyName(), "");
    // No name list was given for the arc on/off role, so its box has nothing to select and its
    // getter reads "".
    EXPECT_EQ(form_->getArcOnOffName(), "");  // an empty list

    // Either button closes the dialog before it reports.
    bool hidden_when_reported = false;
    // The spy keeps the bool argument of each emission: Cancel reports false, Save reports true.
    QSignalSpy finished(form_, &WelderIOConfigForm::sigFinished);
    // Runs at emission time, so it records whether the dialog was already hidden when the signal
    // went out.
    QObject::connect(form_, &WelderIOConfigForm::sigFinished, [&] { hidden_when_reported = !form_->isVisible(); });
    QTest::mouseClick(form_->findChild<QPushButton*>("pbn_cancel"), Qt::LeftButton);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_FALSE(finished.at(0).at(0).toBool());
    EXPECT_TRUE(hidden_when_reported);
    // Cancel hid the dialog, so it is shown again before Save. The second emission overwrites
    // hidden_when_reported, so the later check is about Save alone.
    form_->show();
    QTest::mouseClick(form_->findChild<QPushButton*>("pbn_save"), Qt::LeftButton);
    ASSERT_EQ(finished.count(), 2);
    EXPECT_TRUE(finished.at(1).at(0).toBool());
    EXPECT_TRUE(hidden_when_reported);
}

using IoConfigPageTest = MachineNodeTest;

// Runs the whole path: the node's stored roles, the page's config button, the dialog, and back
// into the node on Save or Cancel.
TEST_F(IoConfigPageTest, SaveStoresTheChosenRolesAndCancelLeavesThemStored) {
    auto node = startHost();
    // A role stored before the dialog opens, to check that opening the dialog reads the stored
    // roles.
    node->set_arc_ok(node->getIo("standard_input_5"));
    host_->pageArea()->show();
    host_->showPage(0);
    auto* view = dynamic_cast<WeldingMachineInstallationNodeView*>(host_->findPage(kNodeName)->installationView.get());
    WelderIOConfigForm* form = view->ioConfigForm();
    auto* comm_config = view->findChild<QPushButton*>("pbn_comm_config");

    // The page's comm config button is what opens the dialog and fills it from the node.
    QTest::mouseClick(comm_config, Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->welderCommMode(), WelderCommMode_IO);
    EXPECT_EQ(form->getArcOkName(), "standard_input_5");
    EXPECT_EQ(form->getWelderReadyName(), "");  // unassigned shows no entry
    form->setWelderReadyName("standard_input_1");
    form->setFeedbackVoltageName("standard_analog_input_1");
    form->setSetCurrentName("standard_analog_output_0");
    form->setWireFeedingName("standard_output_3");
    // An empty name clears the role, so after Save get_arc_ok() holds no IO.
    form->setArcOkName("");
    QTest::mouseClick(form->findChild<QPushButton*>("pbn_save"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    ASSERT_TRUE(node->get_welder_ready());
    EXPECT_EQ(node->get_welder_ready()->getDisplayName(), "standard_input_1");
    EXPECT_EQ(node->get_feedback_voltage()->getDisplayName(), "standard_analog_input_1");
    EXPECT_EQ(node->get_set_current()->getDisplayName(), "standard_analog_output_0");
    EXPECT_EQ(node->get_wire_feeding()->getDisplayName(), "standard_output_3");
    EXPECT_FALSE(node->get_arc_ok());
    // Gas flowing was never assigned, and Save leaves it empty.
    EXPECT_FALSE(node->get_gas_flowing());

    // Cancel keeps the stored roles, and the next showing shows them, not the cancelled choice.
    QTest::mouseClick(comm_config, Qt::LeftButton);
    form->setWelderReadyName("standard_input_9");
    QTest::mouseClick(form->findChild<QPushButton*>("pbn_cancel"), Qt::LeftButton);
    EXPECT_EQ(node->get_welder_ready()->getDisplayName(), "standard_input_1");
    // The mode is changed on the node, not in the dialog. The next opening must follow it to
    // page_modbus while still showing the role saved above.
    node->set_welder_comm_mode(0);
    QTest::mouseClick(comm_config, Qt::LeftButton);
    EXPECT_EQ(form->getWelderReadyName(), "standard_input_1");
    EXPECT_EQ(form->findChild<QStackedWidget*>("stk_config")->currentWidget()->objectName(), "page_modbus");
}

}  // namespace
