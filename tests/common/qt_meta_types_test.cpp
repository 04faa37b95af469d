// The weld records travel in QVariant values and queued signals.

#include "common/metatype/qt_meta_types.h"

#include <gtest/gtest.h>

#include <QVariant>

namespace {

// Registration must run first so that QMetaType finds each name. A flow, and a value of the
// WeldNodeType enum, must come back out of a QVariant unchanged.
TEST(QtMetaTypes, RegisteredUnderTheirOwnNames) {
    registerWeldModelMetaTypes();
    for (const char* name : {"WeldFlowInfo", "RoadPointSimple", "WeldNodeType"}) {
        EXPECT_NE(QMetaType::type(name), static_cast<int>(QMetaType::UnknownType)) << name;
    }
    WeldFlowInfo flow;
    flow.name = "Seam_1";
    flow.nodes.resize(2);
    const QVariant v = QVariant::fromValue(flow);
    EXPECT_EQ(v.value<WeldFlowInfo>().name, "Seam_1");
    EXPECT_EQ(v.value<WeldFlowInfo>().nodes.size(), 2U);
    EXPECT_EQ(QVariant::fromValue(WeldNodeType::OffsetNode).value<WeldNodeType>(),
              WeldNodeType::OffsetNode);
}

}  // namespace
