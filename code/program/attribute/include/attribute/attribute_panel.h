#pragma once
// AttributePanel: the pages that show and edit the data of the selected weld node.
#include <QWidget>

class WeldingProgramNodeView;
class WeldTreeItem;
class WeldTreeView;

class AttributePanel : public QWidget {
  Q_OBJECT
 public:
  AttributePanel(WeldingProgramNodeView* view, WeldTreeView* host, QWidget* parent);
  ~AttributePanel() override;

  void nodeClicked(WeldTreeItem* node);
  WeldTreeItem* currentNode() const { return cur_node_; }

 private:
  WeldTreeItem* cur_node_ = nullptr;
  WeldTreeView* host_ = nullptr;
  WeldingProgramNodeView* inter_view_ = nullptr;
};
