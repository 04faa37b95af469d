/*
 * ProjectsHeaderView lays a check-all box over the first header section. A user click on it is
 * passed on as stateChanged, while setCheckBoxChecked sets it from code without signals.
 * updateCheckBoxPosition places the box again when the table scrolls sideways, a section is
 * resized or section 0 is painted, and hides it when there is no first column to sit in.
 */
#include "home/projects_header_view.h"

#include <QCheckBox>
#include <QScrollBar>
#include <QTableWidget>

#include "global/guarded.h"

namespace {
// Matches the left margin of the row boxes.
constexpr int kBoxLeft = 10;
}  // namespace

ProjectsHeaderView::ProjectsHeaderView(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent) {
  chk_all_ = new QCheckBox(this);
  chk_all_->setObjectName("chk_all");
  chk_all_->resize(chk_all_->sizeHint());
  chk_all_->raise();
  connect(chk_all_, &QCheckBox::clicked, this, &ProjectsHeaderView::stateChanged);
  // The table's scroll bar is connected only if the parent passed in is a QTableWidget.
  if (auto* table = qobject_cast<QTableWidget*>(parent))
    connect(table->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &ProjectsHeaderView::updateCheckBoxPosition);
  connect(this, &QHeaderView::sectionResized, this, &ProjectsHeaderView::updateCheckBoxPosition);
}

void ProjectsHeaderView::setCheckBoxChecked(bool checked) {
  // The signal blocker keeps syncs from ProjectTable from coming back as stateChanged.
  const QSignalBlocker blocker(chk_all_);
  chk_all_->setChecked(checked);
}

void ProjectsHeaderView::updateCheckBoxPosition() {
  welding::guarded("ProjectsHeaderView::updateCheckBoxPosition", [this] {
    if (chk_all_ == nullptr || orientation() != Qt::Horizontal) return;
    if (qobject_cast<QTableWidget*>(parentWidget()) == nullptr || isSectionHidden(0) || count() == 0) {
      chk_all_->hide();
      return;
    }
    // The style sheet sizes the indicator for a finger once the box is polished: take that size.
    chk_all_->ensurePolished();
    chk_all_->resize(chk_all_->sizeHint());
    // offset() is the header's scroll offset, so the box moves with its column: 30 px scrolled
    // gives x = 10 − 30 = −20. In a 40 px header a 20 px box gets y = 10.
    chk_all_->move(kBoxLeft - offset(), (height() - chk_all_->height()) / 2);
    chk_all_->show();
  });
}

void ProjectsHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
  QHeaderView::paintSection(painter, rect, logicalIndex);
  // paintSection is const; the cast lets each repaint of section 0 place the box again.
  if (logicalIndex == 0) const_cast<ProjectsHeaderView*>(this)->updateCheckBoxPosition();
}
