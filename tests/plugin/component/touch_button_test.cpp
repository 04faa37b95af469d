/*
 * Runs the touch buttons TouchPbn and TouchTbn through the same typed tests: a table of
 * press-and-hold cases, the base clicked signal, border images, hover while disabled, and jog
 * icons set by a style sheet. The fixture builds a window holding a holder widget that holds the
 * button, and records the name of each touch signal together with whether the button was enabled
 * when it came. run() sets the case's interval and step mode, presses, waits, applies the ending,
 * then checks the recorded signals. It then releases once more to check that nothing further is
 * emitted.
 */
#include "component/touch_button.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QTest>
#include <memory>

#include "global/func_global.h"
#include "widget_test_util.h"

namespace {

// What happens to the held button before it is let go (or instead of letting it go).
enum class Ending { Release, DisableDirect, DisableParent, ModalDialog, Hide, HideParent };

// One row of the table. With interval 200 and hold 500 the hold passes the interval, so the table
// expects pressed0 and then released0; a 100 ms hold stays under it and expects only clicked0.
struct Case {
    const char* name;
    int interval;  // long-press interval; 200 by default
    bool step;
    int hold_ms;  // time held before the ending
    Ending ending;
    QStringList expected;  // touch signals in order
};

// In step mode the table expects clicked0 for any hold when the interval is 200. With interval 0
// it expects pressed0 and released0 even for a tap. Every ending other than Release still expects
// the hold to finish with a signal.
const Case kCases[] = {
    {"tap of 100 ms", 200, false, 100, Ending::Release, {"clicked0"}},
    {"hold of 500 ms", 200, false, 500, Ending::Release, {"pressed0", "released0"}},
    {"step mode tap", 200, true, 100, Ending::Release, {"clicked0"}},
    {"step mode hold", 200, true, 500, Ending::Release, {"clicked0"}},
    {"interval 0, tap", 0, false, 50, Ending::Release, {"pressed0", "released0"}},
    {"interval 0, step mode", 0, true, 300, Ending::Release, {"pressed0", "released0"}},
    {"disabled while held", 200, false, 400, Ending::DisableDirect, {"pressed0", "released0"}},
    {"disabled before the interval", 200, false, 50, Ending::DisableDirect, {"clicked0"}},
    {"parent disabled while held",
     200,
     false,
     400,
     Ending::DisableParent,
     {"pressed0", "released0"}},
    {"modal dialog while held", 200, false, 400, Ending::ModalDialog, {"pressed0", "released0"}},
    {"hidden while held", 200, false, 400, Ending::Hide, {"pressed0", "released0"}},
    {"parent hidden while held", 200, false, 400, Ending::HideParent, {"pressed0", "released0"}},
};

template <typename Button>
class TouchButtonTest : public ::testing::Test {
protected:
    // Called again for each row by PressAndReleaseTable. Assigning window_ deletes the previous
    // window, and with it the old holder, button and connections.
    void SetUp() override {
        window_ = std::make_unique<QWidget>();
        window_->resize(200, 100);
        holder_ = new QWidget(window_.get());
        holder_->setGeometry(0, 0, 200, 100);
        button_ = new Button(QStringLiteral("Jog"), holder_);
        button_->setGeometry(10, 10, 100, 40);
        // Builds one slot per signal name. Recording isEnabled() at the moment of the signal lets
        // the DisableDirect ending check that the release was emitted while the button was still
        // enabled.
        const auto record = [this](const char* name) {
            return [this, name] {
                signals_ << QString::fromLatin1(name);
                enabled_at_signal_ = button_->isEnabled();
            };
        };
        QObject::connect(button_, &Button::clicked0, record("clicked0"));
        QObject::connect(button_, &Button::pressed0, record("pressed0"));
        QObject::connect(button_, &Button::released0, record("released0"));
        window_->show();
        // A fatal failure here leaves the fixture half built, which is why the table loop checks
        // HasFatalFailure.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window_.get()));
    }

    // Sends the press at (20, 20), inside the 100 x 40 button. The release passes NoButton as the
    // buttons still held.
    void press() {
        widget_test::mouse(button_, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton,
                           Qt::LeftButton);
    }
    void release() {
        widget_test::mouse(button_, QEvent::MouseButtonRelease, {20, 20}, Qt::LeftButton,
                           Qt::NoButton);
    }

    // Only the Release ending sends a mouse release. The other endings disable, hide or block the
    // button, or its holder, while it is held, and the expected signals show that the button still
    // ends the hold.
    void end(const Case& c) {
        switch (c.ending) {
            case Ending::Release:
                release();
                break;
            case Ending::DisableDirect:
                button_->setEnabled(false);
                EXPECT_FALSE(button_->isEnabled());
                EXPECT_TRUE(enabled_at_signal_) << "the release comes before the button turns grey";
                break;
            case Ending::DisableParent:
                holder_->setEnabled(false);
                break;
            // The dialog is modal for only about 20 ms. The wait of up to 2000 ms then gives the
            // button time to emit something after pressed0.
            case Ending::ModalDialog: {
                QDialog dialog(window_.get());
                dialog.setWindowModality(Qt::ApplicationModal);
                dialog.show();
                QTest::qWait(20);
                dialog.close();
                EXPECT_TRUE(QTest::qWaitFor(
                    [this] { return !signals_.isEmpty() && signals_.last() != "pressed0"; }, 2000));
                break;
            }
            case Ending::Hide:
                button_->hide();
                break;
            case Ending::HideParent:
                holder_->hide();
                break;
        }
    }

    // The order matters: the settings come before the press, and the checks made before end() see
    // only what the press and the wait produced.
    void run(const Case& c) {
        SCOPED_TRACE(c.name);
        signals_.clear();
        button_->setLongPressedInterval(c.interval);
        button_->setIsStep(c.step);
        QElapsedTimer held;
        held.start();
        press();
        // With an interval below 1, pressed0 is expected from the press itself, before any wait.
        if (c.interval < 1) {
            EXPECT_EQ(signals_, QStringList{"pressed0"}) << "pressed0 at once";
        }
        QTest::qWait(c.hold_ms);
        // A stalled machine can stretch a short hold past the interval; the timing then says
        // nothing.
        if (c.hold_ms < c.interval && held.elapsed() >= c.interval - 20)
            GTEST_SKIP() << "hold took " << held.elapsed() << " ms";
        // Once the hold has passed a nonzero interval, and step mode is off, pressed0 must already
        // be the only signal before the ending.
        if (c.hold_ms >= c.interval && c.interval >= 1 && !c.step) {
            EXPECT_EQ(signals_, QStringList{"pressed0"}) << "pressed0 once the interval has passed";
        }
        end(c);
        EXPECT_EQ(signals_, c.expected);
        release();  // a second release after a forced one emits nothing more
        EXPECT_EQ(signals_, c.expected);
    }

    // holder_ and button_ are owned by window_ through the parent chain. They stay valid only
    // until the next SetUp.
    std::unique_ptr<QWidget> window_;
    QWidget* holder_ = nullptr;
    Button* button_ = nullptr;
    QStringList signals_;
    bool enabled_at_signal_ = false;
};

using Buttons = ::testing::Types<TouchPbn, TouchTbn>;
// Each TYPED_TEST below runs once with TouchPbn and once with TouchTbn.
TYPED_TEST_SUITE(TouchButtonTest, Buttons);

// Stops at the first fatal failure, because a later row would run on a fixture that SetUp did not
// finish.
TYPED_TEST(TouchButtonTest, PressAndReleaseTable) {
    for (const Case& c : kCases) {
        this->SetUp();
        this->run(c);
        if (this->HasFatalFailure()) return;
    }
}

// Counts QAbstractButton::clicked alongside the recorded touch signals: a short tap must give one
// of each.
TYPED_TEST(TouchButtonTest, BaseSignalsStillComeBesideTheTouchSignals) {
    int clicked = 0;
    QObject::connect(this->button_, &QAbstractButton::clicked, [&] { ++clicked; });
    this->press();
    this->release();
    EXPECT_EQ(clicked, 1);
    EXPECT_EQ(this->signals_, QStringList{"clicked0"});
}

// The grab() calls force a repaint, which is where the style sheet is expected to follow the
// pressed state. Clearing the normal image with an empty string is expected to leave the last
// sheet in place.
TYPED_TEST(TouchButtonTest, BorderImageFollowsStateAndStaysWhenCleared) {
    auto* b = this->button_;
    b->set_border_image_normal(QStringLiteral(":/icons/a.png"));
    b->grab();
    EXPECT_EQ(b->styleSheet(), QStringLiteral("border-image: url(:/icons/a.png);"));
    this->press();
    b->grab();  // only the normal image is set: it is shown while pressed, too
    EXPECT_EQ(b->styleSheet(), QStringLiteral("border-image: url(:/icons/a.png);"));
    b->set_border_image_press(QStringLiteral(":/icons/b.png"));
    b->grab();
    EXPECT_EQ(b->styleSheet(), QStringLiteral("border-image: url(:/icons/b.png);"));
    this->release();  // the button repaints at once as it comes up: the normal image again
    EXPECT_EQ(b->styleSheet(), QStringLiteral("border-image: url(:/icons/a.png);"));
    b->set_border_image_normal(QString());
    b->grab();
    EXPECT_EQ(b->styleSheet(), QStringLiteral("border-image: url(:/icons/a.png);"));
}

// setProperty returns true because these are declared properties. The change signal fires on each
// set, even when the value is the same.
TYPED_TEST(TouchButtonTest, HoverIsIgnoredWhileDisabledAndPropertiesSignalTheirChange) {
    int changes = 0;
    QObject::connect(this->button_, &TypeParam::sig_icon_mode_disabled_changed, [&] { ++changes; });
    EXPECT_TRUE(this->button_->setProperty("icon_mode_disabled", false));
    EXPECT_TRUE(this->button_->setProperty("icon_mode_disabled", false));
    EXPECT_EQ(changes, 2);  // no comparison with the old value
    EXPECT_FALSE(this->button_->get_icon_mode_disabled());
    QPixmap red(16, 16);
    red.fill(Qt::red);
    EXPECT_TRUE(this->button_->setProperty("icon_hover", QIcon(red)));
    this->button_->setEnabled(false);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(this->button_, &enter);
    this->button_->setEnabled(true);
    this->button_->grab();
    EXPECT_TRUE(this->button_->icon().isNull()) << "no hover was recorded while disabled";
}

}  // namespace

namespace {

// The welding-machine page's jog buttons as the sheet dresses them.
class WeldingMachineInstallationNodeView : public QWidget {
    Q_OBJECT

public:
    // Builds two tool buttons named as the sheet expects, with the text under the icon, then loads
    // the sheet onto the view.
    WeldingMachineInstallationNodeView() {
        setObjectName("WeldingMachineInstallationNodeView");
        auto* layout = new QHBoxLayout(this);
        const struct {
            const char* name;
            const char* text;
        } jogs[] = {{"tbn_jog_wire_feed", "Wire feed"}, {"tbn_jog_gas_purge", "Gas purge"}};
        for (const auto& j : jogs) {
            auto* b = new TouchTbn(QString::fromUtf8(j.text), this);
            b->setObjectName(j.name);
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            layout->addWidget(b);
        }
        FuncGlobal::setStyleSheet(this, ":/style.qss");
    }
};

// Compares icons by their pixels at one size, since two QIcon objects built from the same file do
// not compare equal.
QImage rendered(const QIcon& icon, QSize size) { return icon.pixmap(size).toImage(); }

// Checks that the icon comes from the sheet at 64 x 64, and that it switches to the press picture
// while held and back to the normal one on release.
TEST(TouchTbn, JogPicturesComeFromTheSheetAndFollowThePress) {
    WeldingMachineInstallationNodeView page;
    page.setStyleSheet(page.styleSheet() +
                       "\nWeldingMachineInstallationNodeView { background: #F2F3F5; }");
    page.setAttribute(Qt::WA_StyledBackground);
    page.resize(300, 150);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    auto* feed = page.findChild<TouchTbn*>("tbn_jog_wire_feed");
    ASSERT_NE(feed, nullptr);
    EXPECT_EQ(feed->iconSize(), QSize(64, 64));
    const QIcon normal(":/icons/jog_wire_feed_normal.png"),
        press(":/icons/jog_wire_feed_press.png");
    ASSERT_FALSE(feed->get_icon_normal().isNull()) << "set through qproperty-icon_normal";
    feed->grab();
    EXPECT_EQ(rendered(feed->icon(), {64, 64}), rendered(normal, {64, 64}));
    QApplication::processEvents();  // the layout takes in the icons the first repaint set
    widget_test::mouse(feed, QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::LeftButton);
    // The snapshot is taken while the button is held, so the image shows the press picture over
    // the sheet's background.
    const QImage image = widget_test::snapshot(&page, "touch_buttons");
    EXPECT_EQ(rendered(feed->icon(), {64, 64}), rendered(press, {64, 64}));
    EXPECT_TRUE(widget_test::hasSeveralColours(image));
    widget_test::mouse(feed, QEvent::MouseButtonRelease, {20, 20}, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(rendered(feed->icon(), {64, 64}), rendered(normal, {64, 64}));
}

}  // namespace

#include "touch_button_test.moc"
