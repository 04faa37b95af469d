/*
 * Builds the pass editor's and the calculation dialog's widgets in code. Each setupUi creates the
 * widgets under the given form and fills the struct's pointers. The pointers are therefore unset
 * until setupUi runs, and the widgets live as long as the form. The channel_ui helpers make named
 * buttons and line edits with a minimum size, and buttons also get a text translated in the given
 * context. The pass editor lays out its fields on a grid with unit labels. The dialog places a
 * picture beside its four input fields.
 */
#pragma once
// The pass editor's and the calculation dialog's widgets, laid out in code. Object names are the
// style sheet's hooks.

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "component/combo_box.h"
#include "component/form_builders.h"

namespace channel_ui {

using form_ui::label;
using form_ui::named;

// The text is translated in the caller's context, so the same helper serves several forms and
// keeps each form's translations.
inline QPushButton* button(QWidget* parent, const char* context, const char* name, const char* text, QSize min) {
    auto* b = named<QPushButton>(parent, name);
    b->setText(QCoreApplication::translate(context, text));
    b->setMinimumSize(min);
    return b;
}

inline QLineEdit* edit(QWidget* parent, const char* name, QSize min) {
    auto* e = named<QLineEdit>(parent, name);
    e->setMinimumSize(min);
    return e;
}

}  // namespace channel_ui

struct Ui_EditChannelForm {
    QWidget* wd_title;
    QLabel* lbl_channel_id;
    QWidget* wd_content;
    ComboBox* cmb_names;
    QLineEdit* le_y;
    QLineEdit* le_z;
    QLineEdit* le_a;
    QLineEdit* le_b;
    QLabel* lbl_y_unit;
    QLabel* lbl_z_unit;
    QLabel* lbl_a_unit;
    QLabel* lbl_b_unit;
    QWidget* wd_tools;
    QPushButton* pbn_cancel;
    QPushButton* pbn_save;

    // Lays out a title strip, a grid of the skill and the four offsets, and a row of Cancel and
    // Save.
    void setupUi(QWidget* form) {
        using namespace channel_ui;
        const char* ctx = "EditChannelForm";
        form->setObjectName("EditChannelForm");
        // The form's initial size before its layouts take over.
        form->resize(786, 461);
        form->setWindowTitle(QCoreApplication::translate(ctx, "Form"));
        auto* outer = new QVBoxLayout(form);
        outer->setContentsMargins(0, 0, 0, 0);

        wd_title = named<QWidget>(form, "wd_title");
        auto* title = new QHBoxLayout(wd_title);
        lbl_channel_id = named<QLabel>(wd_title, "lbl_channel_id");
        lbl_channel_id->setAlignment(Qt::AlignCenter);
        title->addWidget(lbl_channel_id);
        outer->addWidget(wd_title);

        wd_content = named<QWidget>(form, "wd_content");
        auto* grid = new QGridLayout(wd_content);
        grid->setHorizontalSpacing(10);
        grid->setVerticalSpacing(30);
        grid->setContentsMargins(30, 30, 30, 30);
        grid->addWidget(label(wd_content, ctx, "lbl_skill_name", "Skill Name:"), 0, 0);
        cmb_names = named<ComboBox>(wd_content, "cmb_names");
        cmb_names->setMinimumSize(200, 40);
        grid->addWidget(cmb_names, 0, 1);
        const QSize field(200, 40);
        // For each row, the label goes in column col, the field in col + 1 and the unit in col +
        // 2. Y and Z fill columns 0 to 2 and A and B fill columns 3 to 5.
        struct Row { const char* text; const char* edit; const char* unit; const char* unit_text; QLineEdit** e; QLabel** u; int row; int col; };
        // Y and Z start with "mm" as their unit text, and A and B show a degree sign.
        const Row rows[] = {{"Y:", "le_y", "lbl_y_unit", "mm", &le_y, &lbl_y_unit, 1, 0},
                            {"A:", "le_a", "lbl_a_unit", "\u00b0", &le_a, &lbl_a_unit, 1, 3},
                            {"Z:", "le_z", "lbl_z_unit", "mm", &le_z, &lbl_z_unit, 2, 0},
                            {"B:", "le_b", "lbl_b_unit", "\u00b0", &le_b, &lbl_b_unit, 2, 3}};
        for (const auto& r : rows) {
            grid->addWidget(label(wd_content, ctx, "", r.text), r.row, r.col);
            *r.e = edit(wd_content, r.edit, field);
            grid->addWidget(*r.e, r.row, r.col + 1);
            *r.u = named<QLabel>(wd_content, r.unit);
            (*r.u)->setText(QString::fromUtf8(r.unit_text));
            grid->addWidget(*r.u, r.row, r.col + 2);
        }
        // The content grid takes all spare height, so the title and buttons stay at their natural
        // height.
        outer->addWidget(wd_content, 1);

        wd_tools = named<QWidget>(form, "wd_tools");
        auto* tools = new QHBoxLayout(wd_tools);
        pbn_cancel = button(wd_tools, ctx, "pbn_cancel", "Cancel", QSize(127, 36));
        pbn_save = button(wd_tools, ctx, "pbn_save", "Save", QSize(127, 36));
        // The stretches keep the two buttons centred with equal gaps at any width.
        tools->addStretch();
        tools->addWidget(pbn_cancel);
        tools->addStretch();
        tools->addWidget(pbn_save);
        tools->addStretch();
        outer->addWidget(wd_tools);

        // Both buttons close the form. Save closes it just as Cancel does, so anything stored on
        // Save must come from other connections to pbn_save.
        QObject::connect(pbn_cancel, &QPushButton::clicked, form, &QWidget::close);
        QObject::connect(pbn_save, &QPushButton::clicked, form, &QWidget::close);
    }
};

struct Ui_AutoCalcForm {
    QLabel* lbl_description_icon;
    QWidget* wd_params;
    QLabel* lbl_title;
    QLineEdit* le_bead_thickness;
    QLineEdit* le_bead_width;
    QLineEdit* le_seam_thickness;
    QLineEdit* le_seam_width;
    QPushButton* pbn_cancel;
    QPushButton* pbn_calc;

    // Lays out the picture and the input grid side by side, with Cancel and Calculate below.
    void setupUi(QWidget* form) {
        using namespace channel_ui;
        const char* ctx = "AutoCalcForm";
        form->setObjectName("AutoCalcForm");
        form->resize(918, 573);
        // The minimum width keeps the 397-pixel picture and the input fields side by side.
        form->setMinimumWidth(918);
        form->setWindowTitle(QCoreApplication::translate(ctx, "Form"));
        auto* outer = new QVBoxLayout(form);
        auto* body = new QHBoxLayout;
        lbl_description_icon = named<QLabel>(form, "lbl_description_icon");
        lbl_description_icon->setMinimumSize(397, 306);
        body->addWidget(lbl_description_icon);
        wd_params = named<QWidget>(form, "wd_params");
        auto* grid = new QGridLayout(wd_params);
        grid->setHorizontalSpacing(8);
        grid->setVerticalSpacing(30);
        lbl_title = label(wd_params, ctx, "lbl_title", "Input Parameters:");
        // The title spans the label, field and unit columns of row 0.
        grid->addWidget(lbl_title, 0, 0, 1, 3);
        struct Row { const char* text; const char* edit; QLineEdit** e; };
        const Row rows[] = {{"Weld Bead Thickness:", "le_bead_thickness", &le_bead_thickness},
                            {"Weld Bead Width:", "le_bead_width", &le_bead_width},
                            {"Weld  Seam Thickness:", "le_seam_thickness", &le_seam_thickness},
                            {"Weld Seam Width:", "le_seam_width", &le_seam_width}};
        // Fields start at grid row 1, below the title.
        int row = 1;
        for (const auto& r : rows) {
            grid->addWidget(label(wd_params, ctx, "", r.text), row, 0);
            *r.e = named<QLineEdit>(wd_params, r.edit);
            (*r.e)->setFixedHeight(40);
            grid->addWidget(*r.e, row, 1);
            // Every input field's unit is fixed to millimetres.
            grid->addWidget(label(wd_params, ctx, "", "mm"), row, 2);
            ++row;
        }
        // The input grid takes the spare width, and the picture keeps its minimum size.
        body->addWidget(wd_params, 1);
        outer->addLayout(body, 1);
        auto* buttons = new QHBoxLayout;
        pbn_cancel = button(form, ctx, "pbn_cancel", "Cancel", QSize(120, 36));
        pbn_calc = button(form, ctx, "pbn_calc", "Calculate", QSize(120, 36));
        buttons->addStretch();
        buttons->addWidget(pbn_cancel);
        // A fixed 57-pixel gap separates the two buttons, and stretches centre the pair.
        buttons->addSpacing(57);
        buttons->addWidget(pbn_calc);
        buttons->addStretch();
        outer->addLayout(buttons);
    }
};
