// FuncGlobal's text, number and widget helpers, and the block timer.
#include "global/elapsed_time.h"
#include "global/func_global.h"

#include <QApplication>
#include <QLabel>
#include <QMatrix4x4>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>

#include <cmath>

#include "message_capture.h"
#include "qt_printers.h"
#include "test_files.h"

namespace {

TEST(FuncGlobalText, AutoSizeUnitRoundsUpToOneDecimal) {
  // The value is rounded up to one decimal: 1025 bytes is 1.0009 KB, shown as 1.1 KB. UINT64_MAX
  // lies just under 16 EB and rounds up to 16.0 EB.
  const std::pair<std::uint64_t, const char*> cases[] = {
      {0, "0.0 Byte"},          {1023, "1023.0 Byte"},       {1024, "1.0 KB"},
      {1025, "1.1 KB"},         {1536, "1.5 KB"},            {1048576, "1.0 MB"},
      {1073741824ull, "1.0 GB"}, {UINT64_MAX, "16.0 EB"}};
  for (const auto& [bytes, text] : cases) EXPECT_EQ(FuncGlobal::autoSizeUnit(bytes), text) << bytes;
}

TEST(FuncGlobalText, RegisterWords) {
  // Hex output is upper case and zero-padded to four digits; binary output is padded to sixteen.
  EXPECT_EQ(FuncGlobal::uint16_to_hex(255), "00FF");
  EXPECT_EQ(FuncGlobal::uint16_to_hex(0xABCD), "ABCD");
  EXPECT_EQ(FuncGlobal::uint16_to_bin(5), "0000000000000101");
  EXPECT_EQ(FuncGlobal::uint16_to_bin(0xFFFF), "1111111111111111");

  // Both words start at 1, so the checks below show that each one is overwritten.
  std::uint16_t high = 1;
  std::uint16_t low = 1;
  FuncGlobal::float_to_uint16(1.0f, high, low);
  // 1.0f has the bit pattern 0x3F800000, so the high word comes first and the low word is zero.
  EXPECT_EQ(high, 0x3F80);
  EXPECT_EQ(low, 0x0000);
  EXPECT_EQ(FuncGlobal::uint16_to_float(0x3F80, 0), 1.0f);
  FuncGlobal::float_to_uint16(-123.456f, high, low);
  EXPECT_EQ(FuncGlobal::uint16_to_float(high, low), -123.456f);

  // floatSwap changes the bytes of 1.0f, and a second swap restores each value exactly, zero
  // included.
  EXPECT_NE(FuncGlobal::floatSwap(1.0f), 1.0f);
  for (const float value : {1.0f, -2.5f, 3.14159f, 0.0f}) {
    EXPECT_EQ(FuncGlobal::floatSwap(FuncGlobal::floatSwap(value)), value);
  }
}

TEST(FuncGlobalText, ReplaceSpecialCharacters) {
  EXPECT_EQ(FuncGlobal::replaceSpecialCharacters(QString("a b-c(1)")), "a_b_c_1_");
  EXPECT_EQ(FuncGlobal::replaceSpecialCharacters(QString("plain_name9")), "plain_name9");
  const QString all = QString::fromUtf8(" ()#-,?!:;'~@[]{}+*=&\u00B7\uFFE5%\u2030$^`\\|<>");
  // The three non-ASCII marks are each a single QChar, so the string has 32 characters and becomes
  // 32 underscores.
  EXPECT_EQ(all.size(), 32);
  EXPECT_EQ(FuncGlobal::replaceSpecialCharacters(all), QString(32, '_'));
  // The narrow form works on UTF-8 and keeps other non-ASCII text.
  EXPECT_EQ(FuncGlobal::replaceSpecialCharacters(std::string("焊接 1\xC2\xB7x")), std::string("焊接_1_x"));
}

TEST(FuncGlobalText, RandomPasswordUsesTheAlphabet) {
  // Zero and negative lengths give an empty password.
  EXPECT_TRUE(FuncGlobal::generateRandomPassword(0).isEmpty());
  EXPECT_TRUE(FuncGlobal::generateRandomPassword(-3).isEmpty());
  const QString password = FuncGlobal::generateRandomPassword(12);
  EXPECT_EQ(password.size(), 12);
  const QRegularExpression alphabet("^[A-Za-z0-9!@#$%^&*()_+{}\\[\\]|<>?]*$");
  // 2000 characters make a stray character outside the alphabet very unlikely to escape the
  // anchored pattern.
  EXPECT_TRUE(alphabet.match(FuncGlobal::generateRandomPassword(2000)).hasMatch());
}

TEST(FuncGlobalText, UuidForm) {
  const std::string a = FuncGlobal::createUuid();
  // 32 lower-case hex digits plus four hyphens give 36 characters, and two calls give different
  // values.
  EXPECT_EQ(a.size(), 36u);
  EXPECT_TRUE(QRegularExpression("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
                  .match(QString::fromStdString(a))
                  .hasMatch());
  EXPECT_NE(a, FuncGlobal::createUuid());
}

TEST(FuncGlobalText, LanAddresses) {
  for (const char* ip : {"10.0.0.5", "172.16.1.1", "172.31.255.1", "192.168.1.7", "127.0.0.1"}) {
    EXPECT_TRUE(FuncGlobal::isLanIP(ip)) << ip;
  }
  for (const char* ip : {"172.32.0.1", "100.1.1.1", "127.0.0.2", "8.8.8.8", "", "110.0.0.1"}) {
    EXPECT_FALSE(FuncGlobal::isLanIP(ip)) << ip;
  }
}

TEST(FuncGlobalText, MatrixToPose) {
  QMatrix4x4 identity;
  // The identity gives zero for all three translations and all three angles.
  for (const double v : FuncGlobal::matrixToPose(identity)) EXPECT_EQ(v, 0.0);

  QMatrix4x4 about_y;  // 90 degrees about Y: r(0,0) = r(1,0) = 0, the first branch
  about_y.rotate(90, 0, 1, 0);
  // The two entries are set to exact zero so the first branch is taken whatever rounding rotate
  // leaves.
  about_y(0, 0) = 0;
  about_y(1, 0) = 0;
  const QVector<double> pose = FuncGlobal::matrixToPose(about_y);
  // In this branch, index 5 is 0 and index 4 is π/2.
  EXPECT_EQ(pose[5], 0.0);
  EXPECT_NEAR(pose[4], M_PI / 2, 1e-6);

  QMatrix4x4 general;
  // The pose is x, y, z and then the X, Y and Z angles in radians. Each value must survive a round
  // trip through float, so results come out in single precision.
  general.translate(0.1f, -0.2f, 0.3f);
  general.rotate(30, 0, 0, 1);
  general.rotate(20, 0, 1, 0);
  general.rotate(10, 1, 0, 0);
  const QVector<double> p = FuncGlobal::matrixToPose(general);
  const double expected[] = {0.1, -0.2, 0.3, 10 * M_PI / 180, 20 * M_PI / 180, 30 * M_PI / 180};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(p[i], expected[i], 1e-6) << i;
    EXPECT_EQ(p[i], static_cast<double>(static_cast<float>(p[i]))) << "single precision " << i;
  }
}

TEST(FuncGlobalText, LongTextWrapping) {
  const QFont font;
  const QFontMetrics metrics(font);
  const QString text(60, 'W');
  // Ten W's fit on a line, so 60 W's make six lines and five breaks. A limit of 0 or -1 means no
  // limit.
  const int width = metrics.horizontalAdvance(QChar('W')) * 10;  // ten to a line
  EXPECT_EQ(FuncGlobal::processingLongText("short", font, 1000, 0), "short");
  EXPECT_EQ(FuncGlobal::processingLongText(text, font, width, 0).count('\n'), 5);
  EXPECT_EQ(FuncGlobal::processingLongText(text, font, width, -1).count('\n'), 5);
  for (const int max_line : {1, 2}) {
    // Both limits give a single break, and the cut text ends in an ellipsis.
    const QString wrapped = FuncGlobal::processingLongText(text, font, width, max_line);
    EXPECT_EQ(wrapped.count('\n'), 1) << max_line;
    EXPECT_TRUE(wrapped.endsWith(QChar(0x2026))) << max_line;  // the rest elided
  }
}

TEST(FuncGlobalText, ElidedTextAndBadge) {
  EXPECT_EQ(FuncGlobal::getElidedText("unchanged", nullptr), "unchanged");
  QLabel label;
  label.resize(40, 20);
  const QString elided = FuncGlobal::getElidedText(QString(100, 'x'), &label);
  // A 40-pixel label cannot hold 100 x's, so the text is shortened.
  EXPECT_LT(elided.size(), 100);

  const QPixmap badge = FuncGlobal::createRoundedRectPixmap("12", Qt::red, Qt::white, 20, 6, 4);
  QFont font;
  font.setBold(true);
  font.setPixelSize(10);
  EXPECT_EQ(badge.height(), 20);
  // The expected width is the advance of "12" in a bold 10-pixel font plus 8. The rounded corner
  // stays transparent, and pixel (2, 10) shows the red fill.
  EXPECT_EQ(badge.width(), QFontMetrics(font).horizontalAdvance("12") + 8);
  const QImage image = badge.toImage();
  EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);  // the corner stays transparent
  EXPECT_EQ(image.pixelColor(2, 10).red(), 255);
}

TEST(FuncGlobalWidgets, PropertyLookNeedsTheRepolish) {
  QWidget page;
  page.setStyleSheet("*[qproperty=\"pbn_9\"] { color: #123456; }");
  QLabel label("x", &page);
  page.ensurePolished();
  label.ensurePolished();
  // The rule keys on the property's value, so before the call the label lacks the colour.
  // setPropertyPlus must re-polish the label for the new look to apply.
  ASSERT_NE(label.palette().color(QPalette::WindowText), QColor("#123456"));
  FuncGlobal::setPropertyPlus("qproperty", "pbn_9", &label, false);
  EXPECT_EQ(label.property("qproperty").toString(), "pbn_9");
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor("#123456"));
}

TEST(FuncGlobalWidgets, RecursiveRepolishSetsThePropertyOnTheParentOnly) {
  QWidget page;
  page.setStyleSheet("QWidget[mark=\"on\"] QLabel { color: #00FF00; }");
  QLabel label("x", &page);
  page.ensurePolished();
  label.ensurePolished();
  // With recursive set, only page gets the property, but its children are re-polished, so the
  // label picks up the descendant rule.
  FuncGlobal::setPropertyPlus("mark", "on", &page, true);
  EXPECT_FALSE(label.property("mark").isValid());
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor("#00FF00"));
}

TEST(FuncGlobalWidgets, StyleSheetFromFile) {
  QTemporaryDir dir;
  const QString path = dir.filePath("sheet.qss");
  ASSERT_TRUE(writeFile(path, "QLabel { color: #FF0000; } /* \xE7\x84\x8A */"));
  QWidget page;
  page.setStyleSheet("QLabel { color: #0000FF; }");
  QLabel label("x", &page);
  // The file's content, including a non-ASCII comment, replaces the sheet, and the label turns
  // red.
  FuncGlobal::setStyleSheet(&page, path);
  EXPECT_TRUE(page.styleSheet().contains(QString::fromUtf8("\xE7\x84\x8A")));
  EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor("#FF0000"));

  MessageCapture capture;
  MessageCapture::clear();
  FuncGlobal::setStyleSheet(&page, dir.filePath("missing.qss"));
  EXPECT_EQ(MessageCapture::count(QtWarningMsg, "Open qss file failed:"), 1);
  // A missing file leaves the previous sheet in place and logs one warning.
  EXPECT_TRUE(page.styleSheet().startsWith("QLabel { color: #FF0000; }"));
}

TEST(FuncGlobalWidgets, Centring) {
  FuncGlobal::moveWidgetToCenter(nullptr, nullptr);  // nothing happens

  QWidget base;
  base.setGeometry(100, 50, 401, 300);
  QWidget box;
  box.resize(100, 51);
  FuncGlobal::moveWidgetToCenter(&box, &base);
  // Integer halves of the differences: (401-100)/2 = 150 and (300-51)/2 = 124, mapped to global
  // coordinates from the base.
  EXPECT_EQ(box.pos(), base.mapToGlobal(QPoint(150, 124)));

  QWidget lone;
  lone.resize(200, 100);
  QCursor::setPos(10, 10);
  const QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
  // Without a base, the widget is centred on the screen under the cursor using the available size.
  // The check is skipped when no screen is found.
  FuncGlobal::moveWidgetToCenter(&lone);
  if (screen != nullptr) {
    const QRect geometry = screen->geometry();
    const QSize available = screen->availableSize();
    EXPECT_EQ(lone.pos(), QPoint(geometry.x() + (available.width() - 200) / 2,
                                 geometry.y() + (available.height() - 100) / 2));
  }
}

TEST(ElapsedTime, LogsTheBlockAndItsCost) {
  MessageCapture capture;
  MessageCapture::clear();
  { ElapsedTime timer("void Saver::save()"); }
  const QStringList lines = MessageCapture::lines(QtDebugMsg);
  ASSERT_EQ(lines.size(), 1);
  EXPECT_TRUE(QRegularExpression("^\\[Welding\\]-> \\[__elapsed__\\] void Saver::save\\(\\) cost: \\d+ms$")
                  .match(lines.first())
                  .hasMatch())
      << lines.first().toStdString();
}

}  // namespace
