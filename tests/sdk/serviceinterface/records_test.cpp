// Legacy records, enums and result codes: values, texts, layout as callers see it.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <thread>
#include <vector>

#include "legacy_code_values.h"
#include "rsdef.h"
#include "rspidcfg.h"
#include "serviceinterface.h"

using namespace orvo_robot_namespace;

namespace {

struct Enumerator {
  const char* name;
  long value;
  long expected;
};

TEST(LegacyCodes, EveryRobotEventTypeHasItsValue) {
#define ROW(name, value) {#name, static_cast<long>(name), value},
  const std::vector<Enumerator> rows = {LEGACY_EVENT_TYPES(ROW)};
#undef ROW
  ASSERT_EQ(rows.size(), 153U);
  for (const auto& row : rows) EXPECT_EQ(row.value, row.expected) << row.name;
  EXPECT_EQ(RobotEventCurrentJointOutRange, RobotEventSoftEmergency);
  EXPECT_EQ(RobotEventSoftEmergency, 2550);
}

TEST(LegacyCodes, EveryRobotErrorCodeHasItsValue) {
#define ROW(name, value) {#name, static_cast<long>(name), value},
  const std::vector<Enumerator> rows = {LEGACY_ERROR_CODES(ROW)};
#undef ROW
  ASSERT_EQ(rows.size(), 121U);
  for (const auto& row : rows) EXPECT_EQ(row.value, row.expected) << row.name;
  // Robot events as errors are 20000 plus the event number of the same stem.
  EXPECT_EQ(ErrCode_collision, 20000 + RobotEvent_collision);
  EXPECT_EQ(ErrCodeJointError, 20000 + RobotEventJointError);
  EXPECT_EQ(ErrCodeFifoDataTimeNotRead, 20000 + RobotEventMonitorErrFifoDataTimeNotRead);
  EXPECT_EQ(InterfaceCallSuccCode, ErrnoSucc);
}

TEST(LegacyCodes, TextsOfTheTable) {
  const std::pair<int, const char*> cases[] = {
      {0, "Success."},
      {10002, "Parameter error."},
      {10007, "Request timeout."},
      {10024, "Real robotic arm does not exist."},
      {11025, "call slowStop return error."},
      {11028, "call continue return error."},
      // Codes without a row have no text.
      {10025, ""},
      {11024, ""},
      {20008, ""},
      {22101, ""},
      {30000, ""},
      {1001, ""},
      {-1, ""},
  };
  for (const auto& [code, text] : cases) {
    EXPECT_EQ(ServiceInterface::getErrDescByCode(static_cast<RobotErrorCode>(code)), text) << code;
  }
}

TEST(LegacyCodes, TextsFromEightThreadsBeforeAnyLogin) {
  std::vector<std::thread> threads;
  std::vector<int> wrong(8, 0);
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t, &wrong] {
      for (int i = 0; i < 2000; ++i) {
        if (ServiceInterface::getErrDescByCode(ErrCode_RequestTimeout) != "Request timeout.") ++wrong[t];
        if (!ServiceInterface::getErrDescByCode(ErrCodeInterfaceNotImpleted).empty()) ++wrong[t];
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 8; ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
}

TEST(LegacyRecords, PackedLayoutAsCallersReadIt) {
  EXPECT_EQ(sizeof(JointStatus), 34U);
  EXPECT_EQ(offsetof(JointStatus, jointErrorNum), 32U);
  EXPECT_EQ(sizeof(RobotDiagnosis), 44U);
  EXPECT_EQ(offsetof(RobotDiagnosis, robotEndSpeed), 18U);
  EXPECT_EQ(offsetof(RobotDiagnosis, macTargetPosBufferSize), 38U);
  EXPECT_EQ(sizeof(RobotSafetyConfig), 30U);
  EXPECT_EQ(offsetof(RobotSafetyConfig, robotReducedConfigTcpSpeed), 12U);
  EXPECT_EQ(sizeof(JointCommonData), 60U);
  EXPECT_EQ(offsetof(JointCommonData, JointTagCurrent), 10U);
  EXPECT_EQ(sizeof(OrpeSafetyStatus), 21U);
  EXPECT_EQ(sizeof(RobotRecongnitionParam), 258U);
  EXPECT_EQ(sizeof(RobotDevInfo), 465U);
  EXPECT_EQ(sizeof(RobotJointCommonData), 360U);
}

TEST(LegacyRecords, NaturalLayoutOfTheOthers) {
  EXPECT_EQ(sizeof(Ori), 32U);
  EXPECT_EQ(sizeof(wayPoint_S), 104U);
  EXPECT_EQ(offsetof(wayPoint_S, jointpos), 56U);
  EXPECT_EQ(offsetof(MoveRelative, relativeOri), 16U);
  EXPECT_EQ(offsetof(RobotIoDesc, ioType), 32U);
  EXPECT_EQ(offsetof(RobotIoDesc, ioValue), 72U);
  EXPECT_EQ(offsetof(ik_solutions, solution_count), 8 * sizeof(wayPoint_S));
  EXPECT_EQ(offsetof(CustomUserCoord, used), sizeof(CoordCalibrate));
  EXPECT_EQ(sizeof(RSHD), 2U);
  cartesianPos_U u{};
  u.position.y = 2.5;
  EXPECT_EQ(u.positionVector[1], 2.5);
}

}  // namespace
