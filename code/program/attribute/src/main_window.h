#pragma once
// The pendant's main window, which the host publishes as the application's property
// "MainWindow": the parent of the panel's toasts (none when the host publishes none).
#include <QApplication>
#include <QWidget>

namespace attribute_ui {

inline QWidget* mainWindow() { return qvariant_cast<QWidget*>(qApp->property("MainWindow")); }

// How long a toast of the panel and its forms stays.
inline constexpr int kToastMs = 3000;

}  // namespace attribute_ui
