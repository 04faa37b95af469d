#pragma once
// The pendant's main window, which the host publishes as the application's property
// "MainWindow": the parent of the plug-in's toasts (none when the host publishes none).
#include <QApplication>
#include <QWidget>

namespace welding {

inline QWidget* mainWindow() { return qvariant_cast<QWidget*>(qApp->property("MainWindow")); }

}  // namespace welding
