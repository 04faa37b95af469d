/*
 * Builds the skill page's widget tree in code. The top section is a motion-parameters title and
 * two three-row grids set between three expanding spacers: the left grid holds joint speed, joint
 * acceleration and offset distance; the right grid holds tool speed, tool acceleration and blend
 * radius. A sunken horizontal line follows, then a skill-parameters section with a New button
 * above a SightTable. motionRow creates each label, centred line edit and unit label, and writes
 * the edit and unit into the caller's member pointers through references. Captions are translated
 * in the "WeldParameterInstallationNodeView" context; unit texts are set as given, untranslated.
 */
#pragma once
// The skill page's widgets, laid out in code. Object names are the style sheet's hooks.

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QWidget>

#include <component/sight_table.h>
#include "ui_helpers.h"

// Holds raw pointers to the page's widgets; none is set until setupUi has run.
class Ui_WeldParameterInstallationNodeView {
public:
    QGridLayout* gridLayout;
    QWidget* wd_weld_param;
    QWidget* wd_motion_param_title;
    QLabel* lbl_motion_param_title;
    QWidget* wd_motion_param;
    QWidget* wd;
    QWidget* wd_2;
    QLineEdit* le_joint_speed;
    QLineEdit* le_joint_acc;
    QLineEdit* le_offset_distance;
    QLineEdit* le_tool_speed;
    QLineEdit* le_tool_acc;
    QLineEdit* le_blend_radius;
    QLabel* lbl_joint_speed_unit;
    QLabel* lbl_joint_acc_unit;
    QLabel* lbl_offset_distance_unit;
    QLabel* lbl_tool_speed_unit;
    QLabel* lbl_tool_acc_unit;
    QLabel* lbl_blend_radius_unit;
    QFrame* line;
    QWidget* wd_skill_param_title;
    QLabel* lbl_skill_param_title;
    QPushButton* pbn_new_skill_param;
    SightTable* tbw_skill_param;

    void setupUi(QWidget* page) {
        page->setObjectName("WeldParameterInstallationNodeView");
        page->resize(985, 538);
        page->setWindowTitle(tr("Form"));
        // A zero-spacing, zero-margin grid with wd_weld_param as its only cell, so that widget
        // fills the whole page.
        gridLayout = new QGridLayout(page);
        gridLayout->setSpacing(0);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        wd_weld_param = named<QWidget>(page, "wd_weld_param");
        gridLayout->addWidget(wd_weld_param, 0, 0);
        auto* verticalLayout = new QVBoxLayout(wd_weld_param);
        verticalLayout->setSpacing(20);
        // The column has 20 px between sections and 15 px above and below; its order is set by the
        // four addWidget calls at the end of setupUi.
        verticalLayout->setContentsMargins(0, 15, 0, 15);

        wd_motion_param_title = named<QWidget>(wd_weld_param, "wd_motion_param_title");
        auto* horizontalLayout_2 = new QHBoxLayout(wd_motion_param_title);
        horizontalLayout_2->setSpacing(0);
        horizontalLayout_2->setContentsMargins(10, 0, 10, 0);
        lbl_motion_param_title = label(wd_motion_param_title, "lbl_motion_param_title", "Motion Parameters:");
        lbl_motion_param_title->setMinimumHeight(22);
        horizontalLayout_2->addWidget(lbl_motion_param_title);

        wd_motion_param = named<QWidget>(wd_weld_param, "wd_motion_param");
        auto* horizontalLayout = new QHBoxLayout(wd_motion_param);
        horizontalLayout->setSpacing(0);
        horizontalLayout->setContentsMargins(0, 0, 0, 20);
        wd = named<QWidget>(wd_motion_param, "wd");
        wd_2 = named<QWidget>(wd_motion_param, "wd_2");
        // A new spacer is made on each call because a layout takes ownership of each item it is
        // given. With three equal expanding spacers, the spare width is split evenly around wd and
        // wd_2.
        auto spacer = [] { return new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum); };
        horizontalLayout->addItem(spacer());
        horizontalLayout->addWidget(wd);
        horizontalLayout->addItem(spacer());
        horizontalLayout->addWidget(wd_2);
        horizontalLayout->addItem(spacer());

        // The two grids swap their spacings: wd uses 10 px horizontal and 15 px vertical, wd_2
        // uses 15 px and 10 px.
        auto* gridLayout_2 = grid(wd, 10, 15);
        // The unit text is a narrow literal holding a degree sign; motionRow reads it with
        // QString::fromUtf8.
        motionRow(gridLayout_2, 0, "lbl", "Joint Speed:", le_joint_speed, "le_joint_speed", lbl_joint_speed_unit,
                  "lbl_joint_speed_unit", "\u00b0/s");
        motionRow(gridLayout_2, 1, "lbl_2", "Joint Acceleration:", le_joint_acc, "le_joint_acc", lbl_joint_acc_unit,
                  "lbl_joint_acc_unit", "\u00b0/s\u00b2");
        motionRow(gridLayout_2, 2, "lbl_3", "Offset Distance:", le_offset_distance, "le_offset_distance",
                  lbl_offset_distance_unit, "lbl_offset_distance_unit", "mm");
        auto* gridLayout_4 = grid(wd_2, 15, 10);
        motionRow(gridLayout_4, 0, "lbl_4", "Tool Speed:", le_tool_speed, "le_tool_speed", lbl_tool_speed_unit,
                  "lbl_tool_speed_unit", "mm/s");
        motionRow(gridLayout_4, 1, "lbl_5", "Tool Acceleration:", le_tool_acc, "le_tool_acc", lbl_tool_acc_unit,
                  "lbl_tool_acc_unit", "mm/s\u00b2");
        motionRow(gridLayout_4, 2, "lbl_6", "Blend Radius:", le_blend_radius, "le_blend_radius", lbl_blend_radius_unit,
                  "lbl_blend_radius_unit", "mm");

        line = named<QFrame>(wd_weld_param, "line");
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Sunken);

        wd_skill_param_title = named<QWidget>(wd_weld_param, "wd_skill_param_title");
        auto* gridLayout_3 = new QGridLayout(wd_skill_param_title);
        gridLayout_3->setVerticalSpacing(12);
        gridLayout_3->setContentsMargins(10, 0, 10, 0);
        lbl_skill_param_title = label(wd_skill_param_title, "lbl_skill_param_title", "Skill Parameters:");
        lbl_skill_param_title->setMinimumHeight(22);
        pbn_new_skill_param = named<QPushButton>(wd_skill_param_title, "pbn_new_skill_param");
        pbn_new_skill_param->setText(tr("New"));
        pbn_new_skill_param->setMinimumSize(80, 30);
        // Cells can be neither edited in place nor selected, and the row-number header is hidden.
        tbw_skill_param = new SightTable(wd_skill_param_title);
        tbw_skill_param->setObjectName("tbw_skill_param");
        tbw_skill_param->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tbw_skill_param->setSelectionMode(QAbstractItemView::NoSelection);
        tbw_skill_param->verticalHeader()->setVisible(false);
        gridLayout_3->addWidget(lbl_skill_param_title, 0, 0);
        gridLayout_3->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 1);
        gridLayout_3->addWidget(pbn_new_skill_param, 0, 2);
        // Row 0 holds the title, an expanding spacer and the New button; the table spans all three
        // columns beneath them.
        gridLayout_3->addWidget(tbw_skill_param, 1, 0, 1, 3);

        verticalLayout->addWidget(wd_motion_param_title);
        verticalLayout->addWidget(wd_motion_param);
        verticalLayout->addWidget(line);
        // Stretch factor 1 gives the skill section all spare height, so the table grows with the
        // page.
        verticalLayout->addWidget(wd_skill_param_title, 1);
    }

private:
    static QString tr(const char* text) {
        return QCoreApplication::translate("WeldParameterInstallationNodeView", text);
    }
    template <typename W>
    static W* named(QWidget* parent, const char* name) {
        return ui_helpers::named<W>(parent, name);
    }
    static QLabel* label(QWidget* parent, const char* name, const char* text) {
        return ui_helpers::label(parent, name, tr(text));
    }
    // Installs the grid on owner with zero margins. motionRow relies on this, because it finds the
    // parent for its widgets through the grid's parentWidget.
    static QGridLayout* grid(QWidget* owner, int horizontal, int vertical) {
        auto* g = new QGridLayout(owner);
        g->setHorizontalSpacing(horizontal);
        g->setVerticalSpacing(vertical);
        g->setContentsMargins(0, 0, 0, 0);
        return g;
    }
    // The edit and unit are out-parameters, so each call fills two of the caller's members. Row r
    // puts the label in column 0, the edit (at least 120x35, centred) in column 1 and the unit (at
    // least 50 px wide) in column 2.
    static void motionRow(QGridLayout* g, int row, const char* label_name, const char* label_text, QLineEdit*& edit,
                          const char* edit_name, QLabel*& unit, const char* unit_name, const char* unit_text) {
        // Valid only for a grid already installed on a widget, as grid() does; otherwise there
        // would be no owner.
        QWidget* owner = g->parentWidget();
        g->addWidget(label(owner, label_name, label_text), row, 0);
        edit = named<QLineEdit>(owner, edit_name);
        edit->setMinimumSize(120, 35);
        edit->setAlignment(Qt::AlignCenter);
        g->addWidget(edit, row, 1);
        unit = named<QLabel>(owner, unit_name);
        unit->setText(QString::fromUtf8(unit_text));
        unit->setMinimumWidth(50);
        g->addWidget(unit, row, 2);
    }
};
