#include "pendio/host/host_icon_font.h"

#include <QDebug>

#include "qiconfont/qiconfont.h"

namespace telm::pendio::host {

// The project's built icon font, on the one QIconFont that every loaded bundle shares
// (pendio-host exports its symbols, so a bundle's Singleton<QIconFont> binds to this one).
void installHostIconFont() {
  if (!Singleton<QIconFont>::instance()->addFont(QStringLiteral(TELM_ICONFONT_FILE))) {
    qWarning() << "pendio: icon font not installed:" << TELM_ICONFONT_FILE;
  }
}

}  // namespace telm::pendio::host
