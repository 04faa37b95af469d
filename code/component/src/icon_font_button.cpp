/*
 * Buttons that draw their icon either from a picture per state or from an icon-font glyph with a
 * colour per state. IconFontButtonBase tracks press and hover itself and combines them with
 * enabled and checked into a Held. From that it picks the icon size, the glyph and its colour.
 * CheckBox and NavToolButton apply these at the start of every paint; NavToolButton also applies
 * its tool-button style.
 */
#include "component/icon_font_button.h"

#include <qiconfont/qiconfont.h>

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

// Turns a hex setting, with or without 0x, into the single character with that code, e.g. "0xE001"
// gives U+E001. Text that is not hex within 16 bits comes back unchanged, so a glyph can also be
// given directly.
QString glyphFromSetting(const QString& setting) {
    QString digits = setting;
    if (digits.startsWith(QLatin1String("0x")) || digits.startsWith(QLatin1String("0X")))
        digits.remove(0, 2);
    bool ok = false;
    const ushort code = digits.toUShort(&ok, 16);
    return ok ? QString(QChar(code)) : setting;
}

template <typename Base>
IconFontButtonBase<Base>::IconFontButtonBase(QWidget* parent) : Base(parent) {
    this->setIconSize(QSize(16, 16));
}

// Repaints, then calls the signal named by the string on this object at once.
template <typename Base>
void IconFontButtonBase<Base>::changed(const char* signal) {
    this->update();
    QMetaObject::invokeMethod(this, signal, Qt::DirectConnection);
}

template <typename Base>
void IconFontButtonBase<Base>::mousePressEvent(QMouseEvent* event) {
    press_ = true;
    this->update();
    Base::mousePressEvent(event);
}

template <typename Base>
void IconFontButtonBase<Base>::mouseReleaseEvent(QMouseEvent* event) {
    press_ = false;
    this->update();
    Base::mouseReleaseEvent(event);
}

template <typename Base>
void IconFontButtonBase<Base>::enterEvent(QEvent* event) {
    hover_ = true;
    this->update();
    Base::enterEvent(event);
}

template <typename Base>
void IconFontButtonBase<Base>::leaveEvent(QEvent* event) {
    hover_ = false;
    this->update();
    Base::leaveEvent(event);
}

template <typename Base>
button_look::Held IconFontButtonBase<Base>::held() const {
    return {!this->isEnabled(), this->isChecked(), press_, hover_};
}

// The state that decides sizes and tool-button styles: the first that holds, set or not.
static button_look::State decidingState(const button_look::Held& held) {
    using namespace button_look;
    // Normal always holds, so the list always yields a state to cast.
    return static_cast<State>(
        firstState({Disable, Check, Press, Hover, Normal}, held, [](State) { return true; }));
}

template <typename Base>
void IconFontButtonBase<Base>::updateIconSize() {
    const QSize size = icon_sizes_[decidingState(held())];
    // A negative width or height in the per-state table means no size is set for that state. An
    // equal size is skipped, so painting changes nothing needlessly.
    if (size.width() < 0 || size.height() < 0 || size == this->iconSize()) return;
    this->setIconSize(size);
}

template <typename Base>
void IconFontButtonBase<Base>::updatePictureIcon() {
    button_look::applyPictureIcon(this, held(), icons_, icon_mode_disabled_);
}

template <typename Base>
void IconFontButtonBase<Base>::chooseGlyph(QString& text, QColor& color) const {
    using namespace button_look;
    // A checked check box with its own Check glyph starts from that glyph and colour instead of
    // Normal's.
    const bool from_check = std::is_same<Base, QCheckBox>::value && this->isChecked() &&
                            !icon_font_texts_[Check].isEmpty();
    const State start = from_check ? Check : Normal;
    text = icon_font_texts_[start];
    color = icon_font_colors_[start];
    // The first of Disable, Press, Check and Hover that holds then overrides the colour and the
    // text, each only where it is set. Example: an enabled, unchecked, hovered button with only
    // Hover's colour set draws Normal's text in Hover's colour.
    const int over = firstState({Disable, Press, Check, Hover}, held(), [](State) { return true; });
    if (over < 0) return;
    if (icon_font_colors_[over].isValid()) color = icon_font_colors_[over];
    if (!icon_font_texts_[over].isEmpty()) text = icon_font_texts_[over];
}

// These explicit instantiations exist because the template's members are defined only in this
// file.
template class IconFontButtonBase<QCheckBox>;
template class IconFontButtonBase<QToolButton>;

CheckBox::CheckBox(QWidget* parent) : IconFontButtonBase(parent) {}

void CheckBox::paintEvent(QPaintEvent* event) {
    updateIconSize();
    if (!useIconFont()) {
        updatePictureIcon();
        QCheckBox::paintEvent(event);
        return;
    }
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    painter.drawControl(QStyle::CE_CheckBox, option);
    // The standard check box is drawn first. Its indicator is then covered with the window brush,
    // and the glyph is drawn over it at the indicator's height in pixels.
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    painter.fillRect(indicator, palette().brush(QPalette::Window));
    QString text;
    QColor color;
    chooseGlyph(text, color);
    if (text.isEmpty()) return;
    painter.save();
    QFont font = icon_font_;
    font.setPixelSize(indicator.height());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(indicator, Qt::AlignCenter, text);
    painter.restore();
}

NavToolButton::NavToolButton(QWidget* parent) : IconFontButtonBase(parent) {
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
}

void NavToolButton::updateToolButtonStyle() {
    // A value outside Qt's ToolButtonStyle range means no style is set for that state.
    const int style = tool_button_styles_[decidingState(held())];
    if (style < Qt::ToolButtonIconOnly || style > Qt::ToolButtonFollowStyle) return;
    if (style != toolButtonStyle()) setToolButtonStyle(static_cast<Qt::ToolButtonStyle>(style));
}

void NavToolButton::updateIcon() {
    if (!useIconFont()) {
        updatePictureIcon();
        return;
    }
    QString text;
    QColor color;
    chooseGlyph(text, color);
    const QIcon glyph = telm::pendio::Singleton<telm::pendio::QIconFont>::instance()->icon(
        text.isEmpty() ? QChar(0) : text.at(0), color, iconSize());
    // The icon font hands out the very same icon for the same glyph, colour and size.
    if (glyph.cacheKey() != icon().cacheKey()) setIcon(glyph.isNull() ? QIcon() : glyph);
}

// Style and size are settled before the icon, since the glyph is rendered at iconSize().
void NavToolButton::paintEvent(QPaintEvent* event) {
    updateToolButtonStyle();
    updateIconSize();
    updateIcon();
    QToolButton::paintEvent(event);
}
