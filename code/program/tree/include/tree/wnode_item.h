#pragma once
// One row of a weld tree: a weld node's data and its five drawn parts (status disc, node box,
// row number, icon box, parameter box), laid out left to right in a 500 x 60 row.
#include <QGraphicsObject>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <memory>

#include "common/metatype/weld_flow.h"

class IconItem;
class MainItem;
class ParamItem;
class RowNumberItem;
class StateItem;
class WeldItemGroup;
class WeldTree;

// Places its children side by side, vertically centred on the tallest; each child's gap counts
// after it, the last one's too.
class HorizontalLayoutItem : public QGraphicsObject {
  Q_OBJECT
 public:
  struct ItemEntry {
    QGraphicsItem* item;
    int spacing;
  };

  explicit HorizontalLayoutItem(QGraphicsItem* parent = nullptr);

  QRectF boundingRect() const override { return bounding_rect_; }
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}

  // Adopts the item as a child and lays out again.
  void addItem(QGraphicsItem* item, int spacing);
  void updateLayout();

 private:
  QList<ItemEntry> children_;
  QRectF bounding_rect_;
};

// Made by the engine or the project pages, owned by the scene once inserted.
class WeldTreeItem : public QGraphicsObject {
  Q_OBJECT
 public:
  WeldTreeItem(WeldNodeType type, WeldTree* tree, QGraphicsItem* parent = nullptr);
  ~WeldTreeItem() override;

  QRectF boundingRect() const override;
  // In edit mode the start row draws a line along its bottom and the end row along its top.
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  // Index in the tree's row list; -1 without a tree or outside it (the start and end rows).
  int row() const;
  // Writes the line number into the node data and shows it.
  void setLineNo(int line_no);
  // Emits sigActivated with this row for true, with null for false.
  void setClicked(bool clicked);
  // Shares the given data (a null handle is ignored); label and colours stay those of construction.
  void setData(std::shared_ptr<WeldNodeInfo> data);
  void setActive(bool active) { is_active_ = active; }
  bool isActive() const { return is_active_; }

  WeldNodeType nodeType() const { return p_data_->node_type; }
  std::shared_ptr<WeldNodeInfo> getData() const { return p_data_; }
  StateItem* getStateItem() const { return state_item_; }
  MainItem* getMainItem() const { return main_item_; }
  RowNumberItem* getRowNumberItem() const { return row_number_item_; }
  IconItem* getIconItem() const { return icon_item_; }
  ParamItem* getParamItem() const { return param_item_; }
  WeldTree* tree() const { return tree_; }
  void setGroup(WeldItemGroup* group) { group_ = group; }
  WeldItemGroup* group() const { return group_; }
  void setTag(const QString& tag) { tag_ = tag; }
  const QString& tag() const { return tag_; }

 signals:
  void sigActivated(WeldTreeItem* item);

 private:
  HorizontalLayoutItem* layout_;
  StateItem* state_item_;
  MainItem* main_item_;
  RowNumberItem* row_number_item_;
  IconItem* icon_item_;
  ParamItem* param_item_;
  QPointer<WeldTree> tree_;
  bool is_active_ = true;
  WeldItemGroup* group_ = nullptr;
  QMetaObject::Connection connection_;
  QString tag_;
  std::shared_ptr<WeldNodeInfo> p_data_;
};
