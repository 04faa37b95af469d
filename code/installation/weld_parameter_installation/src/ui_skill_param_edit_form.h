/*
 * Builds the skill editor's widget tree in code. setupUi creates, from top to bottom, a title row
 * holding the skill-name edit, a body with a fixed-width tab strip beside a two-page stacked
 * widget (Basic, then Intermittent), and a centred Cancel/Save row. The Basic page is a six-column
 * grid that addRows fills from lists of Row entries. addRows creates each label, input and unit
 * label, and stores the two combo boxes in their members; the other Basic inputs are kept in no
 * member, so only their object names identify them. Visible texts are translated in the
 * "SkillParamEditForm" context. No member pointer holds a widget until setupUi has run.
 */
#pragma once
// The skill editor's widgets, laid out in code. Object names are the style sheet's hooks.

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>

#include "ui_helpers.h"

#include "component/combo_box.h"

// Holds raw pointers to the widgets that setupUi creates; until setupUi runs, none of them is set.
class Ui_SkillParamEditForm {
public:
    // One labelled input of the Basic page: label, input (line edit or list) and unit label.
    struct Row {
        const char* label_name;
        const char* label_text;
        // An input_name starting with "cmb_" makes addRows create a ComboBox; any other name gives
        // a centred line edit.
        const char* input_name;
        const char* unit_name;  // nullptr: no unit label
        const char* unit_text;
    };

    QWidget* wd_title;
    QLabel* lbl_skill_name_title;
    QWidget* wd_skill_name;
    QLabel* lbl_default_skill_icon;
    QLineEdit* le_skill_name;
    QWidget* wd_tab;
    QGridLayout* wd_tab_layout;
    QStackedWidget* swd_skill;
    QWidget* pg_basic;
    QWidget* pg_intermit;
    QWidget* wd_tools;
    QPushButton* pbn_cancel;
    QPushButton* pbn_save;
    QLabel* lbl_basic_title;
    QLabel* lbl_weaving_title;
    ComboBox* cmb_weaving_type;
    ComboBox* cmb_weaving_direction;
    QCheckBox* cbx_enable_intermit;
    QLabel* lb_b1;
    QCheckBox* cbx_center_intermit;
    QCheckBox* cbx_start_pt_intermit;
    QLabel* lb_b2;
    QLineEdit* led_intermit_length;
    QLineEdit* led_intermit_gap;
    QLabel* lb_u1;
    QLabel* lb_u2;

    void setupUi(QWidget* form) {
        form->setObjectName("SkillParamEditForm");
        form->setWindowTitle(tr("Form"));
        form->resize(900, 560);
        auto* outer = new QVBoxLayout(form);
        outer->setContentsMargins(20, 10, 20, 15);
        outer->setSpacing(12);

        // The title row is laid out as the caption, then the name box, then a stretch; the name
        // box holds a 16x16 icon label and the line edit.
        wd_title = named<QWidget>(form, "wd_title");
        auto* title_row = new QHBoxLayout(wd_title);
        title_row->setContentsMargins(0, 0, 0, 0);
        lbl_skill_name_title = label(wd_title, "lbl_skill_name_title", "Skill Name:");
        wd_skill_name = named<QWidget>(wd_title, "wd_skill_name");
        wd_skill_name->setMinimumSize(200, 40);
        auto* name_row = new QHBoxLayout(wd_skill_name);
        name_row->setContentsMargins(8, 0, 0, 0);
        lbl_default_skill_icon = named<QLabel>(wd_skill_name, "lbl_default_skill_icon");
        lbl_default_skill_icon->setFixedSize(16, 16);
        le_skill_name = named<QLineEdit>(wd_skill_name, "le_skill_name");
        le_skill_name->setPlaceholderText("Skill_1");
        le_skill_name->setMinimumHeight(35);
        name_row->addWidget(lbl_default_skill_icon);
        name_row->addWidget(le_skill_name);
        title_row->addWidget(lbl_skill_name_title);
        // Stretch factor 1 here and on the stretch added after it share the spare width equally,
        // so the name box takes about half of what is left.
        title_row->addWidget(wd_skill_name, 1);
        title_row->addStretch(1);
        outer->addWidget(wd_title);

        // The layout is created without a parent; outer->addLayout below takes it, and stretch
        // factor 1 gives the body all spare height.
        auto* body = new QHBoxLayout;
        body->setSpacing(15);
        wd_tab = named<QWidget>(form, "wd_tab");
        wd_tab->setFixedWidth(150);
        // Created empty, with zero margins; nothing in this class adds widgets to it.
        wd_tab_layout = new QGridLayout(wd_tab);
        wd_tab_layout->setContentsMargins(0, 0, 0, 0);
        swd_skill = named<QStackedWidget>(form, "swd_skill");
        pg_basic = named<QWidget>(swd_skill, "pg_basic");
        pg_intermit = named<QWidget>(swd_skill, "pg_intermit");
        // Insertion order fixes the page indices: pg_basic is index 0 and pg_intermit is index 1.
        swd_skill->addWidget(pg_basic);
        swd_skill->addWidget(pg_intermit);
        body->addWidget(wd_tab);
        body->addWidget(swd_skill, 1);
        outer->addLayout(body, 1);

        // Both page builders lay out pg_basic and pg_intermit, so they must run after those pages
        // are created above.
        setupBasicPage();
        setupIntermittentPage();

        wd_tools = named<QWidget>(form, "wd_tools");
        auto* tools = new QHBoxLayout(wd_tools);
        tools->setContentsMargins(0, 0, 0, 0);
        pbn_cancel = button(wd_tools, "pbn_cancel", "Cancel");
        pbn_save = button(wd_tools, "pbn_save", "Save");
        // Equal stretches on both sides centre the two buttons, with 20 px between them.
        tools->addStretch(1);
        tools->addWidget(pbn_cancel);
        tools->addSpacing(20);
        tools->addWidget(pbn_save);
        tools->addStretch(1);
        outer->addWidget(wd_tools);
    }

private:
    // Every label, button and check-box text passes through here, so the translation context is
    // always "SkillParamEditForm".
    static QString tr(const char* text) { return QCoreApplication::translate("SkillParamEditForm", text); }

    template <typename W>
    static W* named(QWidget* parent, const char* name) {
        return ui_helpers::named<W>(parent, name);
    }
    // Unlike ui_helpers::label, this takes an untranslated literal and translates it before
    // setting it.
    static QLabel* label(QWidget* parent, const char* name, const char* text) {
        return ui_helpers::label(parent, name, tr(text));
    }
    // Buttons share a 120x36 minimum size and a translated caption.
    static QPushButton* button(QWidget* parent, const char* name, const char* text) {
        auto* b = named<QPushButton>(parent, name);
        b->setText(tr(text));
        b->setMinimumSize(120, 36);
        return b;
    }
    // Used for both pages' numeric inputs: 35 px minimum height, centred text.
    static QLineEdit* numberEdit(QWidget* parent, const char* name) {
        auto* e = named<QLineEdit>(parent, name);
        e->setMinimumHeight(35);
        e->setAlignment(Qt::AlignCenter);
        return e;
    }

    // Two rows per line of the grid, each as label, input, unit.
    void addRows(QGridLayout* grid, int& line, std::initializer_list<Row> rows) {
        // Row k of the list lands in column k % 2; each column spans three grid columns (label,
        // input, unit).
        int column = 0;
        for (const Row& row : rows) {
            QWidget* input = nullptr;
            // The name prefix alone decides the input type. Combo boxes are always parented to
            // pg_basic, so this helper serves only the Basic page.
            if (QString(row.input_name).startsWith("cmb_")) {
                auto* combo = named<ComboBox>(pg_basic, row.input_name);
                combo->setMinimumHeight(35);
                // Only the weaving-type name is tested; any other "cmb_" name is stored as
                // cmb_weaving_direction.
                if (QString(row.input_name) == "cmb_weaving_type") cmb_weaving_type = combo;
                else cmb_weaving_direction = combo;
                input = combo;
            } else {
                input = numberEdit(pg_basic, row.input_name);
            }
            // Grid column = column * 3. For example, the second row of a line (column 1) uses grid
            // columns 3, 4 and 5, with the label right-aligned in column 3.
            grid->addWidget(label(pg_basic, row.label_name, row.label_text), line, column * 3, Qt::AlignRight);
            grid->addWidget(input, line, column * 3 + 1);
            // A null unit_name leaves the unit cell empty; both combo rows use this.
            if (row.unit_name) grid->addWidget(label(pg_basic, row.unit_name, row.unit_text), line, column * 3 + 2);
            if (++column == 2) {
                column = 0;
                ++line;
            }
        }
        // After an odd number of rows, line still points at the half-filled line, so it is
        // advanced so that the next call starts a fresh line.
        if (column != 0) ++line;
    }

    void setupBasicPage() {
        auto* grid = new QGridLayout(pg_basic);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(8);
        // Columns 1 and 4 hold the inputs, so they take the spare width and keep at least 130 px.
        // Column 2's 40 px minimum keeps the left unit column from collapsing against the right
        // half.
        grid->setColumnStretch(1, 1);
        grid->setColumnStretch(4, 1);
        grid->setColumnMinimumWidth(1, 130);
        grid->setColumnMinimumWidth(4, 130);
        grid->setColumnMinimumWidth(2, 40);
        int line = 0;
        lbl_basic_title = label(pg_basic, "lbl_basic_title", "Basic:");
        grid->addWidget(lbl_basic_title, line++, 0, 1, 6);
        addRows(grid, line,
                {{"lbl", "Material Thickness:", "le_material_thickness", "lbl_material_thickness_unit", "mm"},
                 {"lbl_2", "Welding Speed:", "le_welding_speed", "lbl_welding_speed_unit", "mm/s"},
                 {"lbl_3", "Welding Current:", "le_welding_current", "lbl_welding_current_unit", "A"},
                 {"lbl_4", "Welding Voltage:", "le_welding_voltage", "lbl_welding_voltage_unit", "V"},
                 {"lbl_5", "Arc Current:", "le_arc_current", "lbl_arc_current_unit", "A"},
                 {"lbl_6", "Arc Voltage:", "le_arc_vol", "lbl_arc_vol_unit", "V"},
                 {"lbl_7", "Arc Time:", "le_arc_time", "lbl_arc_time_unit", "ms"},
                 {"lbl_8", "Crater Current:", "le_crater_current", "lbl_crater_current_unit", "A"},
                 {"lbl_9", "Crater Voltage:", "le_crater_voltage", "lbl_crater_voltage_unit", "V"},
                 {"lbl_10", "Crater Time:", "le_crater_time", "lbl_crater_time_unit", "ms"},
                 {"lbl_11", "Gas Pre/Post Flow Time:", "le_gas_pre_post_flow_time", "lbl_gas_pre_post_flow_time_unit",
                  "ms"}});
        lbl_weaving_title = label(pg_basic, "lbl_weaving_title", "Weaving:");
        grid->addWidget(lbl_weaving_title, line++, 0, 1, 6);
        addRows(grid, line, {{"lbl_12", "Weaving Type:", "cmb_weaving_type", nullptr, nullptr}});
        addRows(grid, line,
                {{"lbl_13", "Weaving Frequency:", "le_weaving_frequency", "lbl_weaving_frequency_unit", "Hz"},
                 {"lbl_14", "Weaving Amplitude:", "le_weaving_amplitude", "lbl_weaving_amplitude_unit", "mm"},
                 {"lbl_15", "Dwell Time(Left):", "le_dwell_time_left", "lbl_dwell_time_unit_l", "ms"},
                 {"lbl_27", "Dwell Time(Right):", "le_dwell_time_right", "lbl_dwell_time_unit_r", "ms"},
                 {"lbl_28", "Weaving Angle:", "le_weaving_angle", "lbl_weaving_angle_unit", "\u00b0"},
                 {"lbl_29", "Dwell Distance:", "le_dwell_distance", "lbl_dwell_distance_unit", "mm"},
                 {"lbl_30", "Weaving Direction:", "cmb_weaving_direction", nullptr, nullptr}});
        // line is now 13, an empty row; its stretch takes the spare height so that the rows stay
        // packed at the top.
        grid->setRowStretch(line, 1);
    }

    void setupIntermittentPage() {
        // The Intermittent page is a single column: the enable box, the mode caption, two mode
        // boxes, the length caption, then a small grid for length and gap.
        auto* column = new QVBoxLayout(pg_intermit);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        cbx_enable_intermit = named<QCheckBox>(pg_intermit, "cbx_enable_intermit");
        cbx_enable_intermit->setText(tr("Start intermittent welding"));
        lb_b1 = label(pg_intermit, "lb_b1", "Mode:");
        cbx_center_intermit = named<QCheckBox>(pg_intermit, "cbx_center_intermit");
        cbx_center_intermit->setText(tr("Evenly distributed around the center    | -- -- -- -- |"));
        cbx_start_pt_intermit = named<QCheckBox>(pg_intermit, "cbx_start_pt_intermit");
        cbx_start_pt_intermit->setText(tr("Starting from the initiation point   |-- -- -- -- -|"));
        lb_b2 = label(pg_intermit, "lb_b2", "Length:");
        auto* lengths = new QGridLayout;
        lengths->setHorizontalSpacing(10);
        led_intermit_length = numberEdit(pg_intermit, "led_intermit_length");
        led_intermit_gap = numberEdit(pg_intermit, "led_intermit_gap");
        // The fixed 120x35 size overrides numberEdit's minimum height, so both edits keep exactly
        // this size.
        for (auto* e : {led_intermit_length, led_intermit_gap}) e->setFixedSize(120, 35);
        lb_u1 = label(pg_intermit, "lb_u1", "mm");
        lb_u2 = label(pg_intermit, "lb_u2", "mm");
        lengths->addWidget(label(pg_intermit, "lbl_intermit_length", "Weld length:"), 0, 0);
        lengths->addWidget(led_intermit_length, 0, 1);
        lengths->addWidget(lb_u1, 0, 2);
        lengths->addWidget(label(pg_intermit, "lbl_intermit_gap", "Weld gap:"), 1, 0);
        lengths->addWidget(led_intermit_gap, 1, 1);
        lengths->addWidget(lb_u2, 1, 2);
        // The empty column 3 takes the spare width, which keeps the label, edit and unit packed to
        // the left.
        lengths->setColumnStretch(3, 1);
        for (QWidget* w : std::initializer_list<QWidget*>{cbx_enable_intermit, lb_b1, cbx_center_intermit,
                                                          cbx_start_pt_intermit, lb_b2})
            column->addWidget(w);
        column->addLayout(lengths);
        // The trailing stretch keeps everything on the page at the top.
        column->addStretch(1);
    }
};
