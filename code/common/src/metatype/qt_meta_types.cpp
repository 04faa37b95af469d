/*
 * Registers three weld model types with Qt's meta-type system under their own type names.
 */
#include "common/metatype/qt_meta_types.h"

void registerWeldModelMetaTypes() {
    qRegisterMetaType<WeldFlowInfo>("WeldFlowInfo");
    qRegisterMetaType<RoadPointSimple>("RoadPointSimple");
    qRegisterMetaType<WeldNodeType>("WeldNodeType");
}
