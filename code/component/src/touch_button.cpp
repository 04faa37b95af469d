/*
 * Template for QPushButton and QToolButton that turns touches into its own pressed0, released0 and
 * clicked0 signals and draws a border image and icon per state. press_ marks a held button; when
 * long_press_interval_ is at least 1, timer_ separates a short touch, which emits clicked0, from a
 * hold, which emits pressed0 and then released0. A filter on the button itself ends a hold when it
 * is hidden, disabled or its window is unblocked. Paint chooses the picture from held().
 */
#include "component/touch_button.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QTimer>

template <typename Base>
TouchButtonBase<Base>::TouchButtonBase(QWidget* parent) : Base(parent) {
    setup();
}

template <typename Base>
TouchButtonBase<Base>::~TouchButtonBase() {
    timer_->stop();
}

template <typename Base>
void TouchButtonBase<Base>::setup() {
    hover_ = false;
    press_ = false;
    icon_mode_disabled_ = true;
    border_image_ = border_images_[button_look::Normal];
    // The self filter sees Hide, EnabledChange and WindowUnblocked while a touch is held.
    timer_ = new QTimer(this);
    this->installEventFilter(this);
    QObject::connect(
        timer_, &QTimer::timeout, this, [this] { onLongPress(); }, Qt::DirectConnection);
}

template <typename Base>
void TouchButtonBase<Base>::emitSignal(const char* name) {
    // Emits the signal by name on the current thread, so slots run before this returns.
    QMetaObject::invokeMethod(this, name, Qt::DirectConnection);
}

template <typename Base>
void TouchButtonBase<Base>::changed(const char* signal) {
    this->update();
    emitSignal(signal);
}

template <typename Base>
void TouchButtonBase<Base>::setEnabled(bool enabled) {
    // The release is sent before disabling because mouseReleaseEvent acts only while enabled.
    if (!enabled && press_) sendSyntheticRelease();
    Base::setEnabled(enabled);
}

template <typename Base>
void TouchButtonBase<Base>::sendSyntheticRelease() {
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(0, 0), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QCoreApplication::sendEvent(this, &release);
}

template <typename Base>
void TouchButtonBase<Base>::dropHold() {
    if (timer_->isActive()) {
        timer_->stop();
        emitSignal("clicked0");
    } else {
        emitSignal("released0");
    }
    press_ = false;
    this->update();
}

template <typename Base>
bool TouchButtonBase<Base>::eventFilter(QObject* watched, QEvent* event) {
    if (watched != this || !press_) return Base::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::WindowUnblocked:
            sendSyntheticRelease();
            break;
        case QEvent::EnabledChange:
            // Covers disabling through a parent or a QWidget pointer, which does not call the
            // setEnabled above.
            if (!this->isEnabled()) dropHold();
            break;
        case QEvent::Hide:
            // A page switched away under a held jog button must stop the jog.
            dropHold();
            break;
        default:
            break;
    }
    return Base::eventFilter(watched, event);
}

template <typename Base>
void TouchButtonBase<Base>::mousePressEvent(QMouseEvent* event) {
    if (this->isEnabled()) {
        // Below 1 there is no click: pressed0 goes out at once and the release emits released0.
        if (long_press_interval_ < 1)
            emitSignal("pressed0");
        else
            timer_->start(long_press_interval_);
        press_ = true;
        this->update();
    }
    Base::mousePressEvent(event);
}

template <typename Base>
void TouchButtonBase<Base>::onLongPress() {
    // In step mode the timer keeps running and its ticks do nothing, so the release always emits
    // clicked0.
    if (is_step_) return;
    timer_->stop();
    emitSignal("pressed0");
}

template <typename Base>
void TouchButtonBase<Base>::mouseReleaseEvent(QMouseEvent* event) {
    if (this->isEnabled()) {
        if (press_) {
            if (!timer_->isActive()) {
                emitSignal("released0");
            } else {
                timer_->stop();
                emitSignal("clicked0");
            }
        }
        press_ = false;
        this->update();
    }
    Base::mouseReleaseEvent(event);
}

template <typename Base>
void TouchButtonBase<Base>::enterEvent(QEvent*) {
    if (!this->isEnabled()) return;
    hover_ = true;
    this->update();
}

template <typename Base>
void TouchButtonBase<Base>::leaveEvent(QEvent*) {
    if (!this->isEnabled()) return;
    hover_ = false;
    this->update();
}

template <typename Base>
button_look::Held TouchButtonBase<Base>::held() const {
    return {!this->isEnabled(), this->isChecked(), press_, hover_};
}

template <typename Base>
void TouchButtonBase<Base>::updateBorderImage() {
    // firstState takes the first state in kPictureOrder that matches held() and has a picture; the
    // sheet is reset only when the picture changes.
    const int s = button_look::firstState(
        button_look::kPictureOrder, held(),
        [this](button_look::State st) { return !border_images_[st].isEmpty(); });
    if (s < 0 || border_images_[s] == border_image_) return;
    border_image_ = border_images_[s];
    this->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(border_image_));
}

template <typename Base>
void TouchButtonBase<Base>::paintEvent(QPaintEvent* event) {
    updateBorderImage();
    button_look::applyPictureIcon(this, held(), icons_, icon_mode_disabled_);
    Base::paintEvent(event);
}

// The member definitions live in this file, so both button kinds are instantiated here.
template class TouchButtonBase<QPushButton>;
template class TouchButtonBase<QToolButton>;

// Constructors of both classes: the base first, then the text and icon.
#define TELM_TOUCH_CONSTRUCTORS(Class)                                             \
    Class::Class(QWidget* parent) : TouchButtonBase(parent) {}                     \
    Class::Class(const QString& text, QWidget* parent) : TouchButtonBase(parent) { \
        setText(text);                                                             \
    }                                                                              \
    Class::Class(const QIcon& icon, const QString& text, QWidget* parent)          \
        : TouchButtonBase(parent) {                                                \
        setIcon(icon);                                                             \
        setText(text);                                                             \
    }
// Icon and text are set after the base constructor has run setup.
TELM_TOUCH_CONSTRUCTORS(TouchPbn)
TELM_TOUCH_CONSTRUCTORS(TouchTbn)
