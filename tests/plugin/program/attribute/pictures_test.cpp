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
    rig.config()->addPt(point(Intersection_OutPut_Global_Point, "G1", "g1"));
    rig.open(showcaseSeam());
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
    keep(rig.panel->mpDialog()->container()->grab().toImage(), "multi_layer_dialog",
         QSize(600, 400));
    rig.panel->mpDialog()->reject();
    rig.click(4);
    rig.ui->pbn_add_line->click();
    settle();
    keep(rig.panel->lineForm()->container()->grab().toImage(), "line_form", QSize(600, 400));
}

}  // namespace
}  // namespace attribute_test
