/*
 * Builds the seam editor page around a WeldTreeView in edit mode on the given
 * WeldingProgramNodeView, plus the node palette, the attribute panel and a Point menu whose single
 * entry is a PointSetPanel. Palette picks go to addWeldNode, tree clicks go to setCurrentNode, and
 * Point actions pass through onPointAction to slotUserOperatorPoint. setCurrentNode keeps
 * clicked_node_, the Point button's enabled state and the attribute panel in step. The seam-wide
 * check WeldTreeRule::checkAll runs in updateUi and confirmProject and marks the failing node in
 * the tree.
 */
#include "editor/project_form.h"

#include <QApplication>
#include <QDebug>
#include <QMenu>
#include <QWidgetAction>
#include <utility>

#include "editor/node_adder_panel.h"
#include "editor_toast.h"
#include "global/func_global.h"
#include "global/guarded.h"
#include "global/welding_log.h"
#include "program/welding_program_node_view.h"
#include "tree/wnode_item.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_rule.h"
#include "tree/wtree_view.h"
#include "ui_project_form.h"
#include "weld_parameter_installation_node.h"

ProjectForm::ProjectForm(WeldingProgramNodeView* view, QWidget* parent)
    : QWidget(parent), ui(new Ui_ProjectForm), inter_view_(view) {
  ui->setupUi(this);
  initUi();
  initConnection();
  // This binds the on_<object>_clicked slots to ui's buttons by their object names.
  QMetaObject::connectSlotsByName(this);
}

ProjectForm::~ProjectForm() { delete ui; }

void ProjectForm::initUi() {
  weld_flow_ = new WeldTreeView(WTree::eEdit, inter_view_, this);
  ui->glay_tree->addWidget(weld_flow_, 0, 0);

  createAttributePanel(ui->wd_attr);

  // The menu is parented to the Point button. The QWidgetAction takes ownership of the panel and
  // shows the whole panel as the menu's content.
  menu_point_ = new QMenu(ui->pbn_point);
  auto* action = new QWidgetAction(this);
  point_set_panel_ = new PointSetPanel();
  action->setDefaultWidget(point_set_panel_);
  menu_point_->addAction(action);
  ui->pbn_point->setMenu(menu_point_);

  node_add_panel_ = new NodeAdderPanel(this);
  ui->glay->addWidget(node_add_panel_, 0, 0);

  FuncGlobal::setPropertyPlus("qproperty", "wd_1", ui->wd_container, true);
  FuncGlobal::setPropertyPlus("qproperty-font", "description", ui->lb_name);
  FuncGlobal::setPropertyPlus("qproperty", "pbn_9", ui->pbn_project_cancel);
  FuncGlobal::setPropertyPlus("qproperty", "pbn_11", ui->pbn_project_ok);
  FuncGlobal::setPropertyPlus("qproperty", "pbn_welding_bg_gray", ui->pbn_point);
  FuncGlobal::setPropertyPlus("qproperty", "pbn_14", ui->pbn_delete);
  FuncGlobal::setPropertyPlus("qproperty", "common_display", ui->wd_node_btn);
  // Starting with no current node leaves the Point button disabled until a node is picked.
  setCurrentNode(nullptr);
}

void ProjectForm::initConnection() {
  connect(point_set_panel_, &PointSetPanel::sigAction, this, &ProjectForm::onPointAction);
  // Qt calls slots in connection order, so onPointAction runs before the menu closes.
  connect(point_set_panel_, &PointSetPanel::sigAction, menu_point_, &QMenu::hide);
  connectAttributePanel();
  connect(weld_flow_, &WeldTreeView::sigWTreeClicked, this, &ProjectForm::onTreeClicked);
  connect(node_add_panel_, &NodeAdderPanel::sigAddNewNode, this,
          [this](WeldNodeType type) { welding::guarded("ProjectForm::sigAddNewNode", [&] { addWeldNode(type, false); }); });
}

void ProjectForm::onPointAction(PointSetPanel::Action action) {
  static const std::pair<PointSetPanel::Action, eOpType> kOps[] = {{PointSetPanel::Update, eUpdate},
                                                                   {PointSetPanel::MoveJHere, eMoveJointHere},
                                                                   {PointSetPanel::MoveLHere, eMoveLineHere},
                                                                   {PointSetPanel::RestorePrePose, eRestorePrePose}};
  // An action missing from this table does nothing.
  for (const auto& [from, op] : kOps)
    if (from == action) slotUserOperatorPoint(op);
}

void ProjectForm::onTreeClicked(WeldTreeItem* item) {
  welding::guarded("ProjectForm::sigWTreeClicked", [&] {
    if (item) {
      qDebug() << kWeldingLog << "Select node:" << static_cast<int>(item->nodeType());
    } else {
      qDebug() << kWeldingLog << "Deselected node";
    }
    setCurrentNode(item);
  });
}

void ProjectForm::setCurrentNode(WeldTreeItem* item) {
  clicked_node_ = item;
  // With no node selected, or with an MP node selected, the Point button stays disabled.
  ui->pbn_point->setEnabled(item && !WeldTreeRule::isMpNode(item));
  showAttributes(item);
}

// This reads the engine's highlighted item on each call rather than clicked_node_.
WeldTreeItem* ProjectForm::getCheckedNode() const { return weld_flow_->getWeldTreeEngine()->getHighlightedItem(); }

void ProjectForm::newProject(const QString& name) {
  // Clearing the current node before reopening keeps clicked_node_ and the attribute panel from
  // pointing into the previous seam.
  setCurrentNode(nullptr);
  // An empty opened_name_ is how openedProjectName tells a new seam from an edited one.
  opened_name_.clear();
  ui->le_project_name->setText(name);
  WeldFlowInfo flow;
  flow.name = name.toUtf8().toStdString();
  weld_flow_->openProject(flow);
}

void ProjectForm::editProject(const WeldFlowInfo& flow) {
  setCurrentNode(nullptr);
  opened_name_ = QString::fromUtf8(flow.name.c_str());
  ui->le_project_name->setText(opened_name_);
  weld_flow_->openProject(flow);
  updateUi();
}

void ProjectForm::updateUi() {
  WeldTreeEngine* engine = weld_flow_->getWeldTreeEngine();
  engine->refreshAllDisplay();
  // The weld model passed in is null when there is no view.
  const auto [ok, number, message] = WeldTreeRule::checkAll(engine->getAllWeldTreeItem(), engine->getPointPool(),
                                                            inter_view_ ? inter_view_->getWeldModel() : nullptr);
  if (!ok) {
    editor_ui::warn(this, message);
    // number names the failing node, which is marked Error in the tree.
    weld_flow_->setState(number, WTree::Error, true);
  }
  // The highlighted item may be null, which leaves no current node.
  setCurrentNode(engine->getHighlightedItem());
}

void ProjectForm::adjustWeldTreeInterData() { weld_flow_->getWeldTreeEngine()->adjustInterData(); }

bool ProjectForm::addWeldNode(WeldNodeType type, bool) {
  WeldTreeEngine* engine = weld_flow_->getWeldTreeEngine();
  auto* item = new WeldTreeItem(type, engine);
  WeldTreeItem* highlighted = engine->getHighlightedItem();
  // Example: a node highlighted at row 2 gives row 3. With nothing highlighted the row is -1, and
  // insert is then told to append.
  const int row = highlighted ? engine->rowOf(highlighted) + 1 : -1;
  const WTree::RuleResult rule = WeldTreeRule::canInsert(item, row, engine);
  // The starting data is checked only when the position rule passes. Either message refuses the
  // node, and the item is deleted because the tree never took it.
  const QString refusal = std::get<0>(rule) ? defaultDataError(type) : std::get<2>(rule);
  if (!refusal.isEmpty()) {
    delete item;
    editor_ui::warn(this, tr("Invalid: ") + refusal);
    return false;
  }
  setDefaultNodeData(item);
  weld_flow_->insert(item, row == -1);
  // The tree checks the rule again and drops the row later when it refuses it.
  return engine->rowOf(item) >= 0;
}

QString ProjectForm::trimmedName() const { return ui->le_project_name->text().trimmed(); }

bool ProjectForm::confirmProject() {
  WeldTreeEngine* engine = weld_flow_->getWeldTreeEngine();
  const auto [ok, number, message] = WeldTreeRule::checkAll(engine->getAllWeldTreeItem(), engine->getPointPool(),
                                                            inter_view_ ? inter_view_->getWeldModel() : nullptr);
  if (!ok) {
    editor_ui::warn(this, message);
    weld_flow_->setState(number, WTree::Error, true);
    // After marking the failing node, goToItem brings it into view.
    weld_flow_->goToItem(number);
    return false;
  }
  // The flow's name is overwritten below with the trimmed field text.
  WeldFlowInfo flow = weld_flow_->getProject();
  const QString name = trimmedName();
  // A nameless seam could be neither listed nor told apart from the others.
  if (name.isEmpty()) {
    editor_ui::warn(this, tr("Please enter a name for the seam."));
    return false;
  }
  // Without the weld parameter installation the seam would carry no motion values of the cell.
  const auto skill_node = inter_view_ ? inter_view_->getInstallationWeldParamNode() : nullptr;
  if (!skill_node) {
    editor_ui::warn(this, tr("The weld parameter installation node is missing."));
    return false;
  }
  flow.name = name.toUtf8().toStdString();
  // The motion values are copied from the installation node at the moment of confirming.
  flow.shared_parameters = skill_node->getMotionParam();
  emit signal_project_edit_done(true, name, flow);
  return true;
}

void ProjectForm::on_pbn_project_ok_clicked() {
  welding::guarded("ProjectForm::on_pbn_project_ok_clicked", [this] { confirmProject(); });
}

void ProjectForm::on_pbn_project_cancel_clicked() {
  // Cancel reports false with an empty flow but still carries the typed name.
  welding::guarded("ProjectForm::on_pbn_project_cancel_clicked",
                   [this] { emit signal_project_edit_done(false, trimmedName(), WeldFlowInfo{}); });
}

void ProjectForm::on_pbn_delete_clicked() {
  welding::guarded("ProjectForm::on_pbn_delete_clicked", [this] {
    weld_flow_->remove(nullptr);
    // Once the seam is empty, the page drops its current node so that the Point button disables.
    if (weld_flow_->count() == 0) setCurrentNode(nullptr);
  });
}

void ProjectForm::showEvent(QShowEvent* event) { QWidget::showEvent(event); }

void ProjectForm::hideEvent(QHideEvent* event) { QWidget::hideEvent(event); }
