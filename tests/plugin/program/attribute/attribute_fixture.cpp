/*
 * Builds seam data and a live widget rig for the attribute panel tests. The free helpers make
 * nodes, points, library skills and a showcase seam. `settle` pumps the event loop so queued work
 * runs. `PanelRig` owns a node cell and builds a window with the weld tree and the attribute form
 * side by side. It publishes that window as the application's "MainWindow" property and clears the
 * property before the window is destroyed. `ModalAnswerer` polls for the active modal box, records
 * its text and accepts it.
 */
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
    // A negative `skill_speed`, which is the default -1, leaves `skill_param_ptr` unset. Any other
    // value gives the node its own skill under the custom-parameter name.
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

WeldFlowInfo showcaseSeam() {
    WeldFlowInfo flow;
    flow.name = "Seam1";
    flow.nodes = {node(WeldNodeType::LaserSeek),        node(WeldNodeType::LaserSeek),
                  node(WeldNodeType::LineNode, 0.01),   node(WeldNodeType::MultiLayerStartup),
                  node(WeldNodeType::IntersectionNode), node(WeldNodeType::OffsetNode),
                  node(WeldNodeType::AirMoveNode),      node(WeldNodeType::MultiLayerClosure)};
    // Nodes 0 and 1 are the two laser seeks. Each gets a target point "t1"/"t2", registered in
    // `laser_points_db` under the same uuid and named "T1"/"T2".
    for (int i : {0, 1}) {
        const std::string uuid = "t" + std::to_string(i + 1);
        flow.nodes[i].laser_point_ids[Laser_Target_Point] = uuid;
        flow.nodes[i].laser_param.laser_seek_holdtime = 0.5;
        flow.nodes[i].laser_param.laser_channel_ = 3;
        flow.laser_points_db[uuid] = point(Laser_Target_Point, "T" + std::to_string(i + 1), uuid);
    }
    // Node 2 is the line built with speed 0.01, so its skill pointer exists and can be
    // dereferenced here.
    CraftParam& s = *flow.nodes[2].skill_param_ptr;
    s.current = 180000;
    s.voltage = 23;
    s.weave = 1;
    s.frequency = 2;
    s.amplitude = 0.002;
    auto layout = std::make_shared<LayersParameter>();
    layout->name = "Multi-Layer Multi-Pass_1";  // the installation's first layout
    layout->transition_radius = 0.002;
    layout->path_weldtype = FilletWeld;
    // Node 3 is the multi-layer start. It gets its own layout object here, set to automatic mode.
    flow.nodes[3].multi_channel_parameters.layers_parameter_ptr = layout;
    flow.nodes[3].multi_channel_parameters.mp_is_auto_mode = true;
    // Node 4 is the intersection. Its output point "o1" is registered as "X1", and the two
    // reference lines use the seek points in opposite orders.
    flow.nodes[4].laser_point_ids[Intersection_OutPut_Point] = "o1";
    flow.nodes[4].intersection_ref_lines["ref_line1"] = {"t1", "t2"};
    flow.nodes[4].intersection_ref_lines["ref_line2"] = {"t2", "t1"};
    flow.laser_points_db["o1"] = point(Intersection_OutPut_Point, "X1", "o1");
    return flow;
}

void settle() {
    // Several passes let events posted while earlier ones were handled also run before the test
    // continues.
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
    // Every 10 ms the active modal widget is checked. A `QMessageBox` is accepted and a kit
    // `MessageBox` is closed with Ok. Any other modal is left open and recorded nowhere.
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
    // The property is cleared before the window goes, so it never refers to a destroyed widget.
    // `settle` then lets deferred deletions finish before the cell restarts.
    qApp->setProperty("MainWindow", QVariant());
    window.reset();
    settle();
    cell.restart();
    build();
}

void PanelRig::build() {
    // The view must come from the cell before the tree and form are built, because both take it as
    // a constructor argument.
    view = cell.view();
    window = std::make_unique<QWidget>();
    window->resize(telm::pendio::host::Host::kPageWidth, telm::pendio::host::Host::kPageHeight);
    qApp->setProperty("MainWindow", QVariant::fromValue(window.get()));
    auto* layout = new QHBoxLayout(window.get());
    tree = new WeldTreeView(WTree::eEdit, view, window.get());
    form = new AttributeViewForm(view, tree, window.get());
    layout->addWidget(tree, 1);
    layout->addWidget(form, 1);
    // Connecting the signal makes real tree clicks reach the form. `clickItem` calls the same slot
    // directly.
    QObject::connect(tree, &WeldTreeView::sigWTreeClicked, form,
                     &AttributeViewForm::slot_node_clicked);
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
    // Any negative index selects the start item; otherwise the index counts into the engine's list
    // of all weld tree items.
    return index < 0 ? engine->startItem() : engine->getAllWeldTreeItem().at(index);
}

// -2 sends a null item, as a click on nothing; -1 reaches `item` and so the start item.
void PanelRig::click(int index) { clickItem(index == -2 ? nullptr : item(index)); }

void PanelRig::clickItem(WeldTreeItem* it) {
    form->slot_node_clicked(it);
    settle();
}

bool PanelRig::type(QWidget* field, const std::string& text) {
    // The keyboard's result is kept and returned only after queued work has run.
    const bool ok = cell.host().keyboard().enter(field, text);
    settle();
    return ok;
}

void PanelRig::setUnit(telm::pendio::UnitType unit) { cell.host().setUnitType(unit); }
void PanelRig::setToolSpeedLimit(double metres_per_second) {
    cell.host().setTcpMaxVelocity(metres_per_second);
}

void PanelRig::reshow() {
    panel->hide();
    panel->show();
    settle();
}

WeldParameterInstallationNodePtr PanelRig::skills() const {
    return view->getInstallationWeldParamNode();
}
MultilayerInstallationNodePtr PanelRig::layers() const { return view->getInstallationMpNode(); }
WeldConfigInstallationNodePtr PanelRig::config() const { return view->getInstallationConfigNode(); }

}  // namespace attribute_test
