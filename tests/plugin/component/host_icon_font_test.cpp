// pendio-host's start-up puts the project's icon font on the shared QIconFont.
#include "pendio/host/host_icon_font.h"

#include <gtest/gtest.h>

#include "qiconfont/qiconfont.h"

namespace {

using telm::pendio::QIconFont;
using telm::pendio::Singleton;

TEST(HostIconFont, InstalledOnTheSharedInstance) {
  telm::pendio::host::installHostIconFont();
  QIconFont* font = Singleton<QIconFont>::instance();
  EXPECT_EQ(font->fontFamily(), "TelmIcons");
  EXPECT_FALSE(font->icon(QChar(0xE611), Qt::black, QSize(16, 16)).isNull());
}

}  // namespace
