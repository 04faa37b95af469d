/*
 * Builds the welder IO dialog's widgets in code, as a stacked widget with a Modbus page and an IO
 * page above a Cancel/Save bar. A table of role rows drives the IO page: for each role, setupUi
 * creates a caption and a combo box in the input or output group, and stores both at the role's
 * index. WelderIOConfigForm later uses that index to reach a role's box. Both buttons are wired to
 * close the form before the form adds its own connections.
 */
#pragma once
// The IO dialog's widgets, laid out in code. Object names are the style sheet's and the tests' hooks.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <array>
#include <utility>

#include "component/combo_box.h"
#include "component/ip_address.h"
#include "component/form_builders.h"
#include "welding_machine/welder_io_config_form.h"

// One role row: its label, its box, its group, and whether it is ever shown.
struct WelderIoRoleRow {
    // Object name given to the role's caption label; the caption's text is label_text, passed
    // through translation by form_ui::label.
    const char* label_name;
    const char* label_text;
    // Object name given to the role's ComboBox.
    const char* box_name;
    // True puts the row in the Input Signal group and grid; false puts it in the Output Signal
    // group.
    bool input;
    // False rows are still built, laid out and filled with names, but WelderIOConfigForm::setupUi
    // hides their caption and box.
    bool shown;
};

// Entry i describes role i, because setupUi fills role_labels[i] and role_boxes[i] from it and the
// form indexes those arrays by Role value. Reordering rows therefore rebinds roles. Within each
// group, rows are placed in table order.
inline constexpr std::array<WelderIoRoleRow, WelderIOConfigForm::RoleCount> kWelderIoRoleRows{{
    {"lbl_welder_ready", "Welder Ready:", "cmb_welder_ready", true, true},
    {"lbl_arc_ok", "Arc OK:", "cmb_arc_ok", true, true},
    {"lbl_feedback_current", "Feedback Current:", "cmb_feedback_current", true, true},
    {"lbl_feedback_voltage", "Feedback Voltage:", "cmb_feedback_voltage", true, true},
    {"lbl_wire_feeding_state", "Wire Feeding State:", "cmb_wire_feeding_state", true, false},
    {"lbl_wire_retracting_state", "Wire Retracting State:", "cmb_wire_retracting_state", true, false},
    {"lbl_gas_flowing_state", "Gas Flowing State:", "cmb_gas_flowing_state", true, false},
    {"lbl_arc_on_off", "Arc ON/OFF:", "cmb_arc_on_off", false, true},
    {"lbl_wire_feeding", "Wire Feeding:", "cmb_wire_feeding", false, true},
    {"lbl_wire_retracting", "Wire Retracting:", "cmb_wire_retracting", false, true},
    {"lbl_gas_flowing", "Gas Flowing:", "cmb_gas_flowing", false, true},
    {"lbl_set_current", "Set Current:", "cmb_set_current", false, true},
    {"lbl_set_voltage", "Set Voltage:", "cmb_set_voltage", false, true},
    {"lbl_emer_stop", "Emer Stop:", "cmb_emer_stop", false, false},
}};

// Holds non-owning pointers to every widget; the widgets belong to the form's Qt object tree. The
// pointers are valid only after setupUi.
struct Ui_WelderIOConfigForm {
    QStackedWidget* stk_config;
    QWidget* page_modbus;
    QWidget* wd_modbus;
    QLabel* lbl_id;
    QLineEdit* le_id;
    QLabel* lbl_ip;
    IPAddress* ipaddress;
    QLabel* lbl_port;
    QLineEdit* le_port;
    QWidget* page_io;
    QWidget* wd_input_signal;
    QLabel* lbl_input_signal_title;
    QWidget* wd_output_signal;
    QLabel* lbl_output_signal_title;
    // Indexed by Role, in step with kWelderIoRoleRows.
    std::array<QLabel*, WelderIOConfigForm::RoleCount> role_labels;
    std::array<ComboBox*, WelderIOConfigForm::RoleCount> role_boxes;
    QWidget* wd_tools;
    QPushButton* pbn_cancel;
    QPushButton* pbn_save;

    // The Modbus page is added to the stack first and the IO page second, which makes their
    // indices 0 and 1. setWelderCommMode passes the mode value straight to setCurrentIndex, so
    // this order must match the mode values.
    void setupUi(QWidget* form) {
        using namespace form_ui;
        const char* ctx = "WelderIOConfigForm";
        form->setObjectName("WelderIOConfigForm");
        form->setWindowTitle(QCoreApplication::translate(ctx, "Form"));
        form->setMinimumSize(760, 470);
        form->setAttribute(Qt::WA_StyledBackground);
        auto* outer = new QVBoxLayout(form);
        outer->setContentsMargins(24, 16, 24, 16);
        outer->setSpacing(16);
        stk_config = named<QStackedWidget>(form, "stk_config");
        outer->addWidget(stk_config, 1);

        page_modbus = named<QWidget>(stk_config, "page_modbus");
        auto* modbus_page = new QVBoxLayout(page_modbus);
        wd_modbus = named<QWidget>(page_modbus, "wd_modbus");
        auto* modbus = new QGridLayout(wd_modbus);
        modbus->setHorizontalSpacing(16);
        modbus->setVerticalSpacing(16);
        lbl_id = label(wd_modbus, ctx, "lbl_id", "Slave Number:");
        le_id = named<QLineEdit>(wd_modbus, "le_id");
        lbl_ip = label(wd_modbus, ctx, "lbl_ip", "IP:");
        ipaddress = named<IPAddress>(wd_modbus, "ipaddress");
        lbl_port = label(wd_modbus, ctx, "lbl_port", "Port:");
        le_port = named<QLineEdit>(wd_modbus, "le_port");
        int row = 0;
        // Each pair becomes one grid row, with the caption in column 0 and the field in column 1.
        // The rows are id at 0, IP at 1 and port at 2.
        const std::pair<QLabel*, QWidget*> fields[] = {{lbl_id, le_id}, {lbl_ip, ipaddress}, {lbl_port, le_port}};
        for (const auto& [caption, field] : fields) {
            field->setMinimumSize(260, 36);
            modbus->addWidget(caption, row, 0);
            modbus->addWidget(field, row++, 1);
        }
        le_id->setAlignment(Qt::AlignCenter);
        le_port->setAlignment(Qt::AlignCenter);
        modbus_page->addWidget(wd_modbus, 0, Qt::AlignHCenter | Qt::AlignTop);
        stk_config->addWidget(page_modbus);

        page_io = named<QWidget>(stk_config, "page_io");
        auto* io = new QHBoxLayout(page_io);
        io->setContentsMargins(0, 0, 0, 0);
        io->setSpacing(16);
        wd_input_signal = named<QWidget>(page_io, "wd_input_signal");
        wd_output_signal = named<QWidget>(page_io, "wd_output_signal");
        lbl_input_signal_title = label(wd_input_signal, ctx, "lbl_input_signal_title", "Input Signal:");
        lbl_output_signal_title = label(wd_output_signal, ctx, "lbl_output_signal_title", "Output Signal:");
        auto* inputs = new QGridLayout(wd_input_signal);
        auto* outputs = new QGridLayout(wd_output_signal);
        for (QGridLayout* grid : {inputs, outputs}) {
            grid->setContentsMargins(16, 12, 16, 12);
            grid->setHorizontalSpacing(12);
            grid->setVerticalSpacing(10);
        }
        // The group title spans both columns of row 0, so role rows start at row 1.
        inputs->addWidget(lbl_input_signal_title, 0, 0, 1, 2);
        outputs->addWidget(lbl_output_signal_title, 0, 0, 1, 2);
        for (int role = 0; role < WelderIOConfigForm::RoleCount; ++role) {
            const WelderIoRoleRow& r = kWelderIoRoleRows[role];
            QWidget* group = r.input ? wd_input_signal : wd_output_signal;
            QGridLayout* grid = r.input ? inputs : outputs;
            role_labels[role] = label(group, ctx, r.label_name, r.label_text);
            role_boxes[role] = named<ComboBox>(group, r.box_name);
            role_boxes[role]->setMinimumSize(200, 36);
            role_boxes[role]->setPopupWidthAdaptive(true);
            // rowCount() is one past the last used row, so each role takes the next free row of
            // its own grid. For example, Welder Ready is the first input row and lands at row 1.
            // Gas Flowing State is the seventh input row and lands at row 7. In the output grid,
            // Arc ON/OFF lands at row 1 and Emer Stop at row 7.
            const int at = grid->rowCount();
            grid->addWidget(role_labels[role], at, 0);
            grid->addWidget(role_boxes[role], at, 1);
        }
        // Stretches the empty row after the last role, which keeps the rows packed at the top when
        // the group is taller than its contents.
        inputs->setRowStretch(inputs->rowCount(), 1);
        outputs->setRowStretch(outputs->rowCount(), 1);
        io->addWidget(wd_input_signal, 1);
        io->addWidget(wd_output_signal, 1);
        stk_config->addWidget(page_io);
        // Opens on the IO page, which matches the IO title the form sets in its own setupUi.
        stk_config->setCurrentWidget(page_io);

        wd_tools = named<QWidget>(form, "wd_tools");
        auto* tools = new QHBoxLayout(wd_tools);
        tools->setContentsMargins(0, 0, 0, 0);
        tools->setSpacing(24);
        pbn_cancel = named<QPushButton>(wd_tools, "pbn_cancel");
        pbn_cancel->setText(QCoreApplication::translate(ctx, "Cancel"));
        pbn_save = named<QPushButton>(wd_tools, "pbn_save");
        pbn_save->setText(QCoreApplication::translate(ctx, "Save"));
        // The stretches on both sides of the buttons keep them centred in the bar.
        tools->addStretch();
        for (QPushButton* button : {pbn_cancel, pbn_save}) {
            button->setMinimumSize(160, 40);
            tools->addWidget(button);
        }
        tools->addStretch();
        outer->addWidget(wd_tools);

        // These are connected before the form's sigFinished lambdas, so on a click the form closes
        // first and emits afterwards.
        QObject::connect(pbn_cancel, &QPushButton::clicked, form, &QWidget::close);
        QObject::connect(pbn_save, &QPushButton::clicked, form, &QWidget::close);
    }
};
