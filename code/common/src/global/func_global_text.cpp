// FuncGlobal: text, identifier and number helpers.
#include <QFontMetrics>
#include <QFrame>
#include <QMatrix4x4>
#include <QPainter>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUuid>

#include <cmath>
#include <cstring>

#include "global/func_global.h"

namespace {

// The characters a name may not hold; each becomes "_".
const QString& specialCharacters() {
  // Each character in this list is replaced one at a time by replaceSpecialCharacters. The list
  // holds the space, brackets, punctuation, arithmetic and comparison signs, and a few currency
  // and per-mille signs.
  static const QString chars = QString::fromUtf8(" ()#-,?!:;'~@[]{}+*=&\u00B7\uFFE5%\u2030$^`\\|<>");
  return chars;
}

// Copies the float's bytes into an integer so its IEEE bit pattern can be shifted and masked.
// memcpy is used because it avoids reading one type through a pointer to another.
std::uint32_t floatBits(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

float bitsFloat(std::uint32_t bits) {
  float value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

// Without a frame the text comes back unchanged. Otherwise it is elided in the frame's font to the
// frame's width multiplied by its line width.
QString FuncGlobal::getElidedText(const QString& text, QFrame* frm, Qt::TextElideMode mode) {
  if (frm == nullptr) return text;
  return QFontMetrics(frm->font()).elidedText(text, mode, frm->width() * frm->lineWidth());
}

QString FuncGlobal::processingLongText(const QString& source_text, const QFont& source_font, int fix_width,
                                       int max_line) {
  const QFontMetrics metrics(source_font);
  // Text that already fits is returned as it is, with no breaks inserted.
  if (metrics.horizontalAdvance(source_text) <= fix_width) return source_text;
  QString result;
  int lines = 1;
  int line_width = 0;
  for (int i = 0; i < source_text.size(); ++i) {
    const QChar ch = source_text.at(i);
    const int advance = metrics.horizontalAdvance(ch);
    // Breaks before the character that would overflow, so that character starts the next line;
    // width 100 with characters 30 wide puts three on each line. With max_line 2 the first break
    // already makes lines equal 2, so everything from the overflowing character onward becomes one
    // elided line.
    if (line_width + advance > fix_width) {
      result.append('\n');
      ++lines;
      if (max_line > 0 && lines >= max_line) {
        result.append(metrics.elidedText(source_text.mid(i), Qt::ElideRight, fix_width));
        return result;
      }
      line_width = advance;
    } else {
      line_width += advance;
    }
    result.append(ch);
  }
  return result;
}

QPixmap FuncGlobal::createRoundedRectPixmap(const QString& text, const QColor& bg_color, const QColor& text_color,
                                            int height, int border_radius, int padding) {
  QFont font;
  font.setBold(true);
  font.setWeight(75);
  // The pixel size is half the pixmap height, but at least 1. The pixmap is as wide as the text
  // plus the padding on each side.
  font.setPixelSize(qMax(1, static_cast<int>(height * 0.5)));
  const QFontMetrics metrics(font);
  QPixmap pixmap(metrics.horizontalAdvance(text) + 2 * padding, height);
  pixmap.fill(Qt::transparent);
  if (pixmap.isNull()) return pixmap;
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // Inset by one pixel on each side so the antialiased edge of the rounded rectangle stays inside
  // the pixmap.
  const QRect area = pixmap.rect().adjusted(1, 1, -1, -1);
  painter.setPen(Qt::NoPen);
  painter.setBrush(bg_color);
  painter.drawRoundedRect(area, border_radius, border_radius, Qt::AbsoluteSize);
  painter.setPen(text_color);
  painter.setFont(font);
  painter.drawText(area, Qt::AlignCenter, text);
  return pixmap;
}

std::string FuncGlobal::createUuid() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

QString FuncGlobal::generateRandomPassword(int length) {
  static const QString alphabet =
      QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789!@#$%^&*()_+{}[]|<>?");
  QString password;
  for (int i = 0; i < length; ++i) {
    // Each character is drawn on its own, uniformly from the alphabet, by the system generator. A
    // length of zero or less gives an empty string.
    password.append(alphabet.at(QRandomGenerator::system()->bounded(alphabet.size())));
  }
  return password;
}

QString FuncGlobal::replaceSpecialCharacters(const QString& src) {
  QString result = src;
  for (const QChar ch : specialCharacters()) result.replace(ch, QLatin1Char('_'));
  return result;
}

std::string FuncGlobal::replaceSpecialCharacters(const std::string& src) {
  // Goes through QString, converting from and to UTF-8, so multi-byte characters in the list are
  // matched as whole characters.
  return replaceSpecialCharacters(QString::fromStdString(src)).toStdString();
}

QString FuncGlobal::autoSizeUnit(std::uint64_t size) {
  static const char* const units[] = {"Bit", "Byte", "KB", "MB", "GB", "TB", "PB", "EB", "ZB", "YB"};
  constexpr int kLastUnit = sizeof units / sizeof units[0] - 1;
  double value = static_cast<double>(size);
  // Starts at index 1, Byte, and divides by 1024 until the value is below 1024 or the unit is YB.
  // Rounding up to one decimal turns 1537 (1.50098 KB) into 1.6 KB, while 1023 stays 1023.0 Byte.
  int unit = 1;
  while (value >= 1024.0 && unit < kLastUnit) {
    value /= 1024.0;
    ++unit;
  }
  value = std::ceil(value * 10.0) / 10.0;
  return QStringLiteral("%1 %2").arg(QString::number(value, 'f', 1), QLatin1String(units[unit]));
}

bool FuncGlobal::isLanIP(const QString& ip_string) {
  static const QRegularExpression lan(
      QStringLiteral("^(10\\.|172\\.(1[6-9]|2[0-9]|3[0-1])\\.|192\\.168\\.)|^127\\.0\\.0\\.1$"));
  return lan.match(ip_string).hasMatch();
}

float FuncGlobal::uint16_to_float(std::uint16_t uint16_1, std::uint16_t uint16_2) {
  // The first word becomes the upper 16 bits of the pattern: the words 0x3F80 and 0x0000 give
  // 1.0f.
  return bitsFloat((static_cast<std::uint32_t>(uint16_1) << 16) | uint16_2);
}

void FuncGlobal::float_to_uint16(float input, std::uint16_t& uint16_1, std::uint16_t& uint16_2) {
  const std::uint32_t bits = floatBits(input);
  uint16_1 = static_cast<std::uint16_t>(bits >> 16);
  uint16_2 = static_cast<std::uint16_t>(bits & 0xFFFFu);
}

float FuncGlobal::floatSwap(float value) {
  const std::uint32_t bits = floatBits(value);
  // Reverses the four bytes of the bit pattern, so 1.0f's 0x3F800000 becomes 0x0000803F. Applying
  // it twice gives back the original value.
  return bitsFloat(((bits & 0xFFu) << 24) | ((bits & 0xFF00u) << 8) | ((bits >> 8) & 0xFF00u) | (bits >> 24));
}

QString FuncGlobal::uint16_to_hex(std::uint16_t value) {
  // Always four upper-case hex digits, zero-padded: 255 gives 00FF.
  return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

QString FuncGlobal::uint16_to_bin(std::uint16_t value) {
  // Always sixteen binary digits with leading zeros: 5 gives 0000000000000101.
  return QStringLiteral("%1").arg(value, 16, 2, QLatin1Char('0'));
}

QVector<double> FuncGlobal::matrixToPose(const QMatrix4x4& matrix) {
  auto r = [&matrix](int row, int col) { return static_cast<double>(matrix(row, col)); };
  double rx = 0;
  double ry = 0;
  double rz = 0;
  // When both first-column entries vanish, cos(ry) is zero and rz cannot be told apart from rx. In
  // that case rz stays 0, and ry and rx are taken from the other entries.
  if (std::fabs(r(0, 0)) < 1e-16 && std::fabs(r(1, 0)) < 1e-16) {
    ry = std::atan2(-r(2, 0), r(0, 0));
    rx = std::atan2(-r(1, 2), r(1, 1));
  } else {
    rx = std::atan2(r(2, 1), r(2, 2));
    // Otherwise ry comes from the length of the first column's upper part, rx from the third row,
    // and rz from the first column.
    ry = std::atan2(-r(2, 0), std::sqrt(r(0, 0) * r(0, 0) + r(1, 0) * r(1, 0)));
    rz = std::atan2(r(1, 0), r(0, 0));
  }
  // Each result is rounded to float precision and then widened back, so it carries only
  // single-precision digits.
  auto single = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  return {single(r(0, 3)), single(r(1, 3)), single(r(2, 3)), single(rx), single(ry), single(rz)};
}
