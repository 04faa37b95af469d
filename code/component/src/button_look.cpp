/*
 * Picks what a button shows from the states it is in. Held records which states hold, and
 * applyPictureIcon takes the first state in kPictureOrder that both holds and has an icon, then
 * sets that icon only when its rendered picture differs from the current one.
 */
#include "component/button_look.h"

#include <QAbstractButton>
#include <QPixmap>

namespace button_look {

// Normal and any state not listed here always hold, so a search over states can end on them.
bool Held::holds(State s) const {
    switch (s) {
        case Disable:
            return disabled;
        case Check:
            return checked;
        case Press:
            return pressed;
        case Hover:
            return hovered;
        default:
            return true;
    }
}

void applyPictureIcon(QAbstractButton* button, const Held& held, const PerState<QIcon>& icons,
                      bool icon_mode_disabled) {
    const int s = firstState(kPictureOrder, held, [&](State st) { return !icons[st].isNull(); });
    if (s < 0) return;
    const QSize size = button->iconSize();
    const QIcon& wanted = icons[s];
    // Compare rendered pictures, so a repaint never resets an unchanged icon.
    const QImage now = button->icon().pixmap(size, QIcon::Normal, QIcon::Off).toImage();
    if (wanted.pixmap(size, QIcon::Normal, QIcon::Off).toImage() == now) return;
    // With icon_mode_disabled, the disabled icon's picture becomes the Disabled pixmap of a fresh
    // icon, so it is shown as drawn rather than greyed.
    if (s == Disable && icon_mode_disabled) {
        QIcon as_is;
        as_is.addPixmap(wanted.pixmap(size), QIcon::Disabled, QIcon::Off);
        button->setIcon(as_is);
    } else {
        button->setIcon(wanted);
    }
}

}  // namespace button_look
