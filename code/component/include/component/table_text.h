#pragma once
// How the plug-in's tables show texts that may not fit their columns.
#include <QFontMetrics>
#include <QString>

class QTableView;

namespace table_text {

// Names often share their start ("Bracket_left", "Bracket_left_upper") or end only in their last
// word ("Frame long seam 48 rear"): a name too long for its column is cut in the middle, on one
// line, so that both ends show.
void cutLongNamesInTheMiddle(QTableView* table);

// A header of several words, or with a unit in brackets, broken onto two lines where that leaves
// its longer line shortest (at a space, or before the bracket), so that a column of narrow content
// (a check box, a short number) does not take the room of its one-line header.
QString headerOnTwoLines(const QString& text, const QFontMetrics& metrics);

// The width of a header's longest line.
int headerWidth(const QString& text, const QFontMetrics& metrics);

}  // namespace table_text
