/*
 * ProjectTable shows a list of ProjectData pairs in four columns: a check box for `first`
 * (enabled), the name from `second`, Edit/Delete buttons and up/down order buttons. projects_ is
 * the model, and table rows mirror it index for index. The table makes the three widget cells of a
 * row only through makeRowWidgets. Each change a user makes is written to projects_ first, then
 * the whole list goes out on sigUpdateProjects. disabled_count_ counts unchecked entries and
 * drives the header's check-all box, while updateOrderUiEnabled keeps the first up and last down
 * buttons disabled.
 */
#include "home/project_table.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QSet>
#include <QVBoxLayout>

#include <component/sight_table.h>
#include <component/table_text.h>

#include "global/guarded.h"
#include "home/projects_header_view.h"

namespace {

constexpr int kEnabledWidth = 60;
constexpr int kOperationWidth = 170;
constexpr int kOrderWidth = 100;
// Rows set up by insertProjectUi get kRowHeight instead; this height only covers rows left at the
// header's default.
constexpr int kDefaultRowHeight = 50;
constexpr int kRowHeight = 40;
// Names take two lines of a row in a type small enough that one of 36 characters shows whole
// in the narrow column left beside the preview.
constexpr int kNamePixelSize = 11;
constexpr char kErrorIcon[] = ":/icons/cancel.png";
// The table widget's dynamic properties naming the order buttons disabled last.
constexpr char kUpProperty[] = "pbn_up";
// Each property name is also the object name makeOrderCell gives its button, so
// updateOrderUiEnabled finds the button with the same string.
constexpr char kDownProperty[] = "pbn_down";

using ButtonRef = QPointer<QPushButton>;

QPushButton* makeButton(QWidget* parent, const char* name, const QString& text, QSizePolicy::Policy policy) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(name);
  // The one policy applies both horizontally and vertically.
  button->setSizePolicy(policy, policy);
  // A focused widget that goes with its row hands the focus on, and the table scrolls to the
  // taker: moving the last seam up would throw the list back to its top.
  button->setFocusPolicy(Qt::NoFocus);
  return button;
}

}  // namespace

ProjectTable::ProjectTable(QWidget* parent) : QWidget(parent) {
  // Under the name the signals spell, for queued connections and signal spies.
  static const int registered = qRegisterMetaType<QList<ProjectData>>("QList<ProjectData>");
  Q_UNUSED(registered);
  init();
}

void ProjectTable::init() {
  // Three cell widgets per seam, made when their row first comes into sight: a program of thousands
  // of seams opens in the time of its rows in sight, and only those are repainted.
  auto* table = new SightTable(this);
  // Only these three columns hold cell widgets; the name column holds a plain item made at once by
  // insertProjectUi.
  table->setWidgetColumns({EnabledColumn, OperationColumn, OrderColumn});
  table->setRowWidgetMaker([this](int row) { makeRowWidgets(row); });
  tbw_project_ = table;
  tbw_project_->setObjectName("tbw_projects");
  tbw_project_->setColumnCount(4);
  tbw_project_->setSelectionBehavior(QAbstractItemView::SelectRows);
  tbw_project_->setSelectionMode(QAbstractItemView::SingleSelection);
  tbw_project_->setFocusPolicy(Qt::NoFocus);
  tbw_project_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  tbw_project_->verticalHeader()->setVisible(false);
  tbw_project_->setShowGrid(false);
  table_text::namesOnTwoLines(tbw_project_, ProjectNameColumn);
  connect(tbw_project_, &QTableWidget::itemClicked, this, &ProjectTable::onItemClicked);

  // The header is installed before the labels are set, so the labels and resize modes below go to
  // it.
  header_project_ = new ProjectsHeaderView(Qt::Horizontal, tbw_project_);
  tbw_project_->setHorizontalHeader(header_project_);
  connect(header_project_, &ProjectsHeaderView::stateChanged, this, &ProjectTable::onHeaderStateChanged);

  tbw_project_->setHorizontalHeaderLabels({QString(), tr("Project"), tr("Operation"), tr("Order")});
  // Only the name column stretches; the other three are fixed at 60 + 170 + 100 = 330 px, and the
  // name takes what width is left.
  for (int column = EnabledColumn; column <= OrderColumn; ++column)
    header_project_->setSectionResizeMode(column,
                                          column == ProjectNameColumn ? QHeaderView::Stretch : QHeaderView::Fixed);
  header_project_->resizeSection(EnabledColumn, kEnabledWidth);
  header_project_->resizeSection(OperationColumn, kOperationWidth);
  header_project_->resizeSection(OrderColumn, kOrderWidth);
  tbw_project_->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(tbw_project_);
}

void ProjectTable::setProjects(const QList<ProjectData>& projects) {
  // clearProjects resets disabled_count_ to 0, so the count below starts fresh.
  clearProjects();
  projects_ = projects;
  {
    // Without updates, setting a row's height does not work out where all rows start.
    tbw_project_->setUpdatesEnabled(false);
    const CellsOutOfSight hidden{tbw_project_};
    // The rows exist before any insertProjectUi call, so its row count matches projects_ and it
    // inserts nothing, only filling each row.
    tbw_project_->setRowCount(projects_.size());
    // With update_disabled true each unchecked project is counted: three projects with one
    // unchecked leave disabled_count_ at 1 and the header box unchecked.
    for (int i = 0; i < projects_.size(); ++i) insertProjectUi(projects_.at(i), i, true);
    tbw_project_->doItemsLayout();
  }
  tbw_project_->setUpdatesEnabled(true);
  // Header box and order buttons are synced only once every row exists.
  syncHeaderBox();
  updateOrderUiEnabled();
}

void ProjectTable::showRowsInSight() {
  // Rows that came into sight get their widgets now, not at the table's next layout.
  tbw_project_->doItemsLayout();
}

void ProjectTable::clearProjects() {
  projects_.clear();
  // Dropping every row also deletes the rows' cell widgets; the call below then forgets the order
  // buttons it remembered.
  tbw_project_->setRowCount(0);
  disabled_count_ = 0;
  updateOrderUiEnabled();
}

void ProjectTable::removeProject(int row) {
  // An out-of-range row is ignored. This method emits nothing; onDelete emits the list after it.
  if (row < 0 || row >= projects_.size()) return;
  // The count is adjusted from the entry before it is removed from projects_.
  if (!projects_.at(row).first) --disabled_count_;
  projects_.removeAt(row);
  tbw_project_->removeRow(row);
  // Rows below move up into sight and may still lack widgets.
  showRowsInSight();
  updateOrderUiEnabled();
  syncHeaderBox();
}

void ProjectTable::selectProject(const QString& name) {
  if (name.isEmpty()) return;
  // The first row with that name is selected; an empty name or no match leaves the selection as it
  // was. select_project_ is not touched here; only a click on a name sets it.
  for (int row = 0; row < projects_.size(); ++row) {
    if (projects_.at(row).second == name) {
      tbw_project_->selectRow(row);
      return;
    }
  }
}

QString ProjectTable::getSelectedProject() {
  // The clicked name is returned only while a project of that name is still listed; otherwise it
  // is cleared, so later calls also return empty.
  for (const auto& project : projects_)
    if (project.second == select_project_) return select_project_;
  select_project_.clear();
  return {};
}

void ProjectTable::updateErrorProjects(const QStringList& err_projects) {
  const QSet<QString> failing(err_projects.begin(), err_projects.end());
  const QIcon error(kErrorIcon);
  // Matching goes by the name item's text; names not in the list get an empty icon, which clears
  // marks left by an earlier call.
  for (int row = 0; row < tbw_project_->rowCount(); ++row) {
    QTableWidgetItem* item = tbw_project_->item(row, ProjectNameColumn);
    if (item == nullptr) continue;
    item->setIcon(failing.contains(item->text()) ? error : QIcon());
  }
}

// `<=` makes an empty list show the box checked.
void ProjectTable::syncHeaderBox() { header_project_->setCheckBoxChecked(disabled_count_ <= 0); }

void ProjectTable::insertProjectUi(const ProjectData& project, int row, bool update_disabled) {
  // The row count is one short only when onMove has just removed a row, so a row is inserted at
  // `row`; setProjects has sized the table already.
  if (tbw_project_->rowCount() < projects_.size()) tbw_project_->insertRow(row);
  tbw_project_->setRowHeight(row, kRowHeight);
  // onMove passes false, because a moved project was counted when it was first added.
  if (update_disabled && !project.first) ++disabled_count_;

  auto* name = new QTableWidgetItem(project.second);
  name->setTextAlignment(Qt::AlignCenter);
  // Selectable and enabled but without an editable flag, so names cannot be edited in place.
  name->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  QFont font;
  font.setPixelSize(kNamePixelSize);
  name->setFont(font);
  tbw_project_->setItem(row, ProjectNameColumn, name);
}

void ProjectTable::makeRowWidgets(int row) {
  // A row has all three cell widgets or none.
  if (row < 0 || row >= projects_.size() || row >= tbw_project_->rowCount() ||
      tbw_project_->cellWidget(row, EnabledColumn))
    return;
  tbw_project_->setCellWidget(row, EnabledColumn, makeEnabledCell(projects_.at(row)));
  // The order cell is made first, because the operation cell's buttons find their row through it
  // in the Order column.
  QWidget* order = makeOrderCell();
  tbw_project_->setCellWidget(row, OperationColumn, makeOperationCell(order));
  tbw_project_->setCellWidget(row, OrderColumn, order);
  // The first row's up and the last row's down button stay disabled.
  if (row == 0 || row == tbw_project_->rowCount() - 1) updateOrderUiEnabled();
}

QWidget* ProjectTable::makeEnabledCell(const ProjectData& project) {
  auto* container = new QWidget;
  auto* layout = new QHBoxLayout(container);
  // The 10 px left margin matches kBoxLeft in ProjectsHeaderView, so the row boxes line up with
  // the check-all box.
  layout->setContentsMargins(10, 0, 10, 0);
  auto* box = new QCheckBox(container);
  box->setFocusPolicy(Qt::NoFocus);  // as the buttons
  box->setChecked(project.first);
  layout->addWidget(box);
  // The container, not a row number, is captured: rows shift on moves and deletes, so rowOf finds
  // the row at click time. clicked fires only on user clicks, not on setChecked.
  connect(box, &QCheckBox::clicked, this, [this, container](bool checked) { onRowChecked(container, checked); });
  return container;
}

QWidget* ProjectTable::makeOperationCell(QWidget* order_cell) {
  auto* container = new QWidget;
  auto* layout = new QHBoxLayout(container);
  layout->setSpacing(20);
  layout->setContentsMargins(5, 5, 5, 5);
  auto* edit = makeButton(container, "pbn_edit", tr("Edit"), QSizePolicy::Preferred);
  auto* remove = makeButton(container, "pbn_delete", tr("Delete"), QSizePolicy::Preferred);
  layout->addWidget(edit);
  layout->addWidget(remove);
  // Both buttons resolve their row through the order cell, since rowOf searches one column for one
  // container.
  connect(edit, &QPushButton::clicked, this, [this, order_cell] { onEdit(order_cell); });
  connect(remove, &QPushButton::clicked, this, [this, order_cell] { onDelete(order_cell); });
  return container;
}

QWidget* ProjectTable::makeOrderCell() {
  auto* container = new QWidget;
  auto* layout = new QHBoxLayout(container);
  layout->setSpacing(10);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* up = makeButton(container, "pbn_up", QString(), QSizePolicy::Fixed);
  auto* down = makeButton(container, "pbn_down", QString(), QSizePolicy::Fixed);
  // Stretches on both sides center the pair within the fixed 100 px column.
  layout->addStretch();
  layout->addWidget(up);
  layout->addWidget(down);
  layout->addStretch();
  connect(up, &QPushButton::clicked, this, [this, container] { onMove(container, -1); });
  connect(down, &QPushButton::clicked, this, [this, container] { onMove(container, +1); });
  return container;
}

int ProjectTable::rowOf(const QWidget* container, int column) const {
  // A linear scan over all rows; -1 when the container's row has gone, which every caller treats
  // as nothing to do.
  for (int row = 0; row < tbw_project_->rowCount(); ++row)
    if (tbw_project_->cellWidget(row, column) == container) return row;
  return -1;
}

QString ProjectTable::currentRowName() const {
  const int row = tbw_project_->currentRow();
  const QTableWidgetItem* item = row < 0 ? nullptr : tbw_project_->item(row, ProjectNameColumn);
  return item ? item->text() : QString();
}

void ProjectTable::onRowChecked(const QWidget* container, bool checked) {
  welding::guarded("ProjectTable::onRowChecked", [&] {
    const int row = rowOf(container, EnabledColumn);
    if (row < 0 || row >= projects_.size()) return;
    // The list is updated before it is emitted, so listeners get the new state.
    projects_[row].first = checked;
    emit sigUpdateProjects(projects_);
    // For three enabled projects, unchecking one makes the count 1 and clears the header box;
    // checking it again brings the count back to 0.
    disabled_count_ += checked ? -1 : 1;
    syncHeaderBox();
  });
}

void ProjectTable::onEdit(const QWidget* container) {
  welding::guarded("ProjectTable::onEdit", [&] {
    // The Order column is searched because the captured container is the row's order cell.
    const int row = rowOf(container, OrderColumn);
    const QTableWidgetItem* item = row < 0 ? nullptr : tbw_project_->item(row, ProjectNameColumn);
    if (item != nullptr) emit sigEditProject(item->text());
  });
}

void ProjectTable::onDelete(const QWidget* container) {
  welding::guarded("ProjectTable::onDelete", [&] {
    const int row = rowOf(container, OrderColumn);
    if (row < 0 || row >= projects_.size()) return;
    removeProject(row);
    emit sigUpdateProjects(projects_);
    // The name of the table's current row after removal, empty when no row is current.
    emit sigSelectedProject(currentRowName());
    updateOrderUiEnabled();
  });
}

void ProjectTable::onMove(const QWidget* container, int step) {
  welding::guarded("ProjectTable::onMove", [&] {
    const int row = rowOf(container, OrderColumn);
    const int target = row + step;
    // Up on the first row or down on the last changes nothing.
    if (row < 0 || row >= projects_.size() || target < 0 || target >= projects_.size()) return;
    projects_.swapItemsAt(row, target);
    // Trace for rows A, B, C with B moved down: the swap gives A, C, B; removing row 1 leaves A,
    // C; inserting B at row 2 gives A, C, B. Moving B up works the same way: the insert is at row
    // 0.
    tbw_project_->removeRow(row);
    insertProjectUi(projects_.at(target), target, false);
    // The reinserted row has no widgets yet; laying out lets it get them if it is in sight.
    showRowsInSight();
    emit sigUpdateProjects(projects_);
    emit sigSelectedProject(currentRowName());
    updateOrderUiEnabled();
  });
}

void ProjectTable::onItemClicked(QTableWidgetItem* item) {
  welding::guarded("ProjectTable::onItemClicked", [&] {
    // Only the name column holds items, but clicks on other columns are ignored all the same.
    if (item == nullptr || item->column() != ProjectNameColumn) return;
    select_project_ = item->text();
    emit sigSelectedProject(select_project_);
  });
}

void ProjectTable::onHeaderStateChanged(bool checked) {
  welding::guarded("ProjectTable::onHeaderStateChanged", [&] {
    for (auto& project : projects_) project.first = checked;
    // Only rows already built have boxes to update; rows built later read project.first in
    // makeEnabledCell. The blocker keeps each box's signals silent while it is set.
    for (QCheckBox* box : tbw_project_->findChildren<QCheckBox*>()) {
      const QSignalBlocker blocker(box);
      box->setChecked(checked);
    }
    // The header box already shows the new state, so syncHeaderBox is not needed.
    disabled_count_ = checked ? 0 : projects_.size();
    emit sigUpdateProjects(projects_);
  });
}

void ProjectTable::updateOrderUiEnabled() {
  // The buttons are kept as QPointer, so a button deleted with its row reads back as null.
  auto remembered = [this](const char* property) { return tbw_project_->property(property).value<ButtonRef>(); };
  const int rows = tbw_project_->rowCount();
  if (rows == 0) {
    // With no rows, nothing is left disabled, and both remembered buttons are forgotten.
    tbw_project_->setProperty(kUpProperty, QVariant::fromValue(ButtonRef()));
    tbw_project_->setProperty(kDownProperty, QVariant::fromValue(ButtonRef()));
    return;
  }
  const auto keepDisabled = [&](const char* property, int row) {
    QWidget* cell = tbw_project_->cellWidget(row, OrderColumn);
    QPushButton* button = cell ? cell->findChild<QPushButton*>(property) : nullptr;
    const ButtonRef old = remembered(property);
    // If the same button is still at that end, nothing changes.
    if (button == old.data()) return;
    // The old button is re-enabled only if it still exists, e.g. a former last row whose down
    // button should work again.
    if (old) old->setEnabled(true);
    // A row not yet built gives no button; the remembered one is cleared, and makeRowWidgets calls
    // this again once the row's widgets exist. A single row gets both of its buttons disabled.
    if (button) button->setEnabled(false);
    tbw_project_->setProperty(property, QVariant::fromValue(ButtonRef(button)));
  };
  keepDisabled(kUpProperty, 0);
  keepDisabled(kDownProperty, rows - 1);
}
