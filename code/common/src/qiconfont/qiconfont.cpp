/*
 * Registers an icon font and keeps its first family. It hands out icons built on QFontIconEngine,
 * cached by glyph, colour and size so that equal requests share one QIcon.
 */
#include "qiconfont/qiconfont.h"

#include <QDebug>
#include <QFontDatabase>

#include "qiconfont/qfont_icon_engine.h"
#include "global/welding_log.h"

namespace telm::pendio {

QIconFont::QIconFont(QObject* parent) : QObject(parent) {}

bool QIconFont::addFont(const QString& fileName) {
  // Passing the same file again answers true without touching the font database.
  if (fileName == cur_font_file_) return true;
  const int id = QFontDatabase::addApplicationFont(fileName);
  const QStringList families = id == -1 ? QStringList() : QFontDatabase::applicationFontFamilies(id);
  if (families.isEmpty()) {
    // A font that registered but has no family is removed again.
    if (id != -1) QFontDatabase::removeApplicationFont(id);
    qWarning() << kWeldingLog << "Cannot load icon font.";
    return false;
  }
  // Recorded only now: a file that failed is tried again next time rather than reported as loaded.
  cur_font_file_ = fileName;
  addFamily(families.first());
  return true;
}

void QIconFont::addFamily(const QString& family) { font_family_ = family; }

QIcon QIconFont::icon(QChar code, const QColor& color, const QSize& size) {
  // These checks come before the family check, so they return without a warning.
  if (code.isNull() || !color.isValid() || size.width() < 0 || size.height() < 0) return QIcon();
  if (font_family_.isEmpty()) {
    qWarning() << kWeldingLog << "No font family installed.";
    return QIcon();
  }
  // "<glyph>|#aarrggbb|<w>x<h>", appended piece by piece: this runs on every button repaint.
  QString key;
  key.reserve(32);
  // Example: glyph 'A', opaque red, 16x16 gives "A|#ffff0000|16x16".
  key.append(code).append(QLatin1Char('|')).append(color.name(QColor::HexArgb)).append(QLatin1Char('|'));
  key.append(QString::number(size.width())).append(QLatin1Char('x')).append(QString::number(size.height()));
  const auto cached = icon_cache_.constFind(key);
  if (cached != icon_cache_.constEnd()) return cached.value();

  // The QIcon owns the engine. The cached and returned copies share it.
  auto* engine = new QFontIconEngine;
  engine->setFontFamily(font_family_);
  engine->setCode(code);
  engine->setColor(color);
  engine->setSize(size);
  QIcon made(engine);
  icon_cache_.insert(key, made);
  return made;
}

// Icons already handed out keep working.
void QIconFont::clearCache() { icon_cache_.clear(); }

}  // namespace telm::pendio
