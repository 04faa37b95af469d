// Headers broken onto two lines: where a break makes a header narrower, and where it does not.
#include "component/table_text.h"

#include <QApplication>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

TEST(TableText, HeaderOnTwoLines) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"Enable Weld Seam", "Enable\nWeld Seam"},  // the break that leaves the longer line shortest
      {"Y(mm)", "Y\n(mm)"},                       // a unit in brackets starts the second line
      {"Weld  Speed (mm/s)", "Weld  Speed\n(mm/s)"},
      {"Pass", "Pass"},  // one word
      {"(mm)", "(mm)"},  // nothing before the bracket
      {"", ""},
  };
  const QFontMetrics metrics(QApplication::font());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QString shown = table_text::headerOnTwoLines(c.text, metrics);
    EXPECT_EQ(shown.toStdString(), c.expected);
    EXPECT_LE(table_text::headerWidth(shown, metrics), metrics.horizontalAdvance(c.text));
  }
  EXPECT_EQ(table_text::headerWidth("ab\nabcd", metrics), metrics.horizontalAdvance("abcd"));
}

}  // namespace
