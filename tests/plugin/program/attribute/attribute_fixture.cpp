#include "attribute_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>

#include "common/metatype/type_conversion.h"
#include "component/message_box.h"
#include "component/toast_form.h"
#include "program/welding_program_node_view.h"

namespace attribute_test {

WeldNodeInfo node(WeldNodeType type, double skill_speed) {
  WeldNodeInfo n;
  n.node_type = type;
  if (skill_speed >= 0) {
    n.skill_param_ptr = std::make_shared<CraftParam>();
    n.skill_param_ptr->name = getCustomParamName().toStdString();
    n.skill_param_ptr->welding_speed = skill_speed;
  }
  return n;
}

RoadPointSimple point(RoadPointType type, const std::string& name, const std::string& uuid) {
  RoadPointSimple p;
  p.type = type;
  p.name = name;
  p.uuid = uuid;
  return p;
}

CraftParam skill(const std::string& name, double speed) {
  CraftParam s;
  s.name = name;
  s.welding_speed = speed;
  s.current = 180000;
  s.voltage = 23;
  return s;
}

void settle() {
  for (int i = 0; i < 3; ++i) QApplication::processEvents();
}

QStringList toastTexts(QWidget* window) {
  QStringList texts;
  for (ToastForm* toast : window->findChildren<ToastForm*>())
    if (auto* text = toast->findChild<QLabel*>("lbl_text")) texts << text->text();
  return texts;
}

ModalAnswerer::ModalAnswerer() {
  timer_.setInterval(10);
  QObject::connect(&timer_, &QTimer::timeout, [this] {
    QWidget* modal = QApplication::activeModalWidget();
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
      texts << box->text();
      box->accept();
    } else if (auto* kit = qobject_cast<MessageBox*>(modal)) {
      texts << kit->getText();
      kit->done(QDialogButtonBox::Ok);
    }
  });
  timer_.start();
}

ModalAnswerer::~ModalAnswerer() { timer_.stop(); }

PanelRig::PanelRig(node_test::Cell::Options options) : cell(std::move(options)) { build(); }

void PanelRig::restart() {
  qApp->setProperty("MainWindow", QVariant());
  window.reset();
  settle();
  cell.restart();
  build();
}

void PanelRig::build() {
  view = cell.view();
  window = std::make_unique<QWidget>();
  window->resize(1024, 600);
  qApp->setProperty("MainWindow", QVariant::fromValue(window.get()));
  auto* layout = new QHBoxLayout(window.get());
  tree = new WeldTreeView(WTree::eEdit, view, window.get());
  form = new AttributeViewForm(view, tree, window.get());
  layout->addWidget(tree, 1);
  layout->addWidget(form, 1);
  QObject::connect(tree, &WeldTreeView::sigWTreeClicked, form, &AttributeViewForm::slot_node_clicked);
  panel = form->panel();
  ui = panel->form();
  window->show();
  settle();
}

PanelRig::~PanelRig() {
  qApp->setProperty("MainWindow", QVariant());
  window.reset();
  settle();
}

void PanelRig::open(const WeldFlowInfo& flow) {
  tree->openProject(flow);
  settle();
}

WeldTreeItem* PanelRig::item(int index) const {
  WeldTreeEngine* engine = tree->getWeldTreeEngine();
  return index < 0 ? engine->startItem() : engine->getAllWeldTreeItem().at(index);
}

void PanelRig::click(int index) { clickItem(index == -2 ? nullptr : item(index)); }

void PanelRig::clickItem(WeldTreeItem* it) {
  form->slot_node_clicked(it);
  settle();
}

bool PanelRig::type(QWidget* field, const std::string& text) {
  const bool ok = cell.host().keyboard().enter(field, text);
  settle();
  return ok;
}

void PanelRig::setUnit(telm::pendio::UnitType unit) { cell.host().setUnitType(unit); }

void PanelRig::reshow() {
  panel->hide();
  panel->show();
  settle();
}

WeldParameterInstallationNodePtr PanelRig::skills() const { return view->getInstallationWeldParamNode(); }
MultilayerInstallationNodePtr PanelRig::layers() const { return view->getInstallationMpNode(); }
WeldConfigInstallationNodePtr PanelRig::config() const { return view->getInstallationConfigNode(); }

}  // namespace attribute_test
