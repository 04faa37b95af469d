#pragma once
// How the plug-in's tables show texts that may not fit their columns.
#include <QFontMetrics>
#include <QString>

class QAbstractItemView;
class QTableView;

namespace table_text {

// Names often share their start ("Bracket_left", "Bracket_left_upper") or end only in their last
// word ("Frame long seam 48 rear"): a name too long for its column is cut in the middle, on one
// line, so that both ends show.
void cutLongNamesInTheMiddle(QTableView* table);

// Names that differ anywhere, also in the middle ("Bracket_left_upper_inner_2",
// "Bracket_left_lower_inner_2"): a name too long for its cell in `column` takes a second line of
// its row, and only that line is cut in the middle when still too long (nameOnTwoLines).
void namesOnTwoLines(QAbstractItemView* view, int column);

// `text` on at most two lines of `width`, joined by '\n': whole on one line when it fits; else
// broken after a space or underscore (anywhere when no such break serves), the second line cut in
// the middle with "…" when it is still too long.
QString nameOnTwoLines(const QString& text, const QFontMetrics& metrics, int width);

// A header of several words, or with a unit in brackets, broken onto two lines where that leaves
// its longer line shortest (at a space, or before the bracket), so that a column of narrow content
// (a check box, a short number) does not take the room of its one-line header.
QString headerOnTwoLines(const QString& text, const QFontMetrics& metrics);

// The width of a header's longest line.
int headerWidth(const QString& text, const QFontMetrics& metrics);

}  // namespace table_text
