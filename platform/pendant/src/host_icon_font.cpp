#include "pendio/host/host_icon_font.h"

#include <QDebug>
#include <QMetaObject>

#include <pendio/singleton.h>

namespace telm::pendio::host {
namespace {

// The project's built icon font on the bundle's shared QIconFont, through its meta-object: the
// host does not carry the plug-in's class (one copy of each QObject class in a process).
void setUpSharedObject(QObject* object) {
  if (!object->inherits("telm::pendio::QIconFont")) return;
  bool added = false;
  if (!QMetaObject::invokeMethod(object, "addFont", Qt::DirectConnection, Q_RETURN_ARG(bool, added),
                                 Q_ARG(QString, QStringLiteral(TELM_ICONFONT_FILE))) ||
      !added) {
    qWarning() << "pendio: icon font not installed:" << TELM_ICONFONT_FILE;
  }
}

}  // namespace

void installHostIconFont() { SingletonSetUp<>::hook = setUpSharedObject; }

}  // namespace telm::pendio::host
