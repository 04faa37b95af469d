#pragma once
// The plug-in's stateless helpers: style properties and sheets on widgets, identifiers, centring,
// and small text, number and system utilities. Every member is static.
//
// Thread-safety: the widget helpers (setPropertyPlus, setStyleSheet, refresh, moveWidgetToCenter,
// createRoundedRectPixmap, getElidedText, processingLongText) belong to the GUI thread; the others
// keep no shared state and may be called from any thread.
#include <QColor>
#include <QFont>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QVector>
#include <QtGlobal>
#include <Qt>

#include <cstdint>
#include <string>

class QFrame;
class QMatrix4x4;
class QProcess;
class QWidget;

class FuncGlobal {
 public:
  FuncGlobal() = default;

  // Sets the property on wd only, then re-polishes wd (and, with recursion, every descendant) so
  // that style-sheet rules selecting on the property take effect at once.
  static void setPropertyPlus(const char* name, const QVariant& value, QWidget* wd, bool recursion = false);
  // Replaces wd's own style sheet with the UTF-8 file's text; keeps the old one when the file cannot be read.
  static void setStyleSheet(QWidget* wd, const QString& qss_filepath);
  // Schedules wd and the viewports of its scroll areas for repaint.
  static void refresh(QWidget* wd);
  // Centres wd over wd_base (or its parent), or on the screen under the mouse cursor without either.
  static void moveWidgetToCenter(QWidget* wd, QWidget* wd_base = nullptr);

  static QString getElidedText(const QString& text, QFrame* frm, Qt::TextElideMode mode = Qt::ElideRight);
  // Wraps text to fix_width pixels; with max_line > 0, the max_line-th break elides the rest.
  static QString processingLongText(const QString& source_text, const QFont& source_font, int fix_width,
                                    int max_line = 0);
  static QPixmap createRoundedRectPixmap(const QString& text, const QColor& bg_color, const QColor& text_color,
                                         int height, int border_radius, int padding);

  // A new random UUID, 36 lower-case characters without braces.
  static std::string createUuid();
  static QString generateRandomPassword(int length);
  // Replaces each of the 32 characters not allowed in names with "_".
  static QString replaceSpecialCharacters(const QString& src);
  static std::string replaceSpecialCharacters(const std::string& src);
  // "1.5 KB": one decimal, rounded up, units from Byte to YB.
  static QString autoSizeUnit(std::uint64_t size);
  static bool isLanIP(const QString& ip_string);

  // Register words: a float as two 16-bit words, high word first.
  static float uint16_to_float(std::uint16_t uint16_1, std::uint16_t uint16_2);
  static void float_to_uint16(float input, std::uint16_t& uint16_1, std::uint16_t& uint16_2);
  static float floatSwap(float value);
  static QString uint16_to_hex(std::uint16_t value);
  static QString uint16_to_bin(std::uint16_t value);

  // [x, y, z, rx, ry, rz] of a transform, R = Rz(rz) * Ry(ry) * Rx(rx).
  static QVector<double> matrixToPose(const QMatrix4x4& matrix);

  // Pins the calling thread (or the child process) to one processor; false when it does not exist
  // or the system refuses.
  static bool setAffinity(int kernel);
  static bool setAffinity(QProcess* process, int kernel);

  // These only report: nothing here stops a process.
  // The first process whose first command-line argument contains process_name; 0 when none.
  static qint64 getProcessIdByName(const char* process_name);
  // Asks "pgrep -f" (started without a shell, waited for at most 500 ms).
  static bool isProcessRunning(const QString& process_name);

  // MD5 of the file as 32 lower-case hex digits, streamed in 10240-byte chunks; empty when unreadable.
  static QString getFileMD5(const QString& path);
  // Puts content in front of the file's old content (kept byte for byte), through a temporary file
  // renamed over the old one; creates the folder when missing. Logs a warning on failure.
  static void prependTofile(const QString& filepath, const QString& content);
};
