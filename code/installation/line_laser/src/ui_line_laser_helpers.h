#pragma once
// Small builders shared by the line-laser page's and the identification form's widget set-up.

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <iterator>

namespace line_laser_ui {

template <typename W>
W* named(QWidget* parent, const char* name) {
    auto* widget = new W(parent);
    widget->setObjectName(name);
    return widget;
}

inline QLabel* label(QWidget* parent, const char* context, const char* name, const char* text) {
    auto* l = named<QLabel>(parent, name);
    l->setText(QCoreApplication::translate(context, text));
    return l;
}

// A 24 x 24 lamp without text.
inline QLabel* lamp(QWidget* parent, const char* name) {
    auto* l = named<QLabel>(parent, name);
    l->setFixedSize(24, 24);
    return l;
}

// One "caption: value unit" row of a value panel.
struct ValueRow {
    QLabel** caption;
    const char* caption_name;
    const char* caption_text;
    QLabel** value;
    const char* value_name;
    QLabel** unit;
    const char* unit_name;
    const char* unit_text;
};

// Captions right-aligned, values centred (starting empty), units after them; from grid row `first_row`.
template <std::size_t N>
void addValueRows(QWidget* panel, QGridLayout* grid, const char* context, const ValueRow (&rows)[N], int first_row,
                  int first_column = 0) {
    for (std::size_t i = 0; i < N; ++i) {
        const ValueRow& r = rows[i];
        *r.caption = label(panel, context, r.caption_name, r.caption_text);
        (*r.caption)->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        *r.value = named<QLabel>(panel, r.value_name);
        (*r.value)->setAlignment(Qt::AlignCenter);
        (*r.value)->setMinimumWidth(70);
        *r.unit = label(panel, context, r.unit_name, r.unit_text);
        const int row = first_row + static_cast<int>(i);
        grid->addWidget(*r.caption, row, first_column);
        grid->addWidget(*r.value, row, first_column + 1);
        grid->addWidget(*r.unit, row, first_column + 2);
    }
}

}  // namespace line_laser_ui
