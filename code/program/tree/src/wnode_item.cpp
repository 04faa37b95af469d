/*
 * Builds one row of the weld tree as a graphics object: five child items (state, main label, row
 * number, icon, parameters) are placed left to right by a horizontal layout item, whose bounding
 * rectangle becomes the row's own. The row holds its node data through a shared pointer that
 * setData can replace. Clicks on the main label are re-emitted as sigActivated. On destruction the
 * row detaches itself from its group, and painting only adds a separator line on start and end
 * rows in edit mode.
 */
#include "tree/wnode_item.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

#include "guarded.h"
#include "painter_scope.h"
#include "tree/witem_icon.h"
#include "tree/witem_main.h"
#include "tree/witem_param.h"
#include "tree/witem_row.h"
#include "tree/wnode_group.h"
#include "tree/wtree.h"

HorizontalLayoutItem::HorizontalLayoutItem(QGraphicsItem* parent) : QGraphicsObject(parent) {}

// The item is reparented and the whole row is laid out again; spacing is the gap after this item.
void HorizontalLayoutItem::addItem(QGraphicsItem* item, int spacing) {
  children_.append({item, spacing});
  item->setParentItem(this);
  updateLayout();
}

// Runs two passes: the first finds the tallest child, the second places the children left to right
// and centres each one vertically. Example: heights 10 and 30 put the shorter child at y = 10. The
// last child's spacing is counted into the width.
void HorizontalLayoutItem::updateLayout() {
  qreal height = 0;
  for (const auto& entry : children_) height = std::max(height, entry.item->boundingRect().height());
  qreal x = 0;
  for (const auto& entry : children_) {
    const QRectF child = entry.item->boundingRect();
    entry.item->setPos(x, (height - child.height()) / 2);
    x += child.width() + entry.spacing;
  }
  // prepareGeometryChange must come before bounding_rect_ changes, so the scene drops what it
  // cached for the old rectangle.
  prepareGeometryChange();
  bounding_rect_ = QRectF(0, 0, x, height);
}

WeldTreeItem::WeldTreeItem(WeldNodeType type, WeldTree* tree, QGraphicsItem* parent)
    : QGraphicsObject(parent), tree_(tree), p_data_(std::make_shared<WeldNodeInfo>()) {
  p_data_->node_type = type;
  layout_ = new HorizontalLayoutItem(this);
  state_item_ = new StateItem();
  main_item_ = new MainItem(type);
  row_number_item_ = new RowNumberItem();
  icon_item_ = new IconItem();
  param_item_ = new ParamItem(type);
  // The order of these calls is the left-to-right order of the row; each number is the gap after
  // that item.
  layout_->addItem(state_item_, 20);
  layout_->addItem(main_item_, 2);
  layout_->addItem(row_number_item_, 20);
  layout_->addItem(icon_item_, 2);
  layout_->addItem(param_item_, 0);
  setFlag(QGraphicsItem::ItemIsMovable, false);
  // The row passes itself as the activated item, and the emit runs inside WTree::guarded.
  connection_ = connect(main_item_, &MainItem::sigClicked, this,
                        [this] { WTree::guarded("WeldTreeItem click", [this] { emit sigActivated(this); }); });
}

WeldTreeItem::~WeldTreeItem() {
  // A row deleted by any path leaves its group, so the group never lists a deleted row.
  if (group_) group_->releaseItem(this);
}

QRectF WeldTreeItem::boundingRect() const { return layout_->boundingRect(); }

// Start rows get a line along their bottom edge and end rows along their top edge, so the lines
// frame the rows between them.
void WeldTreeItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (!tree_ || tree_->getMode() != WTree::eEdit || !p_data_) return;
  const auto type = p_data_->node_type;
  if (type != WeldNodeType::StartNode && type != WeldNodeType::EndNode) return;
  WTree::PainterScope scope(painter);
  painter->setPen(QPen(QBrush(Qt::lightGray), 2, Qt::SolidLine));
  const QRectF b = boundingRect();
  const qreal y = type == WeldNodeType::StartNode ? b.y() + b.height() : b.y();
  painter->drawLine(QPointF(b.x(), y), QPointF(b.x() + b.width(), y));
}

// Returns -1 when the row has no tree; otherwise the tree's own lookup decides.
int WeldTreeItem::row() const { return tree_ ? tree_->rowOf(const_cast<WeldTreeItem*>(this)) : -1; }

void WeldTreeItem::setLineNo(int line_no) {
  // A negative number is clamped to 0 before it goes into the unsigned line_no, while the label
  // still shows the raw value.
  if (p_data_) p_data_->line_no = static_cast<std::size_t>(std::max(line_no, 0));
  row_number_item_->setNumber(line_no);
}

// Changes no highlight here: true asks the tree to run its selection step for this row, and false
// emits a null item.
void WeldTreeItem::setClicked(bool clicked) { emit sigActivated(clicked ? this : nullptr); }

// A null pointer is ignored, so p_data_ keeps its previous data.
void WeldTreeItem::setData(std::shared_ptr<WeldNodeInfo> data) {
  if (data) p_data_ = std::move(data);
}
