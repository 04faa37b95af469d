// The seam table driven by clicks: operator actions against the list, the signals, the header
// box and the order buttons; rows rebuilt by moves; selection, error marks, header box placement.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <memory>
#include <vector>

#include "table_driver.h"

namespace {

using seams_test::TableDriver;

// A leading '-' marks an unselected seam: "-B" becomes ProjectData(false, "B") and "A" becomes
// ProjectData(true, "A"). This is the same notation TableDriver::listed produces.
QList<ProjectData> projectsOf(const QStringList& names) {
  QList<ProjectData> out;
  for (const QString& name : names)
    out << (name.startsWith('-') ? ProjectData(false, name.mid(1)) : ProjectData(true, name));
  return out;
}

// table is declared before driver, so it is built first and the driver receives a live pointer.
struct Fixture {
  Fixture() : table(new ProjectTable), driver(table.get()) {
    // The table is given a size and shown, and events are processed, so rows have real geometry
    // for the clicks.
    table->resize(800, 400);
    table->show();
    QApplication::processEvents();
  }
  // The spies are created after setProjects and its event processing, so only signals caused by
  // the test's own steps are counted. Each reset replaces the previous spies.
  void reset(const QStringList& names) {
    table->setProjects(projectsOf(names));
    QApplication::processEvents();
    updates = std::make_unique<QSignalSpy>(table.get(), &ProjectTable::sigUpdateProjects);
    selections = std::make_unique<QSignalSpy>(table.get(), &ProjectTable::sigSelectedProject);
    edits = std::make_unique<QSignalSpy>(table.get(), &ProjectTable::sigEditProject);
  }
  std::unique_ptr<ProjectTable> table;
  TableDriver driver;
  std::unique_ptr<QSignalSpy> updates, selections, edits;
};

// Each value maps to one driver call in the switch of the parameterised test. OtherCell clicks the
// enabled column's cell rather than a widget inside it.
enum class Act { Box, Header, Up, Down, Delete, Edit, Name, OtherCell };
struct Step {
  Act act;
  int row;
};

// end uses the '-' notation. updates, selections and edits are the expected signal counts over all
// steps. header_ticked and disabled are the final header box state and disabledCount.
struct ActionCase {
  const char* what;
  QStringList start;
  std::vector<Step> steps;
  QStringList end;
  int updates;
  int selections;
  int edits;
  bool header_ticked;
  int disabled;
};

// Example, the "header box deselects all" row: with "A","-B" the header box starts clear. The
// first click ticks it and selects both, and the second clears it and deselects both. That gives
// two updates, no selection and disabledCount 2.
const std::vector<ActionCase> kActionCases = {
    {"Up on B swaps and carries the flags", {"A", "-B"}, {{Act::Up, 1}}, {"-B", "A"}, 1, 1, 0, false, 1},
    {"Down on A gives the same", {"A", "-B"}, {{Act::Down, 0}}, {"-B", "A"}, 1, 1, 0, false, 1},
    {"Up on the first row does nothing", {"A", "B"}, {{Act::Up, 0}}, {"A", "B"}, 0, 0, 0, true, 0},
    {"Down on the last row does nothing", {"A", "B"}, {{Act::Down, 1}}, {"A", "B"}, 0, 0, 0, true, 0},
    {"two moves walk a seam to the end", {"A", "-B", "C"}, {{Act::Down, 0}, {Act::Down, 1}}, {"-B", "C", "A"}, 2, 2,
     0, false, 1},
    {"header box selects all", {"-A", "-B"}, {{Act::Header, 0}}, {"A", "B"}, 1, 0, 0, true, 0},
    {"header box deselects all", {"A", "-B"}, {{Act::Header, 0}, {Act::Header, 0}}, {"-A", "-B"}, 2, 0, 0, false, 2},
    {"clearing one row box after select-all clears the header box", {"-A", "-B"}, {{Act::Header, 0}, {Act::Box, 0}},
     {"-A", "B"}, 2, 0, 0, false, 1},
    {"ticking it again ticks the header box", {"-A", "-B"}, {{Act::Header, 0}, {Act::Box, 0}, {Act::Box, 0}},
     {"A", "B"}, 3, 0, 0, true, 0},
    {"deleting an unselected seam lowers the count", {"-A", "-B", "C"}, {{Act::Delete, 1}}, {"-A", "C"}, 1, 1, 0,
     false, 1},
    {"deleting the last unselected seam ticks the header box", {"A", "-B", "C"}, {{Act::Delete, 1}}, {"A", "C"}, 1, 1,
     0, true, 0},
    {"deleting a selected seam keeps the count", {"-A", "B"}, {{Act::Delete, 1}}, {"-A"}, 1, 1, 0, false, 1},
    {"deleting down to nothing", {"A", "B"}, {{Act::Delete, 0}, {Act::Delete, 0}}, {}, 2, 2, 0, true, 0},
    {"box and Edit never select", {"A", "B"}, {{Act::Box, 0}, {Act::Edit, 1}}, {"-A", "B"}, 1, 0, 1, false, 1},
    {"a name click selects", {"A", "B"}, {{Act::Name, 1}}, {"A", "B"}, 0, 1, 0, true, 0},
    {"a click on another cell does nothing", {"A", "B"}, {{Act::OtherCell, 1}}, {"A", "B"}, 0, 0, 0, true, 0},
};

class TableActions : public ::testing::TestWithParam<ActionCase> {};

// After every single step, the order buttons and the rows on screen are checked against the
// table's list, not only at the end.
TEST_P(TableActions, ListSignalsHeaderBoxAndOrderButtons) {
  const ActionCase& c = GetParam();
  Fixture f;
  f.reset(c.start);
  ASSERT_TRUE(f.driver.orderButtonsHold());
  for (const Step& step : c.steps) {
    switch (step.act) {
      case Act::Box: f.driver.clickBox(step.row); break;
      case Act::Header: f.driver.clickHeaderBox(); break;
      case Act::Up: f.driver.click(step.row, "pbn_up"); break;
      case Act::Down: f.driver.click(step.row, "pbn_down"); break;
      case Act::Delete: f.driver.click(step.row, "pbn_delete"); break;
      case Act::Edit: f.driver.click(step.row, "pbn_edit"); break;
      case Act::Name: f.driver.clickCell(step.row, ProjectTable::ProjectNameColumn); break;
      case Act::OtherCell: f.driver.clickCell(step.row, ProjectTable::EnabledColumn); break;
    }
    QApplication::processEvents();
    EXPECT_TRUE(f.driver.orderButtonsHold()) << "after a step of " << c.what;
    EXPECT_EQ(f.driver.shown(), TableDriver::listed(f.table->getProjects())) << "rows and list part";
  }
  EXPECT_EQ(TableDriver::listed(f.table->getProjects()), c.end);
  EXPECT_EQ(f.updates->count(), c.updates);
  EXPECT_EQ(f.selections->count(), c.selections);
  EXPECT_EQ(f.edits->count(), c.edits);
  EXPECT_EQ(f.driver.headerBox()->isChecked(), c.header_ticked);
  EXPECT_EQ(f.table->disabledCount(), c.disabled);
  // The last update signal's first argument is checked to carry the full list, not just the
  // changed row.
  if (f.updates->count() > 0) {
    EXPECT_EQ(TableDriver::listed(f.updates->last().at(0).value<QList<ProjectData>>()), c.end)
        << "the report carries the whole list";
  }
}

// Cases are named by index, since the description texts contain characters gtest does not allow in
// test names.
INSTANTIATE_TEST_SUITE_P(SeamTable, TableActions, ::testing::ValuesIn(kActionCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(SeamTable, SignalsCarryTheNames) {
  Fixture f;
  f.reset({"A", "B", "C"});
  f.driver.clickCell(2, ProjectTable::ProjectNameColumn);
  ASSERT_EQ(f.selections->count(), 1);
  // The selection signal's argument is the clicked row's seam name, "C" for row 2.
  EXPECT_EQ(f.selections->last().at(0).toString(), "C");
  f.driver.click(1, "pbn_edit");
  ASSERT_EQ(f.edits->count(), 1);
  EXPECT_EQ(f.edits->last().at(0).toString(), "B");
  // The current row is C's; after Delete on A the selection names the current row's seam.
  f.driver.click(0, "pbn_delete");
  ASSERT_EQ(f.selections->count(), 2);
  // The deleted row is above the current row, so the name is read from whatever row is current
  // after the rebuild rather than from a fixed index.
  EXPECT_EQ(f.selections->last().at(0).toString(), f.driver.widget()->item(f.driver.widget()->currentRow(), 1)->text());
}

TEST(SeamTable, RowHandlersFindTheirRowWhenTheyRun) {
  Fixture f;
  f.reset({"A", "B", "C"});
  // QPointer turns null if the button is destroyed, so a button of a rebuilt row can be tested for
  // being gone.
  QPointer<QPushButton> b_delete = f.driver.button(1, "pbn_delete");
  QPointer<QPushButton> c_delete = f.driver.button(2, "pbn_delete");
  f.driver.click(2, "pbn_up");  // C's row is rebuilt at 1, B's row moves to 2
  ASSERT_EQ(f.driver.shown(), QStringList({"A", "C", "B"}));
  if (c_delete) c_delete->click();  // the removed row's button, if not yet gone, does nothing
  EXPECT_EQ(f.driver.shown(), QStringList({"A", "C", "B"}));
  ASSERT_TRUE(b_delete);
  // Although this button was made when B was on row 1, its handler works on B's current row.
  b_delete->click();  // B's handler acts on row 2, where B now is
  EXPECT_EQ(f.driver.shown(), QStringList({"A", "C"}));
  f.driver.click(1, "pbn_delete");  // the rebuilt row acts on C
  EXPECT_EQ(f.driver.shown(), QStringList({"A"}));
  EXPECT_TRUE(f.driver.orderButtonsHold());
}

TEST(SeamTable, EmptyListForgetsTheOrderButtonsAndTicksTheHeaderBox) {
  Fixture f;
  f.reset({"-A", "B"});
  // Clearing the list removes every row and resets both counters. It also clears the
  // "pbn_up"/"pbn_down" QPointer properties the table keeps on its widget.
  f.table->setProjects({});
  EXPECT_EQ(f.driver.rows(), 0);
  EXPECT_EQ(f.table->disabledCount(), 0);
  EXPECT_TRUE(f.driver.headerBox()->isChecked());
  EXPECT_FALSE(f.driver.widget()->property("pbn_up").value<QPointer<QPushButton>>());
  EXPECT_FALSE(f.driver.widget()->property("pbn_down").value<QPointer<QPushButton>>());
  f.table->setProjects(projectsOf({"A"}));
  // A single row is both first and last, so both of its order buttons are disabled.
  EXPECT_FALSE(f.driver.button(0, "pbn_up")->isEnabled());
  EXPECT_FALSE(f.driver.button(0, "pbn_down")->isEnabled());
  // Neither the empty list nor the one-row list emits an update or a selection.
  EXPECT_EQ(f.updates->count() + f.selections->count(), 0) << "setProjects emits nothing";
}

TEST(SeamTable, SelectedProjectIsForgottenOnceDeleted) {
  Fixture f;
  f.reset({"A", "B"});
  EXPECT_EQ(f.table->getSelectedProject(), "");
  f.driver.clickCell(1, ProjectTable::ProjectNameColumn);
  EXPECT_EQ(f.table->getSelectedProject(), "B");
  f.driver.click(1, "pbn_delete");
  // Deleting the selected seam clears the name, and setting the list again with a "B" in it does
  // not bring it back.
  EXPECT_EQ(f.table->getSelectedProject(), "");
  f.table->setProjects(projectsOf({"A", "B"}));
  EXPECT_EQ(f.table->getSelectedProject(), "") << "the name stays forgotten";
}

TEST(SeamTable, SelectProjectHighlightsOnlyListedNames) {
  Fixture f;
  f.reset({"A", "B"});
  f.table->selectProject("B");
  EXPECT_EQ(f.driver.widget()->currentRow(), 1);
  // The empty name, an unknown name and a name differing only in case all leave the current row on
  // B.
  for (const char* name : {"", "Z", "b"}) {
    f.table->selectProject(name);
    EXPECT_EQ(f.driver.widget()->currentRow(), 1) << name;
  }
  EXPECT_EQ(f.table->getSelectedProject(), "") << "highlighting is not the operator's click";
  EXPECT_EQ(f.selections->count(), 0);
}

// Marks compare names case-sensitively: "seam1" marks only that row, "b" marks nothing, and an
// empty list clears all marks.
TEST(SeamTable, ErrorMarksMatchNamesExactly) {
  Fixture f;
  f.reset({"Seam1", "seam1", "B"});
  f.table->updateErrorProjects({"seam1", "b"});
  EXPECT_EQ(f.driver.marked(), QStringList({"seam1"}));
  f.table->updateErrorProjects({});
  EXPECT_TRUE(f.driver.marked().isEmpty());
}

TEST(SeamTable, LayoutOfColumnsRowsAndHeaderBox) {
  Fixture f;
  f.reset({"A", "B"});
  QTableWidget* w = f.driver.widget();
  EXPECT_EQ(w->objectName(), "tbw_projects");
  EXPECT_EQ(w->columnWidth(ProjectTable::EnabledColumn), 60);
  EXPECT_EQ(w->columnWidth(ProjectTable::OperationColumn), 170);
  EXPECT_EQ(w->columnWidth(ProjectTable::OrderColumn), 100);
  EXPECT_EQ(w->horizontalHeader()->sectionResizeMode(ProjectTable::ProjectNameColumn), QHeaderView::Stretch);
  EXPECT_EQ(w->rowHeight(0), 40);
  EXPECT_EQ(w->verticalHeader()->defaultSectionSize(), 50);
  EXPECT_EQ(w->horizontalHeaderItem(1)->text(), "Project");
  const QTableWidgetItem* name = w->item(0, ProjectTable::ProjectNameColumn);
  EXPECT_EQ(name->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  EXPECT_EQ(name->textAlignment(), int(Qt::AlignCenter));

  ProjectsHeaderView* header = f.table->headerView();
  header->updateCheckBoxPosition();
  const QCheckBox* box = f.driver.headerBox();
  EXPECT_TRUE(box->isVisible());
  // The box sits 10 pixels in from the header's left edge, shifted by the header's scroll offset,
  // and is centred vertically.
  EXPECT_EQ(box->pos(), QPoint(10 - header->offset(), (header->height() - box->height()) / 2));
  // Once the first section is hidden, the header box is hidden as well.
  header->setSectionHidden(0, true);
  header->updateCheckBoxPosition();
  EXPECT_FALSE(box->isVisible());
}

// A program of many seams: only the rows in sight show their cell widgets (every shown widget is
// worked through for each one painted), and rows never in sight have none yet; also after a
// scroll; a click still reaches its row.
TEST(SeamTable, OnlyRowsInSightShowTheirCellWidgets) {
  // 200 seams are far more than an 800 by 400 table shows at once, so most rows start out of
  // sight.
  Fixture f;
  QStringList names;
  for (int i = 1; i <= 200; ++i) names << QString("Seam%1").arg(i);
  f.reset(names);
  QTableWidget* w = f.driver.widget();
  // A row counts as shown only when all three of its cell widgets are visible. A row showing some
  // but not all fails the test.
  const auto shownRows = [&] {
    std::vector<int> rows;
    for (int row = 0; row < w->rowCount(); ++row) {
      int shown = 0;
      for (int column : {ProjectTable::EnabledColumn, ProjectTable::OperationColumn, ProjectTable::OrderColumn}) {
        const QWidget* cell = w->cellWidget(row, column);
        shown += cell && cell->isVisible() ? 1 : 0;
      }
      EXPECT_TRUE(shown == 0 || shown == 3) << "row " << row;
      if (shown == 3) rows.push_back(row);
    }
    return rows;
  };
  // Rows in sight are those whose first-column rectangle intersects the viewport.
  const auto inSight = [&] {
    std::vector<int> rows;
    for (int row = 0; row < w->rowCount(); ++row)
      if (w->visualRect(w->model()->index(row, 0)).intersects(w->viewport()->rect())) rows.push_back(row);
    return rows;
  };
  // Counts rows whose order cell widget exists at all, visible or not.
  const auto madeRows = [&] {
    int made = 0;
    for (int row = 0; row < w->rowCount(); ++row) made += w->cellWidget(row, ProjectTable::OrderColumn) ? 1 : 0;
    return made;
  };
  ASSERT_FALSE(inSight().empty());
  EXPECT_EQ(shownRows(), inSight());
  EXPECT_EQ(inSight().front(), 0);
  // Immediately after setProjects, only the rows in sight have widgets.
  EXPECT_EQ(madeRows(), static_cast<int>(inSight().size()));
  EXPECT_FALSE(f.driver.button(0, "pbn_up")->isEnabled());
  w->verticalScrollBar()->setValue(w->verticalScrollBar()->maximum());
  QApplication::processEvents();
  EXPECT_EQ(shownRows(), inSight());
  // After scrolling to the maximum, the last row, 199, is in sight.
  EXPECT_EQ(inSight().back(), 199);
  EXPECT_FALSE(f.driver.button(199, "pbn_down")->isEnabled()) << "the last row, made late, still ends the list";
  EXPECT_TRUE(f.driver.button(199, "pbn_up")->isEnabled());
  // The top and bottom screens together leave well under half of the 200 rows with widgets.
  EXPECT_LT(madeRows(), 100);
  f.driver.clickBox(199);
  // Seam200 is unticked and then moved up one row, so list index 198 now holds it.
  f.driver.click(199, "pbn_up");
  QApplication::processEvents();
  EXPECT_EQ(f.table->getProjects().at(198).second, "Seam200");
  EXPECT_EQ(shownRows(), inSight());
  EXPECT_EQ(inSight().back(), 199) << "the list stays where the operator works";
  EXPECT_FALSE(f.driver.button(199, "pbn_down")->isEnabled());
  EXPECT_TRUE(f.driver.button(198, "pbn_down")->isEnabled());

  // Deselecting all reaches the rows made later too (the first click selects all again).
  f.driver.clickHeaderBox();
  f.driver.clickHeaderBox();
  // Every row, including those never made, is deselected after the two header clicks.
  ASSERT_EQ(f.table->disabledCount(), 200);
  w->verticalScrollBar()->setValue(w->verticalScrollBar()->maximum() / 2);
  QApplication::processEvents();
  ASSERT_FALSE(shownRows().empty());
  // Scrolling halfway creates rows for the first time, and they must come up unticked.
  for (int row : shownRows()) EXPECT_FALSE(f.driver.box(row)->isChecked()) << "row " << row;
}

// Setting the header box from code ticks it without emitting stateChanged or sigUpdateProjects.
TEST(SeamTable, HeaderBoxSetFromCodeIsNoOperatorAction) {
  Fixture f;
  f.reset({"-A"});
  QSignalSpy header(f.table->headerView(), &ProjectsHeaderView::stateChanged);
  f.table->headerView()->setCheckBoxChecked(true);
  EXPECT_TRUE(f.driver.headerBox()->isChecked());
  EXPECT_EQ(header.count(), 0);
  EXPECT_EQ(f.updates->count(), 0);
}

}  // namespace
