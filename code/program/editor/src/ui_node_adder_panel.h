/*
 * Builds the node palette in code: a frame with three checkable tab buttons, Basic, Advance and
 * Smart, above a grid container holding only an expanding spacer. setupUi runs once on the form
 * and assigns every member pointer, which stays unset until then.
 */
#pragma once
// The node palette's widgets, laid out in code. Object names are the style sheet's hooks.
#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include <component/form_builders.h>

struct Ui_NodeAdderPanel {
  QVBoxLayout* verticalLayout;
  QFrame* frm_tab;
  QHBoxLayout* horizontalLayout;
  QPushButton* pbn_basic;
  QPushButton* pbn_advance;
  QPushButton* pbn_smart;
  QWidget* wd_add_btns;
  QGridLayout* glay;

  void setupUi(QWidget* form) {
    using form_ui::named;
    // Texts translate under the NodeAdderPanel context.
    auto tr = [](const char* text) { return QCoreApplication::translate("NodeAdderPanel", text); };
    form->setObjectName("NodeAdderPanel");
    form->setWindowTitle(tr("Form"));
    form->resize(400, 398);
    verticalLayout = new QVBoxLayout(form);
    verticalLayout->setObjectName("verticalLayout");
    verticalLayout->setSpacing(1);
    // -1 leaves the left and right margins to the style.
    verticalLayout->setContentsMargins(-1, 1, -1, 1);

    frm_tab = named<QFrame>(form, "frm_tab");
    frm_tab->setFrameShape(QFrame::StyledPanel);
    frm_tab->setFrameShadow(QFrame::Raised);
    frm_tab->setMinimumHeight(36);
    frm_tab->setMaximumHeight(35);
    horizontalLayout = new QHBoxLayout(frm_tab);
    horizontalLayout->setObjectName("horizontalLayout");
    horizontalLayout->setContentsMargins(1, 1, 1, 1);
    // Each entry holds the address of the member it fills, so the loop writes the created button
    // back into that member.
    const struct {
      QPushButton** button;
      const char* name;
      const char* text;
    } tabs[] = {{&pbn_basic, "pbn_basic", "Basic"}, {&pbn_advance, "pbn_advance", "Advance"},
                {&pbn_smart, "pbn_smart", "Smart"}};
    for (const auto& tab : tabs) {
      *tab.button = named<QPushButton>(frm_tab, tab.name);
      (*tab.button)->setText(tr(tab.text));
      (*tab.button)->setCheckable(true);
      horizontalLayout->addWidget(*tab.button);
    }
    verticalLayout->addWidget(frm_tab);

    wd_add_btns = named<QWidget>(form, "wd_add_btns");
    glay = new QGridLayout(wd_add_btns);
    glay->setObjectName("glay");
    glay->setSpacing(1);
    glay->setContentsMargins(-1, 5, -1, 1);
    // The spacer in cell 0,0 takes the grid's spare height.
    glay->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 0, 0);
    verticalLayout->addWidget(wd_add_btns);
  }
};
