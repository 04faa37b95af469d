/*
 * Checks RobotOtherConfig, which keeps robot settings in memory with built-in defaults and stores
 * them in a "Base config" TOML table. Each setter rewrites the whole file through atomic_file and
 * updates memory even when that write fails. read() takes each key from the file when its type
 * fits and otherwise uses that key's default, without rewriting an existing file. The last test
 * covers Config::instance, which holds the welder record and this record and reads both from
 * ./config.
 */
#include "config/atomic_file.h"
#include "config/config.h"
#include "config/robot_other_config.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <toml.hpp>

#include <functional>
#include <regex>
#include <unistd.h>

namespace {

using Basic = RobotOtherConfig::RobotBasicConfig;

// Formatting the whole record as TOML gives one string, so two records compare equal field by
// field.
std::string text(const Basic& record) { return toml::format(record.into_toml()); }

// Replaces the value of one key of a written file by raw TOML text.
std::string withValue(const std::string& file, const std::string& key, const std::string& raw) {
    // Matches the key only at the start of the file or after a newline, so a key that is merely a
    // suffix of another key is left alone. Example: hold_time = 200 becomes hold_time = "200".
    const std::regex line("(^|\n)" + key + " = [^\n]*");
    return std::regex_replace(file, line, "$1" + key + " = " + raw);
}

std::string withoutKey(const std::string& file, const std::string& key) {
    // Removes the key's line together with the newline before it.
    return std::regex_replace(file, std::regex("(^|\n)" + key + " = [^\n]*"), "");
}

class RobotOtherConfigTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string path = dir.file("robot_other_config.toml");

    // A file whose values all differ from the defaults.
    Basic writeChangedFile() {
        // Each setter writes the file, so once the last call returns the file holds every changed
        // value.
        RobotOtherConfig c(path);
        c.setTcpOffset({0.01, 0.02, 0.3, 0.0, 0.0, 1.5});
        c.setPayLoad(3.5, {0.0, 0.0, 0.1});
        c.setEnableButton(false);
        c.setAddPointButtonIO(2);
        c.setEnableSpotWelding(true);
        c.setSpotWeldingTime(0.25);
        c.setLaserBrand("brand-x");
        c.setDeviceIP("192.168.1.20");
        c.setDevicePort("1502");
        c.serTaskNumber(4);
        c.setHoldTime(200);
        c.setPreheatingSpeed(9);
        return c.values();
    }
};

// Construction alone fills defaults and creates no file.
TEST_F(RobotOtherConfigTest, FreshRecordHoldsDefaultsAndTouchesNoFile) {
    RobotOtherConfig c(path);
    EXPECT_EQ(c.getTcpOffset(), std::vector<double>(6, 0.0));
    EXPECT_EQ(c.getCenterOfGravity(), std::vector<double>(3, 0.0));
    EXPECT_EQ(c.getHandEyeResults(), std::vector<double>(7, 0.0));
    EXPECT_TRUE(c.getEnableButton());
    EXPECT_EQ(c.getSelectPointTypeIO(), 1);
    EXPECT_EQ(c.getIntermittentWeldingType(), 1);
    EXPECT_EQ(c.getDevicePort(), "502");
    EXPECT_EQ(c.getHoldTime(), 1000);
    EXPECT_EQ(c.getUntilSpeed(), 5);
    EXPECT_EQ(c.getCompensationPeriod(), 10);
    EXPECT_EQ(c.getPreheatingSpeed(), 7);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(RobotOtherConfigTest, ReadWithoutFileCreatesItWithEveryKeyAndComment) {
    RobotOtherConfig c(path);
    // read() on a missing file writes the defaults, including each key's comment line.
    c.read();
    EXPECT_EQ(text(c.values()), text(Basic{}));

    const auto root = toml::parse(path);
    // The table holds 31 keys.
    EXPECT_EQ(toml::find(root, "Base config").as_table().size(), 31u);
    const std::string file = readText(path);
    EXPECT_NE(file.find("[\"Base config\"]"), std::string::npos);
    for (const char* comment : {"#tcp offset / TCP 偏移\ntcp_offset = ", "#hold time / 保持时间\nhold_time = 1000",
                                "# enable intermittent welding  / 间断焊使能\nenable_intermittent_welding = false",
                                "#device port / 设备端口号\ndevice_port = \"502\""})
        EXPECT_NE(file.find(comment), std::string::npos) << comment;
}

TEST_F(RobotOtherConfigTest, SettersRewriteTheFileAndReadBringsValuesBack) {
    const Basic written = writeChangedFile();
    RobotOtherConfig again(path);
    again.read();
    EXPECT_EQ(text(again.values()), text(written));
    EXPECT_EQ(again.getHoldTime(), 200);
    EXPECT_DOUBLE_EQ(again.getMass(), 3.5);
    EXPECT_EQ(again.getCenterOfGravity(), (std::vector<double>{0.0, 0.0, 0.1}));
    EXPECT_EQ(again.getDevicePort(), "1502");
}

// 2/3 is written as 0.666667, and 2.0 keeps its decimal point, so it still reads back as a float.
TEST_F(RobotOtherConfigTest, FloatsAreStoredWithSixSignificantDigits) {
    RobotOtherConfig c(path);
    ASSERT_TRUE(c.setHandEyeResults({2.0 / 3.0, 2.0, 0, 0, 0, 0, 1}));
    EXPECT_NE(readText(path).find("[0.666667,2.0,0.0"), std::string::npos);
    RobotOtherConfig again(path);
    again.read();
    EXPECT_DOUBLE_EQ(again.getHandEyeResults()[0], 0.666667);
}

struct MistypedCase {
    const char* key;
    const char* raw;
    std::function<void(Basic&)> reset;
};
std::ostream& operator<<(std::ostream& os, const MistypedCase& c) { return os << c.key << " = " << c.raw; }

class RobotOtherConfigMistyped : public RobotOtherConfigTest, public ::testing::WithParamInterface<MistypedCase> {};

// A key of the wrong TOML type falls back to its own default; every other key
// keeps the value from the file.
TEST_P(RobotOtherConfigMistyped, ResetsOnlyThatKey) {
    Basic expected = writeChangedFile();
    GetParam().reset(expected);
    // Swaps one key's value in the file for raw TOML text of another type.
    const std::string broken = withValue(readText(path), GetParam().key, GetParam().raw);
    // Fails the case if the key was not found, which would leave the file unchanged.
    ASSERT_NE(broken, readText(path));
    writeText(path, broken);

    RobotOtherConfig c(path);
    c.read();
    EXPECT_EQ(text(c.values()), text(expected));
}

// Each case pairs a key with raw text the reader rejects for that key, and names the default that
// key falls back to. An integer where a float belongs is rejected (mass = 2), and so are integers
// in a float array, a number where a string belongs, and a string where an integer belongs.
INSTANTIATE_TEST_SUITE_P(
    Keys, RobotOtherConfigMistyped,
    ::testing::Values(MistypedCase{"mass", "2", [](Basic& r) { r.mass = 0.0; }},
                      MistypedCase{"tcp_offset", "[1, 2, 3, 4, 5, 6]", [](Basic& r) { r.tcp_offset = Basic{}.tcp_offset; }},
                      MistypedCase{"tcp_offset", "[1.0, \"x\"]", [](Basic& r) { r.tcp_offset = Basic{}.tcp_offset; }},
                      MistypedCase{"device_port", "502", [](Basic& r) { r.device_port = "502"; }},
                      MistypedCase{"hold_time", "\"200\"", [](Basic& r) { r.hold_time = 1000; }},
                      MistypedCase{"hold_time", "4294967496", [](Basic& r) { r.hold_time = 1000; }},
                      MistypedCase{"enable_button", "0", [](Basic& r) { r.enable_button = true; }},
                      MistypedCase{"laser_brand", "{ a = 1 }", [](Basic& r) { r.laser_brand.clear(); }}));

TEST_F(RobotOtherConfigTest, MissingKeyTakesItsDefaultAndTheFileStaysAsItIs) {
    Basic expected = writeChangedFile();
    expected.hold_time = 1000;
    const std::string file = withoutKey(readText(path), "hold_time");
    writeText(path, file);

    RobotOtherConfig c(path);
    c.read();
    EXPECT_EQ(text(c.values()), text(expected));
    // A missing key does not make read() rewrite the file.
    EXPECT_EQ(readText(path), file);
}

TEST_F(RobotOtherConfigTest, UnknownKeysAreIgnored) {
    const Basic written = writeChangedFile();
    // Adds a top-level key before the table, an unknown key inside it, and a hold_time in another
    // table; none of them is taken.
    writeText(path, "title = \"x\"\n" + readText(path) + "future_key = [1, 2]\n[\"Other\"]\nhold_time = 5\n");
    RobotOtherConfig c(path);
    c.read();
    EXPECT_EQ(text(c.values()), text(written));
}

TEST_F(RobotOtherConfigTest, TableMissingOrNotATableGivesAllDefaults) {
    for (const char* file : {"[\"Other config\"]\nhold_time = 3\n", "\"Base config\" = 7\n"}) {
        RobotOtherConfig c(path);
        // The setter writes a file with hold_time 200 first; the file written next replaces it, so
        // the 200 must not survive read().
        c.setHoldTime(200);
        writeText(path, file);
        c.read();
        EXPECT_EQ(text(c.values()), text(Basic{})) << file;
    }
}

TEST_F(RobotOtherConfigTest, SyntaxErrorThrowsAndKeepsTheRecord) {
    RobotOtherConfig c(path);
    c.setHoldTime(200);
    writeText(path, "[\"Base config\"\nhold_time = \n");
    // A parse error is thrown out of read() and the in-memory record stays as it was.
    EXPECT_ANY_THROW(c.read());
    EXPECT_EQ(c.getHoldTime(), 200);
}

TEST_F(RobotOtherConfigTest, FailedWriteIsReportedAndKeepsThePreviousFile) {
    writeChangedFile();
    const std::string before = readText(path);
    RobotOtherConfig c(path);
    c.read();

    atomic_file::setFaultHookForTesting([](const std::string&) { return false; });
    // The setter returns false but still keeps the new value in memory.
    EXPECT_FALSE(c.setHoldTime(7));
    atomic_file::setFaultHookForTesting({});
    EXPECT_EQ(c.getHoldTime(), 7);
    EXPECT_EQ(readText(path), before);
    // Only the original file is left in the folder; no temporary file remains.
    EXPECT_EQ(fileCount(dir.path()), 1u);

    // With the parent folder missing, writing fails and read() throws as well.
    RobotOtherConfig nowhere(dir.file("missing/robot_other_config.toml"));
    EXPECT_FALSE(nowhere.setHoldTime(7));
    EXPECT_ANY_THROW(nowhere.read());
}

TEST(ConfigTest, HolderStartsWithDefaultRecordsAndReadsWelderRecordFirst) {
    TempDir dir;
    const auto previous = std::filesystem::current_path();
    // Config works with paths relative to the current directory, so the test moves into the temp
    // dir.
    std::filesystem::current_path(dir.path());
    Config* config = Config::instance();
    EXPECT_EQ(config, Config::instance());
    EXPECT_EQ(config->getWelderConfigPtr()->getBaud(), 115200);
    EXPECT_EQ(config->getRobotOtherConfigPtr()->getHoldTime(), 1000);
    // Getting the instance loads defaults without writing any file.
    EXPECT_EQ(fileCount(dir.path()), 0u);

    // Without "./config" the welder record cannot be written nor read back.
    EXPECT_ANY_THROW(config->read());
    std::filesystem::create_directory("config");
    // With ./config present, read() creates both record files.
    config->read();
    EXPECT_TRUE(std::filesystem::exists("config/welderConfig.toml"));
    EXPECT_TRUE(std::filesystem::exists("config/robot_other_config.toml"));
    std::filesystem::current_path(previous);
}

}  // namespace
