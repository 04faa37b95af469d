// Register maps of the two sensor makes, constant by constant.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "line_laser_map.h"

namespace {

// Each row gives one map accessor: its name for the trace, a reader, and the expected values for
// each make. Scalar accessors are wrapped in a one-element vector, so every row compares the same
// way.
struct MapExpectation {
    const char* what;
    std::function<std::vector<int>(const AbstractLineLaser&)> read;
    std::vector<int> full_v;
    std::vector<int> orvo;
};

// This wraps a scalar so it compares as a one-element vector.
std::vector<int> one(int v) { return {v}; }

const std::vector<MapExpectation>& expectations() {
    using L = const AbstractLineLaser&;
    // The table is built once on first use and shared by every later call.
    static const std::vector<MapExpectation> table{
        {"laserOperationAddr", [](L m) { return one(m.laserOperationAddr()); }, {256}, {200}},
        {"laserOpenValue", [](L m) { return one(m.laserOpenValue()); }, {1}, {1}},
        {"laserCloseValue", [](L m) { return one(m.laserCloseValue()); }, {0}, {0}},
        {"technicsIndexAddr", [](L m) { return one(m.technicsIndexAddr()); }, {258}, {202}},
        {"targetPoseInDeviceValidityAddr", [](L m) { return one(m.targetPoseInDeviceValidityAddr()); }, {2}, {201}},
        {"targetPoseInDeviceAddr", [](L m) { return m.targetPoseInDeviceAddr(); },
         {-1, 3, 4, -1, -1, -1}, {300, 301, 302, -1, -1, -1}},
        {"isSupportCalibrationInDevice", [](L m) { return one(m.isSupportCalibrationInDevice()); }, {0}, {0}},
        {"handeyeResultAddr", [](L m) { return one(m.handeyeResultAddr()); }, {88}, {206}},
        {"handeyeErrorAddr", [](L m) { return one(m.handeyeErrorAddr()); }, {331}, {207}},
        {"setCalibrationPointIndexAddr", [](L m) { return one(m.setCalibrationPointIndexAddr()); }, {321}, {204}},
        {"setCalibrationPointRobotPoseAddr", [](L m) { return one(m.setCalibrationPointRobotPoseAddr()); },
         {324}, {330}},
        {"setRobotPoseAddr", [](L m) { return one(m.setRobotPoseAddr()); }, {354}, {330}},
        {"targetPoseInRobotBaseValidityAddr", [](L m) { return one(m.targetPoseInRobotBaseValidityAddr()); },
         {13}, {13}},
        {"targetPoseInRobotBaseAddr", [](L m) { return m.targetPoseInRobotBaseAddr(); },
         {14, 15, 16}, {311, 313, 315, 317, 319, 321}},
    };
    return table;
}

// Both makes are read through the AbstractLineLaser interface, so a make that overrides the wrong
// accessor shows up under that accessor's name.
TEST(LineLaserMap, EveryConstantOfBothMakes) {
    const auto full_v = std::make_shared<LineLaserFullVImpl>();
    const auto orvo = std::make_shared<LineLaserOrvoVImpl>();
    EXPECT_EQ(full_v->vendorName(), "Full-V");
    EXPECT_EQ(orvo->vendorName(), "ORVO");
    for (const auto& e : expectations()) {
        SCOPED_TRACE(e.what);
        EXPECT_EQ(e.read(*full_v), e.full_v);
        EXPECT_EQ(e.read(*orvo), e.orvo);
    }
}

// Raw register values are divided by 100: 12345 gives 123.45 and -32768 gives -327.68. The string
// overload appends the same division as script text, and an empty operand leaves only the suffix.
TEST(LineLaserMap, ScalesRawValuesToMillimetresAndScriptText) {
    const AbstractLineLaserPtr map = std::make_shared<LineLaserFullVImpl>();
    const struct {
        int raw;
        double mm;
    } numbers[] = {{12345, 123.45}, {-1, -0.01}, {0, 0.0}, {32767, 327.67}, {-32768, -327.68}};
    for (const auto& n : numbers) {
        SCOPED_TRACE(n.raw);
        EXPECT_DOUBLE_EQ(map->addDecimalPoint(n.raw), n.mm);
    }
    EXPECT_EQ(map->addDecimalPoint(std::string("reg")), "reg/ 100.0");
    EXPECT_EQ(map->addDecimalPoint(std::string()), "/ 100.0");
}

}  // namespace
