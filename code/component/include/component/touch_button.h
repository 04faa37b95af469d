#pragma once
// Touch buttons that tell a short tap from a long press, for jog-style controls that act while
// held: a long press emits pressed0 when recognised and released0 when it ends, a tap emits
// clicked0. A held button is always brought back to the released state: when it is disabled
// (directly or through its parent), when a modal window that blocked it closes, and when it is
// hidden (its page switched away), so a jog never keeps running. GUI thread only.
#include <QIcon>
#include <QPushButton>
#include <QString>
#include <QToolButton>

#include "component/button_look.h"

class QTimer;

// The one behaviour of both touch buttons, on either base button. The Qt classes below add only
// the meta-object: signals and properties.
template <typename Base>
class TouchButtonBase : public Base {
public:
    void setIsStep(bool is_step) { is_step_ = is_step; }
    void setLongPressedInterval(int ms) { long_press_interval_ = ms; }
    // A held button releases (released0 or clicked0) before it turns disabled.
    void setEnabled(bool enabled);
    void setDisabled(bool disabled) { setEnabled(!disabled); }

    TELM_STATE_ACCESSOR_SET(QString, border_images_, border_image_)
    TELM_STATE_ACCESSOR_SET(QIcon, icons_, icon_)
    bool get_icon_mode_disabled() const { return icon_mode_disabled_; }
    void set_icon_mode_disabled(bool v) {
        icon_mode_disabled_ = v;
        changed("sig_icon_mode_disabled_changed");
    }

protected:
    explicit TouchButtonBase(QWidget* parent);
    ~TouchButtonBase() override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setup();
    void onLongPress();
    void sendSyntheticRelease();
    // The release path for a button that can no longer be released by the mouse.
    void dropHold();
    void emitSignal(const char* name);
    void changed(const char* signal);
    void updateBorderImage();
    button_look::Held held() const;

    QTimer* timer_ = nullptr;
    bool is_step_ = false;
    bool hover_ = false;
    bool press_ = false;
    QString border_image_;
    int long_press_interval_ = 200;
    button_look::PerState<QString> border_images_;
    button_look::PerState<QIcon> icons_;
    bool icon_mode_disabled_ = true;
};

// The meta-object part of a touch button: properties, constructors, slots, signals.
#define TELM_TOUCH_BUTTON_META(Class)                                           \
    TELM_PROP_SET(QString, border_image_)                                       \
    TELM_PROP_SET(QIcon, icon_)                                                 \
    TELM_PROP(bool, icon_mode_disabled)                                         \
                                                                                \
public:                                                                         \
    explicit Class(QWidget* parent = nullptr);                                  \
    Class(const QString& text, QWidget* parent = nullptr);                      \
    Class(const QIcon& icon, const QString& text, QWidget* parent = nullptr);   \
                                                                                \
public Q_SLOTS:                                                                 \
    void setEnabled(bool enabled) { TouchButtonBase::setEnabled(enabled); }     \
    void setDisabled(bool disabled) { TouchButtonBase::setDisabled(disabled); } \
                                                                                \
Q_SIGNALS:                                                                      \
    void clicked0();                                                            \
    void pressed0();                                                            \
    void released0();                                                           \
    TELM_SIGNAL_SET(border_image_)                                              \
    TELM_SIGNAL_SET(icon_)                                                      \
    void sig_icon_mode_disabled_changed();

// Touch button on a push button (the program node view's wire and gas buttons).
class TouchPbn : public TouchButtonBase<QPushButton> {
    Q_OBJECT
    TELM_TOUCH_BUTTON_META(TouchPbn)
};

// Touch button on a tool button (the welding-machine page's jog buttons).
class TouchTbn : public TouchButtonBase<QToolButton> {
    Q_OBJECT
    TELM_TOUCH_BUTTON_META(TouchTbn)
};
