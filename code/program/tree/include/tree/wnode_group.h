#pragma once
// Groups of tree rows. An arc weld is three consecutive arc rows (start, via, end) bound into an
// ArcWeldGroup that keeps them in tree order and tags them "arc-start", "arc-via", "arc-end".
//
// A group registered with a scene (WeldTree::addGroup) belongs to it: the scene destroys it when
// it forgets it. A destroyed group clears the group pointer of the rows it still lists.
#include <QList>
#include <QMap>
#include <QString>

class WeldTree;
class WeldTreeItem;

class WeldItemGroup {
 public:
  enum GroupType { Arc = 0 };
  enum Postion { UnExist = 0, UnFinish = 1, Frist = 2, Middle = 3, End = 4 };

  WeldItemGroup(GroupType type, WeldTree* tree);
  virtual ~WeldItemGroup();
  WeldItemGroup(const WeldItemGroup&) = delete;
  WeldItemGroup& operator=(const WeldItemGroup&) = delete;

  // Whether the row index lies within the group's span in the tree.
  virtual bool inBound(int row) const;
  virtual void addItem(WeldTreeItem* item) = 0;
  // Takes a member out of the group and deletes it through the tree.
  virtual void removeItem(WeldTreeItem* item) = 0;
  virtual QString label() const = 0;
  virtual bool finished() const;
  virtual Postion postion(WeldTreeItem* item) = 0;
  // Takes a member out of the group without touching the tree (the row leaves by another path).
  virtual void releaseItem(WeldTreeItem* item);

  const QString& groupId() const { return id_; }
  GroupType type() const { return type_; }
  const QList<WeldTreeItem*>& items() const { return items_; }
  bool contains(WeldTreeItem* item) const { return items_.contains(item); }

 protected:
  QList<WeldTreeItem*> items_;
  GroupType type_;
  WeldTree* tree_;
  QString id_;
};

class ArcWeldGroup : public WeldItemGroup {
 public:
  explicit ArcWeldGroup(WeldTree* tree);

  bool inBound(int row) const override;
  // Takes an arc row while the group is not finished; other rows are ignored.
  void addItem(WeldTreeItem* item) override;
  void removeItem(WeldTreeItem* item) override;
  QString label() const override;
  // Three rows, each tagged as a place in the arc.
  bool finished() const override;
  Postion postion(WeldTreeItem* item) override;
  void releaseItem(WeldTreeItem* item) override;

  // Puts the rows in tree order and tags them by their count.
  void sortSelf();

 private:
  QMap<QString, int> map_sort_;
};
