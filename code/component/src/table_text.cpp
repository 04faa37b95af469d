#include "component/table_text.h"

#include <QStringList>
#include <QTableView>
#include <algorithm>

namespace table_text {

void cutLongNamesInTheMiddle(QTableView* table) {
  table->setTextElideMode(Qt::ElideMiddle);
  table->setWordWrap(false);
}

QString headerOnTwoLines(const QString& text, const QFontMetrics& metrics) {
  QString best = text;
  int best_width = headerWidth(text, metrics);
  for (int at = 1; at < text.size(); ++at) {
    // A space gives way to the break; a bracket (a unit, "Y(mm)") starts the second line.
    const bool space = text[at] == ' ';
    if (!space && text[at] != '(') continue;
    const QString broken = text.left(at).trimmed() + '\n' + text.mid(space ? at + 1 : at).trimmed();
    const int width = headerWidth(broken, metrics);
    if (width < best_width) {
      best = broken;
      best_width = width;
    }
  }
  return best;
}

int headerWidth(const QString& text, const QFontMetrics& metrics) {
  int widest = 0;
  for (const QString& line : text.split('\n')) widest = std::max(widest, metrics.horizontalAdvance(line));
  return widest;
}

}  // namespace table_text
