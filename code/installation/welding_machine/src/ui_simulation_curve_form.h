/*
 * Builds the conversion-curve dialog in code. On a styled background setupUi stacks a top row, a
 * tab widget with four pages, and a centred Close/Confirm row. The top row's grid holds four
 * checkable page buttons in columns 0–3, the welder combo in column 5, and Add, Delete and Rename
 * in columns 6–8. Each page button joins bg_curve with its column as id, which matches the tab
 * index of the page created in the same order. fitToFonts is separate because it needs polished
 * fonts, so it must run after setupUi.
 */
#pragma once
// The conversion-curve dialog's widgets, laid out in code. Object names are the style sheet's hooks.

#include <algorithm>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWidget>

#include "component/combo_box.h"

class Ui_SimulationCurveForm {
public:
    QVBoxLayout* vly_main;
    QWidget* wd_bg;
    QVBoxLayout* vly_bg;
    QWidget* wd_welder_type;
    QGridLayout* gly_welder_type;
    QPushButton* pbn_feedback_v;
    QPushButton* pbn_feedback_c;
    QPushButton* pbn_set_v;
    QPushButton* pbn_set_c;
    ComboBox* cmb_welder_type;
    QToolButton* tbn_add;
    QToolButton* tbn_delete;
    QToolButton* tbn_rename;
    QTabWidget* tb_curve;
    QWidget* wd_feedback_voltage;
    QHBoxLayout* hly_feedback_voltage;
    QWidget* wd_feedback_current;
    QHBoxLayout* hly_feedback_current;
    QWidget* wd_set_voltage;
    QHBoxLayout* hly_set_voltage;
    QWidget* wd_set_current;
    QHBoxLayout* hly_set_current;
    QHBoxLayout* hly_buttons;
    QPushButton* pbn_close;
    QPushButton* pbn_confirm;
    QButtonGroup* bg_curve;

    void setupUi(QWidget* form) {
        form->setObjectName("SimulationCurveForm");
        vly_main = new QVBoxLayout(form);
        vly_main->setContentsMargins(0, 0, 0, 0);
        wd_bg = new QWidget(form);
        wd_bg->setObjectName("wd_bg");
        wd_bg->setAttribute(Qt::WA_StyledBackground);
        vly_main->addWidget(wd_bg);
        vly_bg = new QVBoxLayout(wd_bg);
        vly_bg->setContentsMargins(24, 16, 24, 20);
        vly_bg->setSpacing(12);

        wd_welder_type = new QWidget(wd_bg);
        wd_welder_type->setObjectName("wd_welder_type");
        wd_welder_type->setAttribute(Qt::WA_StyledBackground);
        gly_welder_type = new QGridLayout(wd_welder_type);
        gly_welder_type->setContentsMargins(0, 0, 0, 4);
        gly_welder_type->setHorizontalSpacing(8);
        // Exclusive, so checking one page button unchecks the others.
        bg_curve = new QButtonGroup(form);
        bg_curve->setExclusive(true);
        pbn_feedback_v = pageButton("pbn_feedback_v", "Feedback Voltage", 0);
        pbn_feedback_c = pageButton("pbn_feedback_c", "Feedback Current", 1);
        pbn_set_v = pageButton("pbn_set_v", "Set Voltage", 2);
        pbn_set_c = pageButton("pbn_set_c", "Set Current", 3);
        // Matches tab index 0, set current below.
        pbn_feedback_v->setChecked(true);
        gly_welder_type->setColumnStretch(5, 1);  // the room left in the row goes to the welder names

        cmb_welder_type = new ComboBox(wd_welder_type);
        cmb_welder_type->setObjectName("cmb_welder_type");
        // 195 px is also the floor that fitToFonts keeps.
        cmb_welder_type->setMinimumSize(195, 36);
        cmb_welder_type->setFixedHeight(36);
        gly_welder_type->addWidget(cmb_welder_type, 0, 5);
        tbn_add = toolButton("tbn_add", "Add", 6);
        tbn_delete = toolButton("tbn_delete", "Delete", 7);
        tbn_rename = toolButton("tbn_rename", "Rename", 8);
        vly_bg->addWidget(wd_welder_type);

        tb_curve = new QTabWidget(wd_bg);
        tb_curve->setObjectName("tb_curve");
        // Each call fills the Ui member layout through the reference parameter.
        wd_feedback_voltage = page("wd_feedback_voltage", "hly_feedback_voltage", hly_feedback_voltage);
        wd_feedback_current = page("wd_feedback_current", "hly_feedback_current", hly_feedback_current);
        wd_set_voltage = page("wd_set_voltage", "hly_set_voltage", hly_set_voltage);
        wd_set_current = page("wd_set_current", "hly_set_current", hly_set_current);
        tb_curve->setCurrentIndex(0);
        vly_bg->addWidget(tb_curve, 1);

        hly_buttons = new QHBoxLayout();
        hly_buttons->setSpacing(24);
        hly_buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        pbn_close = dialogButton("pbn_close", "Close");
        pbn_confirm = dialogButton("pbn_confirm", "Confirm");
        // Spacers on both sides centre the two buttons.
        hly_buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        vly_bg->addLayout(hly_buttons);
    }

    // Widths from the fonts the style sheet gives (known only once the widgets are polished): the
    // checked page's caption is bold, and a welder name may have the 24 characters the rename
    // keyboard accepts (the list's arrow and padding beside it).
    void fitToFonts() {
        for (QPushButton* b : {pbn_feedback_v, pbn_feedback_c, pbn_set_v, pbn_set_c}) {
            b->ensurePolished();
            QFont bold = b->font();
            bold.setBold(true);
            // Measured in bold with 16 px added, so the caption still fits when the checked button
            // turns bold.
            b->setMinimumWidth(QFontMetrics(bold).horizontalAdvance(b->text()) + 16);
        }
        cmb_welder_type->ensurePolished();
        cmb_welder_type->setMinimumWidth(
            std::max(195, cmb_welder_type->fontMetrics().horizontalAdvance(QString(24, QLatin1Char('x'))) + 48));
    }

private:
    static QString text(const char* source) { return QCoreApplication::translate("SimulationCurveForm", source); }

    // Needs wd_welder_type, gly_welder_type and bg_curve to exist already, so setupUi creates them
    // first.
    QPushButton* pageButton(const char* name, const char* label, int column) {
        auto* b = new QPushButton(wd_welder_type);
        b->setObjectName(name);
        b->setText(text(label));
        b->setCheckable(true);
        b->setMinimumHeight(36);
        b->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);  // the free room goes to the names
        gly_welder_type->addWidget(b, 0, column);
        // The id is the grid column, and the dialog treats it as the tab index.
        bg_curve->addButton(b, column);
        return b;
    }

    QToolButton* toolButton(const char* name, const char* label, int column) {
        auto* b = new QToolButton(wd_welder_type);
        b->setObjectName(name);
        b->setText(text(label));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setMinimumSize(56, 52);  // a 24 px icon with its caption under it
        gly_welder_type->addWidget(b, 0, column);
        return b;
    }

    // The page starts without a parent; addTab gives the tab widget ownership. The caption is
    // empty because pages are switched through the page buttons.
    QWidget* page(const char* name, const char* layout_name, QHBoxLayout*& layout) {
        auto* w = new QWidget();
        w->setObjectName(name);
        layout = new QHBoxLayout(w);
        layout->setObjectName(layout_name);
        layout->setContentsMargins(0, 0, 0, 0);
        tb_curve->addTab(w, QString());
        return w;
    }

    // Appends to hly_buttons, so that layout must be created before this is called.
    QPushButton* dialogButton(const char* name, const char* label) {
        auto* b = new QPushButton(wd_bg);
        b->setObjectName(name);
        b->setText(text(label));
        b->setMinimumSize(120, 36);
        hly_buttons->addWidget(b);
        return b;
    }
};
