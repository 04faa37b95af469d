/*
 * Builds the multilayer page's widget tree in code, inside setupUi on a caller-supplied form. The
 * page is one wd_main column that stacks three parts. The first is a top row with the layer name
 * combo and four tool buttons. The second is a thin separator line. The third is a lower row: a
 * basic-settings column on the left, capped in width, and the pass table column on the right,
 * which takes the rest. Every pointer member stays unset until setupUi has run, and each widget
 * ends up inside the form's layout tree.
 */
#pragma once
// The layer page's widgets, laid out in code. Object names are the style sheet's hooks.

#include <QFrame>
#include <QHeaderView>
#include <QTableWidget>
#include <QToolButton>

#include "ui_channel_forms.h"

// Plain holder of widget pointers: only setupUi assigns them, and nothing here deletes them.
struct Ui_MultilayerInstallationNodeView {
    QWidget* wd_main;
    QWidget* wd_mult_layer;
    QLabel* lbl_name_title;
    ComboBox* cmb_layers;
    QToolButton* tbn_default;
    QToolButton* tbn_add;
    QToolButton* tbn_delete;
    QToolButton* tbn_rename;
    QWidget* wd_basic;
    QLabel* lbl_basic_settings_title;
    QLabel* lbl_fillet_radius_title;
    QLineEdit* le_fillet_radius;
    QLabel* lbl_fillet_radius_unit;
    QLabel* lbl_weld_types_title;
    ComboBox* cmb_weld_type;
    QWidget* wd_description;
    QLabel* lbl_y_description;
    QLabel* lbl_z_description;
    QLabel* lbl_a_description;
    QLabel* lbl_b_description;
    QLabel* lbl_description_icon;
    QWidget* wd_mult_channel;
    QPushButton* pbn_add_pass;
    QPushButton* pbn_auto_calc;
    QTableWidget* tbw_pass;

    // The order of the addWidget calls below is the on-screen order, top to bottom and left to
    // right.
    void setupUi(QWidget* form) {
        using namespace channel_ui;
        // Translation context for every visible string, so translations must be filed under this
        // name.
        const char* ctx = "MultilayerInstallationNodeView";
        form->setObjectName("MultilayerInstallationNodeView");
        form->setWindowTitle(QCoreApplication::translate(ctx, "Form"));
        auto* outer = new QVBoxLayout(form);
        // Zero margins let wd_main fill the form edge to edge; the gaps come from each part's own
        // 28 px side margins.
        outer->setContentsMargins(0, 0, 0, 0);
        wd_main = named<QWidget>(form, "wd_main");
        outer->addWidget(wd_main);
        auto* main = new QVBoxLayout(wd_main);
        main->setContentsMargins(0, 0, 0, 0);
        // The parts touch one another, and their inner margins set the space between them.
        main->setSpacing(0);

        wd_mult_layer = named<QWidget>(wd_main, "wd_mult_layer");
        auto* top = new QHBoxLayout(wd_mult_layer);
        top->setContentsMargins(28, 20, 28, 20);
        top->setSpacing(18);
        lbl_name_title = label(wd_mult_layer, ctx, "lbl_name_title", "Name:");
        cmb_layers = named<ComboBox>(wd_mult_layer, "cmb_layers");
        cmb_layers->setMinimumSize(260, 36);  // the default name "Multi-Layer Multi-Pass_1" in full
        cmb_layers->setFixedHeight(36);
        // The width can grow past the 260 minimum for longer names, while the height stays pinned
        // at 36.
        cmb_layers->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        top->addWidget(lbl_name_title);
        top->addWidget(cmb_layers);
        // This stretch and the one after the buttons centre the four tool buttons in the space
        // right of the combo.
        top->addStretch();
        // Creates one tool button with its text translated under ctx and placed under the icon,
        // then appends it to the top row, so the call order below sets the button order.
        auto tool = [&](const char* name, const char* text) {
            auto* b = named<QToolButton>(wd_mult_layer, name);
            b->setText(QCoreApplication::translate(ctx, text));
            b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
            top->addWidget(b);
            return b;
        };
        tbn_default = tool("tbn_default", "Default");
        tbn_add = tool("tbn_add", "Add");
        tbn_delete = tool("tbn_delete", "Delete");
        tbn_rename = tool("tbn_rename", "Rename");
        top->addStretch();
        main->addWidget(wd_mult_layer);

        // The separator's 28 px side margins match the top row, so the line spans the same width
        // as the content above it.
        auto* separator = named<QWidget>(wd_main, "widget");
        auto* separator_layout = new QHBoxLayout(separator);
        separator_layout->setContentsMargins(28, 0, 28, 0);
        auto* line = named<QFrame>(separator, "line");
        line->setFrameShape(QFrame::HLine);
        line->setFrameShadow(QFrame::Plain);
        // A plain shadow with width 2 draws a solid 2 px rule.
        line->setLineWidth(2);
        separator_layout->addWidget(line);
        main->addWidget(separator);

        // Made without a parent; main takes it over through addLayout at the end.
        auto* lower = new QHBoxLayout;
        wd_basic = named<QWidget>(wd_main, "wd_basic");
        // Keeps the settings column narrow; the pass column gets stretch 1 and takes the remaining
        // width.
        wd_basic->setMaximumWidth(417);
        auto* basic = new QVBoxLayout(wd_basic);
        // Right margin 0 because the pass column sits directly to the right.
        basic->setContentsMargins(28, 18, 0, 18);
        lbl_basic_settings_title = label(wd_basic, ctx, "lbl_basic_settings_title", "Basic Settings:");
        basic->addWidget(lbl_basic_settings_title);
        auto* grid = new QGridLayout;
        grid->setHorizontalSpacing(6);
        // The 30 px vertical gap separates the fillet-radius row from the weld-type row.
        grid->setVerticalSpacing(30);
        lbl_fillet_radius_title = label(wd_basic, ctx, "lbl_fillet_radius_title", "Fillet Radius:");
        le_fillet_radius = edit(wd_basic, "le_fillet_radius", QSize(128, 36));
        lbl_fillet_radius_unit = named<QLabel>(wd_basic, "lbl_fillet_radius_unit");
        lbl_weld_types_title = label(wd_basic, ctx, "lbl_weld_types_title", "Weld Types:");
        cmb_weld_type = named<ComboBox>(wd_basic, "cmb_weld_type");
        cmb_weld_type->setFixedHeight(36);
        grid->addWidget(lbl_fillet_radius_title, 0, 0);
        grid->addWidget(le_fillet_radius, 0, 1);
        grid->addWidget(lbl_fillet_radius_unit, 0, 2);
        grid->addWidget(lbl_weld_types_title, 1, 0);
        // Row 1, one row high and two columns wide, so the weld-type combo lines up under the edit
        // plus its unit label.
        grid->addWidget(cmb_weld_type, 1, 1, 1, 2);
        basic->addLayout(grid);
        wd_description = named<QWidget>(wd_basic, "wd_description");
        auto* description = new QVBoxLayout(wd_description);
        description->setSpacing(25);
        // Filled through pointers to the members so the four labels share one creation path; y, z,
        // a, b is also their top-to-bottom order.
        for (auto* target : {&lbl_y_description, &lbl_z_description, &lbl_a_description, &lbl_b_description}) {
            *target = new QLabel(wd_description);
            (*target)->setWordWrap(true);
            description->addWidget(*target);
        }
        // These labels were made with plain new, so their object names are set here.
        lbl_y_description->setObjectName("lbl_y_description");
        lbl_z_description->setObjectName("lbl_z_description");
        lbl_a_description->setObjectName("lbl_a_description");
        lbl_b_description->setObjectName("lbl_b_description");
        basic->addWidget(wd_description);
        auto* picture = named<QWidget>(wd_basic, "widget_3");
        picture->setMinimumHeight(100);
        auto* picture_layout = new QHBoxLayout(picture);
        lbl_description_icon = named<QLabel>(picture, "lbl_description_icon");
        // A fixed size with no scaling, so the picture is shown at its own size, clipped or padded
        // to 193×189.
        lbl_description_icon->setFixedSize(193, 189);
        lbl_description_icon->setScaledContents(false);
        picture_layout->addWidget(lbl_description_icon, 0, Qt::AlignRight | Qt::AlignTop);
        // Stretch 1 gives the picture area whatever height is left in the settings column.
        basic->addWidget(picture, 1);
        lower->addWidget(wd_basic);

        wd_mult_channel = named<QWidget>(wd_main, "wd_mult_channel");
        auto* channel = new QVBoxLayout(wd_mult_channel);
        auto* buttons = named<QWidget>(wd_mult_channel, "widget_4");
        // The cap of 82 equals 25 top margin + 32 button height + 25 bottom margin.
        buttons->setMaximumHeight(82);
        auto* button_row = new QHBoxLayout(buttons);
        button_row->setContentsMargins(0, 25, 48, 25);
        button_row->setSpacing(33);
        // The stretch pushes both buttons to the right end of the bar, 48 px from the edge.
        button_row->addStretch();
        pbn_add_pass = button(buttons, ctx, "pbn_add_pass", "Add Pass", QSize(0, 32));
        pbn_auto_calc = button(buttons, ctx, "pbn_auto_calc", "Auto Calculation", QSize(0, 32));
        // Pins each button at 32 px high regardless of the size hint passed to button().
        pbn_add_pass->setFixedHeight(32);
        pbn_auto_calc->setFixedHeight(32);
        button_row->addWidget(pbn_add_pass);
        button_row->addWidget(pbn_auto_calc);
        channel->addWidget(buttons);
        tbw_pass = named<QTableWidget>(wd_mult_channel, "tbw_pass");
        // The table is read-only, with no selection and no row numbers, so only code can change
        // its cells.
        tbw_pass->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tbw_pass->setSelectionMode(QAbstractItemView::NoSelection);
        tbw_pass->verticalHeader()->setVisible(false);
        // Stretch 1 lets the table take all the height below the button bar.
        channel->addWidget(tbw_pass, 1);
        lower->addWidget(wd_mult_channel, 1);
        // Stretch 1 gives the lower row all the height left below the top row and the separator.
        main->addLayout(lower, 1);
    }
};
