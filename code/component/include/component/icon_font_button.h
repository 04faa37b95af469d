#pragma once
// Buttons whose look follows their interaction state through Qt properties, so that the style
// sheet can set them with qproperty- rules: per state (normal, hover, press, check, disable) an
// icon size, a picture and an icon-font glyph with its colour. CheckBox paints its glyph over the
// check indicator; NavToolButton takes it as an icon from the shared icon font and also has a
// tool-button style per state. The look is worked out again at every repaint. GUI thread only.
#include <QCheckBox>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QSize>
#include <QString>
#include <QToolButton>

#include "component/button_look.h"

// Converts a glyph setting: a hexadecimal code point of at most four digits, with or without
// "0x"/"0X", becomes that one character; any other text is kept as it is.
QString glyphFromSetting(const QString& setting);

// What both buttons share: the per-state fields, the state tracking and the choice rules.
template <typename Base>
class IconFontButtonBase : public Base {
public:
    TELM_STATE_ACCESSOR_SET(QSize, icon_sizes_, icon_size_)
    TELM_STATE_ACCESSOR_SET(QIcon, icons_, icon_)
    TELM_STATE_ACCESSOR_SET(QColor, icon_font_colors_, icon_font_color_)
#define TELM_GLYPH_ACCESSORS(name, state)                                                      \
    QString get_icon_font_text_##name() const { return icon_font_texts_[button_look::state]; } \
    void set_icon_font_text_##name(const QString& v) {                                         \
        icon_font_texts_[button_look::state] = glyphFromSetting(v);                            \
        changed("sig_icon_font_text_" #name "_changed");                                       \
    }
    TELM_GLYPH_ACCESSORS(normal, Normal)
    TELM_GLYPH_ACCESSORS(hover, Hover)
    TELM_GLYPH_ACCESSORS(press, Press)
    TELM_GLYPH_ACCESSORS(check, Check)
    TELM_GLYPH_ACCESSORS(disable, Disable)
#undef TELM_GLYPH_ACCESSORS
    bool get_icon_mode_disabled() const { return icon_mode_disabled_; }
    void set_icon_mode_disabled(bool v) {
        icon_mode_disabled_ = v;
        changed("sig_icon_mode_disabled_changed");
    }
    QFont get_icon_font() const { return icon_font_; }
    void set_icon_font(const QFont& v) {
        icon_font_ = v;
        changed("sig_icon_font_changed");
    }

    // Glyph mode: a normal glyph and an icon font family are set.
    bool useIconFont() const {
        return !icon_font_texts_[button_look::Normal].isEmpty() && !icon_font_.family().isEmpty();
    }

protected:
    explicit IconFontButtonBase(QWidget* parent);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

    button_look::Held held() const;
    void changed(const char* signal);
    // Applies the icon size of the deciding state (disabled, checked, pressed, hovered, normal)
    // when that state has one; there is no fall-back to another state.
    void updateIconSize();
    void updatePictureIcon();
    // The glyph and colour to draw, from the start pair and the one overriding state.
    void chooseGlyph(QString& text, QColor& color) const;

    bool hover_ = false;
    bool press_ = false;
    button_look::PerState<QSize> icon_sizes_;
    button_look::PerState<QIcon> icons_;
    bool icon_mode_disabled_ = true;
    QFont icon_font_;
    button_look::PerState<QString> icon_font_texts_;
    button_look::PerState<QColor> icon_font_colors_;
};

// The meta-object part shared by both buttons. It ends in a signals section.
#define TELM_ICON_FONT_BUTTON_META          \
    TELM_PROP_SET(QSize, icon_size_)        \
    TELM_PROP_SET(QIcon, icon_)             \
    TELM_PROP(bool, icon_mode_disabled)     \
    TELM_PROP(QFont, icon_font)             \
    TELM_PROP_SET(QString, icon_font_text_) \
    TELM_PROP_SET(QColor, icon_font_color_) \
                                            \
Q_SIGNALS:                                  \
    TELM_SIGNAL_SET(icon_size_)             \
    TELM_SIGNAL_SET(icon_)                  \
    void sig_icon_mode_disabled_changed();  \
    void sig_icon_font_changed();           \
    TELM_SIGNAL_SET(icon_font_text_)        \
    TELM_SIGNAL_SET(icon_font_color_)

// Check box that paints a glyph over its indicator (or shows per-state pictures).
class CheckBox : public IconFontButtonBase<QCheckBox> {
    Q_OBJECT
    TELM_ICON_FONT_BUTTON_META

public:
    explicit CheckBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Tool button whose icon is a glyph of the shared icon font (or per-state pictures).
class NavToolButton : public IconFontButtonBase<QToolButton> {
    Q_OBJECT
    TELM_PROP_SET(Qt::ToolButtonStyle, tool_button_style_)
    TELM_ICON_FONT_BUTTON_META

public:
    explicit NavToolButton(QWidget* parent = nullptr);

    // The style applied per state; -1 (as a style) means none is set.
#define TELM_STYLE_ACCESSORS(name, state)                                                 \
    Qt::ToolButtonStyle get_tool_button_style_##name() const {                            \
        return static_cast<Qt::ToolButtonStyle>(tool_button_styles_[button_look::state]); \
    }                                                                                     \
    void set_tool_button_style_##name(Qt::ToolButtonStyle v) {                            \
        tool_button_styles_[button_look::state] = v;                                      \
        changed("sig_tool_button_style_" #name "_changed");                               \
    }
    TELM_STYLE_ACCESSORS(normal, Normal)
    TELM_STYLE_ACCESSORS(hover, Hover)
    TELM_STYLE_ACCESSORS(press, Press)
    TELM_STYLE_ACCESSORS(check, Check)
    TELM_STYLE_ACCESSORS(disable, Disable)
#undef TELM_STYLE_ACCESSORS

Q_SIGNALS:
    TELM_SIGNAL_SET(tool_button_style_)

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateToolButtonStyle();
    void updateIcon();

    button_look::PerState<int> tool_button_styles_{-1, -1, -1, -1, -1};
};
