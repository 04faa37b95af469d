// The identification form: its 200 ms refresh through the live line-laser node, lamp and values,
// showing and hiding, dragging, Close, and a controller link dropped during a refresh.
#include "laser_page_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include "client/weld_client.h"
#include "identifyform.h"
#include "pendant_support.h"

namespace {

// A global is needed because a QtMessageHandler is a plain function pointer and cannot capture.
// The test resets it before installing the handler.
int refresh_failures_logged = 0;
// While installed, this handler swallows every message and counts only those containing the
// refresh-failure text; nothing is forwarded to the previous handler.
void countRefreshFailures(QtMsgType, const QMessageLogContext&, const QString& message) {
    if (message.contains("Identification refresh failed")) ++refresh_failures_logged;
}

using laser_test::kDevice;
using laser_test::LaserPage;
using telm::sim::ModbusDevices;

// Each test gets the identify form parented to a plain widget, a node set to make 1, and an
// Orvo-layout sensor on slave 2 whose signals are registered before the test starts.
class IdentifyFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The form is created through the weld model and fetched back through it. The cast and
        // ASSERT stop the setup if it is not an Identifyform.
        p.weld_model->createIdentifyForm(&parent);
        form = qobject_cast<Identifyform*>(p.weld_model->identifyForm());
        ASSERT_TRUE(form);
        p.node()->setDeviceType(1);
        p.devices([](ModbusDevices& d) { return &d.addSensor(kDevice, 2, telm::sim::orvoSensorLayout()); });
        // The refresh reads signals by name, so they must be registered on the controller before
        // the form is shown. Zero is the success code.
        ASSERT_EQ(p.node()->checkAllModbusSignal(), 0);
    }
    QString value(const char* name) { return form->findChild<QLabel*>(name)->text(); }
    // The lamp is the label's boolean "state" property, not its text.
    bool lamp() { return form->findChild<QLabel*>("lbl_identification_state")->property("state").toBool(); }
    const QTimer* timer() { return &form->refreshTimer(); }
    // For make 1 the validity goes to register 201 and the coordinates to signed registers 300 to
    // 302, matching the Orvo map. Raw values are in hundredths of a millimetre: 1234 shows as
    // "12.34".
    void target(int validity, int16_t x, int16_t y, int16_t z) {
        p.devices([&](ModbusDevices& d) {
            d.setRegister(kDevice, 2, 201, static_cast<uint16_t>(validity));
            d.setSignedRegister(kDevice, 2, 300, x);
            d.setSignedRegister(kDevice, 2, 301, y);
            d.setSignedRegister(kDevice, 2, 302, z);
            return 0;
        });
    }
    // The form updates only on its own timer, so the labels are polled until all three match. The
    // result is false when they never do.
    bool shows(const char* x, const char* y, const char* z) {
        return telm::test::waitUntil(
            [&] { return value("lbl_x_number") == x && value("lbl_y_number") == y && value("lbl_z_number") == z; });
    }
    // The form is shown through the weld model, as the application does, and the helper waits
    // until Qt reports it visible.
    void show() {
        p.weld_model->setIdentifyFormVisible(true, {});
        ASSERT_TRUE(telm::test::waitUntil([&] { return form->isVisible(); }));
    }

    // Declared before p, so it is destroyed after p and after anything the host still holds; the
    // form is its child.
    QWidget parent;  // outlives the host in these tests
    LaserPage p;
    Identifyform* form = nullptr;
};

// Before any show the refresh timer is idle, so no value has been written yet and the x label is
// still empty.
TEST_F(IdentifyFormTest, BuiltHiddenWithItsWidgets) {
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(timer()->isActive());
    EXPECT_EQ(form->size(), QSize(200, 300));
    EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(form->findChild<QLabel*>("lbl_connect_status")->isVisibleTo(form));
    EXPECT_FALSE(lamp());
    EXPECT_EQ(value("lbl_x_number"), "");
}

// Traced: 1234, -500 and 10000 display as 12.34, -5.00 and 100.00. With validity 0 the same
// registers display zeros, and so does an unreadable validity signal.
TEST_F(IdentifyFormTest, ShowsTheRecognisedPointOrZeros) {
    show();
    EXPECT_EQ(timer()->interval(), 200);
    target(1, 1234, -500, 10000);
    ASSERT_TRUE(shows("12.34", "-5.00", "100.00"));
    EXPECT_TRUE(lamp());
    target(0, 1234, -500, 10000);
    ASSERT_TRUE(shows("0.00", "0.00", "0.00"));
    EXPECT_FALSE(lamp());
    target(1, 1, 2, 3);
    ASSERT_TRUE(shows("0.01", "0.02", "0.03"));
    p.devices([](ModbusDevices& d) { return d.signal_read_status["POSE_VALIDITY"] = -2; });
    ASSERT_TRUE(shows("0.00", "0.00", "0.00"));
    EXPECT_FALSE(lamp());
    // A coordinate that cannot be read is no target either.
    p.devices([](ModbusDevices& d) {
        // The status map is cleared first, so validity is readable again and only the Y read
        // fails.
        d.signal_read_status.clear();
        d.signal_read_status["LINE_LASER_READ_TARGET_POSE_Y"] = -2;
        return 0;
    });
    // A predicate that is never true just pumps events for 450 ms, about two 200 ms ticks, because
    // there is no changed value to wait for.
    telm::test::waitUntil([] { return false; }, 450);
    EXPECT_EQ(value("lbl_y_number"), "0.00");
    EXPECT_FALSE(lamp());
}

// Resetting the host destroys the node, so the weld model's laser pointer becomes null. The form
// must then fall back to zeros instead of reading a stale node.
TEST_F(IdentifyFormTest, WithoutALineLaserNodeShowsZeros) {
    target(1, 100, 100, 100);
    show();
    ASSERT_TRUE(shows("1.00", "1.00", "1.00"));
    p.host.reset();  // the node goes with its host
    ASSERT_FALSE(p.weld_model->getInsNodePtrLaser());
    ASSERT_TRUE(shows("0.00", "0.00", "0.00"));
    EXPECT_FALSE(lamp());
}

// Close only hides the form and stops the timer. Showing it again restarts the same timer, and a
// remaining time above 150 ms of the 200 ms interval shows it was just started.
TEST_F(IdentifyFormTest, ShowHideRestartsOneTimerAndCloseHidesOnly) {
    show();
    show();  // already shown: still one timer
    EXPECT_TRUE(timer()->isActive());
    EXPECT_EQ(timer()->interval(), 200);
    form->findChild<QPushButton*>("pbn_close")->click();
    ASSERT_TRUE(telm::test::waitUntil([&] { return !form->isVisible(); }));
    EXPECT_FALSE(timer()->isActive());
    show();  // not destroyed: shown again
    EXPECT_TRUE(timer()->isActive());
    EXPECT_GT(timer()->remainingTime(), 150);
}

// A right-button drag leaves the form in place. A left drag from (20,20) to (35,27) moves it by
// exactly (15,7).
TEST_F(IdentifyFormTest, LeftDragMovesByTheMouseMovementOnly) {
    show();
    const QPoint start = form->pos();
    // Each event carries the local point and its global position through mapToGlobal, since a drag
    // may be computed from either.
    const auto send = [&](QEvent::Type type, QPoint at, Qt::MouseButton button) {
        QMouseEvent event(type, at, form->mapToGlobal(at), button, button, Qt::NoModifier);
        QApplication::sendEvent(form, &event);
    };
    send(QEvent::MouseButtonPress, {20, 20}, Qt::RightButton);
    send(QEvent::MouseMove, {40, 50}, Qt::RightButton);
    send(QEvent::MouseButtonRelease, {40, 50}, Qt::RightButton);
    EXPECT_EQ(form->pos(), start);
    send(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    send(QEvent::MouseMove, {35, 27}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {35, 27}, Qt::LeftButton);
    EXPECT_EQ(form->pos(), start + QPoint(15, 7));
}

// The counting handler is installed only after a good value is shown, so earlier messages are not
// counted.
TEST_F(IdentifyFormTest, ControllerLinkDroppedDuringARefresh) {
    target(1, 100, 200, 300);
    show();
    ASSERT_TRUE(shows("1.00", "2.00", "3.00"));
    refresh_failures_logged = 0;
    // The previous handler is restored before any ASSERT below, so a failing assertion cannot
    // leave the counting handler installed for later tests.
    const QtMessageHandler previous = qInstallMessageHandler(countRefreshFailures);
    p.robot.controller.setFault("RegisterControl.modbusGetSignalNames", telm::sim::ReplyFault::DropConnection);
    const bool zeros = shows("0.00", "0.00", "0.00");
    telm::test::waitUntil([] { return false; }, 700);  // more failing ticks
    qInstallMessageHandler(previous);
    ASSERT_TRUE(zeros);
    EXPECT_FALSE(lamp());
    EXPECT_TRUE(timer()->isActive());  // the form keeps refreshing
    // Several ticks fail in the extra 700 ms, yet only one message is expected for the whole run
    // of failures.
    EXPECT_EQ(refresh_failures_logged, 1);  // once per streak of failures
}

}  // namespace
