/*
 * Builds a narrow panel with a framed group, two lamp rows, a framed X/Y/Z millimetre readout and
 * a centred Close button. setupUi must run once on the form before any member pointer is read.
 * Every widget is given the form or one of its frames as parent, so Qt deletes them along with the
 * form. The readout labels are made by the shared addValueRows builder, which writes each new
 * label back through the member addresses in its rows table.
 */
#pragma once
// The identification form's widgets, laid out in code. Object names are the style sheet's hooks.

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui_line_laser_helpers.h"

class Ui_Identifyform {
public:
    QFrame* frame_container;
    QFrame* frame_3;
    QLabel* lb_bold5;
    QLabel* lbl_connect_status;
    QLabel* lb_bold12;
    QLabel* lbl_identification_state;
    QFrame* frame_2;
    QLabel* lb_bold13;
    QLabel* lbl_x_number;
    QLabel* lb_u1;
    QLabel* lb_bold14;
    QLabel* lbl_y_number;
    QLabel* lb_u2;
    QLabel* lb_bold15;
    QLabel* lbl_z_number;
    QLabel* lb_u3;
    QPushButton* pbn_close;

    void setupUi(QWidget* form) {
        using namespace line_laser_ui;
        // All the texts on this form are translated under this one context.
        const char* ctx = "Identifyform";
        form->setObjectName("Identifyform");
        form->setWindowTitle(QCoreApplication::translate(ctx, "Form"));
        auto* outer = new QVBoxLayout(form);
        outer->setContentsMargins(10, 10, 10, 10);  // room for the painted shadow
        frame_container = named<QFrame>(form, "frame_container");
        frame_container->setFrameShape(QFrame::StyledPanel);
        outer->addWidget(frame_container);
        auto* content = new QVBoxLayout(frame_container);
        content->setContentsMargins(12, 12, 12, 12);
        content->setSpacing(10);

        frame_3 = named<QFrame>(frame_container, "frame_3");
        frame_3->setFrameShape(QFrame::NoFrame);
        auto* lamps = new QGridLayout(frame_3);
        lamps->setContentsMargins(0, 0, 0, 0);
        lb_bold5 = label(frame_3, ctx, "lb_bold5", "State:");
        // The lamp starts blank; showLamp draws a pass or fail picture onto a label like this.
        lbl_connect_status = lamp(frame_3, "lbl_connect_status");
        lb_bold12 = label(frame_3, ctx, "lb_bold12", "Identification Point:");
        lb_bold12->setWordWrap(true);  // the form is 200 px wide: the caption takes two lines beside its lamp
        lbl_identification_state = lamp(frame_3, "lbl_identification_state");
        lamps->addWidget(lb_bold5, 0, 0);
        lamps->addWidget(lbl_connect_status, 0, 1);
        lamps->addWidget(lb_bold12, 1, 0);
        lamps->addWidget(lbl_identification_state, 1, 1);
        content->addWidget(frame_3);

        frame_2 = named<QFrame>(frame_container, "frame_2");
        frame_2->setFrameShape(QFrame::StyledPanel);
        auto* values = new QGridLayout(frame_2);
        // Each row holds the addresses of its three members, so the builder can store the labels
        // it creates in them.
        const ValueRow rows[] = {{&lb_bold13, "lb_bold13", "X:", &lbl_x_number, "lbl_x_number", &lb_u1, "lb_u1", "mm"},
                                 {&lb_bold14, "lb_bold14", "Y:", &lbl_y_number, "lbl_y_number", &lb_u2, "lb_u2", "mm"},
                                 {&lb_bold15, "lb_bold15", "Z:", &lbl_z_number, "lbl_z_number", &lb_u3, "lb_u3", "mm"}};
        // Starting at row 0 puts X, Y and Z in rows 0, 1 and 2, each row holding caption, value
        // and unit in columns 0 to 2.
        addValueRows(frame_2, values, ctx, rows, 0);
        content->addWidget(frame_2);

        // The layout has no parent until content->addLayout takes it below.
        auto* buttons = new QHBoxLayout;
        pbn_close = named<QPushButton>(frame_container, "pbn_close");
        pbn_close->setText(QCoreApplication::translate(ctx, "Close"));
        pbn_close->setMinimumSize(80, 30);
        // A stretch on each side of the button keeps it centred however wide the frame gets.
        buttons->addStretch();
        buttons->addWidget(pbn_close);
        buttons->addStretch();
        content->addLayout(buttons);

        // This must run after every object name is set, because it matches the form's slots to
        // children by those names.
        QMetaObject::connectSlotsByName(form);
    }
};
