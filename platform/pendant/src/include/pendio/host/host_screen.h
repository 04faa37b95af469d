#pragma once
// The pendant's screen as the host models it.
#include <QSize>

namespace telm::pendio::host {

// Gives the offscreen platform's primary screen the pendant's size, so that what fits a screen
// (masks of dialogs, popups kept on screen) is measured against the pendant and not against the
// platform's default 800 x 600. Other platforms keep their real screens.
void modelPendantScreen(QSize size);

}  // namespace telm::pendio::host
