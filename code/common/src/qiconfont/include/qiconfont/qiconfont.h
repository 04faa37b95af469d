#pragma once
// Glyphs of an icon font as Qt icons of a chosen colour and size, cached per request.
// One process-wide instance: telm::pendio::Singleton<QIconFont>::instance(), shared with the host
// that installs the font (addFont) and every bundle it loads. GUI thread only; the cache is not locked.
#include <QColor>
#include <QHash>
#include <QIcon>
#include <QObject>
#include <QSize>
#include <QString>

#include <pendio/singleton.h>

namespace telm::pendio {

class QIconFont : public QObject {
  Q_OBJECT

 public:
  explicit QIconFont(QObject* parent = nullptr);

  // Registers the font file and draws in its first family. A file that failed is tried again
  // on the next call; a font without a family counts as failed. Invokable: the pendant
  // application installs its font through the meta-object, without this class.
  Q_INVOKABLE bool addFont(const QString& fileName);
  void addFamily(const QString& family);
  // Empty icon for a zero code, an invalid colour or a negative size, and (with a warning) when
  // no family is installed.
  QIcon icon(QChar code, const QColor& color, const QSize& size);
  void clearCache();

  QString fontFamily() const { return font_family_; }
  int cacheSize() const { return icon_cache_.size(); }

 private:
  QString cur_font_file_;
  QString font_family_;
  QHash<QString, QIcon> icon_cache_;
};

}  // namespace telm::pendio
