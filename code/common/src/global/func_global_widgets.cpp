// The widget helpers of FuncGlobal (GUI thread).
#include "global/func_global.h"

#include <QDebug>
#include <QFile>
#include <QStyle>
#include <QTextStream>
#include <QWidget>

namespace {

void repolish(QWidget* wd) {
  wd->style()->unpolish(wd);
  wd->style()->polish(wd);
  wd->update();
}

void repolishTree(QWidget* wd) {
  repolish(wd);
  for (QWidget* child : wd->findChildren<QWidget*>()) repolish(child);
}

}  // namespace

void FuncGlobal::setPropertyPlus(const char* name, const QVariant& value, QWidget* wd, bool recursion) {
  if (wd == nullptr) return;
  wd->setProperty(name, value);
  if (recursion) {
    repolishTree(wd);
  } else {
    repolish(wd);
  }
}

void FuncGlobal::setStyleSheet(QWidget* wd, const QString& qss_filepath) {
  if (wd == nullptr) return;
  QFile file(qss_filepath);
  if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
    qWarning() << "Open qss file failed:" << file.errorString();
    return;
  }
  QTextStream in(&file);
  in.setCodec("UTF-8");
  wd->setStyleSheet(in.readAll());
  file.close();
  repolishTree(wd);
}
