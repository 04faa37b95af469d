/*
 * Drives a ProjectTable through its real widgets and reads back what the operator would see,
 * holding the table by a pointer it does not own. Buttons are found by object name inside cell
 * widgets: "pbn_up" and "pbn_down" live in the order column and all other names in the operation
 * column. Lookups return null for rows whose cell widget has not been made, and the click helpers
 * pass that result straight on to clickOn. shown() and listed() write rows and lists in one '-'
 * notation, so a test can compare the screen with the table's data directly.
 */
#pragma once
// Drives a seam table the way an operator does: clicks on the cell widgets found by object name,
// on the header box and on name cells. Reads back the rows, order-button states and error marks.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStringList>
#include <QTableWidget>
#include <QTest>

#include "click.h"
#include "home/project_table.h"
#include "home/projects_header_view.h"

namespace seams_test {

class TableDriver {
 public:
  explicit TableDriver(ProjectTable* table) : table_(table) {}

  QTableWidget* widget() const { return table_->tableWidget(); }
  int rows() const { return widget()->rowCount(); }

  QPushButton* button(int row, const char* name) const {
    // Only the two order button names select the order column, and every other name is looked up
    // in the operation column.
    const int column = QByteArray(name) == "pbn_up" || QByteArray(name) == "pbn_down" ? ProjectTable::OrderColumn
                                                                                       : ProjectTable::OperationColumn;
    QWidget* cell = widget()->cellWidget(row, column);
    // Null when the row has no cell widget yet or the widget holds no button with that name.
    return cell ? cell->findChild<QPushButton*>(name) : nullptr;
  }
  QCheckBox* box(int row) const {
    QWidget* cell = widget()->cellWidget(row, ProjectTable::EnabledColumn);
    return cell ? cell->findChild<QCheckBox*>() : nullptr;
  }
  QCheckBox* headerBox() const { return table_->headerView()->checkBox(); }

  void click(int row, const char* name) { clickOn(button(row, name)); }
  void clickBox(int row) { clickOn(box(row)); }
  void clickHeaderBox() { clickOn(headerBox()); }
  void clickCell(int row, int column) {
    QTableWidgetItem* item = widget()->item(row, column);
    // Without an item, the cell's rectangle comes from its model index, so empty cells can still
    // be clicked.
    const QRect rect = item ? widget()->visualItemRect(item)
                            : widget()->visualRect(widget()->model()->index(row, column));
    // The rectangle is in viewport coordinates, so the click goes to the viewport at the cell's
    // centre.
    QTest::mouseClick(widget()->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
  }

  // "Name" for a selected seam, "-Name" for one that is not.
  QStringList shown() const {
    QStringList out;
    for (int row = 0; row < rows(); ++row) {
      QTableWidgetItem* item = widget()->item(row, ProjectTable::ProjectNameColumn);
      // "?" stands for a row that has no name item.
      const QString name = item ? item->text() : QString("?");
      // A row without a check box is written as unselected.
      out << ((box(row) && box(row)->isChecked()) ? name : "-" + name);
    }
    return out;
  }
  static QStringList listed(const QList<ProjectData>& projects) {
    QStringList out;
    for (const auto& p : projects) out << (p.first ? p.second : "-" + p.second);
    return out;
  }
  // Rows carrying the error icon.
  QStringList marked() const {
    QStringList out;
    for (int row = 0; row < rows(); ++row) {
      QTableWidgetItem* item = widget()->item(row, ProjectTable::ProjectNameColumn);
      // Any non-null icon on the name item counts as an error mark.
      if (item && !item->icon().isNull()) out << item->text();
    }
    return out;
  }
  // Exactly the first up and the last down button are disabled.
  ::testing::AssertionResult orderButtonsHold() const {
    for (int row = 0; row < rows(); ++row) {
      const QPushButton* up = button(row, "pbn_up");
      const QPushButton* down = button(row, "pbn_down");
      if (!up || !down) return ::testing::AssertionFailure() << "row " << row << " lacks its order buttons";
      // Example with three rows: up must be disabled on row 0 and enabled on rows 1 and 2, and
      // down enabled on rows 0 and 1 and disabled on row 2. A row lacking either button fails at
      // once.
      if (up->isEnabled() == (row == 0))
        return ::testing::AssertionFailure() << "up of row " << row << (up->isEnabled() ? " enabled" : " disabled");
      if (down->isEnabled() == (row == rows() - 1))
        return ::testing::AssertionFailure() << "down of row " << row
                                             << (down->isEnabled() ? " enabled" : " disabled");
    }
    return ::testing::AssertionSuccess();
  }

 private:

  // Not owned; the table must outlive the driver.
  ProjectTable* table_;
};

}  // namespace seams_test
