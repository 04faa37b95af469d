// Conversion curves in JSON: golden form, round trip and damaged curve files.

#include <gtest/gtest.h>

#include "common/metatype/json_parsing.h"
#include "record_equality.h"
#include "sample_records.h"
#include "stderr_capture.h"

namespace {

using nlohmann::json;

// nlohmann::json keeps object keys sorted, so the dump is alphabetical:
// actual_current_to_sim_voltage first, welder_name last. Empty conversions are still written as
// objects with two empty arrays. The aggregate {5.0, 1.0, 50.0, -2.5} fills value_max, value_min,
// k, b in that order, and {1.0, 50.0} fills machine_value and then welder_value.
TEST(WeldingCurveJson, GoldenCompactForm) {
    WeldingCurve c;
    c.file_source_type = EXTERNAL_FILE;
    c.welder_name = "W";
    c.mode = ConverterMode::UNIFIED;
    c.sim_voltage_to_actual_current.data_points = {{1.0, 50.0}};
    c.sim_voltage_to_actual_current.data_curves = {{5.0, 1.0, 50.0, -2.5}};
    EXPECT_EQ(
        json(c).dump(),
        R"({"actual_current_to_sim_voltage":{"data_curves":[],"data_points":[]},)"
        R"("actual_voltage_to_sim_voltage":{"data_curves":[],"data_points":[]},)"
        R"("file_source_type":"EXTERNAL_FILE","mode":"UNIFIED",)"
        R"("sim_voltage_to_actual_current":{"data_curves":[{"b":-2.5,"k":50.0,"value_max":5.0,"value_min":1.0}],)"
        R"("data_points":[{"machine_value":1.0,"welder_value":50.0}]},)"
        R"("sim_voltage_to_actual_voltage":{"data_curves":[],"data_points":[]},"welder_name":"W"})");
}

// The second element differs from the first in both source type and mode, so each enum value has
// to survive the round trip.
TEST(WeldingCurveJson, RoundTripOfACurveList) {
    WeldingCurve builtin = samples::curve();
    builtin.file_source_type = BUILTIN_FILE;
    builtin.mode = ConverterMode::SEPARATE;
    const std::vector<WeldingCurve> list{samples::curve(), builtin};
    const std::string text = json(list).dump();
    const auto back = json::parse(text).get<std::vector<WeldingCurve>>();
    ASSERT_EQ(back.size(), 2U);
    EXPECT_TRUE(back[0] == list[0]);
    EXPECT_TRUE(back[1] == list[1]);
    EXPECT_TRUE(json::parse("[]").get<std::vector<WeldingCurve>>().empty());
    // An object where an array is expected throws type_error instead of being logged and defaulted
    // like the damaged elements below.
    EXPECT_THROW(json::parse("{}").get<std::vector<WeldingCurve>>(), json::type_error);
}

// The four exact texts parse without any stderr output. A wrong-case text or a non-string writes
// one stderr line and falls back to BUILTIN_FILE or SEPARATE. Writing an undefined enum value also
// produces the fallback text.
TEST(WeldingCurveJson, EnumTextsAreExact) {
    struct Row {
        json in;
        FileSourceType source;
        ConverterMode mode;
        const char* line;  // expected start of the one line written, or "" for none
    };
    const Row rows[] = {
        {"EXTERNAL_FILE", EXTERNAL_FILE, ConverterMode::SEPARATE, ""},
        {"UNIFIED", BUILTIN_FILE, ConverterMode::UNIFIED, ""},
        {"BUILTIN_FILE", BUILTIN_FILE, ConverterMode::SEPARATE, ""},
        {"SEPARATE", BUILTIN_FILE, ConverterMode::SEPARATE, ""},
    };
    for (const auto& row : rows) {
        FileSourceType s = EXTERNAL_FILE;
        ConverterMode m = ConverterMode::UNIFIED;
        // Each row goes to the reader that matches its text: source texts to FileSourceType, and
        // the rest to ConverterMode.
        const std::string err = capturedStderr([&] {
            if (row.in == "EXTERNAL_FILE" || row.in == "BUILTIN_FILE") {
                from_json(row.in, s);
                EXPECT_EQ(s, row.source);
            } else {
                from_json(row.in, m);
                EXPECT_EQ(m, row.mode);
            }
        });
        EXPECT_EQ(err, "");
    }
    FileSourceType s = EXTERNAL_FILE;
    // The message gives the function signature, the unknown text and the fallback, and s ends up
    // as BUILTIN_FILE.
    EXPECT_EQ(capturedStderr([&] { from_json(json("external_file"), s); }),
              "void from_json(const json&, FileSourceType&) [FileSourceType反序列化] 未知类型: "
              "external_file，使用默认值 "
              "BUILTIN_FILE\n");
    EXPECT_EQ(s, BUILTIN_FILE);
    ConverterMode m = ConverterMode::UNIFIED;
    EXPECT_EQ(capturedStderr([&] { from_json(json("Unified"), m); }),
              "void from_json(const json&, ConverterMode&) [ConverterMode反序列化] 未知模式: "
              "Unified，使用默认值 SEPARATE\n");
    EXPECT_EQ(m, ConverterMode::SEPARATE);
    m = ConverterMode::UNIFIED;
    // A number takes another error path whose message tail is not fixed, so only the prefix is
    // compared; m still falls back to SEPARATE.
    EXPECT_TRUE(
        startsWith(capturedStderr([&] { from_json(json(1), m); }),
                   "void from_json(const json&, ConverterMode&) [ConverterMode反序列化] 错误: "));
    EXPECT_EQ(m, ConverterMode::SEPARATE);
    EXPECT_EQ(json(static_cast<FileSourceType>(7)), "BUILTIN_FILE");
    EXPECT_EQ(json(static_cast<ConverterMode>(7)), "SEPARATE");
}

// Each damaged curve is placed in a list in front of an intact sample. The damaged one is read as
// far as it can be, with defaults for the rest. The intact one must still equal the sample, the
// log must match the expected lines, and ReadCheck must report a failure.
TEST(WeldingCurveJson, DamagedCurves) {
    const json good = samples::curve();
    struct Row {
        const char* name;
        json in;
        std::vector<std::string> lineStarts;
        void (*check)(const WeldingCurve&);
    };
    // Each damaged copy changes exactly one thing in the sample curve.
    json noCurves = good;
    noCurves["sim_voltage_to_actual_voltage"].erase("data_curves");
    json shortPoint = good;
    // The replaced point holds only machine_value, so welder_value is missing.
    shortPoint["sim_voltage_to_actual_current"]["data_points"][0] = {{"machine_value", 2.5}};
    json badPiece = good;
    badPiece["sim_voltage_to_actual_current"]["data_curves"][0]["k"] = "x";
    json noName = good;
    noName.erase("welder_name");
    json sourceNumber = good;
    sourceNumber["file_source_type"] = 1;

    const std::vector<Row> rows = {
        {"conversion without data_curves",
         noCurves,
         {"void from_json(const json&, ConversionConfig&) [ConversionConfig反序列化] 错误: "},
         [](const WeldingCurve& c) {
             // A missing data_curves empties only that list. The conversion keeps its single data
             // point, and the other conversions still load their pieces.
             EXPECT_EQ(c.sim_voltage_to_actual_voltage.data_points.size(), 1U);
             EXPECT_TRUE(c.sim_voltage_to_actual_voltage.data_curves.empty());
             EXPECT_EQ(c.sim_voltage_to_actual_current.data_curves.size(), 1U);
             EXPECT_EQ(c.actual_current_to_sim_voltage.data_curves.size(), 1U);
         }},
        {"sample with one value",
         shortPoint,
         {"void from_json(const json&, WeldingDataPoint&) [WeldingDataPoint反序列化] 错误: "},
         [](const WeldingCurve& c) {
             // The half-read point stays in the list, which keeps its two entries. The first entry
             // has machine_value 2.5 and welder_value left at 0.
             ASSERT_EQ(c.sim_voltage_to_actual_current.data_points.size(), 2U);
             EXPECT_EQ(c.sim_voltage_to_actual_current.data_points[0].machine_value, 2.5);
             EXPECT_EQ(c.sim_voltage_to_actual_current.data_points[0].welder_value, 0.0);
         }},
        {"piece with a text",
         badPiece,
         {"void from_json(const json&, WeldingDataCurve&) [WeldingDataCurve反序列化] 错误: "},
         [](const WeldingCurve& c) {
             // The piece keeps value_max 5 and value_min 1 from the sample, but both k and b stay
             // 0 once k turns out to be text.
             ASSERT_EQ(c.sim_voltage_to_actual_current.data_curves.size(), 1U);
             const auto& piece = c.sim_voltage_to_actual_current.data_curves[0];
             EXPECT_EQ(piece.value_max, 5.0);
             EXPECT_EQ(piece.value_min, 1.0);
             EXPECT_EQ(piece.k, 0.0);
             EXPECT_EQ(piece.b, 0.0);
         }},
        {"curve without welder_name",
         noName,
         {"void from_json(const json&, WeldingCurve&) [WeldingCurve反序列化] 错误: "},
         [](const WeldingCurve& c) {
             // The curve keeps the source type and mode from the sample but gets no conversion
             // data.
             EXPECT_EQ(c.file_source_type, EXTERNAL_FILE);
             EXPECT_EQ(c.mode, ConverterMode::SEPARATE);
             EXPECT_TRUE(c.sim_voltage_to_actual_current.data_points.empty());
         }},
        {"source as a number",
         sourceNumber,
         {"void from_json(const json&, FileSourceType&) [FileSourceType反序列化] 错误: "},
         [](const WeldingCurve& c) {
             // Only the FileSourceType reader logs here, falling back to BUILTIN_FILE. The name
             // and the UNIFIED mode are still read from the same object.
             EXPECT_EQ(c.file_source_type, BUILTIN_FILE);
             EXPECT_EQ(c.welder_name, "M500 user");
             EXPECT_EQ(c.mode, ConverterMode::UNIFIED);
         }},
        {"not an object",
         json(3),
         {"void from_json(const json&, WeldingCurve&) [WeldingCurve反序列化] 错误: "},
         [](const WeldingCurve& c) { EXPECT_TRUE(c.welder_name.empty()); }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // The broken element goes first to show that one bad element does not stop the vector from
        // reading the next one.
        const json list = json::array({row.in, good});
        std::vector<WeldingCurve> curves;
        // The check is created before the read, and after the read ok() must be false for every
        // damaged row.
        ReadCheck check;
        const std::string err =
            capturedStderr([&] { curves = list.get<std::vector<WeldingCurve>>(); });
        ASSERT_EQ(curves.size(), 2U);
        row.check(curves[0]);
        EXPECT_TRUE(curves[1] == samples::curve());
        // The captured text is split into lines. Their count and each prefix are compared, and the
        // whole text is printed when the count differs.
        const auto got = lines(err);
        ASSERT_EQ(got.size(), row.lineStarts.size()) << err;
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_TRUE(startsWith(got[i], row.lineStarts[i])) << got[i];
        EXPECT_FALSE(check.ok());
    }
}

}  // namespace
