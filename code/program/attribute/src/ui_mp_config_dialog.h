/*
 * Builds the multi-layer dialog's widget tree in code. A background frame holds two equal-width
 * columns, each with a caption and a pair of radio buttons, followed by two check boxes and a
 * frame with the O-Point and P-Point buttons; a Cancel and Apply bar sits below it. setupUi must
 * run once on the form before any pointer field is read, since it is the only place the fields are
 * set.
 */
#pragma once
// The multi-layer dialog's widgets, laid out in code; texts in the context "MpConfigDialog".
#include <component/form_builders.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// The struct owns none of these widgets: each is placed in a layout under the form, so Qt's object
// tree deletes them with the form.
struct Ui_MpConfigDialog {
    QFrame* frame_bk;
    QFrame* frame;
    QLabel* lbl_1;
    QRadioButton* rbn_abc;
    QRadioButton* rbn_cba;
    QFrame* frame_2;
    QLabel* lbl_2;
    QRadioButton* rbn_v;
    QRadioButton* rbn_h;
    QCheckBox* cbx_auto_optimize;
    QCheckBox* cbx_auto;
    QFrame* frame_op;
    QPushButton* pbn_set_o_pt;
    QPushButton* pbn_set_p_pt;
    QFrame* frame_bar;
    QPushButton* pbn_cancel;
    QPushButton* pbn_ok;

    void setupUi(QWidget* form) {
        using form_ui::named;
        // A fixed context makes every text look up its translation under the dialog's name,
        // whatever class calls setupUi.
        auto tr = [](const char* text) {
            return QCoreApplication::translate("MpConfigDialog", text);
        };
        form->setObjectName("MpConfigDialog");
        auto* outer = new QVBoxLayout(form);
        // Zero margins and spacing let the background frame and the bar meet each other and the
        // form's edges with no gap.
        outer->setContentsMargins(0, 0, 0, 0);
        outer->setSpacing(0);
        frame_bk = named<QFrame>(form, "frame_bk");
        auto* bk = new QVBoxLayout(frame_bk);
        bk->setContentsMargins(30, 20, 30, 20);
        bk->setSpacing(20);

        auto* groups = new QHBoxLayout();
        groups->setSpacing(20);
        // The out-parameters are references so that the struct's own fields are set. Each column
        // goes into groups with stretch 1, so the two columns share the width equally.
        auto group = [&](QFrame*& f, const char* name, QLabel*& caption, const char* caption_name,
                         const char* caption_text, QRadioButton*& first, const char* first_name,
                         const char* first_text, QRadioButton*& second, const char* second_name,
                         const char* second_text) {
            f = named<QFrame>(frame_bk, name);
            auto* l = new QVBoxLayout(f);
            l->setSpacing(15);
            caption = form_ui::label(f, "MpConfigDialog", caption_name, caption_text);
            first = named<QRadioButton>(f, first_name);
            first->setText(tr(first_text));
            second = named<QRadioButton>(f, second_name);
            second->setText(tr(second_text));
            // QButtonGroup is exclusive by default, so checking one button of the pair unchecks
            // the other.
            auto* exclusive = new QButtonGroup(f);
            exclusive->addButton(first);
            exclusive->addButton(second);
            l->addWidget(caption);
            l->addWidget(first);
            l->addWidget(second);
            // The stretch keeps the caption and buttons at the top of the column when the columns
            // differ in height.
            l->addStretch();
            groups->addWidget(f, 1);
        };
        group(frame, "frame", lbl_1, "lbl_1", "1. Select sequence", rbn_abc, "rbn_abc",
              "Sequential Loop (A-B-C-A-B-C...)", rbn_cba, "rbn_cba",
              "Ping-Pong Loop (A-B-C-B-A-B-C...)");
        group(frame_2, "frame_2", lbl_2, "lbl_2", "2. Select flat plate", rbn_v, "rbn_v",
              "The vertical plate is flat", rbn_h, "rbn_h", "The horizontal plate is flat");
        // One button of each pair starts checked, so neither choice is ever empty when the dialog
        // first opens.
        rbn_abc->setChecked(true);
        rbn_h->setChecked(true);
        bk->addLayout(groups);

        cbx_auto_optimize = named<QCheckBox>(frame_bk, "cbx_auto_optimize");
        cbx_auto_optimize->setText(tr("Enable auto-optimize route"));
        bk->addWidget(cbx_auto_optimize);
        cbx_auto = named<QCheckBox>(frame_bk, "cbx_auto");
        cbx_auto->setText(tr("Auto detection of O-Point and P-Point"));
        bk->addWidget(cbx_auto);
        frame_op = named<QFrame>(frame_bk, "frame_op");
        frame_op->setMinimumHeight(100);
        auto* op = new QHBoxLayout(frame_op);
        pbn_set_o_pt = named<QPushButton>(frame_op, "pbn_set_o_pt");
        pbn_set_o_pt->setText(tr("Set O-Point"));
        pbn_set_p_pt = named<QPushButton>(frame_op, "pbn_set_p_pt");
        pbn_set_p_pt->setText(tr("Set P-Point"));
        // The resulting order is stretch, O-Point, stretch, P-Point, stretch; the three equal
        // stretches spread the two 200x40 buttons evenly across the frame.
        op->addStretch();
        for (QPushButton* b : {pbn_set_o_pt, pbn_set_p_pt}) {
            b->setFixedSize(200, 40);
            op->addWidget(b);
            op->addStretch();
        }
        bk->addWidget(frame_op);
        bk->addStretch();
        // Stretch 1 gives the background frame all the extra height, so the bar below keeps its
        // natural height.
        outer->addWidget(frame_bk, 1);

        frame_bar = named<QFrame>(form, "frame_bar");
        auto* bar = new QHBoxLayout(frame_bar);
        bar->setContentsMargins(20, 10, 20, 10);
        pbn_cancel = named<QPushButton>(frame_bar, "pbn_cancel");
        pbn_cancel->setText(tr("Cancel"));
        pbn_ok = named<QPushButton>(frame_bar, "pbn_ok");
        pbn_ok->setText(tr("Apply"));
        // The stretches on both sides centre the two 150x42 buttons together in the bar.
        bar->addStretch();
        for (QPushButton* b : {pbn_cancel, pbn_ok}) {
            b->setFixedSize(150, 42);
            bar->addWidget(b);
        }
        bar->addStretch();
        outer->addWidget(frame_bar);
    }
};
