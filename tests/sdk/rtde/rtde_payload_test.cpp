// Reading and writing realtime payloads, the recipe's JSON form and the
// rate-check arithmetic.

#include <cmath>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>

#include "rtde/rtde_link.h"
#include "bindings/jsonrpc/api_json.h"
#include "framing/frame_encode.h"
#include "rtde/rtde_payload.h"

namespace telm::orvo_sdk {
namespace {

using common_interface::JointStateType;
using common_interface::RobotModeType;
using common_interface::RuntimeState;
using common_interface::SafetyModeType;
using nlohmann::json;

// Loads the whole frame array, channel element included, into the parser's implementation. The
// pops in these tests begin at the element after the channel: [4, 17] pops 17.
struct Parsed {
  InputParser parser;
  explicit Parsed(json payload) { parser.impl->setPayload(std::move(payload)); }
};

// What one pop returns, as JSON, for comparison; "throws" when it raised the type error.
using Pop = std::function<json(InputParser&)>;

// NaN never compares equal, not even inside a json value, so a NaN read is turned into the string
// "NaN". An expected NaN can then be written as that string and compared with ==.
json nanSafe(double d) { return std::isnan(d) ? json("NaN") : json(d); }
// The same mapping applied to each element, so a vector with one unreadable entry still compares
// element by element.
json nanSafe(const std::vector<double>& v) {
  json out = json::array();
  for (double d : v) out.push_back(nanSafe(d));
  return out;
}

// Maps the name in PopCase::pop to one pop call that turns its result into JSON, so that a single
// test body can check every pop type. The static table is built once, on the first call.
const std::map<std::string, Pop>& pops() {
  static const std::map<std::string, Pop> table = {
      {"Bool", [](InputParser& p) { return json(p.popBool()); }},
      {"Int32", [](InputParser& p) { return json(p.popInt32()); }},
      {"Int64", [](InputParser& p) { return json(p.popInt64()); }},
      {"Int16", [](InputParser& p) { return json(p.popInt16()); }},
      {"Char", [](InputParser& p) { return json(static_cast<int>(p.popChar())); }},
      {"Double", [](InputParser& p) { return nanSafe(p.popDouble()); }},
      {"VectorInt", [](InputParser& p) { return json(p.popVectorInt()); }},
      {"VectorInt16", [](InputParser& p) { return json(p.popVectorInt16()); }},
      {"VectorDouble", [](InputParser& p) { return nanSafe(p.popVectorDouble()); }},
      {"VectorVectorDouble",
       [](InputParser& p) {
         // Each inner vector goes through nanSafe, so NaNs nested one level deep also become
         // "NaN".
         json out = json::array();
         for (const auto& v : p.popVectorVectorDouble()) out.push_back(nanSafe(v));
         return out;
       }},
      {"JointStates", [](InputParser& p) { return json(p.popVectorJointStateType()); }},
      {"RobotMode", [](InputParser& p) { return json(p.popRobotModeType()); }},
      {"SafetyMode", [](InputParser& p) { return json(p.popSafetyModeType()); }},
      {"OperationalMode", [](InputParser& p) { return json(p.popOperationalModeType()); }},
      {"RuntimeState", [](InputParser& p) { return json(p.popRuntimeState()); }},
      {"Payload",
       [](InputParser& p) {
         // popPayload yields four parts that are destructured and packed in this order. The
         // expected values in the cases use the same layout: mass, centre of gravity, axes,
         // inertia.
         const auto [mass, cog, axes, inertia] = p.popPayload();
         return json::array({mass, cog, axes, inertia});
       }},
      {"Messages",
       [](InputParser& p) {
         json out = json::array();
         // Only timestamp, code, source and args are compared. The level field of a message takes
         // no part in the check.
         for (const auto& m : p.popRobotMsgVector()) out.push_back({m.timestamp, m.code, m.source, m.args});
         return out;
       }},
  };
  return table;
}

// One row of the pop table. The name doubles as the gtest case name.
struct PopCase {
  std::string name;
  json payload;     // the whole frame array, channel first
  std::string pop;  // key of pops()
  json expected;    // "throws" for the type error
  // Checked against the frame size minus the parser's index after the pop.
  int left_after;   // elements still unread afterwards (past the channel)
};

class PopTable : public testing::TestWithParam<PopCase> {};

// One pop on a fresh parser, then a check of the result and of how far the parser moved.
TEST_P(PopTable, ReadsOrRaises) {
  const auto& c = GetParam();
  Parsed parsed(c.payload);
  const auto& pop = pops().at(c.pop);
  // The string "throws" is a sentinel here, so no case can expect that string as data.
  if (c.expected == "throws") {
    EXPECT_THROW(pop(parsed.parser), json::type_error);
  } else {
    EXPECT_EQ(pop(parsed.parser), c.expected);
  }
  // Whatever happened, the element was consumed (or nothing was left).
  const int size = c.payload.is_array() ? static_cast<int>(c.payload.size()) : 1;
  EXPECT_EQ(std::max(0, size - parsed.parser.impl->index_), c.left_after);
}

// A complete message object. Its level is read but not among the compared fields.
const json kMsg = {{"timestamp", 7}, {"level", "WARNING"}, {"code", 12}, {"source", "R1"}, {"args", {"a"}}};

// The cases show the conversion rules. A float truncates to an int, so 2.9 gives 2. Text raises
// for Int32 but gives NaN for Double. A number raises for Bool. Non-numbers inside VectorDouble
// become NaN, but they raise inside VectorInt. A scalar read as a vector gives an empty vector.
INSTANTIATE_TEST_SUITE_P(
    Values, PopTable,
    testing::Values(
        PopCase{"IntAfterChannel", {4, 17}, "Int32", 17, 0}, PopCase{"Int64Big", {4, 1LL << 40}, "Int64", 1LL << 40, 0},
        PopCase{"Int16", {4, -3}, "Int16", -3, 0}, PopCase{"CharFromCode", {4, 65}, "Char", 65, 0},
        PopCase{"IntFromFloat", {4, 2.9}, "Int32", 2, 0}, PopCase{"IntFromText", {7, "abc"}, "Int32", "throws", 0},
        PopCase{"IntFromNull", {7, nullptr, 1}, "Int32", "throws", 1}, PopCase{"Bool", {7, true}, "Bool", true, 0},
        PopCase{"BoolFromNumber", {7, 1}, "Bool", "throws", 0}, PopCase{"DoubleFromText", {7, "abc"}, "Double", "NaN", 0},
        PopCase{"DoubleFromInt", {7, 3}, "Double", 3.0, 0},
        PopCase{"VectorDoubleMixed", {7, {1, "x", 3}}, "VectorDouble", {1.0, "NaN", 3.0}, 0},
        PopCase{"VectorDoubleFromScalar", {7, 5}, "VectorDouble", json::array(), 0},
        PopCase{"VectorIntMixed", {7, {1, "x", 3}}, "VectorInt", "throws", 0},
        PopCase{"VectorInt16", {7, {1, -2}}, "VectorInt16", {1, -2}, 0},
        PopCase{"VectorVector", {7, {{1, 2}, 3, {"q"}}}, "VectorVectorDouble", {{1.0, 2.0}, json::array(), {"NaN"}}, 0},
        PopCase{"JointStates", {7, {"Running", "Idle"}}, "JointStates", {"Running", "Idle"}, 0},
        PopCase{"RobotMode", {7, "Running"}, "RobotMode", "Running", 0},
        PopCase{"SafetyMode", {7, "Normal"}, "SafetyMode", "Normal", 0},
        PopCase{"OperationalMode", {7, "Manual"}, "OperationalMode", "Manual", 0},
        PopCase{"RuntimeState", {7, "Paused"}, "RuntimeState", "Paused", 0},
        PopCase{"Payload", {7, {1.5, {0, 0, 0.1}, {0, 0, 0}, {1, 1, 1, 0, 0, 0}}}, "Payload",
                {1.5, {0.0, 0.0, 0.1}, {0.0, 0.0, 0.0}, {1.0, 1.0, 1.0, 0.0, 0.0, 0.0}}, 0},
        PopCase{"Messages", {7, {kMsg}}, "Messages", {{7, 12, "R1", {"a"}}}, 0},
        // Nothing left, or no array at all: nothing consumed, nothing raised.
        PopCase{"ShortVector", {7}, "VectorDouble", json::array(), 0},
        PopCase{"ShortVectorInt", {7}, "VectorInt", json::array(), 0},
        PopCase{"ShortPayload", {7}, "Payload", {0.0, json::array(), json::array(), json::array()}, 0},
        PopCase{"ShortInt", {7}, "Int32", 0, 0}, PopCase{"ShortDouble", {7}, "Double", "NaN", 0},
        PopCase{"ShortMessages", {7}, "Messages", json::array(), 0},
        PopCase{"NotAnArray", {{"a", 1}}, "VectorDouble", json::array(), 0}),
    [](const testing::TestParamInfo<PopCase>& info) { return info.param.name; });

// 9 is the channel. The failed Int32 pop still consumes "x", so the vector pop finds nothing left
// and returns empty instead of raising.
TEST(InputParser, ReadsInOrderAndStopsAtTheEnd) {
  Parsed parsed(json::array({9, 1, 2.5, "x"}));
  EXPECT_EQ(parsed.parser.popInt32(), 1);
  EXPECT_EQ(parsed.parser.popDouble(), 2.5);
  EXPECT_THROW(parsed.parser.popInt32(), json::type_error);
  EXPECT_TRUE(parsed.parser.popVectorInt().empty());  // past the end now
}

// The builder writes into whatever array buffer_ points at. It appends after the channel already
// there, a char as its code (65), a tuple as a nested array.
TEST(OutputBuilder, AppendsAfterTheChannelInPushOrder) {
  json frame = json::array({9});
  OutputBuilder builder;
  // frame must outlive every push made through this pointer.
  builder.impl->buffer_ = &frame;
  int16_t small = -4;
  builder.push(1).push(2.5).push(std::string("a"));
  EXPECT_EQ(frame, json::parse(R"([9,1,2.5,"a"])"));
  builder.push('A').push(small).push(std::vector<double>{0.5}).push(std::vector<int>{1, 2});
  builder.push(std::vector<int16_t>{3}).push(std::make_tuple(5, true));
  EXPECT_EQ(frame, json::parse(R"([9,1,2.5,"a",65,-4,[0.5],[1,2],[3],[5,true]])"));
}

// encode puts the three marker characters and then the bytes 0, 0, 3 before the three CBOR bytes,
// which pass through unchanged. It returns true when the frame was built.
TEST(OutputBuilder, PublishedFrameBytesMatchTheWireForm) {
  // [5, 1] in CBOR is 82 05 01; framed at version 0 with a 3-byte length.
  const auto cbor = json::to_cbor(json::array({5, 1}));
  std::vector<char> frame;
  ASSERT_TRUE(encode(0, cbor, frame));
  const std::vector<char> expected = {'S', 'O', 'F', 0, 0, 3, char(0x82), 0x05, 0x01};
  EXPECT_EQ(frame, expected);
}

// Keys come out in sorted order because json objects are map-based. Frequency is a double, so 10
// prints as 10.0.
TEST(RtdeRecipe, JsonFormHasTheWireKeysInOrder) {
  RtdeRecipe recipe;
  recipe.to_server = false;
  recipe.chanel = 4;
  recipe.frequency = 10;
  recipe.segments = {"line_number"};
  EXPECT_EQ(json(recipe).dump(),
            R"({"chanel":4,"frequency":10.0,"segments":["line_number"],"to_server":false,"trigger":0})");
  // A default recipe with only to_server and chanel set shows the defaults: frequency 0, no
  // segments, trigger 0.
  RtdeRecipe removal;
  removal.to_server = true;
  removal.chanel = 2;
  EXPECT_EQ(json(removal).dump(), R"({"chanel":2,"frequency":0.0,"segments":[],"to_server":true,"trigger":0})");

  // Round trip: a recipe pushed into a frame and read back with get<RtdeRecipe> keeps its
  // segments.
  json frame = json::array({100});
  OutputBuilder builder;
  builder.impl->buffer_ = &frame;
  builder.push(recipe);
  EXPECT_EQ(frame[1].get<RtdeRecipe>().segments, recipe.segments);
  // Reading a recipe requires the key spelled "chanel". The key "channel" does not satisfy it and
  // raises.
  EXPECT_THROW(json::parse(R"({"channel":4})").get<RtdeRecipe>(), json::exception);
}

// 0x41 prints as 'A'. The line feed and the byte above 0x7F each print as '-'. The line is
// prefixed with the length.
TEST(Print, MasksControlAndNonAsciiBytes) {
  std::ostringstream os;
  const char bytes[] = {0x41, 0x0A, char(0xC3)};
  print(os, bytes, 3);
  EXPECT_EQ(os.str(), "len: 3 data: A--");
}

// One rate-check row: recipe frequency and segments, the frame count seen, and whether a warning
// is expected.
struct RateCase {
  double frequency;
  std::vector<std::string> segments;
  int count;
  bool warns;
};

// A warning is expected when count < 4/5 of frequency times the period. At 10 Hz over 5 s, 50
// frames are expected and the bound is 40, so 39 warns and 40 does not. At 200 Hz the bound is
// 800. At 1 Hz it is 4. A recipe holding only R1_message never warns, even at 0 frames, but adding
// R1_actual_q restores the check.
TEST(RateCheck, WarnsBelowFourFifthsOfTheExpectedFrames) {
  const std::vector<RateCase> cases = {
      {10, {"R1_standard_digital_input_bits"}, 39, true}, {10, {"R1_standard_digital_input_bits"}, 40, false},
      {200, {"R1_actual_q"}, 799, true},                  {200, {"R1_actual_q"}, 800, false},
      {1, {"line_number"}, 3, true},                      {1, {"line_number"}, 4, false},
      {200, {"R1_message"}, 0, false},                    {200, {"R1_message", "R1_actual_q"}, 0, true},
  };
  for (const auto& c : cases) {
    RtdeRecipe recipe;
    recipe.frequency = c.frequency;
    recipe.segments = c.segments;
    // The first argument is the channel number used in the warning text. An empty string means no
    // warning.
    EXPECT_EQ(!rateWarning(3, c.count, &recipe, std::chrono::seconds(5)).empty(), c.warns)
        << c.frequency << " Hz, " << c.count << " frames";
  }
  RtdeRecipe ten;
  ten.frequency = 10;
  ten.segments = {"x"};
  // The text names the expected count (50), not the 40-frame threshold.
  EXPECT_EQ(rateWarning(5, 39, &ten, std::chrono::seconds(5)),
            "The chanel 5 of RTDE received 39 packages less than 50 in 5 seconds");
  // A null recipe yields no warning whatever the count.
  EXPECT_TRUE(rateWarning(5, 0, nullptr, std::chrono::seconds(5)).empty());  // subscribed, never registered
}

}  // namespace
}  // namespace telm::orvo_sdk
