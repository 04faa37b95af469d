// Restart point and seam-sensor configuration in JSON.

#include <gtest/gtest.h>

#include "common/metatype/json_parsing.h"
#include "record_equality.h"
#include "stderr_capture.h"

namespace {

using nlohmann::json;

// The value rows expect for a pose or joint list that the reader does not keep. It is the same as
// the default StopParameters, per the golden text below.
const std::vector<double> kSixZeros(6, 0.0);

TEST(StopParametersJson, DefaultGoldenAndRoundTrip) {
    // A default record writes line_number -1 and six zeros for each pose. Keys appear in
    // alphabetical order, as nlohmann::json's default object sorts them.
    EXPECT_EQ(json(StopParameters{}).dump(),
              R"({"line_number":-1,"q":[0.0,0.0,0.0,0.0,0.0,0.0],"rebound_distance":0.0,)"
              R"("tcp_pose":[0.0,0.0,0.0,0.0,0.0,0.0]})");
    const StopParameters p{
        42, 0.005, {0.4, -0.1, 0.3, 3.14, 0.0, 1.57}, {0.1, -0.2, 1.2, 0.3, 1.5, -0.4}};
    ReadCheck check;
    // The round trip goes through text, so a number that does not survive printing and parsing
    // would make the records unequal.
    EXPECT_TRUE(json::parse(json(p).dump()).get<StopParameters>() == p);
    EXPECT_TRUE(check.ok());
}

// The service reads the request parameter; an unusable restart point must be
// visible to it, never a silent zero pose.
TEST(StopParametersJson, ReaderCases) {
    // errorLine means exactly one report line is expected on stderr. ok is the state the ReadCheck
    // must end in.
    struct Row {
        const char* in;
        StopParameters expected;
        bool errorLine;
        bool ok;
    };
    const Row rows[] = {
        {"{}", StopParameters{}, false, true},
        {R"({"line_number":12.0,"rebound_distance":0.01,"tcp_pose":[1,2,3,4,5,6],"q":[1,2,3,4,5,6]})",
         {12, 0.01, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
         false,
         true},
        // A line number with a fraction, or beyond 32 bits, names no line: refused, never "no restart".
        {R"({"line_number":12.9,"tcp_pose":[1,2,3,4,5,6],"q":[1,2,3,4,5,6]})",
         {12, 0.0, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
         false,
         false},
        {R"({"line_number":18446744073709551615,"tcp_pose":[1,2,3,4,5,6],"q":[1,2,3,4,5,6]})",
         {2147483647, 0.0, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}},
         false,
         false},
        {R"({"line_number":-1,"tcp_pose":[1,2,3]})", {-1, 0.0, {1, 2, 3}, kSixZeros}, false, true},
        {R"({"line_number":4,"tcp_pose":[1,2,3],"q":[1,2,3,4,5,6]})",
         {4, 0.0, {1, 2, 3}, {1, 2, 3, 4, 5, 6}},
         false,
         false},
        {R"({"line_number":4,"rebound_distance":0.02})",
         {4, 0.02, kSixZeros, kSixZeros},
         false,
         false},
        {R"({"line_number":4,"rebound_distance":0.02,"tcp_pose":"x","q":[1,2,3,4,5,6]})",
         {4, 0.02, kSixZeros, kSixZeros},
         true,
         false},
        {"null", StopParameters{}, true, false},
    };
    for (const auto& row : rows) {
        // Every field starts at 7, so a row shows which fields the reader overwrites. For example,
        // "{}" expects StopParameters{}, so an empty object resets all four fields rather than
        // keeping the 7s.
        StopParameters p{7, 7.0, {7}, {7}};
        ReadCheck check;
        // from_json is called directly on an existing record rather than through get, so whatever
        // the reader leaves unwritten stays visible.
        const std::string err = capturedStderr([&] { from_json(json::parse(row.in), p); });
        EXPECT_TRUE(p == row.expected) << row.in;
        EXPECT_EQ(check.ok(), row.ok) << row.in;
        if (row.errorLine) {
            // Only the start of the report is fixed: the reader's signature and the nlohmann
            // exception prefix. The exception text after it is not checked.
            EXPECT_TRUE(startsWith(
                err, "void from_json(const json&, StopParameters&) 错误: [json.exception."))
                << err;
            // The whole report must fit on one line.
            EXPECT_EQ(lines(err).size(), 1U);
        } else {
            // Rows that refuse a value, such as a fractional line number, are expected to fail the
            // check without writing anything to stderr.
            EXPECT_EQ(err, "") << row.in;
        }
    }
}

TEST(LaserDeviceConfigJson, GoldenForm) {
    // explore_waiting_time is never set here, yet it is written as 1, so the golden text also pins
    // its constructed value.
    LaserDeviceConfig c;
    c.connection = {"192.168.1.20,502", 2};
    c.addresses = {10, 11, 12, 13, 14, 15};
    c.hand_eye_calibration_results = {0.5, -0.25};
    c.hand_eye_calibration_error = 0.001;
    c.laser_offset = {0.0, 0.0, 0.125};
    EXPECT_EQ(
        json(c).dump(),
        R"({"addresses":{"job_number":15,"laser_operate":10,"target_pose_in_device_x":12,)"
        R"("target_pose_in_device_y":13,"target_pose_in_device_z":14,"target_pose_validity":11},)"
        R"("connection":{"ip_port":"192.168.1.20,502","slave_num":2},"explore_waiting_time":1,)"
        R"("hand_eye_calibration_error":0.001,"hand_eye_calibration_results":[0.5,-0.25],)"
        R"("laser_offset":{"x":0.0,"y":0.0,"z":0.125}})");
}

}  // namespace
