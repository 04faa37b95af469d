#pragma once
// The seam table of the seam list page: one row per seam in run order with a box selecting it for
// the run, its name, Edit and Delete, and buttons moving it up and down; a header box selects or
// deselects all. The table keeps its own copy of the (selected, name) list and reports every
// operator change with the whole new list. Rows are rebuilt when seams move, so every row handler
// finds its row when it runs. A row's cell widgets are made once it comes into sight. GUI thread only.
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "program/project_data.h"

class QTableWidget;
class QTableWidgetItem;
class ProjectsHeaderView;

class ProjectTable : public QWidget {
  Q_OBJECT
 public:
  enum ProjectTableColumn { EnabledColumn = 0, ProjectNameColumn = 1, OperationColumn = 2, OrderColumn = 3 };

  explicit ProjectTable(QWidget* parent = nullptr);

  // Replaces the list and rebuilds every row; emits nothing.
  void setProjects(const QList<ProjectData>& projects);
  QList<ProjectData> getProjects() const { return projects_; }
  // Removes one seam and its row; emits nothing.
  void removeProject(int row);
  // Removes every seam and row; emits nothing.
  void clearProjects();
  // Highlights the row of the first seam of that name; nothing for an empty or unlisted name.
  void selectProject(const QString& name);
  // The seam last clicked by name, while it is still listed; else forgets it and gives "".
  QString getSelectedProject();
  // Marks the rows whose name is listed (exact, case-sensitive) with the error icon.
  void updateErrorProjects(const QStringList& err_projects);

  QTableWidget* tableWidget() const { return tbw_project_; }
  ProjectsHeaderView* headerView() const { return header_project_; }
  int disabledCount() const { return disabled_count_; }

 signals:
  // A seam was clicked by name, or the list changed by a move or a deletion.
  void sigSelectedProject(const QString& name);
  void sigEditProject(const QString& name);
  // The order, selection or membership changed; carries the whole list.
  void sigUpdateProjects(const QList<ProjectData>& projects);

 private:
  void init();
  void updateOrderUiEnabled();
  // A row's name; its cell widgets come with makeRowWidgets() once the row is in sight.
  void insertProjectUi(const ProjectData& project, int row, bool update_disabled);
  void makeRowWidgets(int row);
  void showRowsInSight();

  QWidget* makeEnabledCell(const ProjectData& project);
  QWidget* makeOperationCell(QWidget* order_cell);
  QWidget* makeOrderCell();
  // The row whose cell in `column` is `container`; -1 when it is no longer in the table.
  int rowOf(const QWidget* container, int column) const;
  QString currentRowName() const;
  void syncHeaderBox();

  void onRowChecked(const QWidget* container, bool checked);
  void onEdit(const QWidget* container);
  void onDelete(const QWidget* container);
  // Moves the row by -1 (up) or +1 (down).
  void onMove(const QWidget* container, int step);
  void onItemClicked(QTableWidgetItem* item);
  void onHeaderStateChanged(bool checked);

  QTableWidget* tbw_project_ = nullptr;
  ProjectsHeaderView* header_project_ = nullptr;
  int disabled_count_ = 0;
  QString select_project_;
  QList<ProjectData> projects_;
};
