/*
 * Builds the welding-machine page's three framed groups in code, and keeps non-owning pointers to
 * every widget for the view. setupUi uses a group helper that creates a titled widget and installs
 * a QGridLayout on it. Each section then fetches that grid back through layout() and places its
 * captions, boxes, lamps, readings, edits or tool buttons at fixed cells. The captions, units and
 * lamps accessors return fixed-size arrays of those pointers for bulk styling, and they are
 * meaningful only after setupUi has run.
 */
#pragma once
// The welding-machine page's widgets, laid out in code: the configuration group top left, the
// communication-state group top right, the operation group across the bottom. Object names are
// the style sheet's hooks and bind the view's slots.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <array>

#include "component/combo_box.h"
#include "component/touch_button.h"
#include "component/form_builders.h"

// The members are raw pointers with no initializers; setupUi assigns every one of them.
struct Ui_WeldingMachineInstallationNodeView {
    QWidget* wd_welding_machine_config;
    QLabel* lbl_welding_machine_config_title;
    QLabel* lbl_weld_type;
    ComboBox* cmb_weld_type;
    QLabel* lbl_communication;
    ComboBox* cmb_communication;
    QLabel* lbl_welder_type;
    ComboBox* cmb_welder_type;
    QPushButton* pbn_comm_config;
    QLabel* lbl_working_mode;
    ComboBox* cmb_working_mode;
    QPushButton* pbn_simulation_curve;

    QWidget* wd_comm_state;
    QLabel* lbl_comm_state_title;
    QLabel* lbl_conn_status;
    QLabel* lbl_conn_status_icon;
    QLabel* lbl_wire_feeding_state;
    QLabel* lbl_wire_feeding_state_icon;
    QLabel* lbl_welder_ready;
    QLabel* lbl_welder_ready_icon;
    QLabel* lbl_wire_retracting_state;
    QLabel* lbl_wire_retracting_state_icon;
    QLabel* lbl_arc_ok;
    QLabel* lbl_arc_ok_icon;
    QLabel* lbl_gas_flowing_state;
    QLabel* lbl_gas_flowing_state_icon;
    QLabel* lbl_feedback_current_title;
    QLabel* lbl_feedback_current;
    QLabel* lbl_feedback_current_unit;
    QLabel* lbl_feedback_voltage_title;
    QLabel* lbl_feedback_voltage;
    QLabel* lbl_feedback_voltage_unit;

    QWidget* wd_welding_machine_operation;
    QLabel* lbl_welding_machine_operation_title;
    QLabel* lbl_set_current;
    QLineEdit* le_set_current;
    QLabel* lbl_set_current_unit;
    QLabel* lbl_set_voltage;
    QLineEdit* le_set_voltage;
    QLabel* lbl_set_voltage_unit;
    TouchTbn* tbn_jog_wire_feed;
    TouchTbn* tbn_jog_wire_retract;
    TouchTbn* tbn_manual_spot_welding;
    TouchTbn* tbn_jog_gas_purge;
    TouchTbn* tbn_fault_reset;

    // The 14 field captions and the four unit labels, for their style properties.
    std::array<QLabel*, 14> captions() const {
        // The pointers are read from the members at call time, so this must be called after
        // setupUi. The 14 entries exactly fill the array.
        return {lbl_weld_type,           lbl_communication,          lbl_welder_type,
                lbl_working_mode,        lbl_conn_status,            lbl_wire_feeding_state,
                lbl_welder_ready,        lbl_wire_retracting_state,  lbl_arc_ok,
                lbl_gas_flowing_state,   lbl_feedback_current_title, lbl_feedback_voltage_title,
                lbl_set_current,         lbl_set_voltage};
    }
    std::array<QLabel*, 4> units() const {
        // The two reading units and the two set-value units, in that order.
        return {lbl_feedback_current_unit, lbl_feedback_voltage_unit, lbl_set_current_unit, lbl_set_voltage_unit};
    }
    std::array<QLabel*, 6> lamps() const {
        // The six 22×22 status lamps, which are QLabels that carry no text.
        return {lbl_conn_status_icon,  lbl_welder_ready_icon,          lbl_arc_ok_icon,
                lbl_wire_feeding_state_icon, lbl_wire_retracting_state_icon, lbl_gas_flowing_state_icon};
    }

    // Each group is parented to the form and added to the page grid only at the end. Sections
    // fetch their grid from the group rather than keeping it, which is why they rely on the cast.
    void setupUi(QWidget* form) {
        using namespace form_ui;
        const char* ctx = "WeldingMachineInstallationNodeView";
        form->setObjectName("WeldingMachineInstallationNodeView");
        form->setWindowTitle(QCoreApplication::translate(ctx, "Form"));
        auto* page = new QGridLayout(form);
        page->setContentsMargins(8, 8, 8, 8);
        page->setSpacing(10);

        // A framed group with its title; its grid spaces columns by `column_spacing`.
        auto group = [&](const char* name, const char* title_name, const char* title, QLabel*& title_label,
                         int column_spacing) {
            // The group is created directly under the form. Its layout grid is the one that
            // callers later cast back out of layout().
            auto* g = named<QWidget>(form, name);
            g->setAttribute(Qt::WA_StyledBackground);
            // The title is created here, but each section places it itself at row 0, spanning all
            // of that grid's columns.
            title_label = label(g, ctx, title_name, title);
            // Constructing the grid with g as its parent installs it as g's layout. That is what
            // makes the later static_cast of layout() to QGridLayout valid.
            auto* grid = new QGridLayout(g);
            grid->setContentsMargins(16, 12, 16, 14);
            grid->setHorizontalSpacing(column_spacing);
            grid->setVerticalSpacing(14);
            return g;
        };
        auto caption = [&](QWidget* parent, const char* name, const char* text) { return label(parent, ctx, name, text); };
        // Every box starts at least 80 wide; three of the configuration boxes are widened to 130
        // below.
        auto box = [&](QWidget* parent, const char* name) {
            auto* b = named<ComboBox>(parent, name);
            b->setMinimumSize(80, 36);
            b->setPopupWidthAdaptive(true);
            return b;
        };
        auto button = [&](QWidget* parent, const char* name, const char* text) {
            auto* b = named<QPushButton>(parent, name);
            b->setText(QCoreApplication::translate(ctx, text));
            b->setMinimumHeight(36);
            return b;
        };

        // Configuration.
        wd_welding_machine_config = group("wd_welding_machine_config", "lbl_welding_machine_config_title",
                                          "Welding Machine Configuration:", lbl_welding_machine_config_title, 10);
        QWidget* config = wd_welding_machine_config;
        auto* config_grid = static_cast<QGridLayout*>(config->layout());
        lbl_weld_type = caption(config, "lbl_weld_type", "Weld Type:");
        cmb_weld_type = box(config, "cmb_weld_type");
        lbl_communication = caption(config, "lbl_communication", "Communication:");
        cmb_communication = box(config, "cmb_communication");
        lbl_welder_type = caption(config, "lbl_welder_type", "Welder Type:");
        cmb_welder_type = box(config, "cmb_welder_type");
        pbn_comm_config = button(config, "pbn_comm_config", "Comm Config");
        lbl_working_mode = caption(config, "lbl_working_mode", "Working Mode:");
        cmb_working_mode = box(config, "cmb_working_mode");
        pbn_simulation_curve = button(config, "pbn_simulation_curve", "Simulation Curve");
        // Layout: row 1 holds weld type and communication side by side. Row 2 holds welder type
        // spanning columns 1–2, with Comm Config in column 3. Row 3 holds working mode, with
        // Simulation Curve spanning columns 2–3.
        config_grid->addWidget(lbl_welding_machine_config_title, 0, 0, 1, 4);
        config_grid->addWidget(lbl_weld_type, 1, 0);
        config_grid->addWidget(cmb_weld_type, 1, 1);
        config_grid->addWidget(lbl_communication, 1, 2);
        config_grid->addWidget(cmb_communication, 1, 3);
        config_grid->addWidget(lbl_welder_type, 2, 0);
        // Welder names run up to 24 characters: the list reaches under "Communication:".
        config_grid->addWidget(cmb_welder_type, 2, 1, 1, 2);
        config_grid->addWidget(pbn_comm_config, 2, 3);
        config_grid->addWidget(lbl_working_mode, 3, 0);
        config_grid->addWidget(cmb_working_mode, 3, 1);
        config_grid->addWidget(pbn_simulation_curve, 3, 2, 1, 2);
        for (ComboBox* wide : {cmb_weld_type, cmb_welder_type, cmb_working_mode}) wide->setMinimumWidth(130);
        // Only the box columns 1 and 3 take extra width, so the captions in columns 0 and 2 keep
        // their natural size.
        config_grid->setColumnStretch(1, 1);
        config_grid->setColumnStretch(3, 1);
        // Row 4 is empty and absorbs spare height, so rows 1–3 stay at the top.
        config_grid->setRowStretch(4, 1);

        // Communication state.
        wd_comm_state = group("wd_comm_state", "lbl_comm_state_title", "Communication State:", lbl_comm_state_title, 8);
        QWidget* state = wd_comm_state;
        auto* state_grid = static_cast<QGridLayout*>(state->layout());
        state_grid->addWidget(lbl_comm_state_title, 0, 0, 1, 6);
        // Places a caption at (row, column) and its lamp at column+1, spanning two columns and
        // aligned left. With the columns 0 and 3 used below, the left lamps sit in columns 1–2 and
        // the right lamps in 4–5. That gives six columns, which is why the title spans 6.
        auto lamp = [&](const char* caption_name, const char* text, const char* lamp_name, QLabel*& lamp_caption,
                        int row, int column) {
            lamp_caption = caption(state, caption_name, text);
            auto* l = named<QLabel>(state, lamp_name);
            l->setFixedSize(22, 22);
            state_grid->addWidget(lamp_caption, row, column);
            state_grid->addWidget(l, row, column + 1, 1, 2, Qt::AlignLeft);
            return l;
        };
        lbl_conn_status_icon = lamp("lbl_conn_status", "Connection Status:", "lbl_conn_status_icon", lbl_conn_status, 1, 0);
        lbl_wire_feeding_state_icon = lamp("lbl_wire_feeding_state", "Wire Feeding:", "lbl_wire_feeding_state_icon",
                                           lbl_wire_feeding_state, 1, 3);
        lbl_welder_ready_icon = lamp("lbl_welder_ready", "Welder Ready:", "lbl_welder_ready_icon", lbl_welder_ready, 2, 0);
        lbl_wire_retracting_state_icon = lamp("lbl_wire_retracting_state", "Wire Retracting:",
                                              "lbl_wire_retracting_state_icon", lbl_wire_retracting_state, 2, 3);
        lbl_arc_ok_icon = lamp("lbl_arc_ok", "Arc OK:", "lbl_arc_ok_icon", lbl_arc_ok, 3, 0);
        lbl_gas_flowing_state_icon = lamp("lbl_gas_flowing_state", "Gas Flowing:", "lbl_gas_flowing_state_icon",
                                          lbl_gas_flowing_state, 3, 3);
        // Fills row 4 with the caption at column, the value at column+1 and the unit at column+2.
        // The current reading therefore takes columns 0–2 and the voltage reading columns 3–5. The
        // value starts as "0.0" and is at least 44 wide so that updates do not shift the unit.
        auto reading = [&](const char* caption_name, const char* text, const char* value_name, const char* unit_name,
                           const char* unit, QLabel*& reading_caption, QLabel*& unit_label, int column) {
            reading_caption = caption(state, caption_name, text);
            auto* value = label(state, ctx, value_name, "0.0");
            value->setMinimumWidth(44);
            unit_label = label(state, ctx, unit_name, unit);
            state_grid->addWidget(reading_caption, 4, column);
            state_grid->addWidget(value, 4, column + 1);
            state_grid->addWidget(unit_label, 4, column + 2);
            return value;
        };
        lbl_feedback_current = reading("lbl_feedback_current_title", "Feedback current:", "lbl_feedback_current",
                                       "lbl_feedback_current_unit", "A", lbl_feedback_current_title,
                                       lbl_feedback_current_unit, 0);
        lbl_feedback_voltage = reading("lbl_feedback_voltage_title", "Feedback Voltage:", "lbl_feedback_voltage",
                                       "lbl_feedback_voltage_unit", "V", lbl_feedback_voltage_title,
                                       lbl_feedback_voltage_unit, 3);
        // Extra width goes to columns 2 and 5, after the units and the lamps, which keeps each
        // value next to its caption. The empty row 5 takes spare height.
        state_grid->setColumnStretch(2, 1);
        state_grid->setColumnStretch(5, 1);
        state_grid->setRowStretch(5, 1);

        // Operation.
        wd_welding_machine_operation = group("wd_welding_machine_operation", "lbl_welding_machine_operation_title",
                                             "Welding Machine Operation:", lbl_welding_machine_operation_title, 14);
        QWidget* operation = wd_welding_machine_operation;
        auto* operation_grid = static_cast<QGridLayout*>(operation->layout());
        operation_grid->addWidget(lbl_welding_machine_operation_title, 0, 0, 1, 4);
        // Places a caption, a fixed 150×36 centred edit showing "0", and a unit in columns 0–2 of
        // the given row. Current goes in row 1 and voltage in row 2.
        auto set_value = [&](const char* caption_name, const char* text, const char* edit_name, const char* unit_name,
                             const char* unit, QLabel*& value_caption, QLabel*& unit_label, int row) {
            value_caption = caption(operation, caption_name, text);
            auto* edit = named<QLineEdit>(operation, edit_name);
            edit->setText(QStringLiteral("0"));
            edit->setAlignment(Qt::AlignCenter);
            edit->setFixedSize(150, 36);
            unit_label = label(operation, ctx, unit_name, unit);
            operation_grid->addWidget(value_caption, row, 0);
            operation_grid->addWidget(edit, row, 1);
            operation_grid->addWidget(unit_label, row, 2);
            return edit;
        };
        le_set_current = set_value("lbl_set_current", "Set Current", "le_set_current", "lbl_set_current_unit", "A",
                                   lbl_set_current, lbl_set_current_unit, 1);
        le_set_voltage = set_value("lbl_set_voltage", "Set Voltage", "le_set_voltage", "lbl_set_voltage_unit", "V",
                                   lbl_set_voltage, lbl_set_voltage_unit, 2);
        operation_grid->setRowStretch(3, 1);
        // Created without a parent; adding it to operation_grid below gives it one. The buttons
        // themselves are parented to the operation group.
        auto* tools = new QGridLayout();
        tools->setSpacing(12);
        // Expanding size policies let the buttons fill their cells in both directions. Row 0 holds
        // three buttons and row 1 holds two.
        auto tool = [&](const char* name, const char* text, int row, int column) {
            auto* b = named<TouchTbn>(operation, name);
            b->setText(QCoreApplication::translate(ctx, text));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            b->setMinimumSize(150, 0);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            tools->addWidget(b, row, column);
            return b;
        };
        tbn_jog_wire_feed = tool("tbn_jog_wire_feed", "Jog Wire Feed", 0, 0);
        tbn_jog_wire_retract = tool("tbn_jog_wire_retract", "Jog Wire Retract", 0, 1);
        tbn_manual_spot_welding = tool("tbn_manual_spot_welding", "Manual Spot Welding", 0, 2);
        tbn_jog_gas_purge = tool("tbn_jog_gas_purge", "Jog Gas Purge", 1, 0);
        tbn_fault_reset = tool("tbn_fault_reset", "Fault Reset", 1, 1);
        // The tool grid spans rows 0–3 of column 3, beside the title and both set-value rows.
        // Column 3 is the only one that stretches, and column 2 keeps at least 40 for the unit
        // labels.
        operation_grid->addLayout(tools, 0, 3, 4, 1);
        operation_grid->setColumnStretch(3, 1);
        operation_grid->setColumnMinimumWidth(2, 40);

        page->addWidget(wd_welding_machine_config, 0, 0);
        page->addWidget(wd_comm_state, 0, 1);
        page->addWidget(wd_welding_machine_operation, 1, 0, 1, 2);
        // When stretch decides, spare width is shared 11:9 between the configuration and state
        // groups. Spare height is shared 2:3 between the top row and the operation row.
        page->setColumnStretch(0, 11);
        page->setColumnStretch(1, 9);
        page->setRowStretch(0, 2);
        page->setRowStretch(1, 3);
    }
};
