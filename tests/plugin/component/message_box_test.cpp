/*
 * Exercises MessageBox through its child widgets, signals and log output. It covers form names,
 * button labels, auto-close countdowns, the focus-loss exit gesture, the static dialog helpers,
 * text area limits, dragging and a styled snapshot. runCountdown speeds up the box's own
 * auto_close_timer_ and records the button labels after each tick. NativeBox exposes nativeEvent
 * so raw xcb events can be fed straight in. answerWith and a second single-shot lambda act while a
 * static helper is still inside its call, finding the visible box among the top-level widgets.
 */
#include "component/message_box.h"

#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <functional>

#include "widget_test_util.h"

namespace {

using Btn = QDialogButtonBox;

// Returns the first push button whose text matches exactly, or null, so a test can also check that
// a button is absent.
QPushButton* buttonLabelled(MessageBox& box, const QString& text) {
    for (QPushButton* b : box.findChildren<QPushButton*>())
        if (b->text() == text) return b;
    return nullptr;
}

// The box's countdown ticks fast in tests; each tick's labels are recorded after the box's own
// handling.
QStringList runCountdown(MessageBox& box, QSignalSpy& finished, int ticks) {
    // The timer is found by object name, so renaming it in the box breaks every countdown test
    // here.
    auto* timer = box.findChild<QTimer*>("auto_close_timer_");
    EXPECT_NE(timer, nullptr);
    QStringList labels;
    if (!timer) return labels;
    // At 20 ms per tick, a five-tick countdown finishes well within the five-second wait below.
    timer->setInterval(20);
    // This connection is made after the box's own, so this slot runs second on each timeout and
    // sees the label the box just wrote. The finished suffix marks the tick on which the box
    // closed.
    QObject::connect(timer, &QTimer::timeout, &box, [&] {
        QStringList now;
        for (QPushButton* b : box.findChildren<QPushButton*>()) now << b->text();
        labels << now.join('|') + (finished.isEmpty() ? "" : " finished");
    });
    box.show();
    // qWaitFor processes events until enough ticks are recorded, and fails after five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return labels.size() >= ticks; }, 5000));
    return labels;
}

TEST(MessageBox, FormNamesAndSizes) {
    MessageBox box;
    EXPECT_EQ(box.objectName(), "MessageBox");
    EXPECT_EQ(box.windowTitle(), "Dialog");
    EXPECT_TRUE(box.windowFlags() & Qt::FramelessWindowHint);
    for (const char* name : {"frm", "frm_titleArea", "lbl_title_text", "wd_contentArea",
                             "wd_picture", "lbl_pic", "wd_text", "txb_content", "wd_buttonArea"})
        EXPECT_NE(box.findChild<QWidget*>(name), nullptr) << name;
    EXPECT_EQ(box.findChild<QWidget*>("frm_titleArea")->height(), 40);
    box.setWindowTitle("Weld seam");
    EXPECT_EQ(box.getWindowTitle(), "Weld seam");
    box.setText("<b>Torch</b> collision");
    // getText returns plain text: the bold tags given to setText are stripped.
    EXPECT_EQ(box.getText(), "Torch collision");
}

TEST(MessageBox, ButtonLabels) {
    widget_test::LogCapture log;
    const struct {
        int code;
        const char* label;
    } cases[] = {{Btn::Ok, "Ok"},
                 {Btn::Save, "Save"},
                 {Btn::SaveAll, "SaveAll"},
                 {Btn::YesToAll, "YesToAll"},
                 {Btn::Cancel, "Cancel"},
                 {Btn::RestoreDefaults, "RestoreDefaults"},
                 {0, ""},
                 {0x12345, ""},
                 {Btn::Ok | Btn::Cancel, ""}};
    // A single standard button maps to its enum name. Zero, an unknown value and combined flags
    // all give an empty string.
    for (const auto& c : cases)
        EXPECT_EQ(MessageBox::getStandardButtonText(c.code), c.label) << c.code;
    // Ok is 0x400, that is 1024, in QDialogButtonBox, which is the number the lookup logs.
    EXPECT_EQ(log.count("MessageBox button 1024 - Ok"), 1);

    MessageBox box;
    box.setStandardButtons(Btn::Yes | Btn::No | Btn::Cancel);
    EXPECT_NE(buttonLabelled(box, "Yes"), nullptr);
    EXPECT_NE(buttonLabelled(box, "No"), nullptr);
    EXPECT_EQ(box.addButton(Btn::Apply)->text(), "Apply");

    MessageBox empty;
    empty.show();
    // A box shown with no buttons adds one labelled OK, in capitals unlike the Ok from
    // getStandardButtonText, and clicking it finishes with the Ok code.
    ASSERT_EQ(empty.findChildren<QPushButton*>().size(), 1) << "an empty box gets a button";
    EXPECT_EQ(empty.findChildren<QPushButton*>().first()->text(), "OK");
    QSignalSpy finished(&empty, &QDialog::finished);
    QTest::mouseClick(empty.findChildren<QPushButton*>().first(), Qt::LeftButton);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().at(0).toInt(), Btn::Ok);
}

TEST(MessageBox, StandardButtonCountdown) {
    MessageBox box;
    box.addButton(Btn::Cancel);
    box.setTimeOutClose(true, 5, Btn::Cancel);
    EXPECT_EQ(box.findChildren<QPushButton*>().first()->text(), "Cancel(5s)")
        << "the full count at once";
    QSignalSpy finished(&box, &QDialog::finished);
    const QStringList labels = runCountdown(box, finished, 5);
    // Five ticks give four decrements, 4s down to 1s. On the fifth tick the box finishes with
    // Cancel's code without relabelling, so the last label still reads 1s.
    EXPECT_EQ(labels, (QStringList{"Cancel(4s)", "Cancel(3s)", "Cancel(2s)", "Cancel(1s)",
                                   "Cancel(1s) finished"}));
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(finished.first().at(0).toInt(), Btn::Cancel);
}

TEST(MessageBox, CustomButtonCountdownClicksIt) {
    MessageBox box;
    QPushButton* start = box.addButton("Start", Btn::AcceptRole);
    box.addButton(Btn::Cancel);
    // A custom button keeps its plain label until the first tick, unlike the standard button,
    // which shows the full count at once. When the count runs out, the button is clicked for the
    // user.
    box.setTimeOutClose(true, 3, start);
    EXPECT_EQ(start->text(), "Start");
    // QSignalSpy can only store the QAbstractButton* argument once that type is registered.
    qRegisterMetaType<QAbstractButton*>();
    QSignalSpy clicked(&box, &MessageBox::buttonClicked);
    QSignalSpy finished(&box, &QDialog::finished);
    const QStringList labels = runCountdown(box, finished, 3);
    EXPECT_EQ(labels,
              (QStringList{"Start(2s)|Cancel", "Start(1s)|Cancel", "Start(1s)|Cancel finished"}));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.first().at(0).value<QAbstractButton*>(), start);
    EXPECT_EQ(box.clickedButton(), start);
    EXPECT_EQ(finished.first().at(0).toInt(), 1) << "a custom button finishes with 1";
}

// exitGestureStep takes the stored stamps and a new time in milliseconds, updates the list and
// returns the step. The rows set the rhythm: the first three losses come 500 ms apart, and a third
// 1300 ms after the first clears. The fourth passes 3500 ms after the third but clears at 2000 or
// 5100. The sixth passes 1100 ms after the fourth but clears at 1300. A clock going backwards also
// clears.
TEST(MessageBox, ExitGestureTimingTable) {
    using Step = MessageBox::GestureStep;
    // An epoch time in milliseconds, so negative offsets such as -2000 still give a positive
    // quint64.
    const quint64 t0 = 1'765'000'000'000ULL;
    const struct {
        const char* name;
        std::vector<qint64> times;  // ms after t0
        Step last;
        int left;  // times kept after the last loss
    } cases[] = {
        {"six losses in rhythm close the box", {0, 500, 1000, 4500, 5500, 5600}, Step::Exit, 0},
        {"sixth 1.3 s after the fourth", {0, 500, 1000, 4500, 5500, 5800}, Step::Cleared, 0},
        {"fourth 5.1 s after the third", {0, 500, 1000, 6100}, Step::Cleared, 0},
        {"fourth too soon", {0, 500, 1000, 3000}, Step::Cleared, 0},
        {"third too late", {0, 500, 1300}, Step::Cleared, 0},
        {"the first three", {0, 500, 1000}, Step::Recorded, 3},
        {"clock gone back at the third", {1000, 1500, 900}, Step::Cleared, 0},
        {"clock gone back at the fourth", {0, 500, 1000, -2000}, Step::Cleared, 0},
        {"a new sequence after a broken one", {0, 500, 1300, 1400}, Step::Recorded, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<quint64> stamps;
        Step step = Step::Recorded;
        // stamps carries over between the calls of one row. In the last row the 1300 time clears
        // the list without being kept, so 1400 starts a new sequence of one.
        for (qint64 t : c.times) step = MessageBox::exitGestureStep(stamps, t0 + t);
        EXPECT_EQ(step, c.last);
        EXPECT_EQ(stamps.size(), c.left);
    }
}

// The box's native-event handling, reached the way the platform does.
class NativeBox : public MessageBox {
public:
    // Builds a zeroed generic xcb event with only response_type set and passes it to the protected
    // nativeEvent under the given type name.
    bool feed(const QByteArray& type, quint8 response_type) {
        xcb_generic_event_t ev{};
        ev.response_type = response_type;
        long result = 0;
        return nativeEvent(type, &ev, &result);
    }
};

TEST(MessageBox, OnlyXcbFocusOutEventsCountTowardsTheGesture) {
    NativeBox box;
    widget_test::LogCapture log;
    // In xcb, response type 10 is FocusOut and 9 is FocusIn. nativeEvent returns false for every
    // event here, so none of them is swallowed.
    EXPECT_FALSE(box.feed("xcb_generic_event_t", 10));
    EXPECT_FALSE(box.feed("xcb_generic_event_t", 9));   // focus in
    EXPECT_FALSE(box.feed("windows_generic_MSG", 10));  // another platform
    EXPECT_FALSE(
        box.feed("xcb_generic_event_t", 10 | 0x80));  // sent by a client: still a focus loss
    // So far only two focus losses have counted: the plain one and the one with the 0x80 sent bit.
    // The next plain loss makes three and logs the trigger.
    EXPECT_EQ(log.count("First triple trigger"), 0);
    EXPECT_FALSE(box.feed("xcb_generic_event_t", 10));
    EXPECT_EQ(log.count("First triple trigger"), 1);
}

// Answers the next box that shows up by clicking the button with this label.
void answerWith(const QString& label) {
    // The 50 ms delay lets the helper create and show its box before the click is searched for; if
    // no box is visible, nothing is clicked.
    QTimer::singleShot(50, [label] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* box = qobject_cast<MessageBox*>(w); box && box->isVisible())
                if (QPushButton* b = buttonLabelled(*box, label))
                    QTest::mouseClick(b, Qt::LeftButton);
    });
}

// Each helper shows a box with the given buttons, logs its prefix followed by the text, sets the
// picture property on lbl_pic, and returns the code of the button clicked.
TEST(MessageBox, StaticFunctionsLogAndReturnTheAnswer) {
    using Fn = std::function<int(QWidget*, const QString&, const QString&, Btn::StandardButtons,
                                 Btn::StandardButton)>;
    const struct {
        const char* name;
        Fn fn;
        const char* prefix;
        const char* picture;
        Btn::StandardButtons buttons;
        const char* click;
        int expected;
    } cases[] = {
        {"information", &MessageBox::information, "MessageBox Information: ", "info",
         Btn::Ok | Btn::Cancel, "Cancel", Btn::Cancel},
        {"question", &MessageBox::question, "MessageBox Question: ", "question", Btn::Yes | Btn::No,
         "No", Btn::No},
        {"warning", &MessageBox::warning, "MessageBox Warning: ", "warning", Btn::Ok, "Ok",
         Btn::Ok},
        {"critical", &MessageBox::critical, "MessageBox Critical: ", "fatal",
         Btn::Retry | Btn::Abort, "Retry", Btn::Retry},
        {"shutdown", &MessageBox::shutdown, "MessageBox Shutdown: ", "off", Btn::Yes | Btn::No,
         "Yes", Btn::Yes},
    };
    QWidget parent;
    parent.resize(400, 300);
    parent.show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        widget_test::LogCapture log;
        QString picture;
        // The 20 ms lambda reads the picture before the 50 ms click closes the box. Capturing by
        // reference holds, because the call below does not return until that click.
        QTimer::singleShot(20, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<MessageBox*>(w); box && box->isVisible())
                    picture = box->findChild<QLabel*>("lbl_pic")
                                  ->property("qproperty-border-image")
                                  .toString();
        });
        answerWith(c.click);
        EXPECT_EQ(c.fn(&parent, "Seam 3", "Wire stuck", c.buttons, Btn::NoButton), c.expected);
        EXPECT_EQ(log.count(QString(c.prefix) + "Wire stuck"), 1);
        EXPECT_EQ(picture, c.picture);
    }
}

TEST(MessageBox, ParentDestroyedDuringTheWaitGivesZero) {
    for (auto fn : {&MessageBox::information, &MessageBox::warning}) {
        auto* parent = new QWidget;
        parent->show();
        QTimer::singleShot(50, [parent] { delete parent; });
        // Deleting the parent while the helper waits makes it return 0 instead of a button code.
        EXPECT_EQ(fn(parent, "Seam", "Gone", Btn::Ok, Btn::Ok), 0);
    }
}

TEST(MessageBox, EscapeLeavesTheBoxOpen) {
    MessageBox box;
    box.setStandardButtons(Btn::Ok);
    box.show();
    QSignalSpy finished(&box, &QDialog::finished);
    QTest::keyClick(&box, Qt::Key_Escape);
    // Neither Escape nor a direct reject closes the box, so finished is never emitted.
    box.reject();
    EXPECT_TRUE(box.isVisible());
    EXPECT_EQ(finished.count(), 0);
}

TEST(MessageBox, TextAreaWrapsAndScrollsAtTheLimits) {
    // The limits are half the screen width and three quarters of its height, each capped at 500.
    // On 1920 by 1080 both limits are 500; on 800 by 600 they are 400 and 450.
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    const int max_w = std::min(int(screen.width() * 0.5), 500),
              max_h = std::min(int(screen.height() * 0.75), 500);
    const struct {
        const char* name;
        QString text;
        bool wraps;
        bool scrolls;
    } cases[] = {
        {"short", "Wire stuck", false, false},
        {"wide", QString("Check the wire feeder. ").repeated(40), true, false},
        {"tall", QString("Line\n").repeated(80), false, true},
        {"wide and tall", QString("Check the wire feeder and the torch cable. ").repeated(120),
         true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBox box;
        box.setText(c.text);
        box.show();
        auto* text = box.findChild<QTextBrowser*>("txb_content");
        // Wrapping is expected only once the text reaches the width limit, and then the browser is
        // exactly that wide. A tall text gets a scroll bar that is always on and the full height
        // limit.
        EXPECT_EQ(text->lineWrapMode() == QTextEdit::WidgetWidth, c.wraps);
        if (c.wraps)
            EXPECT_EQ(text->width(), max_w);
        else
            EXPECT_LT(text->width(), max_w);
        EXPECT_EQ(text->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn, c.scrolls);
        if (c.scrolls)
            EXPECT_EQ(text->height(), max_h);
        else
            EXPECT_GE(text->height(), 35);
    }
}

TEST(MessageBox, DragsAndRecentres) {
    // Placing the cursor first decides which screen the box is centred on.
    QCursor::setPos(10, 10);
    MessageBox box;
    box.setText("Drag me");
    box.show();
    const QRect screen = QGuiApplication::screenAt(QCursor::pos())->availableGeometry();
    const auto centred = [&] {
        return QPoint(screen.x() + (screen.width() - box.width()) / 2,
                      screen.y() + (screen.height() - box.height()) / 2);
    };
    // The wait is needed because centring follows the box's own resize after it is shown.
    EXPECT_TRUE(QTest::qWaitFor([&] { return box.pos() == centred(); }, 2000))
        << "centred after its resize on the screen under the cursor";
    const QPoint start = box.pos();
    widget_test::mouse(&box, QEvent::MouseButtonPress, {10, 10}, Qt::LeftButton, Qt::LeftButton);
    widget_test::mouse(&box, QEvent::MouseMove, {40, 30}, Qt::NoButton, Qt::LeftButton);
    widget_test::mouse(&box, QEvent::MouseButtonRelease, {40, 30}, Qt::LeftButton, Qt::NoButton);
    // A drag from (10,10) to (40,30) moves the window by the same 30 by 20 offset.
    EXPECT_EQ(box.pos(), start + QPoint(30, 20));
}

TEST(MessageBox, Snapshot) {
    // A global sheet is set to show that the box still renders with its own sheet on top; it is
    // reset afterwards so later tests see no sheet.
    qApp->setStyleSheet("/* the host's global sheet */");
    {
        MessageBox box;
        // The plug-in's sheet, and a rule that turns the picture property into a picture.
        QFile sheet(":/style.qss");
        ASSERT_TRUE(sheet.open(QIODevice::ReadOnly));
        // The extra rule matches the warning value that the box writes into qproperty-border-image
        // on lbl_pic.
        box.setStyleSheet(QString::fromUtf8(sheet.readAll()) +
                          "\nQLabel#lbl_pic[qproperty-border-image=\"warning\"] { border-image: "
                          "url(:/icons/warning.png); }");
        box.setIcon(MessageBox::Warning);
        box.setWindowTitle("Weld seam 3");
        box.setText("The wire feeder reports a stuck wire.\nCheck the feeder and the torch cable.");
        box.setStandardButtons(Btn::Ok | Btn::Cancel);
        box.show();
        QApplication::processEvents();
        const QImage image = widget_test::snapshot(&box, "message_box");
        EXPECT_TRUE(widget_test::hasSeveralColours(image));
        EXPECT_TRUE(box.testAttribute(Qt::WA_TranslucentBackground));
        // Along the middle row, x 0 is fully transparent, and alpha grows from x 1 to x 3 while
        // staying under 160.
        const int y = image.height() / 2;
        EXPECT_EQ(qAlpha(image.pixel(0, y)), 0) << "transparent outside the shadow";
        EXPECT_GT(qAlpha(image.pixel(3, y)), qAlpha(image.pixel(1, y)))
            << "the shadow darkens inwards";
        EXPECT_LT(qAlpha(image.pixel(3, y)), 160);
    }
    qApp->setStyleSheet(QString());
}

}  // namespace
