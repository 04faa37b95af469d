/*
 * Builds the line-laser page: a left panel of three titled groups (sensor connection, sensor
 * operation, recognition result) beside a two-tab widget (default parameters with a global offset,
 * and hand-eye calibration). setupUi creates the two halves and then calls one private builder for
 * each area, and each builder fills the member pointers for its area, so no pointer is valid until
 * setupUi returns. Small static helpers give every caption, button and edit its translated text
 * under one context and a shared minimum size. Slots are connected by name at the very end, after
 * every object name has been set.
 */
#pragma once
// The line-laser page's widgets, laid out in code. Object names are the style sheet's hooks and
// the slots' connections by name.

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "component/combo_box.h"
#include "component/ip_address.h"
#include "ui_line_laser_helpers.h"

class Ui_LineLaserInstallationNodeView {
public:
    // Host for the left panel; setupSensorPanel gives it its layout and contents.
    QWidget* wd_laser_configuration;
    QFrame* frm_sensors;
    QLabel *lb_bold1, *lb_bold2, *lb_bold3, *lb_bold4, *lb_bold5;
    ComboBox* cmb_manfacturer;
    IPAddress* wd_ip_address;
    QLineEdit* le_port;
    QLabel* lbl_connect_status;
    QPushButton* pbn_connect;
    QPushButton* pbn_device;
    QFrame* frm_operat_sensors;
    QLabel *lb_bold6, *lb_bold7, *lb_bold8;
    QLineEdit* le_job_id;
    QPushButton* pbn_set;
    QCheckBox* ckb_open_laser;
    QFrame* frm_recognition_result;
    QLabel *lb_bold9, *lb_bold10, *lb_bold11, *lb_bold12, *lb_bold13, *lb_bold14, *lb_bold15;
    ComboBox* cmb_coordinate_system;
    ComboBox* cmb_data_sources;
    QLabel* lbl_identification_state;
    // The X/Y/Z readout labels start empty; addValueRows creates them in setupSensorPanel.
    QLabel *lbl_x_number, *lbl_y_number, *lbl_z_number, *lb_u1, *lb_u2, *lb_u3;

    QTabWidget* tbw_linelaser;
    QWidget* tab;
    QLabel *lb_bold26, *lb_bold27, *lb_bold28, *lb_bold29, *lb_bold30, *lb_bold31, *lb_bold32;
    // lineEdit_2 and lineEdit_4 are the edits for tracking compensation cycle and track preheating
    // speed, as placed in setupConfigurationTab.
    QLineEdit *le_positioning_retention_time, *le_exploring_speed, *lineEdit_2, *lineEdit_4;
    QLabel *lb_u7, *lb_u8, *lb_u9, *lb_u10;
    ComboBox* cmb_filtering;
    QLabel *lb_bold23, *lb_bold24, *lb_bold25, *lb_u4, *lb_u5, *lb_u6;
    QLineEdit *le_x_global_offset, *le_y_global_offset, *le_z_global_offset;
    QPushButton* pbn_set_global_offset;

    QWidget* tab_2;
    QLabel* lb_bold16;
    QFrame* frame_5;
    QLabel *lb_bold17, *lb_bold18, *lb_bold19, *lb_bold20, *lb_bold21, *lb_bold22;
    QLabel *lbl_hand_eye_calibration_x, *lbl_hand_eye_calibration_y, *lbl_hand_eye_calibration_z;
    QLabel *lbl_hand_eye_calibration_rx, *lbl_hand_eye_calibration_ry, *lbl_hand_eye_calibration_rz;
    QLabel *lb_u11, *lb_u12, *lb_u13, *lb_u14, *lb_u15, *lb_u16;
    // These three are the caption, value and unit of the Error row; le_error is a QLabel, not an
    // editor.
    QLabel *label, *le_error, *label_3;
    QPushButton *pbn_set_photo_point, *pbn_move_here;
    // The teach buttons are plain QPushButtons, each at least 220 px wide and 44 px high.
    QPushButton *tbn_calibration_point, *tbn_identification_point_1, *tbn_identification_point_2,
        *tbn_identification_point_3, *tbn_identification_point_4;
    QPushButton* pbn_count;

    void setupUi(QWidget* form) {
        form->setObjectName("LineLaserInstallationNodeView");
        form->setWindowTitle(text("Form"));
        auto* page = new QHBoxLayout(form);
        page->setContentsMargins(10, 10, 10, 10);
        page->setSpacing(10);
        wd_laser_configuration = line_laser_ui::named<QWidget>(form, "wd_laser_configuration");
        // The stretch factors split spare width 300 to 853: if 1153 px is left over, the panel
        // gets about 300 px and the tabs about 853 px.
        page->addWidget(wd_laser_configuration, 300);
        // This must follow the creation of wd_laser_configuration, because the builder lays out
        // inside that widget.
        setupSensorPanel();
        tbw_linelaser = line_laser_ui::named<QTabWidget>(form, "tbw_linelaser");
        page->addWidget(tbw_linelaser, 853);
        tab = line_laser_ui::named<QWidget>(tbw_linelaser, "tab");
        tbw_linelaser->addTab(tab, text("Configuration"));
        // Each tab builder runs only after its tab widget exists, since it installs a layout on
        // it.
        setupConfigurationTab();
        tab_2 = line_laser_ui::named<QWidget>(tbw_linelaser, "tab_2");
        tbw_linelaser->addTab(tab_2, text("Hand-Eye Calibration "));
        setupHandEyeTab();
        // The Configuration tab is shown first.
        tbw_linelaser->setCurrentIndex(0);
        // Runs last so that every child already carries the object name its slot is matched
        // against.
        QMetaObject::connectSlotsByName(form);
    }

private:
    // One translation context for every string on the page, equal to the form's object name.
    static constexpr const char* kContext = "LineLaserInstallationNodeView";
    static QString text(const char* source) { return QCoreApplication::translate(kContext, source); }
    static QLabel* caption(QWidget* parent, const char* name, const char* source) {
        return line_laser_ui::label(parent, kContext, name, source);
    }
    // Buttons are 34 px high and by default 90 px wide at least; callers pass a wider or narrower
    // minimum where their text needs it.
    static QPushButton* button(QWidget* parent, const char* name, const char* source, int min_width = 90) {
        auto* b = line_laser_ui::named<QPushButton>(parent, name);
        b->setText(text(source));
        b->setMinimumSize(min_width, 34);
        return b;
    }
    // Every edit is at least 32 px high, matching the combo boxes, and centres its text.
    static QLineEdit* edit(QWidget* parent, const char* name) {
        auto* e = line_laser_ui::named<QLineEdit>(parent, name);
        e->setMinimumHeight(32);
        e->setAlignment(Qt::AlignCenter);
        return e;
    }
    // A titled group frame of the left panel: the title above a grid.
    static QGridLayout* group(QWidget* parent, QVBoxLayout* column, QFrame*& frame, const char* frame_name,
                              QLabel*& title, const char* title_name, const char* title_text) {
        // The frame and title are returned through the reference parameters; the grid is returned
        // for the caller to fill.
        frame = line_laser_ui::named<QFrame>(parent, frame_name);
        auto* box = new QVBoxLayout(frame);
        box->setContentsMargins(12, 8, 12, 8);
        box->setSpacing(6);
        title = caption(frame, title_name, title_text);
        box->addWidget(title);
        // The grid gets no parent here; box->addLayout takes ownership of it.
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(4);
        box->addLayout(grid);
        // Groups stack in the order this is called, so the call order in setupSensorPanel sets
        // their top-to-bottom order.
        column->addWidget(frame);
        return grid;
    }

    void setupSensorPanel() {
        auto* column = new QVBoxLayout(wd_laser_configuration);
        column->setContentsMargins(8, 8, 8, 8);
        column->setSpacing(8);
        QWidget* p = wd_laser_configuration;

        // Rows 0 to 3 pair a caption in column 0 with its control in column 1, and row 4 holds the
        // buttons.
        auto* sensors = group(p, column, frm_sensors, "frm_sensors", lb_bold1, "lb_bold1", "Set Up Sensors:");
        lb_bold2 = caption(frm_sensors, "lb_bold2", "Manufacturer:");
        cmb_manfacturer = line_laser_ui::named<ComboBox>(frm_sensors, "cmb_manfacturer");
        cmb_manfacturer->setMinimumHeight(32);
        lb_bold3 = caption(frm_sensors, "lb_bold3", "IP Address:");
        wd_ip_address = line_laser_ui::named<IPAddress>(frm_sensors, "wd_ip_address");
        wd_ip_address->setFixedHeight(36);
        lb_bold4 = caption(frm_sensors, "lb_bold4", "Port:");
        le_port = edit(frm_sensors, "le_port");
        lb_bold5 = caption(frm_sensors, "lb_bold5", "State:");
        lbl_connect_status = line_laser_ui::lamp(frm_sensors, "lbl_connect_status");
        pbn_connect = button(frm_sensors, "pbn_connect", "Connect");
        pbn_device = button(frm_sensors, "pbn_device", "Device");
        sensors->addWidget(lb_bold2, 0, 0);
        sensors->addWidget(cmb_manfacturer, 0, 1);
        sensors->addWidget(lb_bold3, 1, 0);
        sensors->addWidget(wd_ip_address, 1, 1);
        sensors->addWidget(lb_bold4, 2, 0);
        sensors->addWidget(le_port, 2, 1);
        sensors->addWidget(lb_bold5, 3, 0);
        // Left alignment stops the fixed 24 x 24 lamp from being centred in the wide control
        // column.
        sensors->addWidget(lbl_connect_status, 3, 1, Qt::AlignLeft);
        auto* connect_row = new QHBoxLayout;
        connect_row->addWidget(pbn_connect);
        connect_row->addWidget(pbn_device);
        // The button row spans both columns of row 4.
        sensors->addLayout(connect_row, 4, 0, 1, 2);

        auto* operation =
            group(p, column, frm_operat_sensors, "frm_operat_sensors", lb_bold6, "lb_bold6", "Operating Sensors:");
        lb_bold7 = caption(frm_operat_sensors, "lb_bold7", "Job ID :");
        le_job_id = edit(frm_operat_sensors, "le_job_id");
        // Set is narrower than the default 90 px so it fits beside the job ID edit in column 2.
        pbn_set = button(frm_operat_sensors, "pbn_set", "Set", 60);
        lb_bold8 = caption(frm_operat_sensors, "lb_bold8", "Open laser:");
        ckb_open_laser = line_laser_ui::named<QCheckBox>(frm_operat_sensors, "ckb_open_laser");
        operation->addWidget(lb_bold7, 0, 0);
        operation->addWidget(le_job_id, 0, 1);
        operation->addWidget(pbn_set, 0, 2);
        operation->addWidget(lb_bold8, 1, 0);
        operation->addWidget(ckb_open_laser, 1, 1, Qt::AlignLeft);

        auto* result = group(p, column, frm_recognition_result, "frm_recognition_result", lb_bold9, "lb_bold9",
                             "Recognition Result:");
        QWidget* r = frm_recognition_result;
        lb_bold10 = caption(r, "lb_bold10", "Coordinate System:");
        cmb_coordinate_system = line_laser_ui::named<ComboBox>(r, "cmb_coordinate_system");
        cmb_coordinate_system->setMinimumHeight(32);
        lb_bold11 = caption(r, "lb_bold11", "Data Sources:");
        cmb_data_sources = line_laser_ui::named<ComboBox>(r, "cmb_data_sources");
        cmb_data_sources->setMinimumHeight(32);
        lb_bold12 = caption(r, "lb_bold12", "Identification Point:");
        lbl_identification_state = line_laser_ui::lamp(r, "lbl_identification_state");
        result->addWidget(lb_bold10, 0, 0);
        // The combos span columns 1 and 2 so they line up with the value and unit columns of the
        // readout rows below.
        result->addWidget(cmb_coordinate_system, 0, 1, 1, 2);
        result->addWidget(lb_bold11, 1, 0);
        result->addWidget(cmb_data_sources, 1, 1, 1, 2);
        result->addWidget(lb_bold12, 2, 0);
        result->addWidget(lbl_identification_state, 2, 1, Qt::AlignLeft);
        const line_laser_ui::ValueRow rows[] = {
            {&lb_bold13, "lb_bold13", "X:", &lbl_x_number, "lbl_x_number", &lb_u1, "lb_u1", "mm"},
            {&lb_bold14, "lb_bold14", "Y:", &lbl_y_number, "lbl_y_number", &lb_u2, "lb_u2", "mm"},
            {&lb_bold15, "lb_bold15", "Z:", &lbl_z_number, "lbl_z_number", &lb_u3, "lb_u3", "mm"}};
        // The readout continues under the three rows above: X in row 3, Y in row 4 and Z in row 5,
        // in columns 0 to 2.
        line_laser_ui::addValueRows(r, result, kContext, rows, 3);
        // The stretch keeps the groups packed at the top when the panel is taller than they are.
        column->addStretch();
    }

    void setupConfigurationTab() {
        auto* box = new QVBoxLayout(tab);
        box->setContentsMargins(24, 20, 24, 20);
        box->setSpacing(14);
        lb_bold26 = caption(tab, "lb_bold26", "Default parameters:");
        box->addWidget(lb_bold26);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(10);
        // Fields start in columns 1 and 5, so columns 0 and 4 stay empty: column 0 is a 10 px
        // indent, and column 4 is a 20 px gap between the two field columns.
        grid->setColumnMinimumWidth(0, 10);
        grid->setColumnMinimumWidth(4, 20);
        // The editor is stored as a pointer because it already exists; the caption and unit are
        // stored as addresses because the loop creates them, and a null unit means the field has
        // none.
        struct Field {
            QLabel** caption;
            const char* caption_name;
            const char* caption_text;
            QWidget* editor;
            QLabel** unit;
            const char* unit_name;
            const char* unit_text;
            int row, column;
        };
        // The editors are built before the table because the table copies their pointers.
        le_positioning_retention_time = edit(tab, "le_positioning_retention_time");
        le_exploring_speed = edit(tab, "le_exploring_speed");
        lineEdit_2 = edit(tab, "lineEdit_2");
        lineEdit_4 = edit(tab, "lineEdit_4");
        cmb_filtering = line_laser_ui::named<ComboBox>(tab, "cmb_filtering");
        cmb_filtering->setMinimumHeight(32);
        // Each field's row and column are given explicitly, so the grid places it there whatever
        // its position in the list; Filtering has no unit.
        const Field fields[] = {
            {&lb_bold27, "lb_bold27", "Positioning retention time:", le_positioning_retention_time, &lb_u7, "lb_u7",
             "ms", 0, 1},
            {&lb_bold30, "lb_bold30", "Exploring speed:", le_exploring_speed, &lb_u9, "lb_u9", "mm/s", 0, 5},
            {&lb_bold28, "lb_bold28", "Tracking compensation cycle:", lineEdit_2, &lb_u8, "lb_u8", "ms", 1, 1},
            {&lb_bold31, "lb_bold31", "Track preheating speed:", lineEdit_4, &lb_u10, "lb_u10", "mm/s", 1, 5},
            {&lb_bold29, "lb_bold29", "Filtering:", cmb_filtering, nullptr, nullptr, nullptr, 2, 1},
        };
        for (const Field& f : fields) {
            *f.caption = caption(tab, f.caption_name, f.caption_text);
            (*f.caption)->setWordWrap(true);  // long captions take two lines on the narrow page
            // The same minimum width applies to line edits and to the filtering combo.
            f.editor->setMinimumWidth(100);
            grid->addWidget(*f.caption, f.row, f.column);
            grid->addWidget(f.editor, f.row, f.column + 1);
            // Only fields with a unit get a third cell, in the column after the editor.
            if (f.unit) {
                *f.unit = caption(tab, f.unit_name, f.unit_text);
                grid->addWidget(*f.unit, f.row, f.column + 2);
            }
        }
        box->addLayout(grid);

        lb_bold32 = caption(tab, "lb_bold32", "Global offset:");
        box->addWidget(lb_bold32);
        auto* offsets = new QHBoxLayout;
        offsets->setSpacing(8);
        // Unlike Field, the editors here are created in the loop, so their members are reached
        // through pointer-to-pointer fields.
        const struct {
            QLabel** caption;
            const char* caption_name;
            const char* caption_text;
            QLineEdit** editor;
            const char* editor_name;
            QLabel** unit;
            const char* unit_name;
        } axes[] = {{&lb_bold23, "lb_bold23", "X:", &le_x_global_offset, "le_x_global_offset", &lb_u4, "lb_u4"},
                    {&lb_bold24, "lb_bold24", "Y:", &le_y_global_offset, "le_y_global_offset", &lb_u5, "lb_u5"},
                    {&lb_bold25, "lb_bold25", "Z:", &le_z_global_offset, "le_z_global_offset", &lb_u6, "lb_u6"}};
        for (const auto& a : axes) {
            *a.caption = caption(tab, a.caption_name, a.caption_text);
            *a.editor = edit(tab, a.editor_name);
            (*a.editor)->setMaximumWidth(110);
            *a.unit = caption(tab, a.unit_name, "mm");
            offsets->addWidget(*a.caption);
            offsets->addWidget(*a.editor);
            offsets->addWidget(*a.unit);
            // 12 px of space follows each axis group, including the last one, which separates Z
            // from the Set button.
            offsets->addSpacing(12);
        }
        pbn_set_global_offset = button(tab, "pbn_set_global_offset", "Set", 80);
        offsets->addWidget(pbn_set_global_offset);
        // The trailing stretch keeps the offset row packed to the left.
        offsets->addStretch();
        box->addLayout(offsets);
        box->addStretch();
    }

    void setupHandEyeTab() {
        auto* columns = new QHBoxLayout(tab_2);
        columns->setContentsMargins(24, 20, 24, 20);
        columns->setSpacing(24);
        auto* teach = new QVBoxLayout;
        teach->setSpacing(10);
        tbn_calibration_point = button(tab_2, "tbn_calibration_point", " Set Calibrate Point", 220);
        tbn_identification_point_1 = button(tab_2, "tbn_identification_point_1", "Set Detection Point1", 220);
        tbn_identification_point_2 = button(tab_2, "tbn_identification_point_2", "Set Detection Point2", 220);
        tbn_identification_point_3 = button(tab_2, "tbn_identification_point_3", "Set Detection Point3", 220);
        tbn_identification_point_4 = button(tab_2, "tbn_identification_point_4", "Set Detection Point4", 220);
        // Loops over a list of the pointers just created, so it must come after them; the 44 px
        // height overrides button's 34 px minimum.
        for (QPushButton* b : {tbn_calibration_point, tbn_identification_point_1, tbn_identification_point_2,
                               tbn_identification_point_3, tbn_identification_point_4}) {
            b->setMinimumHeight(44);
            teach->addWidget(b);
        }
        pbn_count = button(tab_2, "pbn_count", "Calculate");
        // setFixedSize replaces the 90 x 34 minimum set by button, leaving the button exactly 100
        // x 30.
        pbn_count->setFixedSize(100, 30);
        // Stretch 0 with centre alignment keeps Calculate centred under the wider teach buttons.
        teach->addWidget(pbn_count, 0, Qt::AlignHCenter);
        teach->addStretch();
        columns->addLayout(teach);

        auto* result = new QVBoxLayout;
        result->setSpacing(10);
        lb_bold16 = caption(tab_2, "lb_bold16", "Parameter:");
        result->addWidget(lb_bold16);
        frame_5 = line_laser_ui::named<QFrame>(tab_2, "frame_5");
        auto* grid = new QGridLayout(frame_5);
        grid->setContentsMargins(16, 12, 16, 12);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(8);
        const line_laser_ui::ValueRow position[] = {
            {&lb_bold17, "lb_bold17", "X:", &lbl_hand_eye_calibration_x, "lbl_hand_eye_calibration_x", &lb_u11,
             "lb_u11", "mm"},
            {&lb_bold18, "lb_bold18", "Y:", &lbl_hand_eye_calibration_y, "lbl_hand_eye_calibration_y", &lb_u12,
             "lb_u12", "mm"},
            {&lb_bold19, "lb_bold19", "Z:", &lbl_hand_eye_calibration_z, "lbl_hand_eye_calibration_z", &lb_u13,
             "lb_u13", "mm"}};
        const line_laser_ui::ValueRow rotation[] = {
            {&lb_bold20, "lb_bold20", "Rx:", &lbl_hand_eye_calibration_rx, "lbl_hand_eye_calibration_rx", &lb_u14,
             "lb_u14", "rad"},
            {&lb_bold21, "lb_bold21", "Ry:", &lbl_hand_eye_calibration_ry, "lbl_hand_eye_calibration_ry", &lb_u15,
             "lb_u15", "rad"},
            {&lb_bold22, "lb_bold22", "Rz:", &lbl_hand_eye_calibration_rz, "lbl_hand_eye_calibration_rz", &lb_u16,
             "lb_u16", "rad"}};
        const line_laser_ui::ValueRow error[] = {
            {&label, "label", "Error:", &le_error, "le_error", &label_3, "label_3", "mm"}};
        // Position fills rows 0 to 2 in columns 0 to 2, rotation fills the same rows in columns 3
        // to 5, and the Error row takes row 3 in columns 0 to 2.
        line_laser_ui::addValueRows(frame_5, grid, kContext, position, 0, 0);
        line_laser_ui::addValueRows(frame_5, grid, kContext, rotation, 0, 3);
        line_laser_ui::addValueRows(frame_5, grid, kContext, error, 3, 0);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        result->addWidget(frame_5);
        auto* photo = new QHBoxLayout;
        // The two buttons share a 160 px minimum so they match in width.
        pbn_set_photo_point = button(tab_2, "pbn_set_photo_point", "Set  photo point", 160);
        pbn_move_here = button(tab_2, "pbn_move_here", "Move here", 160);
        photo->addWidget(pbn_set_photo_point);
        photo->addWidget(pbn_move_here);
        photo->addStretch();
        result->addLayout(photo);
        result->addStretch();
        // Stretch 1 gives all spare width to the result column, while the teach column keeps its
        // natural width.
        columns->addLayout(result, 1);
    }
};
