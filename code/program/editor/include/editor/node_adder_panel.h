#pragma once
// The node palette of the seam editor: three tab buttons (Basic, Advance, Smart) over a list of
// node kinds. Picking an enabled entry emits sigAddNewNode with its kind; the kinds not yet
// supported are listed disabled. The list is rebuilt on every show, resize and tab change, so
// the rows always fit the list's current height. GUI thread only.
#include <QWidget>
#include <map>
#include <vector>

#include "common/metatype/weld_flow.h"

class QButtonGroup;
class QListWidget;
class QListWidgetItem;
struct Ui_NodeAdderPanel;

class NodeAdderPanel : public QWidget {
  Q_OBJECT
 public:
  enum Tab { Basic = 0, Advance = 1, Smart = 2 };

  explicit NodeAdderPanel(QWidget* parent = nullptr);
  ~NodeAdderPanel() override;

  // Rebuilds the list with the tab's kinds.
  void updateList(Tab tab);
  Tab currentTab() const { return cur_tab; }

 signals:
  void sigAddNewNode(WeldNodeType type);

 public slots:
  void slotTabChanged(int id);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void initUi();
  void onItemClicked(QListWidgetItem* item);

  Ui_NodeAdderPanel* ui;
  QButtonGroup* btn_group_ = nullptr;
  QListWidget* wd_list_ = nullptr;
  Tab cur_tab = Basic;
  std::map<Tab, std::vector<WeldNodeType>> tab_map_;
};
