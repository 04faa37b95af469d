/*
 * A frameless, draggable modal message dialog built on QDialog. It has a title strip, an optional
 * state picture, a text area that sizes itself and a QDialogButtonBox whose standard buttons get
 * translated labels. Every button click goes through slotButtonGroupBoxClicked, which finishes the
 * dialog with the clicked standard button's code, or 1 for other buttons. An optional countdown
 * set by setTimeOutClose rewrites the default button's label each second, then finishes the dialog
 * or clicks that button; a timed run of X11 focus-out events checked by exitGestureStep also
 * finishes it. The static information, question, warning, critical and shutdown functions log the
 * text, show a window-modal box and block in a local event loop until it finishes.
 */
#include "component/message_box.h"

#include <xcb/xcb.h>

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "global/func_global.h"
#include "global/welding_log.h"

// The dialog's form; its object names are part of the style sheet's vocabulary.
class Ui_MessageBox {
public:
    QVBoxLayout* verticalLayout;
    QFrame* frm;
    QVBoxLayout* verticalLayout_2;
    QFrame* frm_titleArea;
    QHBoxLayout* titleAreaLayout;
    QLabel* lbl_title_text;
    QWidget* wd_contentArea;
    QVBoxLayout* verticalLayout_3;
    QWidget* wd_picture;
    QHBoxLayout* horizontalLayout;
    QLabel* lbl_pic;
    QWidget* wd_text;
    QVBoxLayout* verticalLayout_4;
    QTextBrowser* txb_content;
    QWidget* wd_buttonArea;
    QHBoxLayout* buttonAreaLayout_2;

    // Builds the dialog as nested parts: the dialog holds frm, and frm holds the title strip, the
    // content area (picture row and text) and the button area, stacked top to bottom in
    // verticalLayout_2. The MessageBox constructor adds the button box to buttonAreaLayout_2
    // afterwards.
    void setupUi(QDialog* dialog) {
        if (dialog->objectName().isEmpty()) dialog->setObjectName(QStringLiteral("MessageBox"));
        dialog->resize(100, 175);
        verticalLayout = box<QVBoxLayout>(dialog, "verticalLayout", 0, {5, 5, 5, 5});
        frm = named<QFrame>(dialog, "frm");
        verticalLayout_2 = box<QVBoxLayout>(frm, "verticalLayout_2", 0, {});
        verticalLayout->addWidget(frm);

        frm_titleArea = named<QFrame>(frm, "frm_titleArea");
        frm_titleArea->setFixedHeight(40);
        frm_titleArea->setFocusPolicy(Qt::NoFocus);
        titleAreaLayout = box<QHBoxLayout>(frm_titleArea, "titleAreaLayout", -1, {5, 5, 5, 5});
        lbl_title_text = named<QLabel>(frm_titleArea, "lbl_title_text");
        lbl_title_text->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        lbl_title_text->setAlignment(Qt::AlignCenter);
        titleAreaLayout->addWidget(lbl_title_text);
        verticalLayout_2->addWidget(frm_titleArea);

        wd_contentArea = named<QWidget>(frm, "wd_contentArea");
        verticalLayout_3 = box<QVBoxLayout>(wd_contentArea, "verticalLayout_3", 2, {10, 15, 10, 5});
        wd_picture = named<QWidget>(wd_contentArea, "wd_picture");
        horizontalLayout = box<QHBoxLayout>(wd_picture, "horizontalLayout", 0, {});
        // Expanding spacers on both sides keep the picture label centred in its row.
        horizontalLayout->addItem(
            new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        lbl_pic = named<QLabel>(wd_picture, "lbl_pic");
        lbl_pic->setAlignment(Qt::AlignCenter);
        horizontalLayout->addWidget(lbl_pic);
        horizontalLayout->addItem(
            new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        verticalLayout_3->addWidget(wd_picture);
        wd_text = named<QWidget>(wd_contentArea, "wd_text");
        verticalLayout_4 = box<QVBoxLayout>(wd_text, "verticalLayout_4", 0, {2, 0, 0, 0});
        txb_content = named<QTextBrowser>(wd_text, "txb_content");
        txb_content->setReadOnly(true);
        txb_content->setFrameShape(QFrame::NoFrame);
        txb_content->setFrameShadow(QFrame::Plain);
        txb_content->setLineWidth(0);
        txb_content->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // Starts unwrapped; updateMsgBoxAppearance switches to widget-width wrapping when the text
        // is wider than the cap.
        txb_content->setLineWrapMode(QTextEdit::NoWrap);
        verticalLayout_4->addWidget(txb_content);
        verticalLayout_3->addWidget(wd_text);
        verticalLayout_2->addWidget(wd_contentArea);

        wd_buttonArea = named<QWidget>(frm, "wd_buttonArea");
        buttonAreaLayout_2 =
            box<QHBoxLayout>(wd_buttonArea, "buttonAreaLayout_2", -1, {10, 5, 10, 10});
        verticalLayout_2->addWidget(wd_buttonArea);

        dialog->setWindowTitle(QApplication::translate("MessageBox", "Dialog"));
    }

private:
    // Creates a W parented to parent, so Qt deletes it together with that parent, and gives it the
    // object name.
    template <typename W>
    static W* named(QWidget* parent, const char* name) {
        auto* w = new W(parent);
        w->setObjectName(QLatin1String(name));
        return w;
    }
    // Installs a layout of type L on the widget. A negative spacing leaves the layout's default
    // spacing untouched, while the margins are always set.
    template <typename L>
    static L* box(QWidget* on, const char* name, int spacing, QMargins margins) {
        auto* l = new L(on);
        l->setObjectName(QLatin1String(name));
        if (spacing >= 0) l->setSpacing(spacing);
        l->setContentsMargins(margins);
        return l;
    }
};

namespace {

// The kit's labels of the standard buttons, in ascending order of the codes.
struct ButtonLabel {
    QDialogButtonBox::StandardButton code;
    const char* label;
};
// The strings are only marked for extraction here; getStandardButtonText translates them at lookup
// time in the same "MessageBox" context.
constexpr ButtonLabel kButtonLabels[] = {
    {QDialogButtonBox::Ok, QT_TRANSLATE_NOOP("MessageBox", "Ok")},
    {QDialogButtonBox::Save, QT_TRANSLATE_NOOP("MessageBox", "Save")},
    {QDialogButtonBox::SaveAll, QT_TRANSLATE_NOOP("MessageBox", "SaveAll")},
    {QDialogButtonBox::Open, QT_TRANSLATE_NOOP("MessageBox", "Open")},
    {QDialogButtonBox::Yes, QT_TRANSLATE_NOOP("MessageBox", "Yes")},
    {QDialogButtonBox::YesToAll, QT_TRANSLATE_NOOP("MessageBox", "YesToAll")},
    {QDialogButtonBox::No, QT_TRANSLATE_NOOP("MessageBox", "No")},
    {QDialogButtonBox::NoToAll, QT_TRANSLATE_NOOP("MessageBox", "NoToAll")},
    {QDialogButtonBox::Abort, QT_TRANSLATE_NOOP("MessageBox", "Abort")},
    {QDialogButtonBox::Retry, QT_TRANSLATE_NOOP("MessageBox", "Retry")},
    {QDialogButtonBox::Ignore, QT_TRANSLATE_NOOP("MessageBox", "Ignore")},
    {QDialogButtonBox::Close, QT_TRANSLATE_NOOP("MessageBox", "Close")},
    {QDialogButtonBox::Cancel, QT_TRANSLATE_NOOP("MessageBox", "Cancel")},
    {QDialogButtonBox::Discard, QT_TRANSLATE_NOOP("MessageBox", "Discard")},
    {QDialogButtonBox::Help, QT_TRANSLATE_NOOP("MessageBox", "Help")},
    {QDialogButtonBox::Apply, QT_TRANSLATE_NOOP("MessageBox", "Apply")},
    {QDialogButtonBox::Reset, QT_TRANSLATE_NOOP("MessageBox", "Reset")},
    {QDialogButtonBox::RestoreDefaults, QT_TRANSLATE_NOOP("MessageBox", "RestoreDefaults")},
};

// The state pictures: value of the style property and the label's size.
struct Picture {
    const char* value;
    QSize size;
};
// Picks the entry at icon - 1, so the table order must follow the enum from Information through
// Shutdown. Any value outside that range returns null, which setIcon treats as "hide the picture".
const Picture* pictureOf(int icon) {
    static const Picture pictures[] = {{"info", {22, 22}},
                                       {"warning", {22, 22}},
                                       {"fatal", {22, 22}},
                                       {"question", {22, 22}},
                                       {"off", {22, 26}}};
    return icon >= MessageBox::Information && icon <= MessageBox::Shutdown ? &pictures[icon - 1]
                                                                           : nullptr;
}

constexpr int kFocusOut = 10;  // X11 focus-out event

}  // namespace

// What each static function logs and returns.
struct MessageBox::StaticKind {
    QtMsgType level;
    const char* prefix;
    Icon icon;
    bool returns_clicked;  // the clicked standard button rather than the dialog's result
};

MessageBox::MessageBox(QWidget* parent) : QDialog(parent), ui(new Ui_MessageBox) {
    ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Translucency is used only when a style sheet is set, the same condition under which
    // paintEvent draws its soft border.
    if (!qApp->styleSheet().isEmpty()) setAttribute(Qt::WA_TranslucentBackground);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->geometry();
        // Caps the text area at half the screen width and three quarters of its height, never
        // above 500 px. A 1920x1080 screen gives 500x500; an 800x600 screen gives 400x450.
        max_available_size = QSize(std::min(static_cast<int>(g.width() * 0.5), 500),
                                   std::min(static_cast<int>(g.height() * 0.75), 500));
    } else {
        max_available_size = QSize(500, 500);
    }
    dlg_btn_box_ = new QDialogButtonBox(this);
    // Whether the buttons are centred follows the current style's message-box hint.
    dlg_btn_box_->setCenterButtons(
        style()->styleHint(QStyle::SH_MessageBox_CenterButtons, nullptr, this));
    ui->buttonAreaLayout_2->addWidget(dlg_btn_box_);
    connect(dlg_btn_box_, &QDialogButtonBox::clicked, this, &MessageBox::slotButtonGroupBoxClicked);
    auto_close_timer_ = new QTimer(this);
    auto_close_timer_->setObjectName(QStringLiteral("auto_close_timer_"));
    // Ticks once a second. It is started only in showEvent, and only if a countdown was enabled
    // before the box was shown.
    auto_close_timer_->setInterval(1000);
    connect(auto_close_timer_, &QTimer::timeout, this, &MessageBox::updateButtonTimeCount);
}

MessageBox::~MessageBox() { delete ui; }

void MessageBox::setWindowTitle(const QString& title) { ui->lbl_title_text->setText(title); }

QString MessageBox::getWindowTitle() const { return ui->lbl_title_text->text(); }

void MessageBox::setText(const QString& text) { ui->txb_content->setText(text); }

QString MessageBox::getText() const { return ui->txb_content->toPlainText(); }

// The empty append leaves a blank paragraph between the old and the new text; the box then resizes
// to fit.
void MessageBox::appendContentText(const QString& text) {
    qDebug().noquote() << kWeldingLog << "Append text: " + text;
    ui->txb_content->append(QString());
    ui->txb_content->append(text);
    updateMsgBoxAppearance();
}

// An unknown icon hides the picture label. A known one shows the label at its table size and
// passes the picture name to FuncGlobal::setPropertyPlus for the qproperty-border-image property.
void MessageBox::setIcon(int icon) {
    const Picture* picture = pictureOf(icon);
    if (!picture) {
        ui->lbl_pic->hide();
        return;
    }
    ui->lbl_pic->show();
    ui->lbl_pic->setFixedSize(picture->size);
    FuncGlobal::setPropertyPlus("qproperty-border-image", QString::fromLatin1(picture->value),
                                ui->lbl_pic, false);
}

// After replacing the button set, relabels each standard button that is present with its
// translated text. Codes not included in buttons are skipped because button() returns null for
// them.
void MessageBox::setStandardButtons(QDialogButtonBox::StandardButtons buttons) {
    dlg_btn_box_->setStandardButtons(buttons);
    for (const ButtonLabel& b : kButtonLabels)
        if (QPushButton* button = dlg_btn_box_->button(b.code))
            button->setText(getStandardButtonText(b.code));
}

// The box creates the button. It is relabelled only if it was created, and the pointer, possibly
// null, is returned.
QPushButton* MessageBox::addButton(QDialogButtonBox::StandardButton button) {
    QPushButton* added = dlg_btn_box_->addButton(button);
    if (added) added->setText(getStandardButtonText(button));
    return added;
}

QPushButton* MessageBox::addButton(const QString& text, QDialogButtonBox::ButtonRole role) {
    return dlg_btn_box_->addButton(text, role);
}

void MessageBox::addButton(QAbstractButton* button, QDialogButtonBox::ButtonRole role) {
    dlg_btn_box_->addButton(button, role);
}

void MessageBox::removeButton(QAbstractButton* button) { dlg_btn_box_->removeButton(button); }

void MessageBox::clearAllButton() { dlg_btn_box_->clear(); }

// Ignored if the box holds no such button, so default_btn_ keeps its earlier value. Otherwise it
// records the code for the countdown and the special exit, marks the button as default and gives
// it focus.
void MessageBox::setDefaultButton(QDialogButtonBox::StandardButton button) {
    QPushButton* b = dlg_btn_box_->button(button);
    if (!b) return;
    default_btn_ = button;
    b->setDefault(true);
    b->setFocus();
}

QDialogButtonBox::StandardButton MessageBox::standardButton(QAbstractButton* button) const {
    return dlg_btn_box_->standardButton(button);
}

// Scans every table entry; an unknown code yields an empty string. Each lookup is logged.
QString MessageBox::getStandardButtonText(int code) {
    QString text;
    for (const ButtonLabel& b : kButtonLabels)
        if (b.code == code) text = QCoreApplication::translate("MessageBox", b.label);
    qDebug().noquote() << kWeldingLog
                       << QStringLiteral("MessageBox button %1 - %2").arg(code).arg(text);
    return text;
}

// Each call adds a string-based connection from finished(int) to the receiver's member, then opens
// the dialog without blocking.
void MessageBox::open(QObject* receiver, const char* member) {
    connect(this, SIGNAL(finished(int)), receiver, member);
    QDialog::open();
}

// Records the standard default button and a count one above seconds, then runs one tick at once.
// For seconds = 5 the label already reads "Ok(5s)"; later ticks count 4, 3, 2, 1 and the fifth
// calls done(code). With seconds = 0 that first tick closes the dialog immediately if the button
// exists. The label is written even when enable is false.
void MessageBox::setTimeOutClose(bool enable, unsigned seconds,
                                 QDialogButtonBox::StandardButton button) {
    timeout_close_ = enable;
    default_btn_ = button;
    timeout_line_ = static_cast<int>(seconds) + 1;
    updateButtonTimeCount();
}

// A null button turns the countdown off. default_btn_ = -1 selects the custom-button path in
// updateButtonTimeCount, and btn_text keeps the original text so each tick can rebuild the label.
// No tick runs here, so with seconds = 5 the first tick, one second after showing, reads "(4s)"
// and the fifth clicks the button.
void MessageBox::setTimeOutClose(bool enable, unsigned seconds, QAbstractButton* button) {
    if (!button) {
        timeout_close_ = false;
        return;
    }
    timeout_close_ = enable;
    timeout_line_ = static_cast<int>(seconds);
    default_btn_ = -1;
    default_button_ = button;
    button->setProperty("btn_text", button->text());
}

// Stops any countdown and finishes with the clicked button's standard code. When standardButton
// reports NoButton, as for buttons added with text and a role, it finishes with 1
// (QDialog::Accepted) instead.
void MessageBox::slotButtonGroupBoxClicked(QAbstractButton* button) {
    clicked_button_ = button;
    emit buttonClicked(button);
    if (auto_close_timer_->isActive()) auto_close_timer_->stop();
    const int code = dlg_btn_box_->standardButton(button);
    done(code != QDialogButtonBox::NoButton ? code : 1);
}

// One countdown tick. A non-negative default_btn_ names a standard button looked up in the box; -1
// uses the guarded custom button, which reads as null once that button has been deleted.
void MessageBox::updateButtonTimeCount() {
    --timeout_line_;
    QAbstractButton* button =
        default_btn_ >= 0
            ? dlg_btn_box_->button(static_cast<QDialogButtonBox::StandardButton>(default_btn_))
            : default_button_.data();
    // At zero the countdown ends for good. If the button is missing, nothing is clicked and the
    // dialog is not finished.
    if (timeout_line_ <= 0) {
        timeout_close_ = false;
        auto_close_timer_->stop();
        qDebug() << kWeldingLog << "time out close msgbox";
        if (!button) return;
        if (default_btn_ < 0)
            emit button->clicked(false);  // the box turns it into an ordinary click
        else
            done(default_btn_);
        return;
    }
    if (!button) return;
    const QString base = default_btn_ < 0 ? button->property("btn_text").toString()
                                          : getStandardButtonText(default_btn_);
    // For example, the base "Retry" with 3 seconds left gives "Retry(3s)".
    button->setText(base + QStringLiteral("(%1s)").arg(timeout_line_));
}

// Sizes the text before showing, supplies a translated OK button if none was added, and starts a
// pending countdown.
void MessageBox::showEvent(QShowEvent* event) {
    updateMsgBoxAppearance();
    if (dlg_btn_box_->buttons().isEmpty())
        dlg_btn_box_->addButton(QDialogButtonBox::Ok)->setText(tr("OK"));
    if (timeout_close_) auto_close_timer_->start();
    QDialog::showEvent(event);
}

// Measures the document unwrapped. If that width fits the width cap (18 px less while an earlier
// call left the vertical scroll bar on), the browser takes exactly that width without wrapping.
// Otherwise it takes the cap and wraps, and the document width is set so the height below is
// measured wrapped. With a 500 px cap, a 300 px line keeps 300 px and a 650 px line wraps at 500.
void MessageBox::updateMsgBoxAppearance() {
    QTextBrowser* text = ui->txb_content;
    QTextDocument* doc = text->document();
    const int max_w = max_available_size.width();
    const int max_h = max_available_size.height();
    doc->setTextWidth(-1);  // measure the text unwrapped
    const int w = static_cast<int>(doc->idealWidth());
    const bool scroll_bar = text->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn;
    if (w < (scroll_bar ? max_w - 18 : max_w)) {
        text->setFixedWidth(w);
        text->setLineWrapMode(QTextEdit::NoWrap);
    } else {
        text->setFixedWidth(max_w);
        text->setLineWrapMode(QTextEdit::WidgetWidth);
        doc->setTextWidth(max_w);
    }
    // The height is at least minimum_size's height. From max_h upward it is capped and the scroll
    // bar is forced on, which also narrows the width test on the next call.
    const int h = std::max(static_cast<int>(doc->size().height()), minimum_size.height());
    if (h < max_h) {
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        text->setFixedHeight(h);
    } else {
        text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        text->setFixedHeight(max_h);
    }
    // Lets the dialog shrink or grow to the new text size; the resulting Resize event recentres
    // it.
    adjustSize();
}

// Drag to move: a left press records the pointer's position inside the dialog, and each move while
// pressed shifts the window by the pointer's offset from that point. Every event still reaches
// QDialog::event.
bool MessageBox::event(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* e = static_cast<QMouseEvent*>(event);
            if (e->button() == Qt::LeftButton) {
                pressed_ = true;
                point_ = e->localPos().toPoint();
            }
            break;
        }
        case QEvent::MouseButtonRelease:
            pressed_ = false;
            break;
        case QEvent::MouseMove:
            if (pressed_) move(pos() + static_cast<QMouseEvent*>(event)->pos() - point_);
            break;
        case QEvent::Resize:
            // Deferred to the event loop so the centring sees the finished geometry.
            QTimer::singleShot(0, this, [this] { FuncGlobal::moveWidgetToCenter(this); });
            break;
        default:
            break;
    }
    return QDialog::event(event);
}

// Draws five nested rounded outlines, inset 1 to 5 px, with alpha rising inward from 0 to 160.
// They form a soft grey edge on the translucent background, drawn before the normal painting.
void MessageBox::paintEvent(QPaintEvent* event) {
    if (!qApp->styleSheet().isEmpty()) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        static const int kAlpha[] = {0, 40, 80, 120, 160};  // for insets 1 to 5
        for (int n = 5; n >= 1; --n) {
            QPainterPath path;
            path.addRoundedRect(n, n, width() - 2 * n, height() - 2 * n, 17, 17);
            QColor color(Qt::gray);
            color.setAlpha(kAlpha[n - 1]);
            painter.setPen(color);
            painter.drawPath(path);
        }
    }
    QDialog::paintEvent(event);
}

// Empty, so Escape and other reject requests do nothing. The box closes only through a button, the
// countdown, done() or the special exit.
void MessageBox::reject() {}

// Advances a timed run of focus-out stamps in milliseconds. The 1st and 2nd are recorded freely.
// The 3rd must come within 1199 ms of the 1st, and the 4th and 5th between 3001 and 4999 ms after
// the 3rd. The 6th must come within 1199 ms of the 4th and within 4999 ms of the 3rd, and returns
// Exit. Any failed check clears the list without recording the failing stamp. Example: 0, 500,
// 1000, 4500, 5000, 5400 gives Exit.
MessageBox::GestureStep MessageBox::exitGestureStep(QList<quint64>& stamps, quint64 now) {
    // Unsigned differences: a clock that went back fails every test.
    const auto since = [&](int i) { return now - stamps.at(i); };
    bool keep = false;
    switch (stamps.size()) {
        case 0:
        case 1:
            keep = true;
            break;
        case 2:
            keep = since(0) <= 1199;
            if (keep) qDebug() << kWeldingLog << "First triple trigger";
            break;
        case 3:
        case 4:
            keep = since(2) >= 3001 && since(2) <= 4999;
            break;
        case 5:
            if (since(3) <= 1199 && since(2) <= 4999) {
                stamps.clear();
                return GestureStep::Exit;
            }
            break;
        // A list holding more than five stamps is cleared.
        default:
            break;
    }
    if (!keep) {
        stamps.clear();
        return GestureStep::Cleared;
    }
    stamps.append(now);
    return GestureStep::Recorded;
}

// On xcb, each focus-out event, with the sent-event high bit masked off, feeds the gesture. On
// Exit the dialog finishes with default_btn_ as its result. The event always continues to
// QDialog::nativeEvent.
bool MessageBox::nativeEvent(const QByteArray& eventType, void* message, long* result) {
    if (eventType == "xcb_generic_event_t" && message) {
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) == kFocusOut &&
            exitGestureStep(time_stamp_lst_,
                            static_cast<quint64>(QDateTime::currentMSecsSinceEpoch())) ==
                GestureStep::Exit) {
            qDebug().noquote() << kWeldingLog
                               << QStringLiteral("Trigger special exit. %1").arg(default_btn_);
            done(default_btn_);
        }
    }
    return QDialog::nativeEvent(eventType, message, result);
}

// Shared body of the static functions. It logs prefix plus text at the kind's level, where any
// level other than info or warning logs as critical. It then opens a window-modal box and spins a
// local loop until the box finishes or is destroyed.
int MessageBox::showAndWait(const StaticKind& kind, QWidget* parent, const QString& title,
                            const QString& text, QDialogButtonBox::StandardButtons buttons,
                            QDialogButtonBox::StandardButton defaultButton) {
    const QString line = QString::fromLatin1(kind.prefix) + text;
    switch (kind.level) {
        case QtInfoMsg:
            qInfo().noquote() << kWeldingLog << line;
            break;
        case QtWarningMsg:
            qWarning().noquote() << kWeldingLog << line;
            break;
        default:
            qCritical().noquote() << kWeldingLog << line;
            break;
    }
    // Held by a guarded pointer: a parent destroyed during the wait takes the box with it.
    QPointer<MessageBox> box = new MessageBox(parent);
    box->setIcon(kind.icon);
    box->setStandardButtons(buttons);
    box->setDefaultButton(defaultButton);
    box->setWindowTitle(title);
    box->setText(text);
    box->setWindowModality(Qt::WindowModal);
    box->QDialog::open();
    QEventLoop loop;
    connect(box.data(), &QDialog::finished, &loop, &QEventLoop::quit);
    connect(box.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::DialogExec);
    // The box was destroyed during the wait: the result is 0.
    if (!box) return 0;
    int result = box->result();
    // information returns the clicked standard button, or 0 when no click is recorded. The other
    // kinds return the dialog result, which slotButtonGroupBoxClicked sets to the same code on a
    // click.
    if (kind.returns_clicked)
        result = box->clickedButton() ? box->standardButton(box->clickedButton()) : 0;
    // Deleted through the event loop after its result has been read.
    box->deleteLater();
    return result;
}

// Defines one public static function per kind; each keeps its StaticKind in a function-local
// static.
#define TELM_MESSAGE_BOX_STATIC(name, level, prefix, icon, returns_clicked)          \
    int MessageBox::name(QWidget* parent, const QString& title, const QString& text, \
                         QDialogButtonBox::StandardButtons buttons,                  \
                         QDialogButtonBox::StandardButton def) {                     \
        static const StaticKind kind{level, prefix, icon, returns_clicked};          \
        return showAndWait(kind, parent, title, text, buttons, def);                 \
    }
TELM_MESSAGE_BOX_STATIC(information, QtInfoMsg, "MessageBox Information: ", Information, true)
TELM_MESSAGE_BOX_STATIC(question, QtInfoMsg, "MessageBox Question: ", Question, false)
TELM_MESSAGE_BOX_STATIC(warning, QtWarningMsg, "MessageBox Warning: ", Warning, false)
TELM_MESSAGE_BOX_STATIC(critical, QtCriticalMsg, "MessageBox Critical: ", Critical, false)
TELM_MESSAGE_BOX_STATIC(shutdown, QtCriticalMsg, "MessageBox Shutdown: ", Shutdown, false)
#undef TELM_MESSAGE_BOX_STATIC
