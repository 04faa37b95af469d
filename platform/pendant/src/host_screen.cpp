#include "pendio/host/host_screen.h"

#include <QGuiApplication>
#include <QScreen>
#include <qpa/qwindowsysteminterface.h>

namespace telm::pendio::host {

void modelPendantScreen(QSize size) {
  if (QGuiApplication::platformName() != QLatin1String("offscreen")) return;
  QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr || screen->geometry().size() == size) return;
  // The offscreen platform fixes its screen at 800 x 600 and offers no setting for it; the
  // window-system interface is how a platform reports a changed screen.
  const QRect geometry(screen->geometry().topLeft(), size);
  QWindowSystemInterface::handleScreenGeometryChange(screen, geometry, geometry);
  QWindowSystemInterface::flushWindowSystemEvents();
}

}  // namespace telm::pendio::host
