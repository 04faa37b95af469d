/*
 * Tests WelderConfig, a record of welder settings stored in a TOML file, against files placed in a
 * scratch folder that each test gets to itself. A test either builds a record and calls its
 * setters, which write the file themselves, or writes raw file text and calls read(). read() loads
 * the values and then rewrites the file in a fixed layout of four tables, each key under its own
 * generated comment. The parameterized suites feed in texts that use older key names or wrongly
 * typed values. They check, through the getters and through toml::parse of the rewritten file,
 * which value ends up in effect. One test installs atomic_file's fault hook so that the write
 * fails.
 */
#include "config/atomic_file.h"
#include "config/welder_config.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <toml.hpp>

#include <functional>

namespace {

// Both records in a comparison point at the same path, so this returns whatever the last write or
// rewrite left there.
std::string text(const WelderConfig& c) {
    // The file a record writes is a complete picture of its values.
    return readText(c.path());
}

class WelderConfigTest : public ::testing::Test {
protected:
    // Declared before path because members are initialized in declaration order, and dir.file()
    // needs the folder to exist already.
    TempDir dir;
    std::string path = dir.file("welderConfig.toml");

    // The record as a fresh instance reads it from the given file text.
    WelderConfig readFrom(const std::string& file) {
        writeText(path, file);
        WelderConfig c(path);
        // read() also writes the file back in canonical form, so after this call path no longer
        // holds the text that was passed in; callers inspect that rewritten text.
        c.read();
        return c;
    }
};

// The constructor only fills defaults in memory; the final check shows no file exists until a read
// or a setter writes one.
TEST_F(WelderConfigTest, FreshRecordHoldsDefaults) {
    WelderConfig c(path);
    EXPECT_EQ(c.getWeldType(), 0);
    EXPECT_EQ(c.getFeedbackCurrentIO(), 0);
    EXPECT_EQ(c.getSetVoltageIO(), 1);
    EXPECT_EQ(c.getEmerStopIO(), 4);
    EXPECT_EQ(c.getReadyStateIO(), 1);
    EXPECT_EQ(c.getWireFeedBackStateIO(), 4);
    EXPECT_EQ(c.getID(), 1);
    EXPECT_EQ(c.getDevice(), "/dev/ttyUSB0");
    EXPECT_EQ(c.getBaud(), 115200);
    EXPECT_EQ(c.getParity(), "None");
    EXPECT_EQ(c.getIp(), "127.0.0.1");
    EXPECT_EQ(c.getPort(), 502);
    EXPECT_EQ(c.getFeedbackCurrentActual(), (std::vector<double>{0.0, 500.0}));
    EXPECT_EQ(c.getSetVoltageActual(), (std::vector<double>{0.0, 50.0}));
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(WelderConfigTest, ReadWithoutFileWritesFourTablesInOrderWithComments) {
    WelderConfig c(path);
    c.read();
    const std::string file = readText(path);
    // find returns npos for an absent table, and npos is the largest size_t, so checking map alone
    // is enough: if p, io or comm were missing, the chain of EXPECT_LT ending at map would fail.
    const auto p = file.find("[welderParameter]"), io = file.find("[IO]"), comm = file.find("[Communication]"),
               map = file.find("[MappingCuver]");
    ASSERT_NE(map, std::string::npos);
    EXPECT_LT(p, io);
    EXPECT_LT(io, comm);
    EXPECT_LT(comm, map);
    // Each snippet pins a generated comment together with the key line that directly follows it,
    // so a comment drifting away from its key also fails.
    for (const char* line : {"# Weld type / 焊接类型 0:弧焊 1:激光焊\nweld_type = 0",
                             "# Arc stable io / 起弧状态IO口 DI_XX\narc_stable_io = 0", "# 波特率\nbaud = 115200",
                             "# 给定电流真实值\ngiven_current_actual = [0.0,500.0]"})
        EXPECT_NE(file.find(line), std::string::npos) << line;

    const auto root = toml::parse(path);
    // Key counts of 4, 14, 8 and 8 per table catch any key added to or dropped from the default
    // layout.
    EXPECT_EQ(toml::find(root, "welderParameter").as_table().size(), 4u);
    EXPECT_EQ(toml::find(root, "IO").as_table().size(), 14u);
    EXPECT_EQ(toml::find(root, "Communication").as_table().size(), 8u);
    EXPECT_EQ(toml::find(root, "MappingCuver").as_table().size(), 8u);
    EXPECT_EQ(c.getBaud(), 115200);
}

TEST_F(WelderConfigTest, RoundTripThroughSettersAndRead) {
    WelderConfig c(path);
    // Every setter returns true once the file is written, so the second record below sees all
    // seven values without any explicit save.
    ASSERT_TRUE(c.setWorkingMode(3));
    ASSERT_TRUE(c.setGasControlIO(6));
    ASSERT_TRUE(c.setWeldingStateIO(5));
    ASSERT_TRUE(c.setParity("Even"));
    ASSERT_TRUE(c.setBaud(9600));
    ASSERT_TRUE(c.setFeedbackCurrentActual({0.0, 120.5, 550.0}));
    ASSERT_TRUE(c.setSetVoltageSimulated({0.5, 9.5}));

    WelderConfig again(path);
    again.read();
    EXPECT_EQ(again.getWorkingMode(), 3);
    EXPECT_EQ(again.getGasControlIO(), 6);
    EXPECT_EQ(again.getWeldingStateIO(), 5);
    EXPECT_EQ(again.getParity(), "Even");
    EXPECT_EQ(again.getBaud(), 9600);
    EXPECT_EQ(again.getFeedbackCurrentActual(), (std::vector<double>{0.0, 120.5, 550.0}));
    EXPECT_EQ(again.getSetVoltageSimulated(), (std::vector<double>{0.5, 9.5}));
    EXPECT_EQ(text(again), text(c));
}

// Only keys the record knows survive the rewrite: the leading comment, the inline comment, the
// unknown key inside a known table and the unknown table all disappear, while known values keep
// the file's numbers under the record's own comments.
TEST_F(WelderConfigTest, CommentsAreRestoredAndForeignKeysDropped) {
    const auto c = readFrom(
        "# operator notes\n[welderParameter]\nworking_mode = 2 # inline\nextra = 1\n"
        "[Mystery]\nx = 1\n[IO]\ngas_control_io = 7\n");
    EXPECT_EQ(c.getWorkingMode(), 2);
    EXPECT_EQ(c.getGasControlIO(), 7);
    const std::string file = readText(path);
    EXPECT_NE(file.find("# Working Mode / 焊机工作模式\nworking_mode = 2"), std::string::npos);
    EXPECT_NE(file.find("# Gas control io / 送气控制IO口 DO_XX\ngas_control_io = 7"), std::string::npos);
    for (const char* gone : {"operator notes", "inline", "extra", "Mystery"})
        EXPECT_EQ(file.find(gone), std::string::npos) << gone;
}

// One file text that uses a key name the record still accepts on read, the check on the loaded
// values, and the older name that must be gone from the rewritten file.
struct OlderKeyCase {
    const char* name;
    const char* file;
    std::function<void(const WelderConfig&)> check;
    const char* gone_key;  // the older key, absent after the write-back
};
// Lets gtest print the case name instead of raw bytes when a parameterized case fails.
std::ostream& operator<<(std::ostream& os, const OlderKeyCase& c) { return os << c.name; }

class WelderConfigOlderKeys : public WelderConfigTest, public ::testing::WithParamInterface<OlderKeyCase> {};

TEST_P(WelderConfigOlderKeys, AreReadAndRewrittenUnderTheCurrentName) {
    const auto c = readFrom(GetParam().file);
    GetParam().check(c);
    const auto root = toml::parse(path);
    // The older key is looked up in both IO and MappingCuver because the cases put it in either
    // table; toml::find throws on a missing table, so this also requires that the rewrite produced
    // both.
    for (const char* table : {"IO", "MappingCuver"})
        EXPECT_FALSE(toml::find(root, table).contains(GetParam().gone_key));
}

// When both names hold a value of the right type, the current name wins. When the current name
// holds the wrong type, the older value is used instead of the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, WelderConfigOlderKeys,
    ::testing::Values(
        OlderKeyCase{"welding_state_io_only", "[IO]\nwelding_state_io = 5\n",
                     [](const WelderConfig& c) { EXPECT_EQ(c.getWeldingStateIO(), 5); }, "welding_state_io"},
        OlderKeyCase{"current_name_wins", "[IO]\nwelding_state_io = 5\narc_stable_io = 6\n",
                     [](const WelderConfig& c) { EXPECT_EQ(c.getWeldingStateIO(), 6); }, "welding_state_io"},
        OlderKeyCase{"mistyped_current_name_leaves_older", "[IO]\nwelding_state_io = 5\narc_stable_io = \"6\"\n",
                     [](const WelderConfig& c) { EXPECT_EQ(c.getWeldingStateIO(), 5); }, "welding_state_io"},
        OlderKeyCase{"current_actual_only", "[MappingCuver]\ncurrent_actual = [0.0, 400.0]\n",
                     [](const WelderConfig& c) {
                         // current_actual is read as the older name of the feedback current curve,
                         // which the rewrite stores under its current key.
                         EXPECT_EQ(c.getFeedbackCurrentActual(), (std::vector<double>{0.0, 400.0}));
                     },
                     "current_actual"},
        OlderKeyCase{"voltage_pair_and_newer_twin",
                     "[MappingCuver]\nvoltage_simulated = [1.0, 9.0]\nvoltage_actual = [2.0, 40.0]\n"
                     "given_voltage_actual = [3.0, 45.0]\n",
                     [](const WelderConfig& c) {
                         EXPECT_EQ(c.getFeedbackVoltageSimulated(), (std::vector<double>{1.0, 9.0}));
                         // voltage_actual gives [2, 40], but the newer given_voltage_actual in the
                         // same table overrides it with [3, 45].
                         EXPECT_EQ(c.getFeedbackVoltageActual(), (std::vector<double>{3.0, 45.0}));
                     },
                     "voltage_actual"}));

// Like OlderKeyCase but without the older-name field, because a mistyped key has no replacement to
// check for.
struct WelderMistypedCase {
    const char* name;
    const char* file;
    std::function<void(const WelderConfig&)> check;
};
std::ostream& operator<<(std::ostream& os, const WelderMistypedCase& c) { return os << c.name; }

class WelderConfigMistyped : public WelderConfigTest, public ::testing::WithParamInterface<WelderMistypedCase> {};

// Each file sets some keys; the mistyped one takes its default, its
// neighbours in the same table keep the file's values.
TEST_P(WelderConfigMistyped, ResetsOnlyThatKey) { GetParam().check(readFrom(GetParam().file)); }

INSTANTIATE_TEST_SUITE_P(
    Cases, WelderConfigMistyped,
    ::testing::Values(
        WelderMistypedCase{"gas_control_io_string", "[IO]\ngas_control_io = \"9\"\nemer_stop_io = 8\n",
                     [](const WelderConfig& c) {
                         // gas_control_io takes its default of 1, while emer_stop_io in the same
                         // table keeps the file's 8.
                         EXPECT_EQ(c.getGasControlIO(), 1);
                         EXPECT_EQ(c.getEmerStopIO(), 8);
                     }},
        WelderMistypedCase{"arc_stable_io_string", "[IO]\narc_stable_io = \"x\"\nemer_stop_io = 8\n",
                     [](const WelderConfig& c) {
                         // With no older key present, a mistyped arc_stable_io leaves the welding
                         // state input at 0, the value the default layout writes for
                         // arc_stable_io.
                         EXPECT_EQ(c.getWeldingStateIO(), 0);
                         EXPECT_EQ(c.getEmerStopIO(), 8);
                     }},
        WelderMistypedCase{"baud_float", "[Communication]\nbaud = 9600.0\nip = \"10.0.0.2\"\nport = 1502\n",
                     [](const WelderConfig& c) {
                         // A float is refused even when it holds a whole number such as 9600.0;
                         // integer keys need TOML integers.
                         EXPECT_EQ(c.getBaud(), 115200);
                         EXPECT_EQ(c.getIp(), "10.0.0.2");
                         EXPECT_EQ(c.getPort(), 1502);
                     }},
        WelderMistypedCase{"port_beyond_32_bits", "[Communication]\nport = 8589934592\nid = 3\n",
                     [](const WelderConfig& c) {
                         // 8589934592 is 2^33, a valid TOML integer that does not fit in 32 bits,
                         // so port falls back to 502 while id keeps 3.
                         EXPECT_EQ(c.getPort(), 502);
                         EXPECT_EQ(c.getID(), 3);
                     }},
        WelderMistypedCase{"integer_list",
                     "[MappingCuver]\ngiven_current_actual = [0, 500]\nwelding_current_actual = [0.0, 450.0]\n"
                     "[IO]\nemer_stop_io = 8\n",
                     [](const WelderConfig& c) {
                         // An array of integers is rejected for a list of doubles, so
                         // given_current_actual stays at its default even though [0, 500] equals
                         // it; the float list beside it is taken as written.
                         EXPECT_EQ(c.getFeedbackCurrentActual(), (std::vector<double>{0.0, 500.0}));
                         EXPECT_EQ(c.getSetCurrentActual(), (std::vector<double>{0.0, 450.0}));
                         EXPECT_EQ(c.getEmerStopIO(), 8);
                     }},
        WelderMistypedCase{"welder_parameter_string", "[welderParameter]\nweld_type = \"laser\"\nworking_mode = 2\n",
                     [](const WelderConfig& c) {
                         EXPECT_EQ(c.getWeldType(), 0);
                         EXPECT_EQ(c.getWorkingMode(), 2);
                     }},
        WelderMistypedCase{"communication_not_a_table", "Communication = 5\n[IO]\nemer_stop_io = 8\n",
                     [](const WelderConfig& c) {
                         // A top-level key named Communication that is not a table resets that
                         // whole record, while the IO table later in the file still loads.
                         EXPECT_EQ(c.getBaud(), 115200);
                         EXPECT_EQ(c.getEmerStopIO(), 8);
                     }}));

TEST_F(WelderConfigTest, MissingTableResetsItsRecordOnly) {
    WelderConfig c(path);
    c.setWorkingMode(3);
    c.setBaud(9600);
    writeText(path, "[Communication]\nbaud = 19200\n");
    // A read replaces each table's record as a whole: the file has no welderParameter table, so
    // the earlier setWorkingMode(3) gives way to the default 0.
    c.read();
    EXPECT_EQ(c.getWorkingMode(), 0);
    EXPECT_EQ(c.getBaud(), 19200);
}

TEST_F(WelderConfigTest, SyntaxErrorThrowsAndLeavesRecordAndFile) {
    WelderConfig c(path);
    c.setBaud(9600);
    const std::string broken = "[IO\ngas_control_io = 3\n";
    writeText(path, broken);
    // A parse error throws before any value is assigned or written back, so the in-memory baud and
    // the broken file both stay as they were.
    EXPECT_ANY_THROW(c.read());
    EXPECT_EQ(c.getBaud(), 9600);
    EXPECT_EQ(readText(path), broken);
}

TEST_F(WelderConfigTest, FailedWriteIsReportedAndKeepsThePreviousFile) {
    WelderConfig c(path);
    ASSERT_TRUE(c.setBaud(9600));
    const std::string before = readText(path);
    // The hook returns false for every write, so the setter returns false but still keeps 4800 in
    // memory. The file keeps its previous bytes, and a count of one regular file shows no
    // temporary file is left behind.
    atomic_file::setFaultHookForTesting([](const std::string&) { return false; });
    EXPECT_FALSE(c.setBaud(4800));
    // Reset to an empty hook before the checks below, so later writes are no longer refused.
    atomic_file::setFaultHookForTesting({});
    EXPECT_EQ(c.getBaud(), 4800);
    EXPECT_EQ(readText(path), before);
    EXPECT_EQ(fileCount(dir.path()), 1u);
}

}  // namespace
