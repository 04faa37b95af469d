// Board IO names and addresses, reads and writes, the safety configuration,
// tool supply and tool IO, firmware, against the simulated controller.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "legacy_fixture.h"
#include "serviceinterface/io_names.h"
#include "sim_controller/reply_plan.h"

namespace legacy_test {
namespace {

using namespace orvo_robot_namespace;
using nlohmann::json;

// Collects the ioName of each entry, in list order.
std::vector<std::string> namesOf(const std::vector<RobotIoDesc>& list) {
  std::vector<std::string> names;
  for (const auto& d : list) names.emplace_back(d.ioName);
  return names;
}

TEST(BoardIoNames, NameToAddressTable) {
  struct Case {
    RobotIoType type;
    const char* name;
    int address;  // -1: refused
  };
  // Addresses follow positions in the controller input list: SI in two groups of eight, CI in two
  // groups of four from 16, LI from 24, and F1 at 30. For example, CI10 maps to 16 + 1*4 + 0 = 20,
  // and U_DO_12 maps to 1*8 + 2 = 10. A name must end in exactly two digits. Tool names and
  // controller analog input names are refused.
  const Case cases[] = {
      {RobotBoardControllerDI, "SI10", 8},  {RobotBoardControllerDI, "SI07", 7},  {RobotBoardControllerDI, "CI10", 20},
      {RobotBoardControllerDI, "CI03", 19}, {RobotBoardControllerDI, "LI02", 26}, {RobotBoardControllerDI, "F1", 30},
      {RobotBoardControllerDO, "SO17", 15}, {RobotBoardUserDO, "U_DO_12", 10},    {RobotBoardUserDI, "U_DI_00", 0},
      {RobotBoardUserAO, "VO1", 3},         {RobotBoardUserAO, "CO1", 1},         {RobotBoardUserAI, "VI1", 1},
      {RobotBoardUserDO, "U_DO_1", -1},     {RobotBoardUserDO, "U_DO_1x", -1},    {RobotBoardUserDO, "U_DO_-1", -1},
      {RobotBoardControllerDI, "XI00", -1}, {RobotBoardControllerDI, "F", -1},    {RobotBoardUserAI, "VIx", -1},
      {RobotToolDI, "T_DI/O_00", -1},       {RobotBoardControllerAI, "SI00", -1},
  };
  for (const Case& c : cases) {
    int address = -1;
    const bool fits = telm::legacy::boardIoAddress(c.type, c.name, address);
    EXPECT_EQ(fits, c.address >= 0) << c.name;
    if (fits) {
      // The address is checked only when the name fits, since a refused name gives no address.
      EXPECT_EQ(address, c.address) << c.name;
    }
  }
}

class IoTest : public LegacyFixture {
 protected:
  template <class F>
  decltype(auto) io(F&& f) {
    // Runs f on R1's simulated IO state under the model's lock.
    return robot([&](auto& r) { return f(r.io); });
  }
};

TEST_F(IoTest, ControllerInputList) {
  controller_.setResult("R1.IoControl.getStaticLinkInputNum", json(15));
  std::vector<RobotIoDesc> list;
  EXPECT_EQ(si_.robotServiceGetBoardIOConfig({RobotBoardControllerDI}, list), 0);
  const std::vector<std::string> expected = {
      "SI00", "SI01", "SI02", "SI03", "SI04", "SI05", "SI06", "SI07", "SI10", "SI11", "SI12",
      "SI13", "SI14", "SI15", "SI16", "SI17", "CI00", "CI01", "CI02", "CI03", "CI10", "CI11",
      "CI12", "CI13", "LI00", "LI01", "LI02", "LI03", "LI04", "LI05", "F1"};
  // All 31 names appear in order; six LI items follow, even though the static-link input count is
  // set to 15.
  EXPECT_EQ(namesOf(list), expected);
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].ioAddr, static_cast<int>(i));
    // Each address equals the entry's position in the list, and each value is the placeholder -1.
    EXPECT_EQ(list[i].ioValue, -1.0);
    EXPECT_EQ(list[i].ioType, RobotBoardControllerDI);
  }
}

TEST_F(IoTest, ControllerOutputListEndsWithTheTwelveFixedItems) {
  controller_.setResult("R1.IoControl.getStaticLinkOutputNum", json(2));
  std::vector<RobotIoDesc> list;
  EXPECT_EQ(si_.robotServiceGetBoardIOConfig({RobotBoardControllerDO}, list), 0);
  ASSERT_EQ(list.size(), 28u);
  const std::vector<std::string> names = namesOf(list);
  const std::vector<std::string> tail(names.begin() + 16, names.end());
  // With the static-link output count set to 2, the list still has 28 items; addresses 16 to 27
  // hold these twelve names.
  EXPECT_EQ(tail, (std::vector<std::string>{"CO00", "CO01", "CO02", "CO03", "CO10", "CO11", "CO12", "CO13", "LO00",
                                            "LO01", "LO02", "LO03"}));
  EXPECT_EQ(list.back().ioAddr, 27);
}

TEST_F(IoTest, UnsupportedTypeStillListsTheOthers) {
  std::vector<RobotIoDesc> list(1);
  // The unsupported tool type makes the call answer 10002, but the sixteen user inputs are still
  // appended after the one entry that was already there.
  EXPECT_EQ(si_.robotServiceGetBoardIOConfig({RobotBoardUserDI, RobotToolDI}, list), 10002);
  EXPECT_EQ(list.size(), 17u);  // appended to what was there
  EXPECT_EQ(std::string(list[1].ioName), "U_DI_00");
}

TEST_F(IoTest, StatusListAnalogOutputNames) {
  controller_.setResult("R1.IoControl.getStandardAnalogOutputNum", json(4));
  std::vector<RobotIoDesc> list;
  EXPECT_EQ(si_.robotServiceGetBoardIOStatus(std::vector<RobotIoType>{RobotBoardUserAO}, list), 0);
  // Current outputs come before voltage outputs, which matches the addresses CO1 = 1 and VO1 = 3.
  EXPECT_EQ(namesOf(list), (std::vector<std::string>{"CO0", "CO1", "VO0", "VO1"}));
}

TEST_F(IoTest, ReadsByNameAndAddress) {
  io([](auto& i) {
    // SI10 is address 8 among the configurable inputs, CI01 is static-link index 1, and U_DO_12 is
    // standard output 10.
    i.configurable_inputs[8] = true;
    i.static_link_inputs[1] = true;
    i.standard_outputs[10] = true;
  });
  double value = -1.0;
  EXPECT_EQ(si_.robotServiceGetBoardIOStatus(RobotBoardControllerDI, std::string("SI10"), value), 0);
  EXPECT_EQ(value, 1.0);
  EXPECT_EQ(si_.robotServiceGetBoardIOStatus(RobotBoardControllerDI, std::string("CI01"), value), 0);
  EXPECT_EQ(value, 1.0);
  EXPECT_EQ(si_.robotServiceGetBoardIOStatus(RobotBoardUserDO, std::string("U_DO_12"), value), 0);
  EXPECT_EQ(value, 1.0);
  // Between the configurable items and 16, past the static-link items, past bit 31.
  for (int addr : {-1, 16 + 4, 40}) {
    // Refused reads leave the value at 7.
    value = 7.0;
    EXPECT_EQ(si_.robotServiceGetBoardIOStatus(RobotBoardControllerDI, addr, value), 10002) << addr;
    EXPECT_EQ(value, 7.0);
  }
  controller_.setResult("R1.IoControl.getConfigurableDigitalInputNum", json(8));
  // Once the configurable input count is 8, address 10 lies past the configurable inputs and is
  // refused. Raising the static-link count to 40 still leaves address 48 refused.
  EXPECT_EQ(si_.robotServiceGetBoardIOStatus(RobotBoardControllerDI, 10, value), 10002);
  controller_.setResult("R1.IoControl.getStaticLinkInputNum", json(40));
  EXPECT_EQ(si_.robotServiceGetBoardIOStatus(RobotBoardControllerDI, 48, value), 10002);
  EXPECT_EQ(si_.robotServiceGetBoardIOStatus(RobotBoardUserDO, 16, value), 10002);
  controller_.clearRequests();
  EXPECT_EQ(si_.robotServiceGetBoardIOStatus(RobotBoardUserDO, std::string("U_DO_1"), value), 10002);
  // A malformed name is refused before any request reaches the controller.
  EXPECT_TRUE(controller_.requests().empty());
}

TEST_F(IoTest, WritesCheckTypeAndCount) {
  // The value 0.5 turns a digital output on.
  EXPECT_EQ(si_.robotServiceSetBoardIOStatus(RobotBoardUserDO, 3, 0.5), 0);
  EXPECT_TRUE(io([](auto& i) { return static_cast<bool>(i.standard_outputs[3]); }));
  EXPECT_EQ(si_.robotServiceSetBoardIOStatus(RobotBoardUserDO, std::string("U_DO_12"), 1.0), 0);
  EXPECT_TRUE(io([](auto& i) { return static_cast<bool>(i.standard_outputs[10]); }));
  EXPECT_EQ(si_.robotServiceSetBoardIOStatus(RobotBoardUserAO, std::string("VO0"), 0.0), 10002);  // address 2 of 2
  controller_.clearRequests();
  // Writes to controller outputs and to malformed names are refused without sending any request.
  EXPECT_EQ(si_.robotServiceSetBoardIOStatus(RobotBoardControllerDO, 3, 1.0), 10002);
  EXPECT_EQ(si_.robotServiceSetBoardIOStatus(RobotBoardUserDO, std::string("U_DO_1x"), 1.0), 10002);
  EXPECT_TRUE(controller_.requests().empty());
  // Out-of-range addresses never reach setStandardDigitalOutput.
  for (int addr : {16, -1}) EXPECT_EQ(si_.robotServiceSetBoardIOStatus(RobotBoardUserDO, addr, 1.0), 10002);
  EXPECT_EQ(count("R1.IoControl.setStandardDigitalOutput"), 0u);
}

TEST_F(IoTest, OnlineFlags) {
  io([](auto& i) { i.static_link_inputs[0] = true; });
  bool online = false, master = true;
  // Static-link input 0 being on reads as online mode but not as master mode.
  EXPECT_EQ(si_.robotServiceIsOnlineMode(online), 0);
  EXPECT_TRUE(online);
  EXPECT_EQ(si_.robotServiceIsOnlineMasterMode(master), 0);
  EXPECT_FALSE(master);
}

TEST_F(IoTest, SafetyConfiguration) {
  RobotSafetyConfig config{};
  config.robotReducedConfigTcpSpeed = 250;
  config.robotReducedConfigJointSpeed[5] = 30;
  config.robotOperationalModeConfig = 1;
  EXPECT_EQ(si_.robotServiceSetRobotSafetyConfig(config), 0);
  // The reduced TCP speed of 250 must appear somewhere in the confirmed parameters, and
  // operational mode 1 goes out as "Automatic".
  const json params = sent("RobotConfig.confirmSafetyParameters").at(0)["parameters"];
  EXPECT_NE(params.dump().find("250"), std::string::npos);
  EXPECT_EQ(sent("RobotManage.setOperationalMode").at(0)["mode"], "Automatic");

  controller_.clearRequests();
  config.robotOperationalModeConfig = 3;
  // Mode 3 is refused before any request is sent.
  EXPECT_EQ(si_.robotServiceSetRobotSafetyConfig(config), 10002);
  EXPECT_TRUE(controller_.requests().empty());

  config.robotOperationalModeConfig = 2;
  controller_.setFault("R1.RobotConfig.confirmSafetyParameters", telm::sim::ReplyFault::DropConnection, 1);
  testing::internal::CaptureStderr();
  // The confirmation's reply is dropped once. The result is one of three legacy codes, and
  // setOperationalMode is not sent after the unanswered confirmation.
  const int dropped = si_.robotServiceSetRobotSafetyConfig(config);  // the reply never comes
  EXPECT_TRUE(dropped == 10004 || dropped == 10007 || dropped == 10010) << dropped;
  EXPECT_EQ(count("R1.RobotManage.setOperationalMode"), 0u);
  controller_.stop();
  // With the controller stopped, the call answers 10004.
  EXPECT_EQ(si_.robotServiceSetRobotSafetyConfig(config), 10004);
  testing::internal::GetCapturedStderr();

  RobotSafetyConfig untouched{};
  // Reading the safety configuration answers 30000.
  EXPECT_EQ(si_.robotServiceGetRobotSafetyConfig(untouched), 30000);
}

TEST_F(IoTest, ToolVoltageRoundTrip) {
  EXPECT_EQ(si_.robotServiceSetToolPowerVoltageType(OUT_24V), 0);
  ToolPowerType type = OUT_0V;
  EXPECT_EQ(si_.robotServiceGetToolPowerVoltageType(type), 0);
  // The voltage type set here reads back unchanged, and the measured voltage reads 24.0.
  EXPECT_EQ(type, OUT_24V);
  double volts = 0.0;
  EXPECT_EQ(si_.robotServiceGetToolPowerVoltageStatus(volts), 0);
  EXPECT_EQ(volts, 24.0);
}

TEST_F(IoTest, ToolDigitalIo) {
  EXPECT_EQ(si_.robotServiceSetToolDOStatus(TOOL_DIGITAL_IO_1, IO_STATUS_VALID), 0);
  // IO_STATUS_VALID goes to the controller as value false; this test pins that mapping.
  EXPECT_EQ(sent("IoControl.setToolDigitalOutput").at(0)["value"], false);
  EXPECT_EQ(si_.robotServiceSetToolDOStatus(std::string("T_DI/O_02"), IO_STATUS_INVALID), 0);
  // The name T_DI/O_02 maps to index 2, and the request is the second one sent.
  EXPECT_EQ(sent("IoControl.setToolDigitalOutput").at(1)["index"], 2);
  controller_.clearRequests();
  // Name 07, address 4 and address -1 are refused before any request is sent.
  EXPECT_EQ(si_.robotServiceSetToolDOStatus(std::string("T_DI/O_07"), IO_STATUS_VALID), 10002);
  EXPECT_EQ(si_.robotServiceSetToolDOStatus(static_cast<ToolDigitalIOAddr>(4), IO_STATUS_VALID), 10002);
  EXPECT_EQ(si_.robotServiceSetToolDigitalIOType(static_cast<ToolDigitalIOAddr>(-1), IO_OUT), 10002);
  EXPECT_TRUE(controller_.requests().empty());

  // The combined tool power and IO type call answers 30000.
  EXPECT_EQ(si_.robotServiceSetToolPowerTypeAndDigitalIOType(OUT_0V, IO_IN, IO_OUT, IO_IN, IO_OUT), 30000);
  io([](auto& i) { i.tool_inputs[2] = true; });
  std::vector<RobotIoDesc> list;
  EXPECT_EQ(si_.robotServiceGetAllToolDigitalIOStatus(list), 0);
  // The four tool digital IO entries alternate output and input types. Entry 2 reflects tool input
  // 2 being on.
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[1].ioType, RobotToolDO);
  EXPECT_EQ(list[2].ioType, RobotToolDI);
  EXPECT_EQ(list[2].ioValue, 1.0);
  EXPECT_STREQ(list[3].ioName, "T_DI/O_03");
  std::vector<RobotIoDesc> analog;
  EXPECT_EQ(si_.robotServiceGetAllToolAIStatus(analog), 0);
  EXPECT_EQ(namesOf(analog), (std::vector<std::string>{"T_AI_00", "T_AI_01"}));
}

TEST_F(IoTest, Firmware) {
  EXPECT_EQ(si_.robotServiceUpdateRobotBoardFirmware(update_master_board_firmware_trans_start, nullptr, 0), 0);
  // A null image of length 0 is sent as an empty fw string.
  EXPECT_EQ(sent("RobotConfig.firmwareUpdate").at(0)["fw"], "");
  controller_.setResult("R1.RobotConfig.firmwareUpdate", json(5));
  bool failed = false;
  // A firmware update result of 5 is reported as failed.
  EXPECT_EQ(si_.robotServiceGetBoardFirmwareUpdateResultService(failed), 0);
  EXPECT_TRUE(failed);
}

}  // namespace
}  // namespace legacy_test
