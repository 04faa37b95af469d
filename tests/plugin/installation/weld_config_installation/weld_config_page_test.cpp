// The "Welding Config" page through its widgets, in the kit's in-process host.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <pendio/host/host_user_interaction.h>

#include "component/point_set_panel.h"
#include "weld_config_installation_node_view.h"
#include "weld_config_test_support.h"

namespace {

using namespace std::chrono_literals;
using namespace weld_config_test;
using telm::pendio::host::PositionAnswer;

// Collects the plug-in's debug lines while it lives.
class LogCapture {
public:
    // A captureless lambda is needed to convert to QtMessageHandler, so the handler reaches the
    // list through the static lines_. While it is installed, every Qt message is recorded and none
    // is passed on to the previous handler.
    LogCapture() {
        lines_ = &lines;
        previous_ = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
            if (lines_) lines_->push_back(text);
        });
    }
    // Puts the former handler back before clearing lines_, so no message can land in a list that
    // is being destroyed.
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        lines_ = nullptr;
    }
    // Counts only exact whole-line matches. A line with extra text does not count.
    int count(const QString& text) const { return static_cast<int>(std::count(lines.begin(), lines.end(), text)); }
    QStringList lines;

private:
    // Shared by all instances, so only one capture can be active at a time.
    static inline QStringList* lines_ = nullptr;
    QtMessageHandler previous_ = nullptr;
};

// Six-value teach answers: a TCP pose, joint angles and a TCP offset.
const std::vector<double> kPose{0.4, 0.1, 0.3, 3.1, 0.0, 1.5};
const std::vector<double> kJoints{0.1, -0.5, 1.2, 0.0, 1.57, 0.2};
const std::vector<double> kOffset{0.0, 0.0, 0.12, 0.0, 0.0, 0.0};

// Each test gets a built pendant and its page view, filled by openView. The startup send has
// already landed, so the service's calls made by the test start at index 2.
class WeldConfigPageTest : public WeldConfigNodeTest {
protected:
    void SetUp() override {
        WeldConfigNodeTest::SetUp();
        pendant_ = std::make_unique<Pendant>(dataFile(), model_);
        pendant_->build();
        node_ = pendant_->node();
        ASSERT_NE(node_, nullptr);
        auto* page = pendant_->host().findPage(kName);
        ASSERT_NE(page, nullptr);
        view_ = std::dynamic_pointer_cast<WeldConfigInstallationNodeView>(page->installationView).get();
        ASSERT_NE(view_, nullptr);
        node_->openView();
        ASSERT_TRUE(service_.waitForCalls(2));  // the node's first send
    }

    // EXPECT rather than ASSERT, since gtest's ASSERT needs a void function. A missing widget
    // marks the test failed and returns null.
    template <typename T = QWidget>
    T* widget(const char* name) const {
        auto* found = view_->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QComboBox* list(const char* name) const { return widget<QComboBox>(name); }
    QCheckBox* externalControl() const { return widget<QCheckBox>("cbx_open_extern_ctr"); }
    QCheckBox* notify() const { return widget<QCheckBox>("cbx_notify"); }
    QComboBox* mode() const { return list("cmb_control_mode"); }
    // The dialog lives under the page's outermost ancestor.
    QWidget* tipsForm() const {
        QWidget* outermost = view_;
        while (outermost->parentWidget()) outermost = outermost->parentWidget();
        return outermost->findChild<QWidget*>("TipsForm");
    }
    telm::pendio::host::HostUserInteraction& interaction() { return pendant_->host().interaction(); }

    // Clicks the button and waits for the host's answer to the request it makes.
    void clickAndAnswer(const char* button) {
        // The host delivers its answer through the event loop. Events are pumped until
        // answersDelivered passes the count taken before the click, for at most 5 s.
        const int before = interaction().answersDelivered;
        widget<QToolButton>(button)->click();
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (interaction().answersDelivered == before && std::chrono::steady_clock::now() < deadline)
            QCoreApplication::processEvents();
        ASSERT_GT(interaction().answersDelivered, before) << button;
    }
    // Queues the position the host will answer with, then clicks the button that asks for it.
    void teach(const char* button, PositionAnswer answer) {
        interaction().scriptPosition(std::move(answer));
        clickAndAnswer(button);
    }
    // The point group is hidden on a fresh page. Showing it and reopening the view refills the
    // point list.
    void showPointGroup() {
        widget("wd_cfg_pt")->show();
        node_->openView();
    }
    // Each entry is the call's params in compact form, for example {"type":1}.
    std::vector<std::string> sentSignalTypes() const {
        std::vector<std::string> types;
        for (const auto& call : service_.calls())
            if (call.method == "ProgramSignal.setSignalType") types.push_back(call.params.dump());
        return types;
    }

    std::unique_ptr<Pendant> pendant_;
    std::shared_ptr<WeldConfigInstallationNode> node_;
    WeldConfigInstallationNodeView* view_ = nullptr;
};

// Checks the object names and texts, the grid places and Name properties of the IO roles, and the
// hidden run-notification dialog with its text, picture and buttons.
TEST_F(WeldConfigPageTest, FormsCarryTheirNamesAndTexts) {
    struct Text {
        const char* object;
        const char* text;
    };
    for (const Text& t : std::initializer_list<Text>{
             {"lbl_name_title", "Refercence Point:"},
             {"lb_b1", "Control Mode"},
             {"lb_u1", "Select the corresponding mode to quickly add waypoints."},
             {"lb_disable_notify", "Disable run notifications:"}})
        EXPECT_EQ(widget<QLabel>(t.object)->text(), t.text) << t.object;
    for (const Text& t : std::initializer_list<Text>{
             {"tbn_add", "Add"}, {"tbn_delete", "Delete"}, {"tbn_set", "Set"}, {"tbn_move_here", "Move Here"}})
        EXPECT_EQ(widget<QToolButton>(t.object)->text(), t.text) << t.object;
    EXPECT_EQ(widget<QToolButton>("tbn_move_here")->popupMode(), QToolButton::InstantPopup);
    EXPECT_EQ(mode()->itemText(0), "IO Control");
    EXPECT_EQ(mode()->itemText(1), "Joystick Control");
    EXPECT_TRUE(externalControl()->text().isEmpty());
    EXPECT_EQ(externalControl()->property("type").toString(), "switch");
    EXPECT_EQ(widget<QLabel>("lb_u1")->property("qproperty-font").toString(), "unit");

    struct Role {
        const char* object;
        const char* label;
        const char* name;
        int row, column;
    };
    // The roles sit three to a row at columns 1, 3 and 5, each with its label one column to the
    // left. For example, Add Line sits at row 0, column 3, with its label at column 2.
    auto* grid = qobject_cast<QGridLayout*>(widget("wd_io_cfg")->layout());
    ASSERT_NE(grid, nullptr);
    for (const Role& r : std::initializer_list<Role>{{"cmb_di_air", "Add AirMove:", "Add AirMove", 0, 1},
                                                     {"cmb_di_line", "Add Line:", "Add Line", 0, 3},
                                                     {"cmb_di_arc", "Add Arc:", "Add Arc", 0, 5},
                                                     {"cmb_start_program", "Start Program:", "Start Program", 1, 1},
                                                     {"cmb_reset_program", "Reset Program:", "Reset Program", 1, 3},
                                                     {"cmb_stop_program", "Stop Program:", "Stop Program", 1, 5},
                                                     {"cmb_add_ok", "Node Add Succeed:", "Node Add Succeed", 2, 1},
                                                     {"cmb_add_ng", "Node Add Failed:", "Node Add Failed", 2, 3}}) {
        EXPECT_EQ(grid->itemAtPosition(r.row, r.column)->widget(), list(r.object)) << r.object;
        auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(r.row, r.column - 1)->widget());
        ASSERT_NE(label, nullptr) << r.object;
        EXPECT_EQ(label->text(), r.label);
        EXPECT_EQ(list(r.object)->property("Name").toString(), r.name);
    }

    // The dialog exists from the start but stays hidden until it is needed.
    QWidget* tips = tipsForm();
    ASSERT_NE(tips, nullptr);
    EXPECT_FALSE(tips->isVisible());
    EXPECT_EQ(tips->size(), QSize(753, 333));
    auto* text = tips->findChild<QLabel*>("lb_tips");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(),
              "    Disabling prompts may result in operational hazards, including potential drill damage. "
              "Confirm to continue?");
    EXPECT_TRUE(text->wordWrap());
    auto* picture = tips->findChild<QLabel*>("lb_picture");
    ASSERT_NE(picture, nullptr);
    EXPECT_FALSE(picture->pixmap(Qt::ReturnByValue).isNull());
    EXPECT_EQ(tips->findChild<QPushButton*>("pbn_cancel")->text(), "Cancel");
    EXPECT_EQ(tips->findChild<QPushButton*>("pbn_confirm")->text(), "Confirm");
    EXPECT_EQ(tips->findChild<QPushButton*>("pbn_confirm")->property("qproperty").toString(), "pbn_11");
}

// A fresh installation: the point group is hidden, both switches are off and every role is "Not
// set".
TEST_F(WeldConfigPageTest, FreshInstallationShowsEverythingOff) {
    EXPECT_FALSE(widget("wd_cfg_pt")->isVisibleTo(view_));
    EXPECT_FALSE(externalControl()->isChecked());
    EXPECT_FALSE(notify()->isChecked());
    for (const char* name : {"cmb_di_air", "cmb_di_line", "cmb_di_arc", "cmb_start_program", "cmb_reset_program",
                             "cmb_stop_program"}) {
        auto* inputs = list(name);
        // 17 entries: "Not set" carrying -1, then standard_input_0 to standard_input_15 carrying 0
        // to 15. Index i therefore maps to port i-1.
        ASSERT_EQ(inputs->count(), 17) << name;
        EXPECT_EQ(inputs->currentText(), "Not set") << name;
        EXPECT_EQ(inputs->currentData().toInt(), -1) << name;
        EXPECT_EQ(inputs->itemText(1), "standard_input_0");
        EXPECT_EQ(inputs->itemData(16).toInt(), 15);
    }
    for (const char* name : {"cmb_add_ok", "cmb_add_ng"}) {
        EXPECT_EQ(list(name)->currentText(), "Not set") << name;
        EXPECT_EQ(list(name)->itemText(1), "standard_output_0") << name;
    }
    // With no points the list holds one placeholder without data and is disabled, as are Delete,
    // Set and Move Here. Only Add works.
    showPointGroup();
    EXPECT_EQ(list("cmb_ref_pts")->count(), 1);
    EXPECT_EQ(list("cmb_ref_pts")->itemText(0), "Please add new point.");
    EXPECT_FALSE(list("cmb_ref_pts")->itemData(0).isValid());
    for (const char* name : {"cmb_ref_pts", "tbn_delete", "tbn_set", "tbn_move_here"})
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    EXPECT_TRUE(widget("tbn_add")->isEnabled());
}

// Role changes store at once but send nothing. The mode list only selects while external control
// is off. Switching on stores and sends the mode, switching off stores and sends 0, and the
// configuration area is locked while on.
TEST_F(WeldConfigPageTest, SwitchingOnStoresAndSendsWhileTheModeAreaLocks) {
    EXPECT_TRUE(widget("wd_config")->isEnabled());
    EXPECT_TRUE(widget("wd_io_cfg")->isEnabled());

    // A role change stores at once and sends nothing.
    list("cmb_di_line")->setCurrentIndex(4);
    // Index 4 is standard_input_3, so the node stores 3.
    EXPECT_EQ(node_->get_add_line(), 3);
    // Only the startup pair is there after the queue drains.
    EXPECT_TRUE(ExternalControlSender::instance().waitIdle(10s));
    EXPECT_EQ(service_.calls().size(), 2u);

    mode()->setCurrentIndex(1);  // joystick: the roles lock
    EXPECT_FALSE(widget("wd_io_cfg")->isEnabled());
    EXPECT_EQ(node_->get_control_mode(), 0);  // off: the mode is only shown
    mode()->setCurrentIndex(0);
    EXPECT_TRUE(widget("wd_io_cfg")->isEnabled());

    // With IO Control shown, switching on stores mode 1 (the combo index plus one). It sends type
    // 1, with add_line's 3 in slot 1.
    externalControl()->click();
    EXPECT_EQ(node_->get_control_mode(), 1);
    EXPECT_FALSE(widget("wd_config")->isEnabled());
    ASSERT_TRUE(service_.waitForCalls(4));
    EXPECT_EQ(service_.calls()[2].params, (json{{"type", 1}}));
    EXPECT_EQ(portsOf(service_.calls()[3].params["ports"]), (std::vector<int>{-1, 3, -1, -1, -1, -1, -1, -1}));

    externalControl()->click();
    EXPECT_EQ(node_->get_control_mode(), 0);
    EXPECT_TRUE(widget("wd_config")->isEnabled());
    ASSERT_TRUE(service_.waitForCalls(6));
    EXPECT_EQ(service_.calls()[4].params, (json{{"type", 0}}));
}

// The answer to the first switch-on is held for 300 ms while the page keeps changing: output 2 for
// failure, on, off, input 0 for air move, on. All three sends arrive in order as types 1, 0, 1
// after the startup 0. The last recipe carries both later choices: 0 in slot 0 and 2 in slot 7.
TEST_F(WeldConfigPageTest, QuickSwitchingArrivesInOrderAndTheLastSettingsWin) {
    service_.delayNextAnswer(300ms);
    // Index 3 is standard_output_2.
    list("cmb_add_ng")->setCurrentIndex(3);
    externalControl()->click();
    externalControl()->click();
    list("cmb_di_air")->setCurrentIndex(1);
    externalControl()->click();
    ASSERT_TRUE(service_.waitForCalls(8));
    EXPECT_TRUE(ExternalControlSender::instance().waitIdle(10s));
    const auto calls = service_.calls();
    ASSERT_EQ(calls.size(), 8u);
    EXPECT_EQ(sentSignalTypes(), (std::vector<std::string>{R"({"type":0})", R"({"type":1})", R"({"type":0})",
                                                            R"({"type":1})"}));
    for (std::size_t i = 0; i < calls.size(); i += 2) EXPECT_EQ(calls[i + 1].method, "ProgramSignal.setIoRecipe");
    EXPECT_EQ(portsOf(calls.back().params["ports"]), (std::vector<int>{0, -1, -1, -1, -1, -1, -1, 2}));
}

// Joystick Control is combo index 1, stored and sent as mode 2.
TEST_F(WeldConfigPageTest, JoystickModeIsStoredAndShownAgain) {
    mode()->setCurrentIndex(1);
    externalControl()->click();
    EXPECT_EQ(node_->get_control_mode(), 2);
    ASSERT_TRUE(service_.waitForCalls(4));
    EXPECT_EQ(service_.calls()[2].params, (json{{"type", 2}}));

    // A page that shows the stored mode: switching off and on again keeps joystick control.
    mode()->blockSignals(true);
    // With signals blocked the combo shows IO Control without telling the node. Only openView can
    // bring it back to the stored joystick mode.
    mode()->setCurrentIndex(0);
    mode()->blockSignals(false);
    node_->openView();
    EXPECT_EQ(mode()->currentIndex(), 1);
    EXPECT_TRUE(externalControl()->isChecked());
    EXPECT_FALSE(widget("wd_config")->isEnabled());
    // Switching off stores 0. Switching on again reads the combo, now showing joystick, and stores
    // 2.
    externalControl()->click();
    EXPECT_EQ(node_->get_control_mode(), 0);
    externalControl()->click();
    EXPECT_EQ(node_->get_control_mode(), 2);
}

// Three openings of the view must not make one role change store or log more than once.
TEST_F(WeldConfigPageTest, OneRoleChangeAfterSeveralOpeningsStoresAndLogsOnce) {
    node_->openView();
    node_->openView();
    // Capture starts after the openings, so only the change's own lines are counted.
    LogCapture log;
    list("cmb_di_arc")->setCurrentIndex(4);
    EXPECT_EQ(node_->get_add_arc(), 3);
    EXPECT_EQ(log.count("[Welding]->Update IO name for Add Arc: standard_input_3"), 1) << log.lines.join('\n').toStdString();
}

// Port 40 is not among the listed inputs, so the stop combo shows no selection (-1). Changing
// another role stores only that role and leaves 40 in place.
TEST_F(WeldConfigPageTest, AStoredPortTheHostNoLongerListsIsKept) {
    node_->set_stop_program(40);
    node_->openView();
    EXPECT_EQ(list("cmb_stop_program")->currentIndex(), -1);
    list("cmb_di_air")->setCurrentIndex(2);
    EXPECT_EQ(node_->get_add_airmove(), 1);
    EXPECT_EQ(node_->get_stop_program(), 40);
}

// Checking the box shows the dialog and the box at once, but the node stores nothing until
// Confirm. Cancel hides the dialog and unchecks the box. Unchecking later stores false without any
// dialog.
TEST_F(WeldConfigPageTest, RunNotificationsGoOffOnlyAfterConfirming) {
    QWidget* tips = tipsForm();
    ASSERT_NE(tips, nullptr);
    auto* cancel = tips->findChild<QPushButton*>("pbn_cancel");
    auto* confirm = tips->findChild<QPushButton*>("pbn_confirm");

    notify()->click();
    EXPECT_TRUE(tips->isVisibleTo(tips->parentWidget()));
    EXPECT_TRUE(notify()->isChecked());
    EXPECT_FALSE(node_->get_disable_run_notify());  // not until answered
    cancel->click();
    EXPECT_FALSE(tips->isVisibleTo(tips->parentWidget()));
    EXPECT_FALSE(notify()->isChecked());
    EXPECT_FALSE(node_->get_disable_run_notify());

    notify()->click();
    confirm->click();
    EXPECT_TRUE(notify()->isChecked());
    EXPECT_TRUE(node_->get_disable_run_notify());

    notify()->click();  // unchecking needs no dialog
    EXPECT_FALSE(tips->isVisibleTo(tips->parentWidget()));
    EXPECT_FALSE(node_->get_disable_run_notify());
}

// existing lists the names of points added before teaching. added is the name the taught point
// must get.
struct NamingCase {
    std::vector<std::string> existing;
    std::string added;
};

class WeldConfigNamingTest : public WeldConfigPageTest, public ::testing::WithParamInterface<NamingCase> {};

// Adds the existing points as u0, u1 and so on, then teaches one through Add. The new point must
// come last, with the expected name, the forced type, a 36-character uuid and the answer's joints
// and offset. It must also become the current and selected point.
TEST_P(WeldConfigNamingTest, AddedPointsAreNamedGAndTheSmallestFreeNumber) {
    int uuid = 0;
    for (const auto& name : GetParam().existing) node_->addPt(point("u" + std::to_string(uuid++), name));
    showPointGroup();
    teach("tbn_add", {true, kPose, kJoints, kOffset});
    const auto names = node_->getAllPtNames();
    ASSERT_EQ(names.size(), static_cast<int>(GetParam().existing.size() + 1));
    EXPECT_EQ(names.back().toStdString(), GetParam().added);
    const auto added = node_->getPtByName(GetParam().added);
    EXPECT_EQ(added.type, Intersection_OutPut_Global_Point);
    // 36 characters is the length of a textual UUID with hyphens.
    EXPECT_EQ(added.uuid.size(), 36u);
    EXPECT_EQ(std::vector<double>(added.q.begin(), added.q.end()), kJoints);
    EXPECT_EQ(std::vector<double>(added.tcp_offset.begin(), added.tcp_offset.end()), kOffset);
    EXPECT_EQ(node_->get_current_name(), GetParam().added);
    EXPECT_EQ(list("cmb_ref_pts")->currentText().toStdString(), GetParam().added);
    EXPECT_TRUE(widget("tbn_delete")->isEnabled());
}

// The new point takes the smallest number not used by an exact G-name. No points gives G1, G1 and
// G2 give G3, G2 alone gives G1, and G1 and G3 give G2. G01, g1 and P1 do not occupy G1.
INSTANTIATE_TEST_SUITE_P(Names, WeldConfigNamingTest,
                         ::testing::Values(NamingCase{{}, "G1"}, NamingCase{{"G1", "G2"}, "G3"},
                                           NamingCase{{"G2"}, "G1"}, NamingCase{{"G1", "G3"}, "G2"},
                                           NamingCase{{"G01", "g1", "P1"}, "G1"}));

// Selects G1 and sets it by teaching, then shows a declined teach does nothing. It asks the host
// to move to each listed point, then deletes G2 while it is the current point.
TEST_F(WeldConfigPageTest, SetDeleteAndMoveHereActOnTheSelectedPoint) {
    node_->addPt(point("u1", "G1", 0.5));
    node_->addPt(point("u2", "G2", 0.7));
    showPointGroup();
    // Selecting index 0 makes G1 the current name.
    list("cmb_ref_pts")->setCurrentIndex(0);
    EXPECT_EQ(node_->get_current_name(), "G1");

    // Set: new poses, same name and type.
    teach("tbn_set", {true, kPose, kJoints, kOffset});
    const auto set = node_->getPtByUuid("u1");
    EXPECT_EQ(set.name, "G1");
    EXPECT_EQ(std::vector<double>(set.tcp_pose.begin(), set.tcp_pose.end()), kPose);
    EXPECT_EQ(node_->getAllPt()[0].type, Common);  // the stored type stays

    // A declined teach changes nothing.
    teach("tbn_set", {false, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}});
    EXPECT_EQ(node_->getPtByUuid("u1").tcp_pose[0], kPose[0]);

    // Move Here: the panel's joint and line buttons ask the host to move to the listed point,
    // with the pose it was just set to.
    auto* panel = view_->findChild<PointSetPanel*>();
    ASSERT_NE(panel, nullptr);
    interaction().requests.clear();
    emit panel->sigAction(PointSetPanel::MoveLHere);
    ASSERT_EQ(interaction().requests.size(), 1u);
    EXPECT_EQ(interaction().requests[0].target, kPose);

    // Index 1 selects G2, whose tcp_pose from point() is 0.7 followed by zeros.
    list("cmb_ref_pts")->setCurrentIndex(1);
    interaction().requests.clear();
    emit panel->sigAction(PointSetPanel::MoveJHere);
    emit panel->sigAction(PointSetPanel::MoveLHere);
    emit panel->sigAction(PointSetPanel::Update);  // not offered here: nothing
    ASSERT_EQ(interaction().requests.size(), 2u);
    EXPECT_EQ(interaction().requests[0].kind, "moveJoint");
    EXPECT_EQ(interaction().requests[0].target, (std::vector<double>{0.7, 0, 0, 0, 0, 0}));
    EXPECT_EQ(interaction().requests[1].kind, "moveLine");
    EXPECT_EQ(interaction().requests[1].target, (std::vector<double>{0.7, 0, 0, 0, 0, 0}));

    // Delete the current point: removed, current name cleared, list refilled.
    EXPECT_EQ(node_->get_current_name(), "G2");
    widget<QToolButton>("tbn_delete")->click();
    EXPECT_EQ(node_->getAllPtNames(), QStringList{"G1"});
    EXPECT_EQ(node_->get_current_name(), "");
    EXPECT_EQ(list("cmb_ref_pts")->count(), 1);
    EXPECT_EQ(list("cmb_ref_pts")->itemText(0), "G1");
}

// Add refuses a five-value pose and empty joints, and Set refuses a seven-value offset. In each
// case no point is added or changed.
TEST_F(WeldConfigPageTest, TeachAnswersWithoutSixValuesAreRefused) {
    showPointGroup();
    teach("tbn_add", {true, {0.1, 0.2, 0.3, 0.0, 0.0}, kJoints, kOffset});
    EXPECT_TRUE(node_->getAllPt().empty());
    teach("tbn_add", {true, kPose, {}, kOffset});
    EXPECT_TRUE(node_->getAllPt().empty());

    node_->addPt(point("u1", "G1", 0.5));
    node_->openView();
    teach("tbn_set", {true, kPose, kJoints, {0.0, 0.0, 0.1, 0.0, 0.0, 0.0, 0.0}});
    EXPECT_EQ(node_->getPtByUuid("u1").tcp_pose[0], 0.5);
}

// With the host's user interaction turned off, Add makes no request and no point appears.
TEST_F(WeldConfigPageTest, WithoutUserInteractionThePointActionsDoNothing) {
    pendant_->host().setUserInteractionAvailable(false);
    showPointGroup();
    widget<QToolButton>("tbn_add")->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(interaction().requests.empty());
    EXPECT_TRUE(node_->getAllPt().empty());
}

}  // namespace
