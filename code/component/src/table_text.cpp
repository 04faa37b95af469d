#include "component/table_text.h"

#include <QStringList>
#include <QTableView>
#include <algorithm>

#include "component/two_line_name_delegate.h"

namespace table_text {

namespace {

// Whether a line may break before text[at]: after a space, underscore or hyphen, or at a space.
bool wordBreak(const QString& text, int at) {
  const QChar before = text[at - 1];
  return before == ' ' || before == '_' || before == '-' || text[at] == ' ';
}

QString firstLine(const QString& text, int at) {
  QString line = text.left(at);
  while (line.endsWith(' ')) line.chop(1);
  return line;
}

QString secondLine(const QString& text, int at) {
  while (at < text.size() && text[at] == ' ') ++at;
  return text.mid(at);
}

}  // namespace

void cutLongNamesInTheMiddle(QTableView* table) {
  table->setTextElideMode(Qt::ElideMiddle);
  table->setWordWrap(false);
}

void namesOnTwoLines(QAbstractItemView* view, int column) {
  view->setItemDelegateForColumn(column, new TwoLineNameDelegate(view));
}

QString nameOnTwoLines(const QString& text, const QFontMetrics& metrics, int width) {
  const auto fits = [&](const QString& line) { return metrics.horizontalAdvance(line) <= width; };
  if (width <= 0 || text.size() < 2 || fits(text)) return text;
  // The longest start that fits, one character at least.
  int full = 1;
  for (int low = 1, high = text.size() - 1; low <= high;) {
    const int middle = (low + high) / 2;
    if (fits(text.left(middle))) {
      full = middle;
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  int word = 0;
  for (int at = std::min(full + 1, int(text.size()) - 1); at > 0 && word == 0; --at)
    if (wordBreak(text, at) && fits(firstLine(text, at))) word = at;

  const auto broken = [&](int at) {
    const QString second = secondLine(text, at);
    return firstLine(text, at) + '\n' + (fits(second) ? second : metrics.elidedText(second, Qt::ElideMiddle, width));
  };
  if (word > 0 && fits(secondLine(text, word))) return broken(word);
  if (fits(secondLine(text, full))) return broken(full);
  // Too long for two lines: at a word, unless that leaves most of the first line empty.
  const bool at_word = word > 0 && 2 * metrics.horizontalAdvance(firstLine(text, word)) >= width;
  return broken(at_word ? word : full);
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
