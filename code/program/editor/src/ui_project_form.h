/*
 * Builds the seam editor page in code: a left column with the name row, then Confirm, Cancel,
 * Point and Delete, then a tree container; beside it a right column with a node-button grid over
 * an attribute container. setupUi runs once on the form and assigns every member pointer; the
 * tree, node-button and attribute containers get at most a layout here, with no content.
 */
#pragma once
// The seam editor page's widgets, laid out in code. Object names are the style sheet's hooks.
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include <component/form_builders.h>

struct Ui_ProjectForm {
  QHBoxLayout* horizontalLayout;
  QFrame* frame_left;
  QVBoxLayout* verticalLayout;
  QWidget* widget_title;
  QHBoxLayout* horizontalLayout_2;
  QWidget* wd_container;
  QHBoxLayout* horizontalLayout_3;
  QLabel* lb_name;
  QLineEdit* le_project_name;
  QPushButton* pbn_project_ok;
  QPushButton* pbn_project_cancel;
  QPushButton* pbn_point;
  QPushButton* pbn_delete;
  QWidget* wd_tree;
  QGridLayout* glay_tree;
  QFrame* frame_right;
  QVBoxLayout* verticalLayout_3;
  QWidget* wd_node_btn;
  QGridLayout* glay;
  QWidget* wd_attr;

  void setupUi(QWidget* form) {
    using form_ui::named;
    // One translation context, ProjectForm, for every text on the page.
    const char* ctx = "ProjectForm";
    auto tr = [ctx](const char* text) { return QCoreApplication::translate(ctx, text); };
    form->setObjectName("ProjectForm");
    form->setWindowTitle(tr("Form"));
    form->resize(865, 571);
    form->setStyleSheet(QString());
    horizontalLayout = new QHBoxLayout(form);
    horizontalLayout->setObjectName("horizontalLayout");
    // 20 px between the two columns and no margin at the page's edge.
    horizontalLayout->setSpacing(20);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    frame_left = named<QFrame>(form, "frame_left");
    frame_left->setFrameShape(QFrame::NoFrame);
    verticalLayout = new QVBoxLayout(frame_left);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(2);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    widget_title = named<QWidget>(frame_left, "widget_title");
    // A fixed vertical policy keeps the title block at its own height, leaving the spare height to
    // the tree container.
    widget_title->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    widget_title->setMinimumHeight(50);
    // Two rows: the name whole above the four buttons. Beside them in the tree's column the name
    // would keep room for about nine characters.
    auto* rows = new QVBoxLayout(widget_title);
    rows->setContentsMargins(1, 0, 1, 0);
    rows->setSpacing(4);
    wd_container = named<QWidget>(widget_title, "wd_container");
    wd_container->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    horizontalLayout_3 = new QHBoxLayout(wd_container);
    horizontalLayout_3->setObjectName("horizontalLayout_3");
    horizontalLayout_3->setSpacing(0);
    horizontalLayout_3->setContentsMargins(1, 1, 1, 1);
    lb_name = named<QLabel>(wd_container, "lb_name");
    lb_name->setText(tr("Name:"));
    le_project_name = named<QLineEdit>(wd_container, "le_project_name");
    le_project_name->setMinimumHeight(36);
    horizontalLayout_3->addWidget(lb_name);
    // Stretch 1 gives the line edit all spare width; the label keeps its text's width.
    horizontalLayout_3->addWidget(le_project_name, 1);
    rows->addWidget(wd_container);
    // Made without a parent; addLayout below reparents it into rows.
    horizontalLayout_2 = new QHBoxLayout;
    horizontalLayout_2->setObjectName("horizontalLayout_2");
    horizontalLayout_2->setSpacing(2);
    rows->addLayout(horizontalLayout_2);
    const struct {
      QPushButton** button;
      const char* name;
      const char* text;
    } buttons[] = {{&pbn_project_ok, "pbn_project_ok", "Confirm"},
                   {&pbn_project_cancel, "pbn_project_cancel", "Cancel"},
                   {nullptr, nullptr, nullptr},
                   {&pbn_point, "pbn_point", "Point"},
                   {&pbn_delete, "pbn_delete", "Delete"}};
    for (const auto& b : buttons) {
      if (!b.button) {
        horizontalLayout_2->addItem(new QSpacerItem(6, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        continue;
      }
      *b.button = named<QPushButton>(widget_title, b.name);
      (*b.button)->setText(tr(b.text));
      (*b.button)->setFixedSize(100, 36);
      horizontalLayout_2->addWidget(*b.button);
    }
    verticalLayout->addWidget(widget_title);

    wd_tree = named<QWidget>(frame_left, "wd_tree");
    glay_tree = new QGridLayout(wd_tree);
    glay_tree->setObjectName("glay_tree");
    glay_tree->setSpacing(1);
    glay_tree->setContentsMargins(1, 1, 1, 1);
    verticalLayout->addWidget(wd_tree);
    // Stretches of 6 here and 3 for the right frame share spare width two to one.
    horizontalLayout->addWidget(frame_left, 6);

    frame_right = named<QFrame>(form, "frame_right");
    frame_right->setFrameShape(QFrame::NoFrame);
    verticalLayout_3 = new QVBoxLayout(frame_right);
    verticalLayout_3->setObjectName("verticalLayout_3");
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    wd_node_btn = named<QWidget>(frame_right, "wd_node_btn");
    // The node-button area stays between 280 and 300 px high; the attribute container below gets
    // the rest of the column.
    wd_node_btn->setMinimumHeight(280);
    wd_node_btn->setMaximumHeight(300);
    glay = new QGridLayout(wd_node_btn);
    glay->setObjectName("glay");
    glay->setSpacing(1);
    glay->setContentsMargins(-1, 1, -1, 1);
    wd_attr = named<QWidget>(frame_right, "wd_attr");
    verticalLayout_3->addWidget(wd_node_btn);
    verticalLayout_3->addWidget(wd_attr);
    horizontalLayout->addWidget(frame_right, 3);
  }
};
