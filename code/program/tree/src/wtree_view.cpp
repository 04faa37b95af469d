/*
 * Shows a weld seam scene in an anti-aliased view and passes most calls on to the WeldTreeEngine
 * it creates and owns. Line numbers in its calls start at 1 and are turned into the engine's
 * 0-based rows. Clicks arrive as the engine's sigWeldTreeItemClicked and go out again as
 * sigWTreeClicked. Wheel events are used up without scrolling, so the view moves only by dragging
 * or by its scroll bars.
 */
#include "tree/wtree_view.h"

#include <QDebug>
#include <QScrollBar>
#include <QWheelEvent>

#include "global/welding_log.h"
#include "guarded.h"
#include "tree/wnode_item.h"
#include "tree/wtree_engine.h"

WeldTreeView::WeldTreeView(WTree::EditMode mode, WeldTreeContext* programView, QWidget* parent)
    : QGraphicsView(parent), inter_view_(programView) {
  setObjectName(QStringLiteral("wtree_view"));
  setRenderHint(QPainter::Antialiasing);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // Dragging on the view pans the scene.
  setDragMode(QGraphicsView::ScrollHandDrag);
  // The engine is the view's child: it can neither leak nor outlive the view.
  weld_tree_engine_ = new WeldTreeEngine(mode, this, inter_view_, this);
  setScene(weld_tree_engine_);
  connect(weld_tree_engine_, &WeldTree::sigWeldTreeItemClicked, this, [this](WeldTreeItem* item) {
    WTree::guarded("WeldTreeView click", [this, item] { emit sigWTreeClicked(item); });
  });
}

WeldTreeView::~WeldTreeView() {
  qDebug().noquote() << QString::fromLatin1(kWeldingLog) + QStringLiteral("virtual WeldTreeView::~WeldTreeView()");
}

int WeldTreeView::count() const { return weld_tree_engine_->count(); }

void WeldTreeView::setState(int line, WTree::ItemStatus status, bool resetOthers) {
  weld_tree_engine_->setState(line - 1, status, resetOthers);
}

void WeldTreeView::clearAllState() { weld_tree_engine_->clearAllState(); }

void WeldTreeView::goToItem(WeldTreeItem* item) {
  // Scrolls just enough to bring the row into view with a 10-pixel margin; null does nothing.
  if (item) ensureVisible(item->sceneBoundingRect(), 10, 10);
}

// A line out of range becomes null through at, so nothing scrolls.
void WeldTreeView::goToItem(int line) { goToItem(weld_tree_engine_->at(line - 1)); }

void WeldTreeView::openProject(const WeldFlowInfo& flow) {
  weld_tree_engine_->openProject(flow);
  // A seam opens at its first row and left edge, whatever the seam before it was scrolled to.
  for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) bar->setValue(bar->minimum());
}

void WeldTreeView::clearProject() { weld_tree_engine_->clearProject(); }

WeldFlowInfo WeldTreeView::getProject() const { return weld_tree_engine_->getProject(); }

void WeldTreeView::insert(WeldTreeItem* item, bool tail) { weld_tree_engine_->insert(item, tail); }

void WeldTreeView::remove(WeldTreeItem* item) { weld_tree_engine_->remove(item); }

QVector<RoadPointSimple> WeldTreeView::getPrePoints(WeldTreeItem* item, RoadPointType type) const {
  return weld_tree_engine_->getPrePoints(item, type);
}

QVector<RoadPointSimple> WeldTreeView::getPreLaserPoints(WeldTreeItem* item, RoadPointType type) const {
  return weld_tree_engine_->getPreLaserPoints(item, type);
}

RoadPointSimple WeldTreeView::getPoint(const std::string& uuid) const {
  return weld_tree_engine_->getPointPool()->getPoint(uuid);
}

// Accepting the event also keeps it from reaching the parent widget.
void WeldTreeView::wheelEvent(QWheelEvent* event) { event->accept(); }

void WeldTreeView::resizeEvent(QResizeEvent* event) { QGraphicsView::resizeEvent(event); }
