/*
 * Registers the compiled resources and the "icon" and "img" search prefixes once per process. On
 * every call it applies the host stylesheet when a QApplication exists; if the sheet cannot be
 * opened, the style stays as it is.
 */
#include "pendio/host/host_resources.h"

#include <QApplication>
#include <QDir>
#include <QFile>

static void initCompiledResources() {
  Q_INIT_RESOURCE(pendio_icons);
  Q_INIT_RESOURCE(pendio_img);
  Q_INIT_RESOURCE(pendio_host);
}

namespace telm::pendio::host {

void initHostResources() {
  // A function-local static runs this lambda only on the first call.
  static const bool done = [] {
    initCompiledResources();
    QDir::addSearchPath("icon", ":/pendio/icons");
    QDir::addSearchPath("img", ":/pendio/img");
    return true;
  }();
  (void)done;
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    QFile sheet(":/pendio/host.qss");
    if (sheet.open(QIODevice::ReadOnly)) app->setStyleSheet(QString::fromUtf8(sheet.readAll()));
  }
}

}  // namespace telm::pendio::host
