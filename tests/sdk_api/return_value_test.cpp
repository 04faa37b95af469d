/*
 * Fixes the default results that ReturnValue<T>() produces, and checks that each result type named
 * in the JSON-RPC method tables has one. The first test compares concrete values: six-element
 * vectors, strings holding quoted placeholders, chosen enum members and sample structures. The
 * second test defines ORVO_METHOD so that each entry of the included .def tables expands, inside
 * the test body, into one discarded ReturnValue call for that entry's result type.
 */
#include <gtest/gtest.h>

#include "orvo/return_value.h"

using namespace telm::common_interface;

TEST(ReturnValue, FixedDefaults) {
    // Sequence results default to six elements, so the nested vector default is a 6x6 matrix of
    // zeros.
    EXPECT_EQ(ReturnValue<std::vector<double>>()(), std::vector<double>(6, 0.0));
    EXPECT_EQ(ReturnValue<std::vector<std::vector<double>>>()(),
              std::vector<std::vector<double>>(6, std::vector<double>(6, 0.0)));
    EXPECT_EQ(ReturnValue<std::vector<bool>>()(), std::vector<bool>(6, true));
    EXPECT_EQ(ReturnValue<const std::vector<int>&>()(), std::vector<int>(6, 0));
    // The string default includes the quote characters, five characters in all, while the tuple's
    // first string below is the bare text without quotes.
    EXPECT_EQ(ReturnValue<std::string>()(), "\"str\"");
    EXPECT_EQ(ReturnValue<std::vector<std::string>>()(), std::vector<std::string>(6, "\"str\""));
    EXPECT_EQ(std::get<2>(ReturnValue<std::tuple<std::string, std::string, int>>()()), 1);
    EXPECT_EQ(std::get<0>(ReturnValue<std::tuple<std::string, std::string, int>>()()), "str");
    const auto calib = ReturnValue<ForceSensorCalibResultWithError>()();
    EXPECT_EQ(std::get<0>(calib).size(), 6u);
    EXPECT_EQ(std::get<1>(calib).size(), 3u);
    EXPECT_EQ(std::get<3>(calib).size(), 2u);
    EXPECT_EQ(ReturnValue<RobotModeType>()(), RobotModeType::NoController);
    EXPECT_EQ(ReturnValue<AxisModeType>()(), AxisModeType::NoController);
    EXPECT_EQ(ReturnValue<JointServoModeType>()(), JointServoModeType::Unknown);
    EXPECT_EQ(ReturnValue<JointStateType>()(), JointStateType::Idle);
    EXPECT_EQ(ReturnValue<RuntimeState>()(), RuntimeState::Stopped);
    EXPECT_EQ(ReturnValue<OperationalModeType>()(), OperationalModeType::Automatic);
    EXPECT_TRUE(ReturnValue<bool>()());
    EXPECT_EQ(ReturnValue<unsigned>()(), 0u);
    const auto messages = ReturnValue<std::vector<RobotMsg>>()();
    ASSERT_EQ(messages.size(), 6u);
    EXPECT_EQ(messages[0].level, INFO);
    EXPECT_EQ(messages[0].source, "src");
    EXPECT_TRUE(messages[0].args.empty());
    const auto names = ReturnValue<std::unordered_set<std::string>>()();
    EXPECT_EQ(names, (std::unordered_set<std::string>{"\"s1\"", "\"s2\""}));
    const auto map = ReturnValue<std::unordered_map<std::string, std::vector<double>>>()();
    ASSERT_EQ(map.size(), 1u);
    EXPECT_EQ(map.begin()->first, "\"str\"");
    EXPECT_EQ(ReturnValue<WObjectData>()().obj_coord, std::vector<double>(6, 0.0));
    EXPECT_EQ(ReturnValue<RobotSafetyParameterRange>()().tp_3pe_for_handguide, 1);
}

// Every result type of the method table has a default (a missing one does not compile).
#define ORVO_STRIP_(...) __VA_ARGS__
// Entries give the result type in parentheses, so commas inside a template type stay one macro
// argument; ORVO_STRIP_ applied to that parenthesized text drops the parentheses and yields the
// bare type.
#define ORVO_STRIP(x) ORVO_STRIP_ x
// The variadic part swallows whatever follows the result type in an entry, so only the result type
// is used, once per entry.
#define ORVO_METHOD(name, result, ...) (void)ReturnValue<ORVO_STRIP(result)>()();
TEST(ReturnValue, EveryResultTypeOfTheMethodTableHasADefault) {
#include "bindings/jsonrpc/api/axis_interface.def"
#include "bindings/jsonrpc/api/force_control.def"
#include "bindings/jsonrpc/api/io_control.def"
#include "bindings/jsonrpc/api/math.def"
#include "bindings/jsonrpc/api/motion_control.def"
#include "bindings/jsonrpc/api/register_control.def"
#include "bindings/jsonrpc/api/robot_algorithm.def"
#include "bindings/jsonrpc/api/robot_config.def"
#include "bindings/jsonrpc/api/robot_manage.def"
#include "bindings/jsonrpc/api/robot_state.def"
#include "bindings/jsonrpc/api/runtime_machine.def"
#include "bindings/jsonrpc/api/serial.def"
#include "bindings/jsonrpc/api/socket.def"
#include "bindings/jsonrpc/api/sync_move.def"
#include "bindings/jsonrpc/api/system_info.def"
#include "bindings/jsonrpc/api/trace.def"
}
#undef ORVO_METHOD
