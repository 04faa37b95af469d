/*
 * Builds the fitting form's widgets in code. setupUi splits the form into the FittingPlot on the
 * left and a table panel on the right. The panel holds a right-aligned row of Reset, Delete and
 * Add buttons above a table with no in-cell editing. Every widget pointer is valid only after
 * setupUi, and the private button helper appends to hly_buttons, so that layout must exist before
 * it is called.
 */
#pragma once
// The fitting form's widgets, laid out in code: the plot on the left; buttons and table on the right.

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QSpacerItem>
#include <QTableView>
#include <QVBoxLayout>
#include <QWidget>

#include "component/icon_font_button.h"
#include "welding_machine/fitting_plot.h"

class Ui_FittingForm {
public:
    QHBoxLayout* hly_main;
    FittingPlot* fitting_plot;
    QWidget* wd_table;
    QVBoxLayout* vly_table;
    QHBoxLayout* hly_buttons;
    NavToolButton* pbn_reset;
    NavToolButton* pbn_delete;
    NavToolButton* pbn_add;
    QTableView* tbv_matching;

    void setupUi(QWidget* form) {
        form->setObjectName("FittingForm");
        hly_main = new QHBoxLayout(form);
        hly_main->setContentsMargins(0, 8, 0, 0);
        hly_main->setSpacing(16);

        fitting_plot = new FittingPlot(form);
        fitting_plot->setObjectName("fitting_plot");
        // Plot and panel both have stretch 1, so they share spare width equally.
        hly_main->addWidget(fitting_plot, 1);

        wd_table = new QWidget(form);
        wd_table->setObjectName("wd_table");
        vly_table = new QVBoxLayout(wd_table);
        vly_table->setContentsMargins(0, 0, 0, 0);
        vly_table->setSpacing(8);
        // Created without a parent; adding it to vly_table below gives it its owner.
        hly_buttons = new QHBoxLayout();
        hly_buttons->setSpacing(8);
        // The leading expanding spacer pushes the three buttons to the right edge.
        hly_buttons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        pbn_reset = button(wd_table, "pbn_reset", "Reset");
        pbn_delete = button(wd_table, "pbn_delete", "Delete");
        pbn_add = button(wd_table, "pbn_add", "Add");
        vly_table->addLayout(hly_buttons);

        tbv_matching = new QTableView(wd_table);
        tbv_matching->setObjectName("tbv_matching");
        // Cells cannot be edited in place, and a click selects exactly one whole row.
        tbv_matching->setEditTriggers(QAbstractItemView::NoEditTriggers);
        tbv_matching->setSelectionMode(QAbstractItemView::SingleSelection);
        tbv_matching->setSelectionBehavior(QAbstractItemView::SelectRows);
        tbv_matching->setShowGrid(true);
        tbv_matching->verticalHeader()->setVisible(false);
        // Setting both the minimum and the default height gives every row 40 px unless a row is
        // resized later.
        tbv_matching->verticalHeader()->setMinimumSectionSize(40);
        tbv_matching->verticalHeader()->setDefaultSectionSize(40);
        tbv_matching->horizontalHeader()->setStretchLastSection(false);
        vly_table->addWidget(tbv_matching);
        hly_main->addWidget(wd_table, 1);
    }

private:
    NavToolButton* button(QWidget* parent, const char* name, const char* text) {
        auto* b = new NavToolButton(parent);
        b->setObjectName(name);
        b->setText(QCoreApplication::translate("FittingForm", text));
        // Each button is at least 96 by 36 px, whatever its translated caption.
        b->setMinimumSize(96, 36);
        hly_buttons->addWidget(b);
        return b;
    }
};
