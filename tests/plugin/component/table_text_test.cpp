// Headers broken onto two lines: where a break makes a header narrower, and where it does not.
// Names on two lines of a cell: where they break, and what is cut.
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

// Widths in characters of a fixed-pitch font, so that each case says where the line ends.
class NameOnTwoLines : public ::testing::Test {
 protected:
  NameOnTwoLines() { font_.setFamily("DejaVu Sans Mono"); }
  QString shown(const QString& text, int characters) const {
    return table_text::nameOnTwoLines(text, metrics(), metrics().horizontalAdvance(QString(characters, 'x')));
  }
  QFontMetrics metrics() const { return QFontMetrics(font_); }
  QFont font_;
};

TEST_F(NameOnTwoLines, BreaksAtAWordElseAnywhereToShowTheNameWhole) {
  const struct {
    const char* text;
    int room;
    const char* expected;
  } cases[] = {
      {"Bracket_left", 12, "Bracket_left"},                                   // fits: one line
      {"Bracket_right_upper_inner_2", 14, "Bracket_right_\nupper_inner_2"},   // after an underscore
      {"Frame long seam 48 rear", 20, "Frame long seam 48\nrear"},           // at a space, dropped
      {"Frame long seam 48 rear left upper inner", 21, "Frame long seam 48\nrear left upper inner"},
      {"Fillet_8mm_vertical_up_weave_two_layer", 20, "Fillet_8mm_vertical_\nup_weave_two_layer"},
      {"Weldingseamnumberfortytwo", 14, "Weldingseamnum\nberfortytwo"},      // no word: anywhere
      {"Bracket_right_upper_inner_2_rear_abc", 18, "Bracket_right_uppe\nr_inner_2_rear_abc"},  // whole, not at a word
      {"", 5, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(shown(c.text, c.room).toStdString(), c.expected);
  }
}

// Too long for two lines: the first line full at a word (anywhere when the word would leave most
// of it empty), the second cut in the middle to the room.
TEST_F(NameOnTwoLines, OnlyTheSecondLineIsCutInTheMiddle) {
  const struct {
    const char* text;
    const char* first;
    const char* second_starts;
    const char* second_ends;
  } cases[] = {
      {"Frame long seam 48 rear left upper inner", "Frame long seam 48", "rear", "inner"},
      {"A_Weldingseamnumberfortytwo_and_then_some_more", "A_Weldingseamnumbe", "rf", "more"},
  };
  const int room = metrics().horizontalAdvance(QString(18, 'x'));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const QStringList lines = shown(c.text, 18).split('\n');
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].toStdString(), c.first);
    EXPECT_TRUE(lines[1].startsWith(c.second_starts) && lines[1].endsWith(c.second_ends) &&
                lines[1].contains(QChar(0x2026)))
        << lines[1].toStdString();
    EXPECT_LE(table_text::headerWidth(lines.join('\n'), metrics()), room);
  }
}

}  // namespace
