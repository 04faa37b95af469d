#pragma once
// Qt meta-types of the weld data model, for QVariant values and queued
// signal arguments. Only the Qt parts of the plug-in include this.

#include <QMetaType>

#include "common/metatype/weld_flow.h"

Q_DECLARE_METATYPE(WeldFlowInfo)
Q_DECLARE_METATYPE(RoadPointSimple)
Q_DECLARE_METATYPE(WeldNodeType)

// Registers the three types under their own names; call before the first
// queued connection that carries them. Safe to call more than once.
void registerWeldModelMetaTypes();
