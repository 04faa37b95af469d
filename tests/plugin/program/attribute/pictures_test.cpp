// Pictures of the panel's pages and of its two dialogs as the pendant draws them (with the
// plug-in's style sheet), written to the build folder for a look, each checked for its size and
// for showing more than one flat colour.
#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "attribute/intersection_cfg_form.h"
#include "attribute/mp_config_dialog.h"
#include "attribute_fixture.h"
#include "component/frameless_widget.h"
#include "global/func_global.h"
#include "pendant_support.h"

namespace attribute_test {
namespace {

using T = WeldNodeType;

WeldFlowInfo pictureSeam(PanelRig& rig) {
  rig.skills()->addSkillParam(skill("Fillet 6 mm", 0.008));
  LayersParameter layout;
  layout.name = "Three passes";
  layout.transition_radius = 0.002;
  layout.path_weldtype = FilletWeld;
  rig.layers()->addLayer(layout);
  rig.config()->addPt(point(Intersection_OutPut_Global_Point, "G1", "g1"));
  WeldFlowInfo flow;
  flow.name = "pictures";
  flow.nodes = {node(T::LaserSeek), node(T::LaserSeek), node(T::LineNode, 0.01), node(T::MultiLayerStartup),
                node(T::IntersectionNode), node(T::OffsetNode)};
  for (int i : {0, 1}) {
    const std::string uuid = "t" + std::to_string(i + 1);
    flow.nodes[i].laser_point_ids[Laser_Target_Point] = uuid;
    flow.nodes[i].laser_param.laser_seek_holdtime = 0.5;
    flow.nodes[i].laser_param.laser_channel_ = 3;
    flow.laser_points_db[uuid] = point(Laser_Target_Point, "T" + std::to_string(i + 1), uuid);
  }
  CraftParam& s = *flow.nodes[2].skill_param_ptr;
  s.current = 180000;
  s.voltage = 23;
  s.weave = 1;
  s.frequency = 2;
  s.amplitude = 0.002;
  flow.nodes[3].multi_channel_parameters.layers_parameter_ptr = rig.layers()->getLayer("Three passes");
  flow.nodes[4].laser_point_ids[Intersection_OutPut_Point] = "o1";
  flow.nodes[4].intersection_ref_lines["ref_line1"] = {"t1", "t2"};
  flow.laser_points_db["o1"] = point(Intersection_OutPut_Point, "L1", "o1");
  return flow;
}

void keep(const QImage& picture, const QString& name, QSize least) {
  ASSERT_FALSE(picture.isNull()) << name.toStdString();
  EXPECT_GE(picture.width(), least.width()) << name.toStdString();
  EXPECT_GE(picture.height(), least.height()) << name.toStdString();
  EXPECT_FALSE(telm::test::isOneColour(picture)) << name.toStdString();
  QDir().mkpath(ATTRIBUTE_PICTURE_DIR);
  picture.save(QString(ATTRIBUTE_PICTURE_DIR) + "/" + name + ".png");
}

TEST(AttributePictures, PagesAndDialogs) {
  PanelRig rig;
  FuncGlobal::setStyleSheet(rig.window.get(), ":/style.qss");
  rig.open(pictureSeam(rig));
  const struct {
    int row;
    const char* name;
  } pages[] = {{1, "seek"}, {2, "skill"}, {3, "multi_layer"}, {4, "intersection"}, {5, "offset"}};
  for (const auto& p : pages) {
    rig.click(p.row);
    settle();
    keep(rig.form->grab().toImage(), p.name, QSize(200, 300));
  }
  rig.click(3);
  rig.ui->pbn_mp_cfg->click();
  settle();
  keep(rig.panel->mpDialog()->container()->grab().toImage(), "multi_layer_dialog", QSize(600, 400));
  rig.panel->mpDialog()->reject();
  rig.click(4);
  rig.ui->pbn_add_line->click();
  settle();
  keep(rig.panel->lineForm()->container()->grab().toImage(), "line_form", QSize(600, 400));
}

}  // namespace
}  // namespace attribute_test
