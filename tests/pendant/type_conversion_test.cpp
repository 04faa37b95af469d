// The weld model's text tables: labels and fallbacks, node kinds, way-point text, Current2.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "common/metatype/type_conversion.h"

using telm::pendio::IMPERIAL;
using telm::pendio::METRIC;

namespace {

// Each label function maps an enum value to its text. A value outside the table, such as WeaveType
// 7, WeaveDirection 9 or WelderWorkingMode -3, falls back to the label of the first row, and so do
// the Unknown members checked here.
TEST(TextTables, LabelsAndTheirFirstRowFallback) {
  EXPECT_EQ(to_string(WeaveType_None), "Non-Weaving");
  EXPECT_EQ(to_string(WeaveType_Sine), "Sinusoidal");
  EXPECT_EQ(to_string(WeaveType_Zigzag), "ZIGdZAG");
  EXPECT_EQ(to_string(static_cast<WeaveType>(7)), "Non-Weaving");
  EXPECT_EQ(to_string(WeaveDirection_Down), "Downward weaving start");
  EXPECT_EQ(to_string(static_cast<WeaveDirection>(9)), "Upward weaving start");
  EXPECT_EQ(to_qstring(WeldType_LaserWelding), "Laser Welding");
  EXPECT_EQ(to_qstring(WeldType_Unknown), "Arc Welding");
  EXPECT_EQ(to_qstring(WelderCommMode_IO), "IO");
  EXPECT_EQ(to_qstring(WelderCommMode_Unknown), "Modbus Tcp");
  EXPECT_EQ(to_qstring(WelderWorkingMode_Discontinuous), "Discontinuous");
  EXPECT_EQ(to_qstring(WelderWorkingMode_PulsedArc), "Pulsed Arc");
  EXPECT_EQ(to_qstring(static_cast<WelderWorkingMode>(-3)), "Standard");
  EXPECT_EQ(getCustomParamName(), "Custom Skill");
  EXPECT_EQ(getTeachName(), "Teach");
  EXPECT_EQ(getNaName(), "NULL");
}

// weldType2String covers the kinds 0 to 18 in this order. 19 and -1 give an empty string, not the
// first-row fallback.
TEST(TextTables, NodeKindLabelsZeroToEighteen) {
  const char* expected[] = {"Start", "End", "ChangeAreaStart", "ChangeAreaEnd", "Air", "Line", "Arc",
                            "Tack", "MPStart", "MPEnd", "LSeek", "LUStart", "LUEnd", "LTrackStart",
                            "LTrackEnd", "IntersectionCalc", "WrapWeld", "Intersection", "Offset"};
  for (int i = 0; i < 19; ++i)
    EXPECT_EQ(TypeConversion::weldType2String(static_cast<WeldNodeType>(i)), expected[i]) << i;
  EXPECT_TRUE(TypeConversion::weldType2String(static_cast<WeldNodeType>(19)).isEmpty());
  EXPECT_TRUE(TypeConversion::weldType2String(static_cast<WeldNodeType>(-1)).isEmpty());
}

// An empty list gives empty text. Each point gives one line with q, tcp_pose and tcp_offset
// printed to six decimals; pose_offset, filled with 9, is not printed. Two points give the line
// twice.
TEST(TextTables, RoadPointText) {
  EXPECT_TRUE(TypeConversion::getRoadPointStr({}).isEmpty());
  RoadPointSimple p;
  p.q.fill(0.0);
  p.tcp_pose = {1, 2, 3, 0, 0, -1.5};
  p.tcp_offset.fill(0.0);
  p.pose_offset.fill(9.0);
  const QString line =
      "q:[0.000000,0.000000,0.000000,0.000000,0.000000,0.000000],"
      "tcp_pose:[1.000000,2.000000,3.000000,0.000000,0.000000,-1.500000],"
      "tcp_offset:[0.000000,0.000000,0.000000,0.000000,0.000000,0.000000]\n";
  EXPECT_EQ(TypeConversion::getRoadPointStr({p}), line);
  EXPECT_EQ(TypeConversion::getRoadPointStr({p, p}), line + line);
}

// Current2 holds 180 A as 180000 in value(), yet getAs returns amperes in both unit systems, and
// the suffix is A in both.
TEST(TextTables, Current2StoresMilliamperes) {
  const Current2 c(180.0, METRIC);
  EXPECT_DOUBLE_EQ(c.value(), 180000.0);
  EXPECT_DOUBLE_EQ(c.getAs(METRIC), 180.0);
  EXPECT_DOUBLE_EQ(c.getAs(IMPERIAL), 180.0);
  EXPECT_EQ(Current2::suffix(METRIC), "A");
  EXPECT_EQ(Current2::suffix(IMPERIAL), "A");
}

}  // namespace
