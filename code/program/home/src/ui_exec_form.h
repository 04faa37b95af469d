/*
 * Ui_ExecForm builds the run confirmation in code: a row with an icon and two tips joined by a
 * comma label, two choices between the original trajectory and a fast simulation, and centered
 * Cancel and Confirm buttons. setupUi fills every pointer member and must run before any member is
 * used. Every text is translated in the "ExecForm" context.
 */
#pragma once
// The run confirmation's widgets, laid out in code. Object names are the style sheet's hooks.
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

#include <component/form_builders.h>

// A choice that a tap anywhere on its row selects, not only on its indicator and text.
class RowRadioButton : public QRadioButton {
 public:
  using QRadioButton::QRadioButton;

 protected:
  // Any point inside the button's own rectangle counts, so all the width the layout gives it can
  // be tapped.
  bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }
};

// The members are uninitialized until setupUi assigns them.
struct Ui_ExecForm {
  QVBoxLayout* verticalLayout_2;
  QWidget* widget;
  QHBoxLayout* horizontalLayout;
  QLabel* lbl_pic;
  QLabel* lbl_tip1;
  QLabel* label;
  QLabel* lbl_tip2;
  QWidget* widget_sim;
  QVBoxLayout* verticalLayout;
  QRadioButton* rbn_sim_origin;
  QRadioButton* rbn_sim_fast;
  QWidget* widget_3;
  QHBoxLayout* horizontalLayout_2;
  QPushButton* pbn_cancel;
  QPushButton* pbn_confirm;

  void setupUi(QWidget* form) {
    using form_ui::named;
    const char* ctx = "ExecForm";
    auto tr = [ctx](const char* text) { return QCoreApplication::translate(ctx, text); };
    form->setObjectName("ExecForm");
    form->resize(594, 270);
    form->setMinimumWidth(405);
    form->setWindowTitle(tr("Form"));

    verticalLayout_2 = new QVBoxLayout(form);
    verticalLayout_2->setObjectName("verticalLayout_2");
    // -1 keeps the style's default top and bottom margins; only the sides are set to 20.
    verticalLayout_2->setContentsMargins(20, -1, 20, -1);

    widget = named<QWidget>(form, "widget");
    widget->setMinimumHeight(50);
    horizontalLayout = new QHBoxLayout(widget);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setSpacing(0);  // the tips and their comma read as one line
    lbl_pic = named<QLabel>(widget, "lbl_pic");
    lbl_pic->setFixedSize(20, 20);
    lbl_tip1 = named<QLabel>(widget, "lbl_tip1");
    label = named<QLabel>(widget, "label");
    label->setText(tr(", "));
    lbl_tip2 = named<QLabel>(widget, "lbl_tip2");
    horizontalLayout->addWidget(lbl_pic);
    horizontalLayout->addSpacing(10);
    horizontalLayout->addWidget(lbl_tip1);
    horizontalLayout->addWidget(label);
    horizontalLayout->addWidget(lbl_tip2);
    horizontalLayout->addStretch();
    verticalLayout_2->addWidget(widget);

    widget_sim = named<QWidget>(form, "widget_sim");
    verticalLayout = new QVBoxLayout(widget_sim);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(20);
    verticalLayout->setContentsMargins(60, -1, -1, -1);
    // Built as RowRadioButton for the row-wide hit area and stored as a plain QRadioButton
    // pointer.
    rbn_sim_origin = named<RowRadioButton>(widget_sim, "rbn_sim_origin");
    rbn_sim_origin->setText(tr("Original Trajectory"));
    // Both choices share one parent, and radio buttons are auto-exclusive by default, so only one
    // can be checked; the original trajectory starts checked.
    rbn_sim_origin->setChecked(true);
    rbn_sim_fast = named<RowRadioButton>(widget_sim, "rbn_sim_fast");
    rbn_sim_fast->setText(tr("Fast Simulation"));
    verticalLayout->addWidget(rbn_sim_origin);
    verticalLayout->addWidget(rbn_sim_fast);
    verticalLayout_2->addWidget(widget_sim);

    widget_3 = named<QWidget>(form, "widget_3");
    horizontalLayout_2 = new QHBoxLayout(widget_3);
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    pbn_cancel = named<QPushButton>(widget_3, "pbn_cancel");
    pbn_cancel->setText(tr("Cancel"));
    // Both buttons are fixed at 120 × 36, and the stretches on either side keep the pair centered.
    pbn_cancel->setFixedSize(120, 36);
    pbn_confirm = named<QPushButton>(widget_3, "pbn_confirm");
    pbn_confirm->setText(tr("Confirm"));
    pbn_confirm->setFixedSize(120, 36);
    horizontalLayout_2->addStretch();
    horizontalLayout_2->addWidget(pbn_cancel);
    horizontalLayout_2->addWidget(pbn_confirm);
    horizontalLayout_2->addStretch();
    verticalLayout_2->addWidget(widget_3);
  }
};
