#pragma once
// The one builder the forms' widget set-up uses: a widget of a kind, under a parent, named.
#include <QWidget>

namespace home_ui {

template <typename W>
W* named(QWidget* parent, const char* name) {
  auto* w = new W(parent);
  w->setObjectName(name);
  return w;
}

}  // namespace home_ui
