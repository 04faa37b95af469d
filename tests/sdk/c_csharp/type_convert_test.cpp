// The converters between C records and the robot API's values.

#include <gtest/gtest.h>

#include "c_csharp/type_convert.h"
#include "record_layout_checks.h"

namespace {

using namespace telm::c_binding;
namespace ci = telm::common_interface;

// Any nonzero byte is true (255 as well). A null array or one whose first entry is null gives an
// empty list. convertArgs keeps order and duplicates, while convertTaskset collapses "a","b","a"
// to two entries.
TEST(CTypeConvert, ByteBooleansAndTextArrays) {
  const uint8_t bytes[] = {0, 1, 255};
  EXPECT_EQ(toVectorBool(bytes, 3), (std::vector<bool>{false, true, true}));
  const char* none[] = {nullptr};
  EXPECT_TRUE(convertArgs(nullptr).empty());
  EXPECT_TRUE(convertArgs(none).empty());
  EXPECT_TRUE(convertTaskset(nullptr).empty());
  const char* twice[] = {"a", "b", "a", nullptr};
  EXPECT_EQ(convertArgs(twice), (std::vector<std::string>{"a", "b", "a"}));
  EXPECT_EQ(convertTaskset(twice).size(), 2u);
}

// Copies into caller-owned buffers (8 bytes each here) and writes a null pointer after the last
// name. With an empty list, out[2] keeps its old value; with two names, it becomes the terminator.
TEST(CTypeConvert, TextListsOutEndWithANullEntry) {
  char a[8] = "xxxxxxx", b[8] = "xxxxxxx";
  char* out[] = {a, b, a};
  convertVectorToCharPtrArray({}, out);
  EXPECT_EQ(out[2], a);  // untouched
  convertVectorToCharPtrArray({"r1", "r2"}, out);
  EXPECT_STREQ(a, "r1");
  EXPECT_STREQ(b, "r2");
  EXPECT_EQ(out[2], nullptr);
}

// How many arguments are kept depends on the shape: a cube keeps six and pads to nine with zeros,
// a column keeps five, and an STL shape keeps none. stl_path and the shape's numeric value are
// copied for every shape.
TEST(CTypeConvert, EnvelopingParametersByShape) {
  struct Case {
    EnvelopingShape_C shape;
    std::vector<double> args;
  };
  const Case cases[] = {{EnvelopingShape_Cube, {1, 2, 3, 4, 5, 6, 0, 0, 0}},
                        {EnvelopingShape_Column, {1, 2, 3, 4, 5}},
                        {EnvelopingShape_Stl, {}}};
  for (const Case& c : cases) {
    Enveloping_C e{c.shape, {1, 2, 3, 4, 5, 6}, "part.stl"};
    const ci::Enveloping out = convertToEnveloping(e);
    EXPECT_EQ(out.ep_args, c.args) << c.shape;
    EXPECT_EQ(out.stl_path, "part.stl");
    EXPECT_EQ(static_cast<int>(out.shape), static_cast<int>(c.shape));
  }
}

// A 100-character source is cut to 99 characters. Of ten arguments only the first eight survive,
// so args[7] holds the 'h' row. For the second message, rows after its one argument start with
// '\0'. The count of 2 stops writing before out[2], so its code stays 42.
TEST(CTypeConvert, RobotMessagesCutTextsAndOwnTheirArgumentRows) {
  ci::RobotMsg m;
  m.timestamp = 5, m.level = ci::WARNING, m.code = 3;
  m.source = std::string(100, 's');
  for (int i = 0; i < 10; ++i) m.args.push_back(std::string(99, static_cast<char>('a' + i)));
  ci::RobotMsg n = m;
  n.source = std::string(99, 't');
  n.args = {"only"};
  RobotMsg_C out[3] = {};
  out[2].code = 42;
  convertToRobotMsg_C({m, n, m}, out, 2);
  EXPECT_EQ(std::string(out[0].source), std::string(99, 's'));
  EXPECT_EQ(out[0].level, TraceLevel_WARNING);
  EXPECT_EQ(std::string(out[0].args[7]), std::string(99, 'h'));  // arguments past eight dropped
  EXPECT_EQ(std::string(out[1].source), std::string(99, 't'));
  EXPECT_STREQ(out[1].args[0], "only");
  EXPECT_EQ(out[1].args[1][0], '\0');
  EXPECT_EQ(out[2].code, 42);  // room for two only
}

// An empty map gives all zeros, and a named row fills its six entries. A five-entry row throws,
// and DHComp_C rejects "theta" even with six entries.
TEST(CTypeConvert, DhMapsFillNamedRowsAndRejectOthers) {
  const DHParam_C zero = convertMapToDHParam_C({});
  for (double x : zero.theta) EXPECT_EQ(x, 0.0);
  const DHParam_C d = convertMapToDHParam_C({{"d", {1, 2, 3, 4, 5, 6}}});
  EXPECT_EQ(d.d[5], 6.0);
  EXPECT_THROW(convertMapToDHParam_C({{"theta", {1, 2, 3, 4, 5}}}), ci::OrvoException);
  EXPECT_THROW(convertMapToDHComp_C({{"theta", {1, 2, 3, 4, 5, 6}}}), ci::OrvoException);
}

// aom is given only two values, fewer than it needs, so it stays zero, while the other fields take
// their values.
TEST(CTypeConvert, PayloadFieldsNeedLongEnoughLists) {
  const Payload_C p = convertPayloadToPayload_C({2.5, {1, 2, 3}, {1, 2}, {1, 2, 3, 4, 5, 6}});
  EXPECT_EQ(p.mass, 2.5);
  EXPECT_EQ(p.cog[2], 3.0);
  EXPECT_EQ(p.aom[0], 0.0);
  EXPECT_EQ(p.inertia[5], 6.0);
}

}  // namespace
