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
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;

namespace {

// A table row holds the enumerator's spelling for failure messages, its compiled value and the
// number the table expects.
struct Enumerator {
  const char* name;
  long value;
  long expected;
};

// The count is asserted first so that a table gaining or losing a row fails. On that failure
// ASSERT_EQ returns from the helper before any row is compared.
void expectValues(const std::vector<Enumerator>& rows, std::size_t count) {
  ASSERT_EQ(rows.size(), count);
  for (const auto& row : rows) EXPECT_EQ(row.value, row.expected) << row.name;
}

// ROW turns the enumerator's name into text and casts its value to long. With the trailing comma,
// each LEGACY_*(ROW) expands to a list of brace initialisers.
#define ROW(name, value) {#name, static_cast<long>(name), value},

TEST(LegacyCodes, EveryRobotEventTypeHasItsValue) {
  // Two enumerators share the value 2550, so the 153 rows are not all distinct values.
  expectValues({LEGACY_EVENT_TYPES(ROW)}, 153);
  EXPECT_EQ(RobotEventCurrentJointOutRange, RobotEventSoftEmergency);
  EXPECT_EQ(RobotEventSoftEmergency, 2550);
}

TEST(LegacyCodes, EveryRobotErrorCodeHasItsValue) {
  expectValues({LEGACY_ERROR_CODES(ROW)}, 121);
  // Robot events as errors are 20000 plus the event number of the same stem.
  EXPECT_EQ(ErrCode_collision, 20000 + RobotEvent_collision);
  EXPECT_EQ(ErrCodeJointError, 20000 + RobotEventJointError);
  EXPECT_EQ(ErrCodeFifoDataTimeNotRead, 20000 + RobotEventMonitorErrFifoDataTimeNotRead);
  EXPECT_EQ(InterfaceCallSuccCode, ErrnoSucc);
}

#undef ROW

// getErrDescByCode returns an empty string for any code without a row. That covers gaps between
// rows, codes past the last row and negative codes.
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

// Eight threads make 2000 lookups each before any login, which exercises concurrent first use of
// the text table. Each thread counts mismatches in its own slot, so the counter vector needs no
// locking.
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

// These sizes leave no room for padding. For example, JointStatus is 34 bytes with jointErrorNum
// at offset 32, so a two-byte field ends the record directly. Callers reading raw bytes rely on
// these exact offsets.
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

// These records keep natural alignment. Ori is 32 bytes, and wayPoint_S is 104 bytes with jointpos
// at offset 56.
TEST(LegacyRecords, NaturalLayoutOfTheOthers) {
  EXPECT_EQ(sizeof(Ori), 32U);
  EXPECT_EQ(sizeof(wayPoint_S), 104U);
  EXPECT_EQ(offsetof(wayPoint_S, jointpos), 56U);
  EXPECT_EQ(offsetof(MoveRelative, relativeOri), 16U);
  EXPECT_EQ(offsetof(RobotIoDesc, ioType), 32U);
  EXPECT_EQ(offsetof(RobotIoDesc, ioValue), 72U);
  // ik_solutions begins with eight wayPoint_S entries, and solution_count follows right after
  // them.
  EXPECT_EQ(offsetof(ik_solutions, solution_count), 8 * sizeof(wayPoint_S));
  EXPECT_EQ(offsetof(CustomUserCoord, used), sizeof(CoordCalibrate));
  EXPECT_EQ(sizeof(RSHD), 2U);
  // cartesianPos_U aliases position with positionVector, so writing y is read back as element 1.
  cartesianPos_U u{};
  u.position.y = 2.5;
  EXPECT_EQ(u.positionVector[1], 2.5);
}

}  // namespace

namespace {

// robotEventTypeOf maps whole ranges of controller message codes onto one event number. Unknown
// codes, including 0, 10000 and negatives, give 10000.
TEST(LegacyCodes, ControllerMessageCodesToEventNumbers) {
  const std::pair<int, int> cases[] = {
      {10001, 2102}, {10022, 2123}, {10023, 10000}, {20001, 2201}, {20007, 2207}, {20008, 2301},
      {20014, 2307}, {20015, 2405}, {20016, 2406}, {20018, 2408}, {20019, 10000}, {30001, 18},
      {30010, 18},   {30002, 2402}, {30009, 2402},  {30011, 2402}, {30016, 2402}, {30017, 10000},
      {30018, 2402}, {30044, 2402}, {30020, 1101},  {30021, 1101}, {30033, 1101}, {30041, 1101},
      {30022, 16},   {30023, 1004}, {30025, 1004},  {30047, 1102}, {30048, 1102}, {30050, 1006},
      {30082, 1104}, {30083, 10000}, {30085, 1104}, {10000, 10000}, {0, 10000},   {-5, 10000},
  };
  for (const auto& [code, event] : cases) EXPECT_EQ(telm::legacy::robotEventTypeOf(code), event) << code;
}

// legacyRobotTypeOf matches names exactly. On a miss it returns false and leaves the output
// argument untouched, as the value 77 shows.
TEST(LegacyCodes, RobotTypeTableHoldsEachLegacyNumberOnce) {
  const int numbers[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 501, 502, 503, 901, 902};
  const char* names[] = {"arm3",   "arm5",   "arm7",   "arm10", "arm12",  "arm16",   "arm20",
                         "arm3h",  "arm5h",  "arm7h",  "arm10h", "arm12h", "arm16h", "arm5l",
                         "cobot5", "cobot10", "cobot16", "sim6", "sim6ext"};
  // numbers and names are parallel arrays with 19 entries each, paired by index.
  for (int i = 0; i < 19; ++i) {
    int type = -1;
    ASSERT_TRUE(telm::legacy::legacyRobotTypeOf(names[i], type)) << names[i];
    EXPECT_EQ(type, numbers[i]) << names[i];
  }
  int untouched = 77;
  EXPECT_FALSE(telm::legacy::legacyRobotTypeOf("SIM6", untouched));  // compared exactly
  EXPECT_FALSE(telm::legacy::legacyRobotTypeOf("", untouched));
  EXPECT_EQ(untouched, 77);
}

}  // namespace
