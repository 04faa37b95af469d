// The "Welder." remote methods through the service's JSON-RPC handling, with
// a real welder manager on scratch curve files.

#include "config/atomic_file.h"
#include "curve_fixtures.h"
#include "welder/welder_manager.h"
#include "welding_service/welding_rpc_service.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using nlohmann::json;
using welding_service::WelderManager;
using welding_service::WeldingRpcService;

// A service whose "Welder." methods work on a real manager over the given
// curve files (read once, here).
class WelderRpc {
public:
    WelderRpc(const std::string& built_in, const std::string& user)
        : manager_(std::make_shared<WelderManager>(SimulationCurveIo(built_in, user))) {
        // The service holds a shared pointer to the same manager, so manager() sees the state that
        // the remote calls change.
        service_.registerInterface(manager_);
    }

    WelderManager& manager() { return *manager_; }

    // reply is read as soon as HandleRequest2 returns, so only a reply delivered during that call
    // is seen. Otherwise the "<no reply>" placeholder comes back, which call cannot parse as JSON.
    std::string run(const std::string& request) {
        std::string reply = "<no reply>";
        service_.HandleRequest2(request, [&](const std::string& r) { reply = r; });
        return reply;
    }

    // The result of a successful call; fails the test on an error reply.
    json call(const std::string& method, const json& params = nullptr) {
        json request = {{"jsonrpc", "2.0"}, {"method", method}, {"id", 1}};
        // A null params leaves the "params" member out of the request entirely, which exercises
        // calls made with no parameters.
        if (!params.is_null()) request["params"] = params;
        const json reply = json::parse(run(request.dump()));
        EXPECT_FALSE(reply.contains("error")) << method << ": " << reply.dump();
        return reply.value("result", json());
    }

private:
    std::shared_ptr<WelderManager> manager_;
    WeldingRpcService service_;
};

// Collects each curve's "welder_name" in order, and at throws if an entry lacks one, failing the
// test.
std::vector<std::string> curveNames(const json& curves) {
    std::vector<std::string> names;
    for (const auto& c : curves) names.push_back(c.at("welder_name"));
    return names;
}

// ---- merging the two files ------------------------------------------------

struct MergeCase {
    const char* name;
    FileContent built_in, user;
    // merged is the expected model list, and user_names the expected names from
    // getAllWeldingCurve, both in order.
    std::vector<std::string> merged, user_names;
};
std::ostream& operator<<(std::ostream& os, const MergeCase& c) { return os << c.name; }

// Each case gets a fresh scratch directory, so no files carry over between cases.
class CurveMerge : public ::testing::TestWithParam<MergeCase> {
protected:
    TempDir dir;
};

// The models are the user's curves, then the built-in curves they do not
// hide; selecting a name takes the user's curve; the curve list is the
// user's file alone.
TEST_P(CurveMerge, ListsUserCurvesThenUnhiddenBuiltInCurves) {
    const auto& c = GetParam();
    const std::string built_in = dir.file("extensions/simulation_curve_io.json");
    const std::string user = dir.file("config/simulation_curve_io.json");
    place(built_in, c.built_in, BUILTIN_FILE);
    // The built-in and user files get BUILTIN_FILE and EXTERNAL_FILE curves respectively, or the
    // raw, missing or directory content the case names.
    place(user, c.user, EXTERNAL_FILE);
    WelderRpc rpc(built_in, user);

    const json models = rpc.call("Welder.getAllWeldingMachineModel");
    EXPECT_EQ(models.at(0), 0);
    EXPECT_EQ(models.at(1).get<std::vector<std::string>>(), c.merged);
    EXPECT_EQ(curveNames(rpc.call("Welder.getAllWeldingCurve")), c.user_names);
    // Every listed name must be selectable. A name in the user list must resolve to the user's
    // curve (EXTERNAL_FILE) and any other name to the built-in one; with duplicates only the
    // source is checked, not which copy was taken.
    for (const auto& name : c.merged) {
        ASSERT_EQ(rpc.call("Welder.setWeldingMachineType", {{"type", name}}), 1) << name;
        const bool from_user = std::count(c.user_names.begin(), c.user_names.end(), name) > 0;
        EXPECT_EQ(rpc.manager().selectedCurve().file_source_type, from_user ? EXTERNAL_FILE : BUILTIN_FILE) << name;
    }
}

// A user file that is not an array of curves (an object, broken JSON, an empty file, a directory)
// counts as no user curves and leaves the built-ins listed, and a broken built-in file likewise
// leaves only the user's curves. A user "M350" takes the user's position and hides the built-in
// one, giving Cell A, M350, M500, AOTAI500.
INSTANTIATE_TEST_SUITE_P(
    Cases, CurveMerge,
    ::testing::Values(
        MergeCase{"built_in_only", curves({"M500", "M350"}), kMissing, {"M500", "M350"}, {}},
        MergeCase{"user_only", kMissing, curves({"Cell A"}), {"Cell A"}, {"Cell A"}},
        MergeCase{"neither", kMissing, kMissing, {}, {}},
        MergeCase{"user_hides_built_in_of_same_name", curves({"M500", "M350", "AOTAI500"}),
                  curves({"Cell A", "M350"}), {"Cell A", "M350", "M500", "AOTAI500"}, {"Cell A", "M350"}},
        MergeCase{"duplicates_within_a_file_stay", curves({"M500", "M500"}), curves({"A", "A"}),
                  {"A", "A", "M500", "M500"}, {"A", "A"}},
        MergeCase{"user_file_holds_an_object", curves({"M500"}), raw("{\"welder_name\": \"A\"}"), {"M500"}, {}},
        MergeCase{"user_file_is_no_json", curves({"M500"}), raw("[{\"welder_name\": "), {"M500"}, {}},
        MergeCase{"user_file_is_empty", curves({"M500"}), raw(""), {"M500"}, {}},
        MergeCase{"user_path_is_a_directory", curves({"M500"}), kDirectory, {"M500"}, {}},
        MergeCase{"built_in_file_is_no_json", raw("not json"), curves({"A"}), {"A"}, {"A"}},
        MergeCase{"empty_arrays", raw("[]"), raw("[]"), {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---- conversions ------------------------------------------------------------

struct ConversionCase {
    const char* name;
    double value;
    double expected;
};
std::ostream& operator<<(std::ostream& os, const ConversionCase& c) { return os << c.name; }

// Each value runs on fresh files and a fresh manager.
class WelderConversion : public ::testing::TestWithParam<ConversionCase> {
protected:
    TempDir dir;
};

TEST_P(WelderConversion, TakesTheFirstPieceThatHoldsTheValue) {
    writeCurveFile(dir.file("b.json"), {twoPieceCurve("M500")});
    WelderRpc rpc(dir.file("b.json"), dir.file("u.json"));
    const json current = {{"actual_current", GetParam().value}};
    const json voltage = {{"actual_voltage", GetParam().value}};
    // Before any selection the answer is -2.0 whatever the value, and only after "M500" is
    // selected does the range of its current pieces apply.
    EXPECT_EQ(rpc.call("Welder.convertCurrentToAnalogVoltage", current), -2.0);
    ASSERT_EQ(rpc.call("Welder.setWeldingMachineType", {{"type", "M500"}}), 1);
    EXPECT_NEAR(rpc.call("Welder.convertCurrentToAnalogVoltage", current).get<double>(), GetParam().expected, 1e-12);
    // The voltage conversion has no pieces: out of range for every value.
    EXPECT_EQ(rpc.call("Welder.convertVoltageToAnalogVoltage", voltage), -1.0);
}

// The expectations put the first piece over 100..200 A and the second over 200..300 A. 200 A lies
// on both, and the first piece's 4.0 is taken. Values outside 100..300, including 0, give -1.0.
INSTANTIATE_TEST_SUITE_P(Values, WelderConversion,
                         ::testing::Values(ConversionCase{"lower_end", 100.0, 2.0},
                                           ConversionCase{"inside_first", 150.0, 3.0},
                                           ConversionCase{"shared_end_takes_first_piece", 200.0, 4.0},
                                           ConversionCase{"inside_second", 250.0, 6.5},
                                           ConversionCase{"upper_end", 300.0, 8.0},
                                           ConversionCase{"below", 99.9, -1.0},
                                           ConversionCase{"above", 300.1, -1.0},
                                           ConversionCase{"zero", 0.0, -1.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- replies and scenarios on one set of files -------------------------------

// Built-in: "M500" with two current pieces, "M350" in unified mode.
// User: "Cell A" (points through 0..500 A and 0..50 V).
class WelderRpcTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string built_in = dir.file("extensions/Welding/simulation_curve_io.json");
    std::string user = dir.file("config/Welding/simulation_curve_io.json");
    std::unique_ptr<WelderRpc> rpc;

    void SetUp() override {
        WeldingCurve m350 = sampledCurve("M350", 350.0, 36.0, BUILTIN_FILE);
        // The built-in "M350" is set to UNIFIED so that replies can tell the modes apart.
        m350.mode = ConverterMode::UNIFIED;
        writeCurveFile(built_in, {twoPieceCurve("M500"), m350});
        // The user file is written through calculateCurve, so it holds derived pieces just as a
        // curve stored through the methods does.
        writeCurveFile(user, {SimulationCurveIo::calculateCurve(sampledCurve("Cell A"))});
        rpc = std::make_unique<WelderRpc>(built_in, user);
    }
    // Clears the process-wide fault hook so that a refusing hook from one test cannot reach the
    // next.
    void TearDown() override { atomic_file::setFaultHookForTesting({}); }

    std::string run(const std::string& request) { return rpc->run(request); }
    json call(const std::string& method, const json& params = nullptr) { return rpc->call(method, params); }
};

struct ReplyCase {
    const char* name;
    const char* request;
    const char* reply;
};
std::ostream& operator<<(std::ostream& os, const ReplyCase& c) { return os << c.name; }

// Each reply case runs on a fresh SetUp, so cases that change files, such as delete_user and
// rename_user, do not affect each other.
class WelderRpcReplies : public WelderRpcTest, public ::testing::WithParamInterface<ReplyCase> {};

// Compares the raw reply text, so key order, number form (-2.0 rather than -2) and the error
// messages are all pinned.
TEST_P(WelderRpcReplies, MatchTheWireForm) { EXPECT_EQ(run(GetParam().request), GetParam().reply); }

// Positional array params work as well as named ones, and selection is case-sensitive. A built-in
// name can be neither deleted nor renamed. A curve without points is refused with false rather
// than an error, while a wrong parameter type or a missing named parameter gives a -32602 error
// naming the parameter.
INSTANTIATE_TEST_SUITE_P(
    Cases, WelderRpcReplies,
    ::testing::Values(
        ReplyCase{"models_user_first", R"({"jsonrpc":"2.0","method":"Welder.getAllWeldingMachineModel","id":1})",
                  R"({"id":1,"jsonrpc":"2.0","result":[0,["Cell A","M500","M350"]]})"},
        ReplyCase{"control_methods",
                  R"({"jsonrpc":"2.0","method":"Welder.getWeldingParameterControlMethod","params":[],"id":2})",
                  R"({"id":2,"jsonrpc":"2.0","result":[["SEPARATE","Cell A"],["SEPARATE","M500"],["UNIFIED","M350"]]})"},
        ReplyCase{"select_existing", R"({"jsonrpc":"2.0","method":"Welder.setWeldingMachineType","params":{"type":"M500"},"id":3})",
                  R"({"id":3,"jsonrpc":"2.0","result":1})"},
        ReplyCase{"select_other_case", R"({"jsonrpc":"2.0","method":"Welder.setWeldingMachineType","params":["m500"],"id":3})",
                  R"({"id":3,"jsonrpc":"2.0","result":0})"},
        ReplyCase{"convert_before_selection",
                  R"({"jsonrpc":"2.0","method":"Welder.convertCurrentToAnalogVoltage","params":{"actual_current":200},"id":4})",
                  R"({"id":4,"jsonrpc":"2.0","result":-2.0})"},
        ReplyCase{"delete_built_in", R"({"jsonrpc":"2.0","method":"Welder.deleteWeldingCurve","params":{"name":"M500"},"id":5})",
                  R"({"id":5,"jsonrpc":"2.0","result":false})"},
        ReplyCase{"delete_user", R"({"jsonrpc":"2.0","method":"Welder.deleteWeldingCurve","params":{"name":"Cell A"},"id":5})",
                  R"({"id":5,"jsonrpc":"2.0","result":true})"},
        ReplyCase{"rename_user",
                  R"({"jsonrpc":"2.0","method":"Welder.renameWeldingCurve","params":{"name":"Cell B","old_name":"Cell A"},"id":6})",
                  R"({"id":6,"jsonrpc":"2.0","result":true})"},
        ReplyCase{"rename_unknown", R"({"jsonrpc":"2.0","method":"Welder.renameWeldingCurve","params":["M350","X"],"id":6})",
                  R"({"id":6,"jsonrpc":"2.0","result":false})"},
        ReplyCase{"store_curve_without_points",
                  R"({"jsonrpc":"2.0","method":"Welder.updateWeldingCurve","params":{"curve":{"file_source_type":"EXTERNAL_FILE","welder_name":"E","mode":"SEPARATE","sim_voltage_to_actual_current":{"data_points":[],"data_curves":[]},"sim_voltage_to_actual_voltage":{"data_points":[],"data_curves":[]},"actual_current_to_sim_voltage":{"data_points":[],"data_curves":[]},"actual_voltage_to_sim_voltage":{"data_points":[],"data_curves":[]}}},"id":7})",
                  R"({"id":7,"jsonrpc":"2.0","result":false})"},
        ReplyCase{"number_as_text",
                  R"({"jsonrpc":"2.0","method":"Welder.convertVoltageToAnalogVoltage","params":{"actual_voltage":"20"},"id":8})",
                  R"({"error":{"code":-32602,"message":"invalid parameter: must be float, but is string for parameter \"actual_voltage\""},"id":8,"jsonrpc":"2.0"})"},
        ReplyCase{"missing_name", R"({"jsonrpc":"2.0","method":"Welder.deleteWeldingCurve","params":{"nme":"a"},"id":9})",
                  R"({"error":{"code":-32602,"message":"invalid parameter: missing named parameter \"name\""},"id":9,"jsonrpc":"2.0"})"},
        ReplyCase{"curve_not_an_object", R"({"jsonrpc":"2.0","method":"Welder.updateWeldingCurve","params":[[]],"id":10})",
                  R"({"error":{"code":-32602,"message":"invalid parameter: must be object, but is array for parameter \"curve\""},"id":10,"jsonrpc":"2.0"})"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(WelderRpcTest, StoreSelectAndConvertThroughTheMethods) {
    // "Cell B" spans 250 A and 25 V. 125 A is half the current span and gives 5.0, 25 V is the top
    // of the voltage span and gives 10.0, and 25.5 V lies past it and gives -1.0.
    EXPECT_EQ(call("Welder.updateWeldingCurve", {{"curve", asJson(sampledCurve("Cell B", 250.0, 25.0))}}), true);
    EXPECT_EQ(call("Welder.setWeldingMachineType", {{"type", "Cell B"}}), 1);
    EXPECT_NEAR(call("Welder.convertCurrentToAnalogVoltage", {{"actual_current", 125}}).get<double>(), 5.0, 1e-12);
    EXPECT_NEAR(call("Welder.convertVoltageToAnalogVoltage", {{"actual_voltage", 25.0}}).get<double>(), 10.0, 1e-12);
    EXPECT_EQ(call("Welder.convertVoltageToAnalogVoltage", {{"actual_voltage", 25.5}}), -1.0);

    // The list holds user curves only: "Cell A" from the file, then the new "Cell B" stored with
    // its derived pieces.
    const json curves = call("Welder.getAllWeldingCurve");
    ASSERT_EQ(curves.size(), 2u);
    EXPECT_EQ(curves[1], asJson(SimulationCurveIo::calculateCurve(sampledCurve("Cell B", 250.0, 25.0))));
    // The user file on disk holds exactly the listed curves.
    EXPECT_EQ(json::parse(readText(user)), curves);

    // The built-in "M500" selected through the same methods.
    EXPECT_EQ(call("Welder.setWeldingMachineType", json::array({"M500"})), 1);
    EXPECT_EQ(call("Welder.convertCurrentToAnalogVoltage", json::array({200})), 4.0);
    EXPECT_EQ(call("Welder.convertVoltageToAnalogVoltage", json::array({0})), -1.0);
}

TEST_F(WelderRpcTest, InterruptedStoreAnswersFalseAndKeepsTheFile) {
    const std::string before = readText(user);
    // With every atomic write refused, each of the three changes answers false, the file stays
    // unchanged and the in-memory model list still starts with "Cell A".
    atomic_file::setFaultHookForTesting([](const std::string&) { return false; });
    EXPECT_EQ(call("Welder.updateWeldingCurve", {{"curve", asJson(sampledCurve("Cell B"))}}), false);
    EXPECT_EQ(call("Welder.renameWeldingCurve", {{"old_name", "Cell A"}, {"name", "X"}}), false);
    EXPECT_EQ(call("Welder.deleteWeldingCurve", {{"name", "Cell A"}}), false);
    EXPECT_EQ(readText(user), before);
    EXPECT_EQ(call("Welder.getAllWeldingMachineModel"), json::parse(R"([0,["Cell A","M500","M350"]])"));
}

// Registering a null manager still routes the "Welder." method, but it answers a -32603 internal
// error that names the method, not a result.
TEST(WelderRpcWithoutManagerTest, MethodsReportThemselvesUnavailable) {
    WeldingRpcService service;
    service.registerInterface(nullptr);
    std::string reply;
    service.HandleRequest2(R"({"jsonrpc":"2.0","method":"Welder.getAllWeldingCurve","id":1})",
                           [&](const std::string& r) { reply = r; });
    EXPECT_EQ(reply,
              R"({"error":{"code":-32603,"message":"internal server error: Welder.getAllWeldingCurve is not available"},"id":1,"jsonrpc":"2.0"})");
}

}  // namespace
