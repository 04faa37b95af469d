/*
 * Checks the welding-curve store, which reads a shipped built-in JSON file and an operator JSON
 * file, finds curves by name with the operator's copy first, derives straight-line pieces from
 * each conversion's sampled points, and writes changes back through atomic_file. Each test builds
 * both files in a TempDir with the fixture helpers, opens a SimulationCurveIo on them, calls
 * store, delete or rename, and then compares the in-memory lists with the text on disk.
 * setFaultHookForTesting makes a write fail after the temporary file has been filled, and
 * CurveStoreWrites clears that hook in TearDown so a failing case cannot affect the next one.
 */
#include "config/atomic_file.h"
#include "curve_fixtures.h"
#include "welder/simulation_curve_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <optional>

namespace {

// ---- file locations ----------------------------------------------------

class HomeGuard {
public:
    // Saves HOME on construction and puts it back on destruction, so the setenv and unsetenv calls
    // in a test do not leak into later tests in the same process.
    HomeGuard() {
        if (const char* home = std::getenv("HOME")) saved_ = home;
    }
    ~HomeGuard() {
        if (saved_) ::setenv("HOME", saved_->c_str(), 1);
        else ::unsetenv("HOME");
    }

private:
    // Empty when HOME was unset at the start, so the destructor unsets it again rather than
    // setting it to an empty string.
    std::optional<std::string> saved_;
};

// The store treats an empty HOME and an unset HOME differently. An empty HOME is used as it is,
// which puts the file right under the root folder. An unset HOME falls back to /root.
TEST(CurveFilePathsTest, FollowHomeOrFallBackToRoot) {
    HomeGuard guard;
    ::setenv("HOME", "/home/cell", 1);
    // The built-in file sits under the extensions folder and the operator file under the config
    // folder, both inside the same workspace root.
    EXPECT_EQ(defaultCurveFilePaths().built_in, "/home/cell/telm_ws/extensions/Welding/simulation_curve_io.json");
    EXPECT_EQ(defaultCurveFilePaths().external, "/home/cell/telm_ws/config/Welding/simulation_curve_io.json");
    ::setenv("HOME", "", 1);
    EXPECT_EQ(defaultCurveFilePaths().external, "/telm_ws/config/Welding/simulation_curve_io.json");
    ::unsetenv("HOME");
    EXPECT_EQ(defaultCurveFilePaths().external, "/root/telm_ws/config/Welding/simulation_curve_io.json");
}

// ---- reading ---------------------------------------------------------------

TEST(CurveStoreTest, LookupTakesTheUserCurveAndIsCaseSensitive) {
    TempDir dir;
    writeCurveFile(dir.file("b.json"), sampledCurves({"M500"}, BUILTIN_FILE));
    writeCurveFile(dir.file("u.json"), sampledCurves({"M500"}, EXTERNAL_FILE));
    // The built-in path comes first and the operator path second. Both files hold an M500 here, so
    // lookup has to pick between them.
    const SimulationCurveIo store(dir.file("b.json"), dir.file("u.json"));
    // When both files hold the name, the operator's curve (EXTERNAL_FILE) is the one returned.
    EXPECT_EQ(store.readWeldingCurve("M500").file_source_type, EXTERNAL_FILE);
    // Lookup compares names exactly, so "m500" misses. A miss returns a default-built WeldingCurve
    // with an empty name instead of failing.
    const WeldingCurve none = store.readWeldingCurve("m500");
    EXPECT_EQ(none.welder_name, "");
    EXPECT_EQ(asJson(none), asJson(WeldingCurve{}));
    // The built-in list still shows M500 even though an operator curve of the same name hides it
    // during lookup.
    EXPECT_EQ(store.getBuiltWeldingCurveNames(), std::vector<std::string>{"M500"});
    EXPECT_EQ(store.getBuiltWeldingCurve().at(0).file_source_type, BUILTIN_FILE);
}

// ---- deriving pieces -----------------------------------------------------

struct PieceCase {
    const char* name;
    std::vector<WeldingDataPoint> points;  // (machine value, welder value)
    // When true, the second value of each point (the welder value) is the input and the machine
    // value is the output. When false, it is the other way round.
    bool input_is_welder_value;
    std::vector<WeldingDataCurve> pieces;  // value_max, value_min, k, b
};
// Lets gtest print a case by its name when an assertion fails.
std::ostream& operator<<(std::ostream& os, const PieceCase& c) { return os << c.name; }

class PieceDerivation : public ::testing::TestWithParam<PieceCase> {};

TEST_P(PieceDerivation, FollowsThePointOrder) {
    const auto& c = GetParam();
    // Starts from a non-empty piece so the test proves the result replaces the vector and is not
    // appended to it.
    std::vector<WeldingDataCurve> pieces{{9, 9, 9, 9}};
    // Each pair of consecutive points becomes one piece: k is the slope from the input to the
    // output, b is the intercept, and value_min and value_max bound the input.
    SimulationCurveIo::calculateLinearSegments(c.points, pieces, c.input_is_welder_value);
    ASSERT_EQ(pieces.size(), c.pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i) {
        EXPECT_DOUBLE_EQ(pieces[i].value_min, c.pieces[i].value_min) << i;
        EXPECT_DOUBLE_EQ(pieces[i].value_max, c.pieces[i].value_max) << i;
        EXPECT_NEAR(pieces[i].k, c.pieces[i].k, 1e-12) << i;
        EXPECT_NEAR(pieces[i].b, c.pieces[i].b, 1e-12) << i;
    }
}

// Worked examples. For offset_line, (1,30) to (9,430) on the machine side gives k = 400/8 = 50, b
// = 30 - 50·1 = -20, and range 1..9. For equal_outputs, the welder inputs 100 to 200 map to a
// constant machine value 1, so k = 0 and b = 1. Pairs whose inputs are equal give no piece. Ranges
// always run min to max whatever the point order, so unsorted points can yield overlapping pieces
// (0..10 and 5..10).
INSTANTIATE_TEST_SUITE_P(
    Cases, PieceDerivation,
    ::testing::Values(
        PieceCase{"current_to_voltage", {{0, 0}, {5, 250}, {10, 500}}, true, {{250, 0, 0.02, 0}, {500, 250, 0.02, 0}}},
        PieceCase{"voltage_to_current", {{0, 0}, {5, 250}, {10, 500}}, false, {{5, 0, 50, 0}, {10, 5, 50, 0}}},
        PieceCase{"offset_line", {{1, 30}, {9, 430}}, false, {{9, 1, 50, -20}}},
        PieceCase{"equal_inputs_give_no_piece", {{1, 100}, {2, 100}}, true, {}},
        PieceCase{"equal_outputs_give_a_flat_piece", {{1, 100}, {1, 200}}, true, {{200, 100, 0, 1}}},
        PieceCase{"descending_points", {{10, 500}, {0, 0}}, false, {{10, 0, 50, 0}}},
        PieceCase{"unsorted_points_overlap", {{0, 0}, {10, 500}, {5, 250}}, false, {{10, 0, 50, 0}, {10, 5, 50, 0}}},
        PieceCase{"repeated_point_is_skipped", {{0, 0}, {0, 0}, {10, 100}}, false, {{10, 0, 10, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

// With zero or one point there is no pair to derive from, so the pieces passed in are left exactly
// as they were.
TEST(PieceDerivationTest, FewerThanTwoPointsKeepThePieces) {
    for (const std::vector<WeldingDataPoint>& points : {std::vector<WeldingDataPoint>{}, {{1, 2}}}) {
        std::vector<WeldingDataCurve> pieces{{200, 100, 0.02, 0}};
        SimulationCurveIo::calculateLinearSegments(points, pieces, true);
        ASSERT_EQ(pieces.size(), 1u);
        EXPECT_DOUBLE_EQ(pieces[0].k, 0.02);
    }
}

// Each conversion is derived from its own points and not by inverting its partner. The current
// pair still ends up with reciprocal slopes, 50 and 0.02, and the voltage pair with 5 and 0.2.
TEST(PieceDerivationTest, CurveDerivesEachConversionFromItsOwnSide) {
    const WeldingCurve curve = SimulationCurveIo::calculateCurve(sampledCurve("A", 500.0, 50.0));
    EXPECT_DOUBLE_EQ(curve.sim_voltage_to_actual_current.data_curves.at(0).k, 50.0);
    EXPECT_DOUBLE_EQ(curve.sim_voltage_to_actual_voltage.data_curves.at(0).k, 5.0);
    EXPECT_DOUBLE_EQ(curve.actual_current_to_sim_voltage.data_curves.at(0).k, 0.02);
    EXPECT_DOUBLE_EQ(curve.actual_voltage_to_sim_voltage.data_curves.at(0).k, 0.2);
    // The voltage side has a second piece whose top input is 50.
    EXPECT_DOUBLE_EQ(curve.actual_voltage_to_sim_voltage.data_curves.at(1).value_max, 50.0);
}

// ---- storing, deleting, renaming ----------------------------------------

class CurveStoreWrites : public ::testing::Test {
protected:
    TempDir dir;
    // Both paths copy the default folder layout inside the temp dir. The operator folder does not
    // exist until a store creates it.
    std::string built_in = dir.file("extensions/Welding/simulation_curve_io.json");
    std::string user = dir.file("config/Welding/simulation_curve_io.json");

    // Every test starts with two built-in curves, in the order M500 then M350.
    void SetUp() override { writeCurveFile(built_in, sampledCurves({"M500", "M350"})); }
    void TearDown() override { atomic_file::setFaultHookForTesting({}); }

    SimulationCurveIo open() const { return SimulationCurveIo(built_in, user); }
    // Parses the operator file from disk, so the checks see what was written and not what the
    // store holds in memory.
    std::vector<std::string> fileNames() const {
        return namesOf(nlohmann::json::parse(readText(user)).get<std::vector<WeldingCurve>>());
    }
};

TEST_F(CurveStoreWrites, FirstStoreCreatesTheFolderAndAOneElementFile) {
    auto store = open();
    // The folder is absent before the first store, so the store itself must create it.
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(user).parent_path()));
    ASSERT_TRUE(store.addWeldingCurve(sampledCurve("Cell A")));

    const auto file = nlohmann::json::parse(readText(user));
    ASSERT_TRUE(file.is_array());
    ASSERT_EQ(file.size(), 1u);
    EXPECT_EQ(file[0]["welder_name"], "Cell A");
    EXPECT_EQ(file[0]["actual_current_to_sim_voltage"]["data_curves"].size(), 2u);
    // The service's own layout: indent 4, no newline at the end.
    EXPECT_EQ(readText(user), file.dump(4));
    // getAllWeldingCurve lists operator curves first and then the built-ins.
    EXPECT_EQ(namesOf(store.getAllWeldingCurve()), (std::vector<std::string>{"Cell A", "M500", "M350"}));
    // Only the final file remains in the folder; no temporary file is left behind.
    EXPECT_EQ(fileCount(std::filesystem::path(user).parent_path()), 1u);
}

TEST_F(CurveStoreWrites, StoredCurvesAreReadBackByTheNextStart) {
    {
        auto store = open();
        ASSERT_TRUE(store.addWeldingCurve(sampledCurve("Cell A")));
        ASSERT_TRUE(store.addWeldingCurve(sampledCurve("Cell B")));
    }
    const auto again = open();
    EXPECT_EQ(namesOf(again.getExternalWeldingCurve()), (std::vector<std::string>{"Cell A", "Cell B"}));
    // What comes back equals calculateCurve of the input, so pieces are derived again on every
    // store.
    EXPECT_EQ(asJson(again.getExternalWeldingCurve()[1]),
              asJson(SimulationCurveIo::calculateCurve(sampledCurve("Cell B"))));
}

// Every operator entry with the same name is replaced in place, so the order A, B, A is kept and
// no entry is added.
TEST_F(CurveStoreWrites, StoringANameOverwritesEveryUserCurveOfThatName) {
    writeCurveFile(user, sampledCurves({"A", "B", "A"}, EXTERNAL_FILE));
    auto store = open();
    WeldingCurve update = sampledCurve("A", 300.0);
    update.file_source_type = BUILTIN_FILE;  // stored as sent
    ASSERT_TRUE(store.addWeldingCurve(update));

    const auto stored = store.getExternalWeldingCurve();
    EXPECT_EQ(namesOf(stored), (std::vector<std::string>{"A", "B", "A"}));
    for (size_t i : {0u, 2u}) {
        EXPECT_EQ(stored[i].file_source_type, BUILTIN_FILE);
        // The 300 passed to sampledCurve shows up as the top of the second derived piece, which
        // proves the new data replaced the old.
        EXPECT_DOUBLE_EQ(stored[i].actual_current_to_sim_voltage.data_curves.at(1).value_max, 300.0);
    }
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"A", "B", "A"}));
}

TEST_F(CurveStoreWrites, StoringABuiltInNameCreatesAHidingUserCurve) {
    auto store = open();
    // Storing a built-in name adds an operator curve. The combined list then shows M350 once (the
    // operator's) ahead of the remaining built-in M500.
    ASSERT_TRUE(store.addWeldingCurve(sampledCurve("M350", 350.0)));
    EXPECT_EQ(namesOf(store.getAllWeldingCurve()), (std::vector<std::string>{"M350", "M500"}));
    // The built-in list is not changed by storing a curve under a built-in name.
    EXPECT_EQ(store.getBuiltWeldingCurveNames(), (std::vector<std::string>{"M500", "M350"}));
}

// A conversion with one point cannot be derived, so the pieces it arrived with are stored
// unchanged and still count as usable.
TEST_F(CurveStoreWrites, ConversionWithOnePointKeepsThePiecesItCameWith) {
    auto store = open();
    WeldingCurve curve = sampledCurve("A");
    curve.actual_voltage_to_sim_voltage.data_points = {{1.0, 10.0}};
    curve.actual_voltage_to_sim_voltage.data_curves = {{50.0, 0.0, 0.2, 0.0}};
    ASSERT_TRUE(store.addWeldingCurve(curve));
    const ConversionConfig stored = store.getExternalWeldingCurve().at(0).actual_voltage_to_sim_voltage;
    ASSERT_EQ(stored.data_curves.size(), 1u);
    EXPECT_DOUBLE_EQ(stored.data_curves[0].k, 0.2);
}

struct RefusedCase {
    const char* name;
    std::function<void(WeldingCurve&)> spoil;
};
std::ostream& operator<<(std::ostream& os, const RefusedCase& c) { return os << c.name; }

// Reuses the CurveStoreWrites files and adds one way to spoil a curve per case.
class CurveStoreRefuses : public CurveStoreWrites, public ::testing::WithParamInterface<RefusedCase> {};

// A curve that could convert nothing is not stored; the file stays as it was.
TEST_P(CurveStoreRefuses, UnusableCurve) {
    writeCurveFile(user, sampledCurves({"A"}, EXTERNAL_FILE));
    const std::string before = readText(user);
    auto store = open();
    WeldingCurve curve = sampledCurve("A", 300.0);
    GetParam().spoil(curve);
    EXPECT_FALSE(store.addWeldingCurve(curve));
    EXPECT_EQ(readText(user), before);
    // The in-memory copy still equals the curve that was in the file before the refused store.
    EXPECT_EQ(asJson(store.getExternalWeldingCurve().at(0)), asJson(sampledCurves({"A"}, EXTERNAL_FILE)[0]));
}

// Three ways to leave a curve unusable: every conversion empty; pieces with no points to back
// them; or one conversion whose points all share one input, so no piece can be derived. In the
// third case the other three conversions are fine, and one bad conversion is enough to refuse the
// store.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveStoreRefuses,
    ::testing::Values(RefusedCase{"no_points_at_all",
                                  [](WeldingCurve& c) {
                                      // Keeps the name, so the curve differs from a stored one
                                      // only by its missing data.
                                      const std::string name = c.welder_name;
                                      c = WeldingCurve{};
                                      c.welder_name = name;
                                  }},
                      RefusedCase{"no_points_but_pieces",
                                  [](WeldingCurve& c) {
                                      for (auto* conv : {&c.sim_voltage_to_actual_current, &c.sim_voltage_to_actual_voltage,
                                                         &c.actual_current_to_sim_voltage, &c.actual_voltage_to_sim_voltage}) {
                                          conv->data_points.clear();
                                          conv->data_curves = {{10, 0, 1, 0}};
                                      }
                                  }},
                      RefusedCase{"points_with_one_input",
                                  [](WeldingCurve& c) {
                                      c.actual_current_to_sim_voltage.data_points = {{1, 100}, {2, 100}, {3, 100}};
                                  }}),
    [](const auto& info) { return std::string(info.param.name); });

// With two entries named A, only the first is removed, both in memory and in the file.
TEST_F(CurveStoreWrites, DeleteRemovesOnlyTheFirstUserCurveOfThatName) {
    writeCurveFile(user, sampledCurves({"A", "B", "A"}, EXTERNAL_FILE));
    auto store = open();
    ASSERT_TRUE(store.delWeldingCurve("A"));
    EXPECT_EQ(namesOf(store.getExternalWeldingCurve()), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"B", "A"}));
}

// Rename also acts on the first match only. The new name may already exist ("B") or be empty;
// neither is refused.
TEST_F(CurveStoreWrites, RenameChangesOnlyTheFirstUserCurveOfThatName) {
    writeCurveFile(user, sampledCurves({"A", "B", "A"}, EXTERNAL_FILE));
    auto store = open();
    ASSERT_TRUE(store.renameWeldingCurve("A", "B"));
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"B", "B", "A"}));
    ASSERT_TRUE(store.renameWeldingCurve("A", ""));
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"B", "B", ""}));
}

struct UnknownNameCase {
    const char* name;
    // kMissing means no operator file is written at all; otherwise the listed curves are placed in
    // it.
    FileContent user;
    std::function<bool(SimulationCurveIo&)> change;
};
std::ostream& operator<<(std::ostream& os, const UnknownNameCase& c) { return os << c.name; }

class CurveStoreUnknownName : public CurveStoreWrites, public ::testing::WithParamInterface<UnknownNameCase> {};

// Nothing to change: false, and the file is neither written nor created.
TEST_P(CurveStoreUnknownName, ChangesNothing) {
    // place writes or omits the operator file according to the case, so the test also covers a
    // file that does not exist.
    place(user, GetParam().user, EXTERNAL_FILE);
    const bool existed = std::filesystem::exists(user);
    const std::string before = existed ? readText(user) : "";
    auto store = open();
    EXPECT_FALSE(GetParam().change(store));
    // A failed change must not create the file when it was missing.
    EXPECT_EQ(std::filesystem::exists(user), existed);
    if (existed) {
        EXPECT_EQ(readText(user), before);
    }
}

// Delete and rename only act on operator curves. Built-in names, a name that differs only in case,
// and a missing operator file all return false.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveStoreUnknownName,
    ::testing::Values(
        UnknownNameCase{"delete_without_user_file", kMissing, [](SimulationCurveIo& s) { return s.delWeldingCurve("M500"); }},
        UnknownNameCase{"delete_built_in_name", curves({"A"}), [](SimulationCurveIo& s) { return s.delWeldingCurve("M500"); }},
        UnknownNameCase{"delete_other_case", curves({"A"}), [](SimulationCurveIo& s) { return s.delWeldingCurve("a"); }},
        UnknownNameCase{"rename_without_user_file", kMissing,
                        [](SimulationCurveIo& s) { return s.renameWeldingCurve("M500", "X"); }},
        UnknownNameCase{"rename_built_in_name", curves({"A"}),
                        [](SimulationCurveIo& s) { return s.renameWeldingCurve("M350", "X"); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct FailedWriteCase {
    const char* name;
    std::function<bool(SimulationCurveIo&)> change;
};
std::ostream& operator<<(std::ostream& os, const FailedWriteCase& c) { return os << c.name; }

class CurveStoreFailedWrite : public CurveStoreWrites, public ::testing::WithParamInterface<FailedWriteCase> {};

// The write is cut off after the new text went to the temporary file (as a
// kill or a full disk would): false, the previous file intact, no stray file,
// and the user's curves in memory as before.
TEST_P(CurveStoreFailedWrite, LeavesFileAndMemoryAsTheyWere) {
    writeCurveFile(user, sampledCurves({"A", "B"}, EXTERNAL_FILE));
    const std::string before = readText(user);
    auto store = open();
    std::string interrupted;
    // The hook reads the temporary file before refusing, which captures exactly the text the
    // change would have written.
    atomic_file::setFaultHookForTesting([&](const std::string& temp) {
        interrupted = readText(temp);
        return false;
    });
    EXPECT_FALSE(GetParam().change(store));
    // Non-empty text shows the write got as far as the temporary file before the hook cut it off.
    EXPECT_FALSE(interrupted.empty());
    EXPECT_EQ(readText(user), before);
    // The temporary file has been removed, so only the original file is left.
    EXPECT_EQ(fileCount(std::filesystem::path(user).parent_path()), 1u);
    EXPECT_EQ(namesOf(store.getExternalWeldingCurve()), (std::vector<std::string>{"A", "B"}));

    // With the hook cleared, the same change now succeeds. The final file equals the captured
    // text, so the failed attempt changed nothing that affects the retry.
    atomic_file::setFaultHookForTesting({});
    EXPECT_TRUE(GetParam().change(store));
    EXPECT_EQ(readText(user), interrupted);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurveStoreFailedWrite,
    ::testing::Values(FailedWriteCase{"store", [](SimulationCurveIo& s) { return s.addWeldingCurve(sampledCurve("C")); }},
                      FailedWriteCase{"delete", [](SimulationCurveIo& s) { return s.delWeldingCurve("A"); }},
                      FailedWriteCase{"rename", [](SimulationCurveIo& s) { return s.renameWeldingCurve("B", "Z"); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CurveStoreWrites, FolderThatCannotBeCreatedFailsTheStore) {
    // A plain file named config blocks creation of the config/Welding folder.
    writeText(dir.file("config"), "a file where the folder belongs");
    auto store = open();
    EXPECT_FALSE(store.addWeldingCurve(sampledCurve("A")));
    // Memory is only updated after a successful write, so the failed store leaves the operator
    // list empty.
    EXPECT_TRUE(store.getExternalWeldingCurve().empty());
}

// ---- an unreadable user file -----------------------------------------------

// The operator's file that does not read is kept as "<file>.bad" at start-up, before any
// store may write over it.
TEST_F(CurveStoreWrites, AnUnreadableUserFileIsKeptAsABadCopyBeforeAStore) {
    const std::string good = nlohmann::json(sampledCurves({"A", "B"}, EXTERNAL_FILE)).dump(4);
    // Three kinds of damage: truncated JSON, an object where an array belongs, and a single
    // control byte that is not JSON.
    for (const std::string& damaged : {good.substr(0, good.size() / 2), std::string("{\"A\": 1}"), std::string("\x01")}) {
        SCOPED_TRACE(damaged.substr(0, 20));
        // Clears the folder so a .bad copy left by an earlier round cannot satisfy this round's
        // checks.
        std::filesystem::remove_all(std::filesystem::path(user).parent_path());
        writeText(user, damaged);
        auto store = open();
        // The copy is made when the store opens, and the damaged file itself is left untouched
        // until a store writes.
        EXPECT_EQ(readText(user + ".bad"), damaged);
        EXPECT_EQ(readText(user), damaged);
        ASSERT_TRUE(store.addWeldingCurve(sampledCurve("C")));
        // A store after a failed read writes only the new curve; the damaged entries survive only
        // in the .bad copy.
        EXPECT_EQ(fileNames(), std::vector<std::string>{"C"});
        EXPECT_EQ(readText(user + ".bad"), damaged);
    }
}

TEST_F(CurveStoreWrites, AnEarlierBadCopyOfAnotherTextStays) {
    // An existing .bad file with different text must not be overwritten, so the new damage goes to
    // the next free name, .1.bad.
    writeText(user + ".bad", "older damage");
    writeText(user, "[{");
    open();
    // Opening again with the same damage finds it already kept and adds no third copy.
    open();  // the same damage is kept once
    EXPECT_EQ(readText(user + ".bad"), "older damage");
    EXPECT_EQ(readText(user + ".1.bad"), "[{");
    // The folder holds the damaged file, .bad and .1.bad.
    EXPECT_EQ(fileCount(std::filesystem::path(user).parent_path()), 3u);
}

TEST_F(CurveStoreWrites, AnUnreadableFileThatCannotBeKeptIsNotWrittenOver) {
    writeText(user, "[{");
    // The hook refuses every atomic write, including the one that makes the .bad copy, so the copy
    // cannot be made when the store opens.
    atomic_file::setFaultHookForTesting([](const std::string&) { return false; });
    auto store = open();
    // Without a copy the store refuses to replace the damaged file.
    EXPECT_FALSE(store.addWeldingCurve(sampledCurve("C")));
    EXPECT_EQ(readText(user), "[{");
    atomic_file::setFaultHookForTesting({});
    // Once writes work again, the same store makes the .bad copy first and then writes the new
    // file.
    EXPECT_TRUE(store.addWeldingCurve(sampledCurve("C")));
    EXPECT_EQ(readText(user + ".bad"), "[{");
    EXPECT_EQ(fileNames(), std::vector<std::string>{"C"});
}

// A file that parses but holds a value of the wrong kind, or a member the reader does not know, is
// read with stand-ins (a zero point, the default mode, an empty name) or without that member; what
// the operator stored is kept as "<file>.bad" before a store writes over it. A sound file (one the
// store writes, the shipped one) gets no copy.
TEST_F(CurveStoreWrites, AUserFileReadOnlyInPartIsKeptAsABadCopyBeforeAStore) {
    using nlohmann::json;
    const json sampled = sampledCurves({"A", "B"}, EXTERNAL_FILE);
    struct Case {
        const char* what;
        json file;
        std::function<void(json&)> spoil;  // none: the file is sound
    };
    // The shipped built-in file is among the sound cases, so its exact layout must read without
    // being marked damaged.
    const Case cases[] = {
        {"sound file", sampled, nullptr},
        {"shipped file", json::parse(readText(TELM_BUILTIN_CURVE_FILE)), nullptr},
        {"point written as text", sampled,
         [](json& f) { f[0]["actual_current_to_sim_voltage"]["data_points"][1]["machine_value"] = "5.0"; }},
        {"unknown mode", sampled, [](json& f) { f[1]["mode"] = "DUAL"; }},
        {"numeric name", sampled, [](json& f) { f[0]["welder_name"] = 500; }},
        {"conversion missing", sampled, [](json& f) { f[1].erase("sim_voltage_to_actual_voltage"); }},
        {"unknown member in a curve", sampled, [](json& f) { f[0]["calibrated_by"] = "QA"; }},
        {"unknown member in a conversion", sampled,
         [](json& f) { f[1]["actual_voltage_to_sim_voltage"]["source"] = "lab"; }},
        {"unknown member in a point", sampled,
         [](json& f) { f[1]["sim_voltage_to_actual_current"]["data_points"][0]["checked"] = true; }},
        {"unknown member in a piece", sampled,
         [](json& f) { f[0]["sim_voltage_to_actual_voltage"]["data_curves"][0]["r2"] = 0.99; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case with an empty folder, so a .bad copy can only come from this case.
        std::filesystem::remove_all(std::filesystem::path(user).parent_path());
        json file = c.file;
        if (c.spoil) c.spoil(file);
        const std::string stored = file.dump(4);
        writeText(user, stored);
        auto store = open();
        EXPECT_EQ(store.getExternalWeldingCurve().size(), file.size());  // still read, leniently
        EXPECT_EQ(readText(user), stored);
        ASSERT_TRUE(store.addWeldingCurve(sampledCurve("C")));
        EXPECT_EQ(fileNames().back(), "C");
        // A .bad copy appears only for the spoiled cases; sound files are written over without
        // one.
        EXPECT_EQ(std::filesystem::exists(user + ".bad"), c.spoil != nullptr);
        if (c.spoil) {
            EXPECT_EQ(readText(user + ".bad"), stored);
        }
    }
}

// ---- the shipped built-in file --------------------------------------------

TEST(BuiltInCurveFileTest, HoldsOneConsistentCurvePerModel) {
    // The operator path does not exist, so only the shipped curves are loaded.
    const SimulationCurveIo store(TELM_BUILTIN_CURVE_FILE, "/nonexistent/simulation_curve_io.json");
    const auto built_in = store.getBuiltWeldingCurve();
    // Five models, in the order they appear in the file.
    EXPECT_EQ(namesOf(built_in), (std::vector<std::string>{"M500", "M350", "AOTAI500", "AOTAI350", "CLOOSM500"}));
    for (const auto& curve : built_in) {
        SCOPED_TRACE(curve.welder_name);
        EXPECT_EQ(curve.file_source_type, BUILTIN_FILE);
        // The expected mode depends on the model name: one model is UNIFIED and the other four are
        // SEPARATE.
        EXPECT_EQ(curve.mode, curve.welder_name == "CLOOSM500" ? ConverterMode::UNIFIED : ConverterMode::SEPARATE);
        // Deriving the pieces again from the shipped points must reproduce the shipped pieces.
        // This keeps the file's two halves in step whenever its points are edited.
        const WeldingCurve derived = SimulationCurveIo::calculateCurve(curve);
        for (auto member : {&WeldingCurve::sim_voltage_to_actual_current, &WeldingCurve::sim_voltage_to_actual_voltage,
                            &WeldingCurve::actual_current_to_sim_voltage, &WeldingCurve::actual_voltage_to_sim_voltage}) {
            const auto& shipped = (curve.*member).data_curves;
            const auto& expected = (derived.*member).data_curves;
            ASSERT_EQ(shipped.size(), expected.size());
            ASSERT_FALSE(shipped.empty());
            for (size_t i = 0; i < shipped.size(); ++i) {
                EXPECT_NEAR(shipped[i].k, expected[i].k, 1e-12);
                EXPECT_NEAR(shipped[i].b, expected[i].b, 1e-12);
                EXPECT_DOUBLE_EQ(shipped[i].value_min, expected[i].value_min);
                EXPECT_DOUBLE_EQ(shipped[i].value_max, expected[i].value_max);
            }
        }
        // The analog side spans 0-10 V.
        const auto& to_volts = curve.actual_current_to_sim_voltage.data_points;
        EXPECT_DOUBLE_EQ(to_volts.front().machine_value, 0.0);
        EXPECT_DOUBLE_EQ(to_volts.back().machine_value, 10.0);
    }
}

}  // namespace
