#pragma once
// The seam list page's widgets, laid out in code. Object names are the style sheet's hooks.
#include <QCheckBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include <component/form_builders.h>

struct Ui_HomeForm {
  QGridLayout* gridLayout;
  QWidget* widget_top;
  QHBoxLayout* horizontalLayout;
  QPushButton* pbn_new_seam;
  QPushButton* pbn_clear_seam;
  QWidget* widget;
  QCheckBox* cbx_enable_retract;
  QLabel* lb_enable_retract;
  QWidget* wd_input_retract;
  QLabel* lb_retract;
  QLineEdit* led_retract_dst;
  QLabel* lb_retract_unit;
  QWidget* widget_table;
  QWidget* widget_flow;
  QGridLayout* glay_tree;

  void setupUi(QWidget* form) {
    using form_ui::named;
    const char* ctx = "HomeForm";
    auto tr = [ctx](const char* text) { return QCoreApplication::translate(ctx, text); };
    form->setObjectName("HomeForm");
    form->setWindowTitle(tr("Form"));
    gridLayout = new QGridLayout(form);
    gridLayout->setObjectName("gridLayout");
    gridLayout->setContentsMargins(0, 0, 0, 0);

    widget_top = named<QWidget>(form, "widget_top");
    horizontalLayout = new QHBoxLayout(widget_top);
    horizontalLayout->setObjectName("horizontalLayout");
    // Narrower than the 45 px the form was drawn with, so that the retract row fits beside the
    // buttons on the pendant's node area (about 780 px) without cutting its texts.
    horizontalLayout->setSpacing(30);
    horizontalLayout->setContentsMargins(30, -1, 30, -1);
    pbn_new_seam = named<QPushButton>(widget_top, "pbn_new_seam");
    pbn_new_seam->setText(tr("New Seam"));
    pbn_new_seam->setMinimumSize(120, 40);
    pbn_new_seam->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // never below its text
    pbn_clear_seam = named<QPushButton>(widget_top, "pbn_clear_seam");
    pbn_clear_seam->setText(tr("Clear Seam"));
    pbn_clear_seam->setMinimumSize(120, 40);
    pbn_clear_seam->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    horizontalLayout->addWidget(pbn_new_seam);
    horizontalLayout->addWidget(pbn_clear_seam);

    widget = named<QWidget>(widget_top, "widget");
    auto* retract = new QHBoxLayout(widget);
    retract->setContentsMargins(0, 0, 0, 0);
    cbx_enable_retract = named<QCheckBox>(widget, "cbx_enable_retract");
    lb_enable_retract = named<QLabel>(widget, "lb_enable_retract");
    lb_enable_retract->setText(tr("Enable Retract"));
    retract->addWidget(cbx_enable_retract);
    retract->addWidget(lb_enable_retract);
    retract->addStretch();
    wd_input_retract = named<QWidget>(widget, "wd_input_retract");
    auto* input = new QHBoxLayout(wd_input_retract);
    input->setContentsMargins(0, 0, 0, 0);
    lb_retract = named<QLabel>(wd_input_retract, "lb_retract");
    lb_retract->setText(tr("Retract Distance:"));
    led_retract_dst = named<QLineEdit>(wd_input_retract, "led_retract_dst");
    led_retract_dst->setFixedSize(60, 38);
    lb_retract_unit = named<QLabel>(wd_input_retract, "lb_retract_unit");
    lb_retract_unit->setText(tr("mm"));
    input->addWidget(lb_retract);
    input->addWidget(led_retract_dst);
    input->addWidget(lb_retract_unit);
    retract->addWidget(wd_input_retract);
    horizontalLayout->addWidget(widget, 1);
    gridLayout->addWidget(widget_top, 0, 0, 1, 2);

    widget_table = named<QWidget>(form, "widget_table");
    widget_table->setMinimumWidth(400);
    widget_flow = named<QWidget>(form, "widget_flow");
    glay_tree = new QGridLayout(widget_flow);
    glay_tree->setObjectName("glay_tree");
    glay_tree->setContentsMargins(1, 1, 1, 1);
    gridLayout->addWidget(widget_table, 1, 0);
    gridLayout->addWidget(widget_flow, 1, 1);
    // The table gets the room the preview can spare, for the seams' names beside its fixed
    // columns. The preview, drawn to its width, keeps its rows (500 px wide) readable: at least
    // 3/4 of their size beside its vertical scroll bar.
    widget_flow->setMinimumWidth(409);
    gridLayout->setColumnStretch(0, 3);
    gridLayout->setColumnStretch(1, 2);
  }
};
