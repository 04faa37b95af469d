#pragma once
// The attribute panel beside an editable weld tree, on the program node view of a kit host with
// the real installation pages; seams open in the tree, nodes are clicked, values typed on the
// host's keyboards, modal boxes answered.
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "attribute/attribute_panel.h"
#include "attribute/attribute_view_form.h"
#include "common/metatype/weld_flow.h"
#include "multilayer_installation_node.h"
#include "node_cell.h"
#include "tree/wnode_item.h"
#include "tree/wtree_engine.h"
#include "tree/wtree_view.h"
#include "ui_attribute_panel.h"
#include "weld_config_installation_node.h"
#include "weld_parameter_installation_node.h"

namespace attribute_test {

// A node of that kind (a custom skill when `skill_speed` is not negative).
WeldNodeInfo node(WeldNodeType type, double skill_speed = -1);
// A point of the role.
RoadPointSimple point(RoadPointType type, const std::string& name, const std::string& uuid);
// A seam with a page of every kind worth a picture: two laser seeks (T1, T2), a line with a
// weaving custom skill, a multi-layer start on the installation's first layout, an intersection
// with both lines, an offset, an air move and the multi-layer end.
WeldFlowInfo showcaseSeam();
// A skill of the library.
CraftParam skill(const std::string& name, double speed = 0.01);

// Answers every modal box that opens (accepting it) and keeps the texts it showed.
class ModalAnswerer {
public:
    ModalAnswerer();
    ~ModalAnswerer();
    QStringList texts;

private:
    QTimer timer_;
};

class PanelRig {
public:
    explicit PanelRig(node_test::Cell::Options options = {});
    ~PanelRig();

    // Saves the host's data, builds host, view, tree and panel again (LOAD).
    void restart();
    void open(const WeldFlowInfo& flow);
    WeldTreeItem* item(int index) const;
    // Clicks the row at that index (the start item for -1), then lets queued work run.
    void click(int index);
    void clickItem(WeldTreeItem* item);
    std::shared_ptr<WeldNodeInfo> data(int index) const { return item(index)->getData(); }
    bool type(QWidget* field, const std::string& text);
    void setUnit(telm::pendio::UnitType unit);
    void setToolSpeedLimit(double metres_per_second);
    // Re-shows the panel (a show refills fields and labels).
    void reshow();
    AttributePanel::Tab tab() const { return panel->currentTab(); }

    WeldParameterInstallationNodePtr skills() const;
    MultilayerInstallationNodePtr layers() const;
    WeldConfigInstallationNodePtr config() const;

    node_test::Cell cell;
    WeldingProgramNodeView* view = nullptr;
    std::unique_ptr<QWidget> window;
    WeldTreeView* tree = nullptr;
    AttributeViewForm* form = nullptr;
    AttributePanel* panel = nullptr;
    Ui_AttributePanel* ui = nullptr;

private:
    void build();
};

void settle();
// The texts of the toasts shown so far under the window (the host's main window in the rig).
QStringList toastTexts(QWidget* window);

}  // namespace attribute_test
