/*
 * Builds the scene subclass that a WeldTreeView creates: mode and parent go to WeldTree, the view
 * and context pointers are kept, and the destructor only logs.
 */
#include "tree/wtree_engine.h"

#include <QDebug>

#include "global/welding_log.h"
#include "tree/wtree_view.h"

WeldTreeEngine::WeldTreeEngine(WTree::EditMode mode, WeldTreeView* view, WeldTreeContext* context, QObject* parent)
    : WeldTree(mode, parent), view_(view), inter_view_(context) {}

WeldTreeEngine::~WeldTreeEngine() {
  qDebug().noquote() << QString::fromLatin1(kWeldingLog) + QStringLiteral("virtual WeldTreeEngine::~WeldTreeEngine()");
}
