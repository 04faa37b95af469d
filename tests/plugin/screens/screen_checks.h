#pragma once
// What a welder at the pendant needs of every screen, checked on the live widgets: every control
// on the screen and reachable without a scroll bar nobody asked for, no text cut, and dialogs
// drawn on an opaque card.
#include <QImage>
#include <QRect>
#include <QStringList>
#include <QWidget>

namespace screens_test {

// One walk over the widget tree of every visible window: each visible button, field, combo box and
// check box lies wholly inside `screen` and inside every visible ancestor (an item view's rows and
// the scroll areas in `scrolling` may scroll), and no label, button, check box or combo box shows
// less than its whole text. One line per fault, naming the widget.
QStringList layoutFaults(const QRect& screen, const QStringList& scrolling);

// The cards of the visible dialogs, in screen coordinates: the frame that a dialog draws its
// content on.
QList<QRect> dialogCards(QWidget* main);

// Opacity of the cards: the screen is pictured twice, with the page area covered by two different
// loud patterns; every pixel inside a card (less its rounded corners) must be the same in both.
QStringList cardOpacityFaults(QWidget* main, QWidget* pageArea);

}  // namespace screens_test
