// The widget helpers of FuncGlobal (GUI thread).
#include "global/func_global.h"
#include "global/welding_log.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QDebug>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QTextStream>
#include <QWidget>

namespace {

// Unpolishing and then polishing makes the style re-read the property-dependent style-sheet rules
// for this widget; update then schedules the repaint.
void repolish(QWidget* wd) {
  wd->style()->unpolish(wd);
  wd->style()->polish(wd);
  wd->update();
}

void repolishTree(QWidget* wd) {
  repolish(wd);
  // findChildren searches recursively by default, so every descendant is re-polished, not only the
  // direct children.
  for (QWidget* child : wd->findChildren<QWidget*>()) repolish(child);
}

}  // namespace

void FuncGlobal::setPropertyPlus(const char* name, const QVariant& value, QWidget* wd, bool recursion) {
  if (wd == nullptr) return;
  if (name != nullptr && *name != '\0') wd->setProperty(name, value);  // an empty name only re-polishes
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
    qWarning() << kWeldingLog << "Open qss file failed:" << file.errorString();
    return;
  }
  QTextStream in(&file);
  in.setCodec("UTF-8");
  // Qt re-reads a replaced sheet only for a polished widget; an unpolished one would keep the old.
  wd->ensurePolished();
  wd->setStyleSheet(in.readAll());
  file.close();
  // Re-polishes wd and every descendant so the new rules also reach children that were already
  // styled.
  repolishTree(wd);
}

void FuncGlobal::refresh(QWidget* wd) {
  if (wd == nullptr) return;
  wd->update();
  for (QAbstractScrollArea* area : wd->findChildren<QAbstractScrollArea*>()) {
    area->viewport()->update();
    // Every widget inside each scroll area is refreshed in turn, and each of those refreshes the
    // scroll areas below it.
    for (QWidget* child : area->findChildren<QWidget*>()) refresh(child);
  }
}

void FuncGlobal::moveWidgetToCenter(QWidget* wd, QWidget* wd_base) {
  if (wd == nullptr) return;
  QWidget* base = wd_base != nullptr ? wd_base : wd->parentWidget();
  if (base != nullptr) {
    // This is the centred position in base's coordinates, mapped to global coordinates. A widget
    // larger than base gets a negative offset.
    const QPoint offset((base->width() - wd->width()) / 2, (base->height() - wd->height()) / 2);
    wd->move(base->mapToGlobal(offset));
    return;
  }
  const QPoint cursor = QCursor::pos();
  // Uses the screen that contains the cursor. When no screen contains it, wd is not moved.
  for (const QScreen* screen : QGuiApplication::screens()) {
    const QRect geometry = screen->geometry();
    if (!geometry.contains(cursor)) continue;
    const QSize available = screen->availableSize();
    wd->move(geometry.x() + (available.width() - wd->width()) / 2,
             geometry.y() + (available.height() - wd->height()) / 2);
    return;
  }
}
