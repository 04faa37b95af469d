// The icon font with the project's built font: installation, the icon cache, glyph painting,
// and one shared instance across modules.
#include "qiconfont/qfont_icon_engine.h"
#include "qiconfont/qiconfont.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include "message_capture.h"
#include "test_files.h"

using telm::pendio::QFontIconEngine;
using telm::pendio::QIconFont;
using telm::pendio::Singleton;

namespace {

// Tests the icon-font wrapper and its paint engine against the project's built font. Installation
// and warning tests use a QIconFont of their own. The cache, engine and module tests go through
// sharedFont(), which installs the font into the process-wide Singleton<QIconFont>. The helpers
// build a QFontIconEngine from family, code, colour and size, paint it into a transparent ARGB
// image and count pixels with any alpha, so tests compare glyph output by image equality or by
// coverage. Because sharedFont() adds the same file on every call, these tests rely on a repeated
// addFont of a loaded file still returning true.
const QChar kAdd(0xE609);
const QChar kDelete(0xE611);
const QChar kReset(0xE65B);

// Counts the application font ids 0 to 255 that currently have a family. A new registration shows
// up as one more, so comparing the count before and after addFont tells whether the file was
// registered again. Ids above 255 are not looked at.
int registeredFontCount() {
  int count = 0;
  for (int id = 0; id < 256; ++id) count += QFontDatabase::applicationFontFamilies(id).isEmpty() ? 0 : 1;
  return count;
}

// Each caller re-adds the file and expects success, so the tests need not run in any order.
// AddFontRegistersOnceAndNamesTheFamily shows that such a repeat registers nothing new.
QIconFont& sharedFont() {
  QIconFont* font = Singleton<QIconFont>::instance();
  EXPECT_TRUE(font->addFont(TELM_ICONFONT_FILE));
  return *font;
}

// The canvas starts fully transparent, so every pixel with non-zero alpha comes from the glyph.
// The engine is always painted in the Off state.
QImage paintEngine(QFontIconEngine& engine, const QSize& canvas, const QRect& rect, QIcon::Mode mode = QIcon::Normal) {
  QImage image(canvas, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  engine.paint(&painter, rect, mode, QIcon::Off);
  return image;
}

QFontIconEngine makeEngine(const QString& family, QChar code, const QColor& color, const QSize& size) {
  QFontIconEngine engine;
  engine.setFontFamily(family);
  engine.setCode(code);
  engine.setColor(color);
  engine.setSize(size);
  return engine;
}

// Coverage measure: the number of pixels with alpha above zero. A 100 x 100 canvas gives a value
// from 0 to 10000.
int opaquePixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) n += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  }
  return n;
}

TEST(QIconFont, AddFontRegistersOnceAndNamesTheFamily) {
  QIconFont font;
  const int before = registeredFontCount();
  EXPECT_TRUE(font.addFont(TELM_ICONFONT_FILE));
  EXPECT_EQ(registeredFontCount(), before + 1);
  // The second add still returns true but leaves the count at before + 1, so the earlier
  // registration is reused.
  EXPECT_TRUE(font.addFont(TELM_ICONFONT_FILE));
  EXPECT_EQ(registeredFontCount(), before + 1);
  EXPECT_EQ(font.fontFamily(), "TelmIcons");
  // The built font holds the three glyphs the style sheet names.
  const QFontMetrics metrics(QFont("TelmIcons"));
  for (const QChar code : {kAdd, kDelete, kReset}) EXPECT_TRUE(metrics.inFont(code)) << code.unicode();
}

TEST(QIconFont, AFailedFileStaysAFailure) {
  QTemporaryDir dir;
  const QString not_a_font = dir.filePath("broken.ttf");
  ASSERT_TRUE(writeFile(not_a_font, "this is no font"));
  QIconFont font;
  MessageCapture capture;
  // Clearing drops messages left by earlier tests, so the count below sees only these calls.
  MessageCapture::clear();
  // An unreadable file and a missing file must each fail on both attempts and warn each time. Two
  // paths times two calls gives the 4 warnings checked next.
  for (const QString& bad : {not_a_font, dir.filePath("missing.ttf")}) {
    EXPECT_FALSE(font.addFont(bad));
    EXPECT_FALSE(font.addFont(bad)) << "a second call must not report the failed file as loaded";
  }
  EXPECT_EQ(MessageCapture::count(QtWarningMsg, "Cannot load icon font."), 4);
  EXPECT_TRUE(font.fontFamily().isEmpty());
  // The earlier failures leave no family set and do not block a later good file.
  EXPECT_TRUE(font.addFont(TELM_ICONFONT_FILE));
  EXPECT_EQ(font.fontFamily(), "TelmIcons");
}

TEST(QIconFont, NoFamilyWarnsPerRequestAndCachesNothing) {
  QIconFont font;
  MessageCapture capture;
  MessageCapture::clear();
  EXPECT_TRUE(font.icon(kAdd, Qt::red, QSize(16, 16)).isNull());
  EXPECT_TRUE(font.icon(kAdd, Qt::red, QSize(16, 16)).isNull());
  // Without a family, each request returns a null icon and warns once, and nothing is stored in
  // the cache.
  EXPECT_EQ(MessageCapture::count(QtWarningMsg, "No font family installed."), 2);
  EXPECT_EQ(font.cacheSize(), 0);

  // Requests that cannot make a glyph are refused quietly.
  font.addFamily("TelmIcons");
  MessageCapture::clear();
  // A zero code, an invalid QColor and a negative width each give a null icon without a cache
  // entry.
  EXPECT_TRUE(font.icon(QChar(0), Qt::red, QSize(16, 16)).isNull());
  EXPECT_TRUE(font.icon(kAdd, QColor(), QSize(16, 16)).isNull());
  EXPECT_TRUE(font.icon(kAdd, Qt::red, QSize(-1, 16)).isNull());
  EXPECT_TRUE(MessageCapture::lines(QtWarningMsg).isEmpty());
  EXPECT_EQ(font.cacheSize(), 0);
}

TEST(QIconFont, CacheKeys) {
  QIconFont& font = sharedFont();
  // Clearing first keeps entries from earlier tests on the shared instance out of the size counts.
  font.clearCache();
  const QIcon first = font.icon(kAdd, QColor("#4E5969"), QSize(16, 16));
  ASSERT_FALSE(first.isNull());
  // The same code, colour and size return the same icon (equal cacheKey) and add no entry.
  EXPECT_EQ(font.icon(kAdd, QColor("#4E5969"), QSize(16, 16)).cacheKey(), first.cacheKey());
  EXPECT_EQ(font.cacheSize(), 1);
  QColor translucent("#4E5969");
  translucent.setAlpha(128);
  // Alpha, size and code are each part of the key. The three variants each add an entry, so 1 + 3
  // = 4.
  EXPECT_NE(font.icon(kAdd, translucent, QSize(16, 16)).cacheKey(), first.cacheKey());
  EXPECT_NE(font.icon(kAdd, QColor("#4E5969"), QSize(24, 24)).cacheKey(), first.cacheKey());
  EXPECT_NE(font.icon(kDelete, QColor("#4E5969"), QSize(16, 16)).cacheKey(), first.cacheKey());
  EXPECT_EQ(font.cacheSize(), 4);
  // A family change keeps the cache; clearing it keeps icons already handed out.
  font.addFamily("Other");
  // After the family switches to Other, the same request still hits the entry made under
  // TelmIcons, so the family is not part of the key.
  EXPECT_EQ(font.icon(kAdd, QColor("#4E5969"), QSize(16, 16)).cacheKey(), first.cacheKey());
  // Restoring TelmIcons leaves the shared instance as the later tests expect it.
  font.addFamily("TelmIcons");
  font.clearCache();
  EXPECT_EQ(font.cacheSize(), 0);
  // first still draws after clearCache, so clearing does not invalidate icons that callers already
  // hold.
  EXPECT_FALSE(first.pixmap(16, 16).isNull());
}

TEST(QFontIconEngine, UnsetSizePaintsAtEightyPercentOfTheRect) {
  sharedFont();
  // A size of -1 x -1 means unset. On a 100 x 100 rect it must match an explicit 80 x 80 engine
  // pixel for pixel.
  QFontIconEngine unsized = makeEngine("TelmIcons", kReset, Qt::black, QSize(-1, -1));
  QFontIconEngine sized = makeEngine("TelmIcons", kReset, Qt::black, QSize(80, 80));
  const QImage a = paintEngine(unsized, QSize(100, 100), QRect(0, 0, 100, 100));
  const QImage b = paintEngine(sized, QSize(100, 100), QRect(0, 0, 100, 100));
  EXPECT_GT(opaquePixels(a), 500);
  EXPECT_EQ(a, b);
  // 24 x 16 paints at the smaller side, 16.
  QFontIconEngine wide = makeEngine("TelmIcons", kAdd, Qt::black, QSize(24, 16));
  QFontIconEngine sixteen = makeEngine("TelmIcons", kAdd, Qt::black, QSize(16, 16));
  EXPECT_EQ(paintEngine(wide, QSize(40, 40), QRect(0, 0, 40, 40)),
            paintEngine(sixteen, QSize(40, 40), QRect(0, 0, 40, 40)));
  // On a 40 x 40 rect the unsized engine draws at 80%, which is 32, so its output differs from the
  // 16-pixel glyph.
  EXPECT_NE(paintEngine(wide, QSize(40, 40), QRect(0, 0, 40, 40)), paintEngine(unsized, QSize(40, 40), QRect(0, 0, 40, 40)));
}

TEST(QFontIconEngine, InvalidColourTakesThePaletteButtonText) {
  sharedFont();
  // The palette is changed for the QWidget class and the saved one is put back at the end, so
  // later tests keep the normal colours.
  QPalette palette = QApplication::palette("QWidget");
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(10, 200, 30));
  palette.setColor(QPalette::Active, QPalette::ButtonText, QColor(200, 10, 30));
  const QPalette saved = QApplication::palette("QWidget");
  QApplication::setPalette(palette, "QWidget");
  QFontIconEngine engine = makeEngine("TelmIcons", kAdd, QColor(), QSize(-1, -1));
  auto centre = [](const QImage& image) { return image.pixelColor(image.width() / 2, image.height() / 2).rgb(); };
  // With an invalid colour, Disabled mode takes the Disabled ButtonText and Selected takes the
  // Active ButtonText. The check relies on the centre pixel lying inside the kAdd glyph.
  EXPECT_EQ(centre(paintEngine(engine, QSize(64, 64), QRect(0, 0, 64, 64), QIcon::Disabled)), QColor(10, 200, 30).rgb());
  EXPECT_EQ(centre(paintEngine(engine, QSize(64, 64), QRect(0, 0, 64, 64), QIcon::Selected)), QColor(200, 10, 30).rgb());
  QApplication::setPalette(saved, "QWidget");
}

TEST(QFontIconEngine, PixmapAndClone) {
  sharedFont();
  QFontIconEngine engine = makeEngine("TelmIcons", kDelete, QColor("#F77234"), QSize(-1, -1));
  // With an unset size, the pixmap still has the requested 32 x 32. The corner stays transparent
  // and the glyph covers more than 50 pixels.
  const QPixmap pixmap = engine.pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off);
  EXPECT_EQ(pixmap.size(), QSize(32, 32));
  const QImage image = pixmap.toImage();
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
  EXPECT_GT(opaquePixels(image), 50);
  // The clone is owned by the unique_ptr. Its pixmap must match the original image exactly, so
  // every setting that affects drawing carries over.
  std::unique_ptr<QIconEngine> copy(engine.clone());
  EXPECT_EQ(copy->pixmap(QSize(32, 32), QIcon::Normal, QIcon::Off).toImage(), image);
  // A zero size yields a null pixmap rather than an empty image.
  EXPECT_TRUE(engine.pixmap(QSize(0, 0), QIcon::Normal, QIcon::Off).isNull());
}

TEST(QIconFont, ModulesShareOneInstance) {
  // RTLD_NOW resolves every symbol at load, so a module that cannot be linked fails here with
  // dlerror's text.
  void* module = dlopen(TELM_ICONFONT_PROBE_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(module, nullptr) << dlerror();
  using Probe = void* (*)();
  auto probe = reinterpret_cast<Probe>(dlsym(module, "telm_probe_iconfont_instance"));
  ASSERT_NE(probe, nullptr);
  // The probe returns the module's Singleton<QIconFont>::instance(). It must be the same pointer
  // this executable sees.
  EXPECT_EQ(probe(), Singleton<QIconFont>::instance());
}

}  // namespace
