// External-control events and the IO recipe in JSON.

#include <gtest/gtest.h>

#include "common/metatype/json_parsing.h"
#include "record_equality.h"
#include "stderr_capture.h"

namespace {

using nlohmann::json;

// Keys come out in alphabetical order, not in field order, and the timestamp needs more than 32
// bits, so it must be read and written as a 64-bit integer.
TEST(ProgramEventJson, GoldenAndRoundTrip) {
    const ProgramEvent e{StartProgram, 1700000000123, "ev-1", -1};
    const json j = e;
    EXPECT_EQ(j.dump(),
              R"({"code":-1,"timestamp":1700000000123,"type":"StartProgram","uuid":"ev-1"})");
    EXPECT_TRUE(j.get<ProgramEvent>() == e);
}

TEST(ProgramEventJson, EveryTypeByName) {
    const std::pair<ProgramEventType, const char*> rows[] = {
        {Not, "Not"},
        {AirLine, "AirLine"},
        {Line, "Line"},
        {Arc, "Arc"},
        {UpdateSkill, "UpdateSkill"},
        {StartProgram, "StartProgram"},
        {ResetProgram, "ResetProgram"},
        {StopProgram, "StopProgram"},
    };
    for (const auto& [type, text] : rows) {
        EXPECT_EQ(json(type), text);
        EXPECT_EQ(json(text).get<ProgramEventType>(), type);
    }
    // Out-of-range values write as "Not", and unknown names or numbers read as Not without an
    // error.
    EXPECT_EQ(json(static_cast<ProgramEventType>(5)), "Not");
    EXPECT_EQ(json("Start").get<ProgramEventType>(), Not);
    EXPECT_EQ(json(21).get<ProgramEventType>(), Not);
}

// Only "type" and "timestamp" are required: missing "uuid" and "code" become "" and 1 without an
// error, and a fractional timestamp such as 7.9 is cut to 7. Fields are written in order, so a bad
// timestamp leaves the new type in place but keeps the old timestamp, uuid and code, then prints
// one line.
TEST(ProgramEventJson, DamagedEvents) {
    struct Row {
        const char* in;
        ProgramEvent expected;
        bool errorLine;
    };
    const ProgramEvent before{Arc, 5, "old", -1};
    const Row rows[] = {
        {R"({"type":"Line","timestamp":7})", {Line, 7, "", 1}, false},
        {R"({"type":"Jump","timestamp":7.9})", {Not, 7, "", 1}, false},
        {R"({"type":"Line"})", {Line, 5, "old", -1}, true},
        {R"({"type":"Line","timestamp":"7"})", {Line, 5, "old", -1}, true},
        {R"({"timestamp":7})", before, true},
        {R"([1,2])", before, true},
    };
    for (const auto& row : rows) {
        ProgramEvent e = before;
        const std::string err = capturedStderr([&] { from_json(json::parse(row.in), e); });
        EXPECT_TRUE(e == row.expected) << row.in;
        if (row.errorLine) {
            EXPECT_TRUE(startsWith(
                err,
                "void from_json(const json&, ProgramEvent&) [反序列化] 错误: [json.exception."))
                << err;
            EXPECT_EQ(lines(err).size(), 1U);
        } else {
            EXPECT_EQ(err, "") << row.in;
        }
    }
}

// The eight ports keep their declared order (air move, line, arc, start, reset, stop program,
// success, failure), which the values 0 to 7 show against the sorted keys of the dump.
TEST(IoRecipeJson, GoldenAndRoundTrip) {
    const IoWaypointPort p{0, 1, 2, 3, 4, 5, 6, 7};
    const json j = p;
    EXPECT_EQ(j.dump(),
              R"({"air_move_port":0,"arc_port":2,"execution_failed":7,"execution_successful":6,)"
              R"("line_port":1,"reset_port":4,"start_port":3,"stop_program_port":5})");
    EXPECT_TRUE(j.get<IoWaypointPort>() == p);
}

// An incomplete recipe must not arm real IO: ports it does not name stay unused.
TEST(IoRecipeJson, IncompleteRecipeArmsNothingItDoesNotName) {
    struct Row {
        const char* in;
        IoWaypointPort expected;
        std::size_t problems;
        bool errorLine;
    };
    const Row rows[] = {
        {"{}", {-1, -1, -1, -1, -1, -1, -1, -1}, 8, false},
        {R"({"air_move_port":9,"execution_failed":12})", {9, -1, -1, -1, -1, -1, -1, 12}, 6, false},
        {R"({"air_move_port":9,"line_port":"1","arc_port":2})",
         {9, -1, -1, -1, -1, -1, -1, -1},
         1,
         true},
    };
    for (const auto& row : rows) {
        // Every port starts at 1, so a -1 in the result proves the reader overwrote it.
        IoWaypointPort p{1, 1, 1, 1, 1, 1, 1, 1};
        ReadCheck check;
        const std::string err = capturedStderr([&] { from_json(json::parse(row.in), p); });
        EXPECT_TRUE(p == row.expected) << row.in;
        EXPECT_EQ(check.problems().size(), row.problems) << row.in;
        EXPECT_EQ(startsWith(err, "void from_json(const json&, IoWaypointPort&) 错误: "),
                  row.errorLine)
            << err;
    }
}

}  // namespace
