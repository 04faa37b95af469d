/*
 * Builds the attribute panel's stacked pages and keeps a pointer to every widget it creates.
 * setupUi makes the stack and then the pages in a fixed order, which gives them their indices:
 * null 0, laser point 1, skill 2, multi-layer start 3, the five laser pages 4 to 8, intersection 9
 * and offset 10. Reordering the setup calls renumbers the pages. Private helpers build the
 * recurring pieces: a page with a vertical layout, a caption and list row, a caption, value and
 * unit grid row, and a caption, field and unit row. After every page exists, all layouts under the
 * stack have their margins capped at 4 px.
 */
#pragma once
// The attribute panel's widgets, laid out in code: one page of the stack per kind of node data.
// Object names are the style sheet's hooks; texts are translated in the context "AttributePanel".
#include <component/combo_box.h>
#include <component/form_builders.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QWidget>
#include <algorithm>

struct Ui_AttributePanel {

    // Every pointer below is filled only by setupUi, so the struct must not be used before that
    // call.
    QStackedWidget* stackedWidget;
    // page 0: nothing to edit
    QWidget* pg_null;
    QFrame* frame;
    QLabel* lb_show_na;
    // page 1: laser point of a move without skill
    QWidget* page_can_select_laser;
    QWidget* wd_select_laser_2;
    QLabel* lb_t1;
    ComboBox* cbx_no_param_select_laser_pt;
    // page 2: skill
    QWidget* pg_skill_param;
    QWidget* wd_top;
    QLabel* lb_skill_name;
    ComboBox* cbx_skills;
    QWidget* wd_select_laser;
    QLabel* lb_t2;
    ComboBox* cbx_has_param_select_laser_pt;
    QWidget* wd_display;
    QWidget* widget_8;
    // Each line holds the caption, value and unit of one grid row. The value labels start as "0"
    // until they are set.
    QLabel *label_2, *lb_weld_speed, *lb_unit_speed;
    QLabel *label, *lb_weld_current, *lb_unit_current;
    QLabel *label_3, *lb_weld_vol, *lb_unit_voltage;
    QWidget* widget_7;
    QLabel *label_4, *lb_is_weave;
    QWidget* wd_child_weave;
    QLabel *label_13, *lb_weave_type;
    QLabel *label_18, *lb_frequency, *lb_unit_frequency;
    QLabel *label_27, *lb_amplitude, *lb_uni_amplitude;
    QWidget* widget_6;
    QLabel *label_31, *lb_is_intermittent;
    QWidget* wd_child_intermit;
    QLabel *label_36, *lb_intermittent_type;
    QLabel *label_39, *lb_intermittent_length, *lb_unit_length;
    QLabel *label_41, *lb_intermittent_gap, *lb_unit_gap;
    QWidget* wd_bottom;
    QPushButton* pbn_modify;
    // page 3: multi-layer start
    QWidget* pg_mp;
    QWidget* wd_top_mp;
    QLabel* lb_mp_name;
    ComboBox* cbx_mp_names;
    QWidget* wd_mp_display;
    QLabel *label_5, *lb_mp_trans_radius, *lb_unit_radius;
    QLabel *label_10, *lb_mp_type;
    QPushButton* pbn_mp_cfg;
    // page 4: laser seek
    QWidget* pg_laser_seek;
    QLabel* lb_laser_t1;
    QWidget* wd_laser_c1;
    QLabel* lb_laser_t11;
    QLineEdit* led_seek_job;
    QLabel* lb_laser_t12;
    QLineEdit* led_seek_holdtime;
    QLabel* lb_unit_l1;
    // page 5: laser until start
    QWidget* pg_laser_until_start;
    QLabel* lb_laser_t2;
    // page 6: laser until end
    QWidget* pg_laser_until_end;
    QLabel* lb_laser_t3;
    QWidget* wd_laser_c2;
    QLabel* lb_laser_t9;
    QLineEdit* led_until_job;
    QLabel* lb_laser_t10;
    QLineEdit* led_until_seek_speed;
    QLabel* lb_unit_l2;
    // page 7: laser track start
    QWidget* pg_laser_track_start;
    QWidget* wd_track_skill;
    QLabel* lb_track_skill_name;
    ComboBox* cbx_track_skill;
    QLabel* lb_laser_t4;
    QWidget* wd_laser_c3;
    QLabel* lb_laser_t6;
    ComboBox* cbx_track_start_pt;
    QLabel* lb_laser_t7;
    QLineEdit* led_laser_track_channel;
    QLabel* lb_laser_t8;
    QLineEdit* led_compensation_period;
    QLabel* lb_unit_l3;
    // page 8: laser track end
    QWidget* pg_laser_track_end;
    QLabel* lb_laser_t5;
    QWidget* wd_laser_c4;
    QLabel* lb_t9;
    ComboBox* cbx_track_end;
    // page 9: intersection
    QWidget* page_Intersection;
    QWidget* widget;
    QLabel* lbl_t1;
    QPushButton* pbn_add_line;
    QFrame* frame_lines;
    QLabel* lbl_selection1;
    QLabel* lbl_selection2;
    QWidget* wd_1;
    QLabel* label_6;
    QCheckBox* cbx_save_global;
    QWidget* wd_show_global;
    QLabel* label_11;
    ComboBox* cmb_global_pts;
    // page 10: offset
    QWidget* page_offset;
    QWidget* wd_offset;
    QLabel* lbl_l1;
    ComboBox* cmb_ref1;
    QLabel* lbl_l2;
    ComboBox* cmb_ref2;

    void setupUi(QWidget* form) {
        using form_ui::named;
        form->setObjectName("AttributePanel");
        form->setWindowTitle(tr("Form"));
        form->resize(374, 517);
        auto* outer = new QVBoxLayout(form);
        outer->setContentsMargins(0, 0, 0, 0);
        stackedWidget = named<QStackedWidget>(form, "stackedWidget");
        stackedWidget->setFrameShape(QFrame::NoFrame);
        outer->addWidget(stackedWidget);

        // Each setup call appends its pages to the stack, so the call order is the page order,
        // starting from index 0.
        setupNullPage();
        setupLaserPointPage();
        setupSkillPage();
        setupMpPage();
        setupLaserPages();
        setupIntersectionPage();
        setupOffsetPage();
        // The panel starts on the intersection page, index 9.
        stackedWidget->setCurrentIndex(9);
        // Narrow margins throughout: the panel lives in a narrow column of the seam editor.
        for (QLayout* layout : stackedWidget->findChildren<QLayout*>()) {
            const QMargins m = layout->contentsMargins();
            layout->setContentsMargins(std::min(m.left(), 4), std::min(m.top(), 4),
                                       std::min(m.right(), 4), std::min(m.bottom(), 4));
        }
    }

private:
    static QString tr(const char* text) {
        return QCoreApplication::translate("AttributePanel", text);
    }

    // Creates a named page, gives it a vertical layout with 9 px margins and 10 px spacing,
    // returns that layout through layout, and appends the page to the stack. laserBox relies on
    // this layout being a QVBoxLayout.
    QWidget* page(const char* name, QVBoxLayout** layout) {
        auto* p = form_ui::named<QWidget>(stackedWidget, name);
        *layout = new QVBoxLayout(p);
        (*layout)->setContentsMargins(9, 9, 9, 9);
        (*layout)->setSpacing(10);
        stackedWidget->addWidget(p);
        return p;
    }
    QLabel* text(QWidget* parent, const char* name, const char* t) {
        // Passes the context "AttributePanel" to form_ui::label together with the object name and
        // the text.
        return form_ui::label(parent, "AttributePanel", name, t);
    }
    // A list of point names ("T1", "G2"): it may narrow below its longest entry.
    template <typename W>
    W* combo(QWidget* parent, const char* name) {
        // With a minimum contents length of 3 characters, the list's size no longer follows its
        // longest entry.
        W* box = form_ui::named<W>(parent, name);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(3);
        return box;
    }
    // A caption and a list in a row widget of their own, side by side. The name rows at the top of
    // a page put the caption (at least 100 px wide) over a list as wide as its longest skill or
    // layout name, so that names show whole: side by side they would not fit the editor's column.
    void listRow(QWidget* parent, QWidget*& row, const char* row_name, QLabel*& caption,
                 const char* caption_name, const char* caption_text, ComboBox*& box,
                 const char* box_name, bool name_row = false) {
        row = form_ui::named<QWidget>(parent, row_name);
        // A name row stacks the caption over the list, and any other row puts them side by side.
        QBoxLayout* layout = name_row ? static_cast<QBoxLayout*>(new QVBoxLayout(row))
                                      : static_cast<QBoxLayout*>(new QHBoxLayout(row));
        caption = text(row, caption_name, caption_text);
        box = combo<ComboBox>(row, box_name);
        if (name_row) {
            caption->setMinimumWidth(100);
            // The caption is a tag above its list: it keeps its text's height when the page has room.
            caption->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
            // AdjustToContents replaces the narrow policy that combo() set, so this list grows to
            // fit its longest name.
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            box->setMinimumHeight(36);
        }
        // The list takes the row's spare width (stretch 1). In a name row the caption stays at the
        // left edge.
        layout->addWidget(caption, 0, name_row ? Qt::AlignLeft : Qt::Alignment());
        layout->addWidget(box, 1);
    }
    void nameRow(QWidget* parent, QWidget*& row, const char* row_name, QLabel*& caption,
                 const char* caption_name, const char* caption_text, ComboBox*& box,
                 const char* box_name) {
        listRow(parent, row, row_name, caption, caption_name, caption_text, box, box_name, true);
    }
    // A caption, a value and a unit label in one row of a grid.
    void valueRow(QGridLayout* grid, int row, QLabel*& caption, const char* caption_name,
                  const char* caption_text, QLabel*& value, const char* value_name,
                  QLabel** unit = nullptr, const char* unit_name = nullptr,
                  const char* unit_text = nullptr) {
        // The widgets are parented to the grid's widget, so the grid must already be installed on
        // a widget.
        QWidget* parent = grid->parentWidget();
        caption = text(parent, caption_name, caption_text);
        // Value labels start as "0". Some pages replace this text right after the call, for
        // example with "OFF" or an empty text.
        value = text(parent, value_name, "0");
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        if (unit != nullptr) {
            *unit = text(parent, unit_name, unit_text);
            grid->addWidget(*unit, row, 2);
        }
    }
    QLineEdit* field(QWidget* parent, const char* name) {
        auto* e = form_ui::named<QLineEdit>(parent, name);
        e->setMinimumHeight(30);
        e->setAlignment(Qt::AlignCenter);
        return e;
    }

    void setupNullPage() {
        QVBoxLayout* l;
        pg_null = page("pg_null", &l);
        frame = form_ui::named<QFrame>(pg_null, "frame");
        // A fixed 120 px square, centred vertically between two stretches and horizontally by its
        // alignment.
        frame->setFixedSize(120, 120);
        auto* fl = new QVBoxLayout(frame);
        lb_show_na = text(frame, "lb_show_na", "NULL");
        lb_show_na->setAlignment(Qt::AlignCenter);
        fl->addWidget(lb_show_na);
        l->addStretch();
        l->addWidget(frame, 0, Qt::AlignCenter);
        l->addStretch();
    }

    void setupLaserPointPage() {
        QVBoxLayout* l;
        page_can_select_laser = page("page_can_select_laser", &l);
        listRow(page_can_select_laser, wd_select_laser_2, "wd_select_laser_2", lb_t1, "lb_t1",
                "RoadPoint:", cbx_no_param_select_laser_pt, "cbx_no_param_select_laser_pt");
        // The list is kept between 150 and 250 px wide, so it neither collapses nor spans the
        // whole column.
        cbx_no_param_select_laser_pt->setMinimumSize(150, 35);
        cbx_no_param_select_laser_pt->setMaximumWidth(250);
        l->addWidget(wd_select_laser_2);
        l->addStretch();
    }

    void setupSkillPage() {
        QVBoxLayout* l;
        pg_skill_param = page("pg_skill_param", &l);
        nameRow(pg_skill_param, wd_top, "wd_top", lb_skill_name, "lb_skill_name", "Skill Name:",
                cbx_skills, "cbx_skills");
        l->addWidget(wd_top);

        listRow(pg_skill_param, wd_select_laser, "wd_select_laser", lb_t2, "lb_t2", "RoadPoint:",
                cbx_has_param_select_laser_pt, "cbx_has_param_select_laser_pt");
        cbx_has_param_select_laser_pt->setMinimumSize(80, 30);
        l->addWidget(wd_select_laser);

        wd_display = form_ui::named<QWidget>(pg_skill_param, "wd_display");
        auto* display = new QVBoxLayout(wd_display);
        widget_8 = form_ui::named<QWidget>(wd_display, "widget_8");
        auto* basic = new QGridLayout(widget_8);
        // Column 1, the value, takes the spare width, so captions and units stay at their text
        // width. The other grids on these pages do the same.
        basic->setColumnStretch(1, 1);
        valueRow(basic, 2, label_2, "label_2", "Speed:", lb_weld_speed, "lb_weld_speed",
                 &lb_unit_speed, "lb_unit_speed", "mm/s");
        valueRow(basic, 3, label, "label", "Current:", lb_weld_current, "lb_weld_current",
                 &lb_unit_current, "lb_unit_current", "A");
        valueRow(basic, 4, label_3, "label_3", "Voltage:", lb_weld_vol, "lb_weld_vol",
                 &lb_unit_voltage, "lb_unit_voltage", "V");
        display->addWidget(widget_8);

        widget_7 = form_ui::named<QWidget>(wd_display, "widget_7");
        auto* weave = new QGridLayout(widget_7);
        weave->setColumnStretch(1, 1);
        valueRow(weave, 0, label_4, "label_4", "Weaving:", lb_is_weave, "lb_is_weave");
        // Weaving reads "OFF" instead of the "0" that valueRow set. The same applies to the
        // intermittent flag below.
        lb_is_weave->setText(tr("OFF"));
        display->addWidget(widget_7);
        // The weave details sit in a widget of their own below the flag row, inside the same
        // display widget.
        wd_child_weave = form_ui::named<QWidget>(wd_display, "wd_child_weave");
        auto* weave_child = new QGridLayout(wd_child_weave);
        weave_child->setColumnStretch(1, 1);
        valueRow(weave_child, 0, label_13, "label_13", "Type:", lb_weave_type, "lb_weave_type");
        // Hz is written as "HZ" in the unit text.
        valueRow(weave_child, 1, label_18, "label_18", "Frequency::", lb_frequency, "lb_frequency",
                 &lb_unit_frequency, "lb_unit_frequency", "HZ");
        valueRow(weave_child, 2, label_27, "label_27", "Amplitude:", lb_amplitude, "lb_amplitude",
                 &lb_uni_amplitude, "lb_uni_amplitude", "mm");
        display->addWidget(wd_child_weave);

        widget_6 = form_ui::named<QWidget>(wd_display, "widget_6");
        auto* stitch = new QGridLayout(widget_6);
        stitch->setColumnStretch(1, 1);
        valueRow(stitch, 0, label_31, "label_31", "Intermittent :", lb_is_intermittent,
                 "lb_is_intermittent");
        lb_is_intermittent->setText(tr("OFF"));
        display->addWidget(widget_6);
        // The intermittent details sit in a widget of their own below their flag row, like the
        // weave details.
        wd_child_intermit = form_ui::named<QWidget>(wd_display, "wd_child_intermit");
        auto* stitch_child = new QGridLayout(wd_child_intermit);
        stitch_child->setColumnStretch(1, 1);
        valueRow(stitch_child, 0, label_36, "label_36", "Type:", lb_intermittent_type,
                 "lb_intermittent_type");
        valueRow(stitch_child, 1, label_39, "label_39", "Length:", lb_intermittent_length,
                 "lb_intermittent_length", &lb_unit_length, "lb_unit_length", "mm");
        valueRow(stitch_child, 2, label_41, "label_41", "Gap:", lb_intermittent_gap,
                 "lb_intermittent_gap", &lb_unit_gap, "lb_unit_gap", "mm");
        display->addWidget(wd_child_intermit);
        l->addWidget(wd_display);

        wd_bottom = form_ui::named<QWidget>(pg_skill_param, "wd_bottom");
        // The single Modify button is centred between two stretches.
        auto* bottom = new QHBoxLayout(wd_bottom);
        pbn_modify = form_ui::named<QPushButton>(wd_bottom, "pbn_modify");
        pbn_modify->setText(tr("Modify"));
        pbn_modify->setFixedSize(140, 36);
        bottom->addStretch();
        bottom->addWidget(pbn_modify);
        bottom->addStretch();
        l->addWidget(wd_bottom);
        // The final stretch keeps all of the page's rows at the top.
        l->addStretch();
    }

    void setupMpPage() {
        QVBoxLayout* l;
        pg_mp = page("pg_mp", &l);
        nameRow(pg_mp, wd_top_mp, "wd_top_mp", lb_mp_name, "lb_mp_name", "Name:", cbx_mp_names,
                "cbx_mp_names");
        l->addWidget(wd_top_mp);
        wd_mp_display = form_ui::named<QWidget>(pg_mp, "wd_mp_display");
        // The display keeps at least 150 px of height even when its rows need less.
        wd_mp_display->setMinimumHeight(150);
        auto* grid = new QGridLayout(wd_mp_display);
        grid->setColumnStretch(1, 1);
        valueRow(grid, 1, label_5, "label_5", "Transition radius:", lb_mp_trans_radius,
                 "lb_mp_trans_radius", &lb_unit_radius, "lb_unit_radius", "mm");
        valueRow(grid, 2, label_10, "label_10", "Type:", lb_mp_type, "lb_mp_type");
        // This removes the "0" that valueRow set, so the type reads blank until it is filled.
        lb_mp_type->clear();
        pbn_mp_cfg = form_ui::named<QPushButton>(wd_mp_display, "pbn_mp_cfg");
        pbn_mp_cfg->setText(tr("Modify Param"));
        pbn_mp_cfg->setFixedSize(160, 36);
        // The button spans all three columns of row 3 and is centred under the values.
        grid->addWidget(pbn_mp_cfg, 3, 0, 1, 3, Qt::AlignCenter);
        l->addWidget(wd_mp_display);
        l->addStretch();
    }

    // A title label over a grid of caption, field and unit rows.
    QWidget* laserPage(const char* name, QLabel*& title, const char* title_name,
                       const char* title_text) {
        QVBoxLayout* l;
        QWidget* p = page(name, &l);
        title = text(p, title_name, title_text);
        l->addWidget(title);
        return p;
    }
    QGridLayout* laserBox(QWidget* p, QWidget*& box, const char* name) {
        box = form_ui::named<QWidget>(p, name);
        auto* grid = new QGridLayout(box);
        grid->setColumnStretch(1, 1);
        // The static_cast is valid only for a page made by page(), whose layout is a QVBoxLayout.
        static_cast<QVBoxLayout*>(p->layout())->addWidget(box);
        return grid;
    }
    void fieldRow(QGridLayout* grid, int row, QLabel*& caption, const char* caption_name,
                  const char* caption_text, QLineEdit*& edit, const char* edit_name,
                  QLabel** unit = nullptr, const char* unit_name = nullptr) {
        QWidget* parent = grid->parentWidget();
        caption = text(parent, caption_name, caption_text);
        edit = field(parent, edit_name);
        grid->addWidget(caption, row, 0);
        grid->addWidget(edit, row, 1);
        if (unit != nullptr) {
            *unit = text(parent, unit_name, "mm/s");
            (*unit)->setMinimumWidth(40);
            grid->addWidget(*unit, row, 2);
        }
    }

    void setupLaserPages() {
        pg_laser_seek = laserPage("pg_laser_seek", lb_laser_t1, "lb_laser_t1", "Laser Seek Param");
        auto* seek = laserBox(pg_laser_seek, wd_laser_c1, "wd_laser_c1");
        fieldRow(seek, 1, lb_laser_t11, "lb_laser_t11", "Job Number:", led_seek_job,
                 "led_seek_job");
        fieldRow(seek, 2, lb_laser_t12, "lb_laser_t12", "Hold Time:", led_seek_holdtime,
                 "led_seek_holdtime", &lb_unit_l1, "lb_unit_l1");
        // The hold time is shown in milliseconds, which replaces the "mm/s" that fieldRow set.
        lb_unit_l1->setText(tr("ms"));
        static_cast<QVBoxLayout*>(pg_laser_seek->layout())->addStretch();

        pg_laser_until_start = laserPage("pg_laser_until_start", lb_laser_t2, "lb_laser_t2",
                                         "Laser Until Start Param");
        // The until-start page holds only its title.
        static_cast<QVBoxLayout*>(pg_laser_until_start->layout())->addStretch();

        pg_laser_until_end =
            laserPage("pg_laser_until_end", lb_laser_t3, "lb_laser_t3", "Laser Until End Param");
        auto* until = laserBox(pg_laser_until_end, wd_laser_c2, "wd_laser_c2");
        fieldRow(until, 1, lb_laser_t9, "lb_laser_t9", "Job Number:", led_until_job,
                 "led_until_job");
        fieldRow(until, 2, lb_laser_t10, "lb_laser_t10", "Seek Speed:", led_until_seek_speed,
                 "led_until_seek_speed", &lb_unit_l2, "lb_unit_l2");
        static_cast<QVBoxLayout*>(pg_laser_until_end->layout())->addStretch();

        QVBoxLayout* l;
        // This page is made with page() directly because its skill name row comes before the
        // title. laserPage would put the title first.
        pg_laser_track_start = page("pg_laser_track_start", &l);
        nameRow(pg_laser_track_start, wd_track_skill, "wd_track_skill", lb_track_skill_name,
                "lb_track_skill_name", "Skill Name:", cbx_track_skill, "cbx_track_skill");
        l->addWidget(wd_track_skill);
        lb_laser_t4 = text(pg_laser_track_start, "lb_laser_t4", "Laser Track Start Param");
        l->addWidget(lb_laser_t4);
        auto* track = laserBox(pg_laser_track_start, wd_laser_c3, "wd_laser_c3");
        lb_laser_t6 = text(wd_laser_c3, "lb_laser_t6", "Track Start Point:");
        cbx_track_start_pt = combo<ComboBox>(wd_laser_c3, "cbx_track_start_pt");
        cbx_track_start_pt->setMinimumSize(150, 35);
        cbx_track_start_pt->setMaximumWidth(250);
        // The caption and the list each span all three columns, on rows 0 and 1, above the field
        // rows.
        track->addWidget(lb_laser_t6, 0, 0, 1, 3);
        track->addWidget(cbx_track_start_pt, 1, 0, 1, 3);
        fieldRow(track, 3, lb_laser_t7, "lb_laser_t7", "Job Number:", led_laser_track_channel,
                 "led_laser_track_channel");
        fieldRow(track, 4, lb_laser_t8, "lb_laser_t8", "Comp Period:", led_compensation_period,
                 "led_compensation_period", &lb_unit_l3, "lb_unit_l3");
        // The height is fixed to the 30 px that field() sets as a minimum.
        led_compensation_period->setFixedHeight(30);
        l->addStretch();

        pg_laser_track_end =
            laserPage("pg_laser_track_end", lb_laser_t5, "lb_laser_t5", "Laser Track End Param");
        auto* end = laserBox(pg_laser_track_end, wd_laser_c4, "wd_laser_c4");
        lb_t9 = text(wd_laser_c4, "lb_t9", "Track end point:");
        cbx_track_end = combo<ComboBox>(wd_laser_c4, "cbx_track_end");
        cbx_track_end->setMinimumSize(200, 30);
        cbx_track_end->setMaximumWidth(250);
        // The caption sits over its list in a single column.
        end->addWidget(lb_t9, 0, 0);
        end->addWidget(cbx_track_end, 1, 0);
        static_cast<QVBoxLayout*>(pg_laser_track_end->layout())->addStretch();
    }

    void setupIntersectionPage() {
        QVBoxLayout* l;
        page_Intersection = page("page_Intersection", &l);
        widget = form_ui::named<QWidget>(page_Intersection, "widget");
        widget->setMinimumHeight(40);
        auto* top = new QHBoxLayout(widget);
        lbl_t1 = text(widget, "lbl_t1", "Intersection Line");
        pbn_add_line = form_ui::named<QPushButton>(widget, "pbn_add_line");
        pbn_add_line->setText(tr("Add Point"));
        pbn_add_line->setFixedSize(100, 30);
        // The title takes the row's spare width, and the button stays 100×30 at the right.
        top->addWidget(lbl_t1, 1);
        top->addWidget(pbn_add_line);
        l->addWidget(widget);
        frame_lines = form_ui::named<QFrame>(page_Intersection, "frame_lines");
        // The frame for the two wrapping selection labels keeps at least 120 px of height.
        frame_lines->setMinimumHeight(120);
        frame_lines->setFrameShape(QFrame::StyledPanel);
        auto* lines = new QVBoxLayout(frame_lines);
        lbl_selection1 = form_ui::named<QLabel>(frame_lines, "lbl_selection1");
        lbl_selection2 = form_ui::named<QLabel>(frame_lines, "lbl_selection2");
        for (QLabel* s : {lbl_selection1, lbl_selection2}) {
            s->setWordWrap(true);
            // Dark text on the frame's light panel (the shared sheet draws these labels for a dark
            // one).
            s->setStyleSheet(QStringLiteral("color: #1D2129;"));
            s->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            lines->addWidget(s);
        }
        lines->addStretch();
        l->addWidget(frame_lines);
        wd_1 = form_ui::named<QWidget>(page_Intersection, "wd_1");
        auto* save = new QHBoxLayout(wd_1);
        label_6 = text(wd_1, "label_6", "Save to global reference points:");
        label_6->setWordWrap(true);  // on two lines rather than widening the editor's column
        cbx_save_global = form_ui::named<QCheckBox>(wd_1, "cbx_save_global");
        save->addWidget(label_6, 1);
        save->addWidget(cbx_save_global);
        l->addWidget(wd_1);
        wd_show_global = form_ui::named<QWidget>(page_Intersection, "wd_show_global");
        wd_show_global->setMinimumHeight(50);
        auto* global = new QHBoxLayout(wd_show_global);
        label_11 = text(wd_show_global, "label_11", "Reference point:");
        cmb_global_pts = combo<ComboBox>(wd_show_global, "cmb_global_pts");
        // The list keeps a fixed 150×30 size, and the caption takes the rest of the row.
        cmb_global_pts->setFixedSize(150, 30);
        global->addWidget(label_11, 1);
        global->addWidget(cmb_global_pts);
        l->addWidget(wd_show_global);
        l->addStretch();
    }

    void setupOffsetPage() {
        QVBoxLayout* l;
        page_offset = page("page_offset", &l);
        wd_offset = form_ui::named<QWidget>(page_offset, "wd_offset");
        auto* grid = new QGridLayout(wd_offset);
        lbl_l1 = text(wd_offset, "lbl_l1", "Reference point1:");
        cmb_ref1 = combo<ComboBox>(wd_offset, "cmb_ref1");
        // The first list has only a minimum size and may grow, while the second list has a fixed
        // 200×30 size.
        cmb_ref1->setMinimumSize(200, 30);
        lbl_l2 = text(wd_offset, "lbl_l2", "Reference point2:");
        cmb_ref2 = combo<ComboBox>(wd_offset, "cmb_ref2");
        cmb_ref2->setFixedSize(200, 30);
        // Each caption over its list: side by side they would not fit the editor's column.
        grid->addWidget(lbl_l1, 0, 0);
        grid->addWidget(cmb_ref1, 1, 0);
        grid->addWidget(lbl_l2, 2, 0);
        grid->addWidget(cmb_ref2, 3, 0);
        l->addWidget(wd_offset);
        l->addStretch();
    }
};
