#pragma once
// The seam editor page of the welding program node: one seam in a weld tree in edit mode, the
// node palette, the attribute panel of the current node, the Point menu that teaches the current
// node's robot position or moves the robot to it through the pendant, and Delete, Confirm and
// Cancel. A confirmed seam leaves the page only as the copy signal_project_edit_done carries.
//
// Teach and move answers come back later from the pendant; by then the seam may have changed.
// Their callbacks hold the node's shared data and a guarded pointer to the page, and write only
// into a node that is still in the open seam. GUI thread only.
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <vector>

#include <pendio/fwd.h>

#include "common/metatype/weld_flow.h"
#include "component/point_set_panel.h"
#include "tree/wnode_item.h"
#include "tree/wtree.h"

class QMenu;
class AttributeViewForm;
class NodeAdderPanel;
class WeldTreeView;
class WeldingProgramNodeView;
struct Ui_ProjectForm;

class ProjectForm : public QWidget {
  Q_OBJECT
 public:
  enum eOpType { eUpdate = 0, eMoveJointHere = 1, eMoveLineHere = 2, eRestorePrePose = 3 };
  Q_ENUM(eOpType)

  ProjectForm(WeldingProgramNodeView* view, QWidget* parent = nullptr);
  ~ProjectForm() override;

  // Opens an empty seam of that name; no check runs.
  void newProject(const QString& name);
  // Opens a stored seam and checks it at once.
  void editProject(const WeldFlowInfo& flow);
  // Refreshes the node texts, checks the seam again and re-selects the current node.
  void updateUi();
  // Re-binds every node to the current installation data.
  void adjustWeldTreeInterData();
  // Adds a node of the kind after the highlighted node (at the end when none is highlighted);
  // true when it went in. The flag has no effect.
  bool addWeldNode(WeldNodeType type, bool flag);
  WeldTreeItem* getCheckedNode() const;
  // Confirm: true when the seam passed every check and was handed on by signal_project_edit_done.
  bool confirmProject();
  // The name the seam was opened under by editProject; empty after newProject.
  QString openedProjectName() const { return opened_name_; }

  WeldTreeView* weldTreeView() const { return weld_flow_; }
  NodeAdderPanel* nodeAdderPanel() const { return node_add_panel_; }
  AttributeViewForm* attributePanel() const { return attribute_panel_; }
  WeldTreeItem* currentNode() const { return clicked_node_; }

 public slots:
  void slotUserOperatorPoint(ProjectForm::eOpType op);
  void on_pbn_project_ok_clicked();
  void on_pbn_project_cancel_clicked();
  void on_pbn_delete_clicked();

 signals:
  void signal_project_edit_done(bool ok, QString name, WeldFlowInfo project);

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  using NodePtr = std::shared_ptr<WeldNodeInfo>;

  void initUi();
  void initConnection();
  // The attribute panel's part of the page: made in its container, connected, told the node.
  void createAttributePanel(QWidget* container);
  void connectAttributePanel();
  void showAttributes(WeldTreeItem* item);
  void onPointAction(PointSetPanel::Action action);
  void onTreeClicked(WeldTreeItem* item);
  void setCurrentNode(WeldTreeItem* item);
  void setDefaultNodeData(WeldTreeItem* item);
  // Why a node of that kind cannot get its starting data; empty when it can.
  QString defaultDataError(WeldNodeType type) const;
  QString trimmedName() const;

  // The point operations; each ends by hiding the identify form when it showed it.
  void teach(telm::pendio::UserInteraction& host, const NodePtr& node, bool identify);
  // MoveJ to the node's joint positions or MoveL to its tool pose; nothing without six values.
  void moveTo(telm::pendio::UserInteraction& host, bool joint_move, const NodePtr& node, bool identify);
  void restorePrePose(telm::pendio::UserInteraction& host, WeldTreeItem* item);
  // Whether the node is still one of the open seam's nodes.
  bool isOpenNode(const NodePtr& node) const;
  void setIdentifyFormVisible(bool visible) const;

  Ui_ProjectForm* ui;
  QMenu* menu_point_ = nullptr;
  PointSetPanel* point_set_panel_ = nullptr;
  NodeAdderPanel* node_add_panel_ = nullptr;
  WeldTreeView* weld_flow_ = nullptr;
  AttributeViewForm* attribute_panel_ = nullptr;
  WeldingProgramNodeView* inter_view_;
  QPointer<WeldTreeItem> clicked_node_;  // the tree's item; null once it is gone
  QString opened_name_;
};
