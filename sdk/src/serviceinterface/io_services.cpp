// ServiceInterface: board IO lists, reads and writes by name and address, the
// online flags, the safety configuration, tool voltage and tool IO, firmware.

#include <cstring>

#include "orvo/api_types.h"
#include "serviceinterface/io_names.h"
#include "serviceinterface/legacy_call.h"
#include "serviceinterface/private_data.h"

using namespace orvo_robot_namespace;
using telm::common_interface::IoControl;
using telm::common_interface::RobotInterface;
using telm::legacy::boardIoAddress;
using telm::legacy::boardIoGroups;
using telm::legacy::legacyRobotCall;

namespace {

// Tool digital IO addresses are 0 to 3, matching the names T_DI/O_00 to T_DI/O_03 that
// toolIoAddressOf accepts.
constexpr int kToolIoCount = 4;
constexpr int kToolAnalogInputs = 2;
// Must equal the static-link address_base of 16 in boardIoGroups and the C, L and F offsets in
// boardIoAddress, or names and addresses diverge.
constexpr int kStaticLinkBase = 16;
// Bits at 32 and above are refused so bitOf never shifts past the mask.
constexpr int kMaskBits = 32;

RobotIoDesc describe(RobotIoType type, int addr, const std::string& name, double value) {
  RobotIoDesc d{};
  d.ioType = type;
  d.ioAddr = addr;
  // d is zero-initialised and at most size - 1 bytes are copied, so ioName always ends in a
  // terminator; longer names are cut short.
  std::strncpy(d.ioName, name.c_str(), sizeof d.ioName - 1);
  d.ioValue = value;
  return d;
}

// A group with no count query, the controller's static-link outputs, yields its fixed count.
int countOf(const telm::legacy::BoardIoGroup& g, IoControl& io) {
  if (!g.count) return g.fixed_count;
  try {
    return g.count(io);
  } catch (...) {  // a group whose count cannot be read is left out
    return 0;
  }
}

// Example: mask 0b0100 with bit 2 gives true, with bit 1 false.
bool bitOf(unsigned mask, int bit) { return ((mask >> bit) & 1U) != 0; }

// A bit of a controller DI/DO: the configurable items sit at 0 to count - 1,
// the static-link items from 16 on. False for any other address.
bool controllerBit(int addr, int configurable, int static_link, bool& in_static, int& bit) {
  // Example with 8 configurable and 12 static-link items: address 5 is configurable bit 5, address
  // 20 is static-link bit 4, and address 10 falls in the gap and is refused. When the configurable
  // count passes 16, the configurable range is tested first and wins.
  if (addr < 0) return false;
  if (addr < configurable) {
    in_static = false;
    bit = addr;
  } else if (addr >= kStaticLinkBase && addr < kStaticLinkBase + static_link) {
    in_static = true;
    bit = addr - kStaticLinkBase;
  } else {
    return false;
  }
  return bit < kMaskBits;
}

bool validToolAddress(int addr) { return addr >= 0 && addr < kToolIoCount; }

// Address 2 gives T_DI/O_02; only single-digit addresses fit this form.
std::string toolIoName(int addr) { return "T_DI/O_0" + std::to_string(addr); }

// The tool IO address of a name "T_DI/O_0n", or -1.
int toolIoAddressOf(const std::string& name) {
  for (int a = 0; a < kToolIoCount; ++a) {
    if (name == toolIoName(a)) return a;
  }
  return -1;
}

}  // namespace

// ---- Board IO ----

namespace {

// Lists every item of each requested type into out, which is appended to and never cleared. With
// no logged-in robot nothing is added and ErrCode_SocketDisconnect is returned. A type without
// groups makes the result ErrCode_ParamError, but the other types are still listed; each item's
// address is address_base + k and its value comes from valueOf(type, name).
template <typename ValueOf>
int walkBoardIo(ServiceInterface::PrivateData& pd, const std::vector<RobotIoType>& types, bool status_list,
                std::vector<RobotIoDesc>& out, ValueOf valueOf) {
  const auto robot = pd.robot();
  if (!robot) return ErrCode_SocketDisconnect;
  int result = ErrnoSucc;
  auto io = robot->getIoControl();
  for (RobotIoType type : types) {
    const auto& groups = boardIoGroups(type);
    if (groups.empty()) {
      result = ErrCode_ParamError;
      continue;
    }
    for (const auto& g : groups) {
      // A count that throws counts as 0, so that group is silently left out.
      const int count = countOf(g, *io);
      for (int k = 0; k < count; ++k) {
        const std::string name = g.name(k, status_list);
        out.push_back(describe(type, g.address_base + k, name, valueOf(type, name)));
      }
    }
  }
  return result;
}

}  // namespace

int ServiceInterface::robotServiceGetBoardIOConfig(const std::vector<RobotIoType>& ioType,
                                                   std::vector<RobotIoDesc>& configVector) {
  // Config lists name analog outputs COk throughout and give every item the value -1.0; no item is
  // read.
  return walkBoardIo(*pd_, ioType, false, configVector, [](RobotIoType, const std::string&) { return -1.0; });
}

int ServiceInterface::robotServiceGetBoardIOStatus(std::vector<RobotIoType> ioType,
                                                   std::vector<RobotIoDesc>& statusVector) {
  // Status lists name analog outputs from k = 2 as VOn, and each item is read on its own through
  // the name overload, which parses the name back to an address and makes its own controller call,
  // so one listing makes one call per item.
  return walkBoardIo(*pd_, ioType, true, statusVector, [this](RobotIoType type, const std::string& name) {
    double value = 0.0;
    try {
      // The return code is dropped, so an address the controller refuses also lists as 0.0.
      robotServiceGetBoardIOStatus(type, name, value);
    } catch (...) {  // an item that cannot be read is listed as 0.0
    }
    return value;
  });
}

int ServiceInterface::robotServiceGetBoardIOStatus(RobotIoType type, std::string name, double& value) {
  int addr = 0;
  // A name that does not parse is refused before any controller call; otherwise the result is
  // ErrnoSucc whatever the read returns.
  if (!boardIoAddress(type, name, addr)) return ErrCode_ParamError;
  robotServiceGetBoardIOStatus(type, addr, value);  // a failed read leaves the value as it was
  return ErrnoSucc;
}

int ServiceInterface::robotServiceGetBoardIOStatus(RobotIoType type, int addr, double& value) {
  // Every case bounds the address by the count the controller reports at this moment, and value is
  // written only at the end, so a refusal or an exception leaves it unchanged.
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    auto io = robot.getIoControl();
    double read = 0.0;
    bool in_static = false;
    int bit = 0;
    switch (type) {
      case RobotBoardControllerDI:
        if (!controllerBit(addr, io->getConfigurableDigitalInputNum(), io->getStaticLinkInputNum(), in_static, bit)) {
          return static_cast<int>(ErrCode_ParamError);
        }
        // The whole mask is read and one bit tested: address 17, in the static-link range, tests
        // bit 1 of the static-link inputs.
        read = bitOf(in_static ? io->getStaticLinkInputs() : io->getConfigurableDigitalInputs(), bit) ? 1.0 : 0.0;
        break;
      case RobotBoardControllerDO:
        if (!controllerBit(addr, io->getConfigurableDigitalOutputNum(), io->getStaticLinkOutputNum(), in_static, bit)) {
          return static_cast<int>(ErrCode_ParamError);
        }
        read = bitOf(in_static ? io->getStaticLinkOutputs() : io->getConfigurableDigitalOutputs(), bit) ? 1.0 : 0.0;
        break;
      case RobotBoardUserDI:
        if (addr < 0 || addr >= io->getStandardDigitalInputNum()) return static_cast<int>(ErrCode_ParamError);
        read = io->getStandardDigitalInput(addr) ? 1.0 : 0.0;
        break;
      case RobotBoardUserDO:
        if (addr < 0 || addr >= io->getStandardDigitalOutputNum()) return static_cast<int>(ErrCode_ParamError);
        read = io->getStandardDigitalOutput(addr) ? 1.0 : 0.0;
        break;
      case RobotBoardUserAI:
        if (addr < 0 || addr >= io->getStandardAnalogInputNum()) return static_cast<int>(ErrCode_ParamError);
        // Analog values pass through unchanged; digital ones become 1.0 or 0.0.
        read = io->getStandardAnalogInput(addr);
        break;
      case RobotBoardUserAO:
        if (addr < 0 || addr >= io->getStandardAnalogOutputNum()) return static_cast<int>(ErrCode_ParamError);
        read = io->getStandardAnalogOutput(addr);
        break;
      default:
        return static_cast<int>(ErrCode_ParamError);
    }
    value = read;
    return static_cast<int>(ErrnoSucc);
  });
}

int ServiceInterface::robotServiceSetBoardIOStatus(RobotIoType type, std::string name, double value) {
  int addr = 0;
  // Only user digital and analog outputs can be written; controller IO and every input type are
  // refused before the name is parsed.
  if (type != RobotBoardUserDO && type != RobotBoardUserAO) return ErrCode_ParamError;
  if (!boardIoAddress(type, name, addr)) return ErrCode_ParamError;
  return robotServiceSetBoardIOStatus(type, addr, value);
}

int ServiceInterface::robotServiceSetBoardIOStatus(RobotIoType type, int addr, double value) {
  if (type != RobotBoardUserDO && type != RobotBoardUserAO) return ErrCode_ParamError;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    auto io = robot.getIoControl();
    const int count = type == RobotBoardUserDO ? io->getStandardDigitalOutputNum() : io->getStandardAnalogOutputNum();
    // Bound by the output count of the chosen type, asked of the controller on each call.
    if (addr < 0 || addr >= count) return static_cast<int>(ErrCode_ParamError);
    if (type == RobotBoardUserDO) {
      // Any non-zero value switches the output on: 0.5 and -1.0 both give true.
      io->setStandardDigitalOutput(addr, value != 0.0);
    } else {
      io->setStandardAnalogOutput(addr, value);
    }
    return static_cast<int>(ErrnoSucc);  // the controller's own answer is not inspected
  });
}

int ServiceInterface::robotServiceIsOnlineMode(bool& isOnlineMode) {
  double value = 0.0;
  // CI00 parses to address 16, static-link input bit 0. The name overload returns ErrnoSucc for
  // any name that parses, so a failed read shows as value 0.0 and the flag false.
  const int rc = robotServiceGetBoardIOStatus(RobotBoardControllerDI, std::string("CI00"), value);
  isOnlineMode = rc == ErrnoSucc && value > 0.5;
  return rc;
}

int ServiceInterface::robotServiceIsOnlineMasterMode(bool& isOnlineMasterMode) {
  double value = 0.0;
  // CI01 parses to address 17, static-link input bit 1; as above, a failed read leaves value at
  // 0.0.
  const int rc = robotServiceGetBoardIOStatus(RobotBoardControllerDI, std::string("CI01"), value);
  isOnlineMasterMode = rc != ErrnoSucc || value > 0.5;
  return rc;
}

// ---- Safety ----

int ServiceInterface::robotServiceGetRobotSafetyConfig(RobotSafetyConfig&) { return ErrCodeInterfaceNotImpleted; }

int ServiceInterface::robotServiceGetOrpeSafetyStatus(OrpeSafetyStatus&) { return ErrCodeInterfaceNotImpleted; }

int ServiceInterface::robotServiceSetRobotSafetyConfig(const RobotSafetyConfig& c) {
  using telm::common_interface::OperationalModeType;
  // Modes above 2 are refused before the controller is reached.
  if (c.robotOperationalModeConfig > 2) return ErrCode_ParamError;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    telm::common_interface::RobotSafetyParameterRange range{};
    // Only the first entry of range.params is filled; the reduced limits are narrowed to float and
    // each joint speed is appended to qdmax.
    auto& set = range.params[0];
    set.tcp_speed = static_cast<float>(c.robotReducedConfigTcpSpeed);
    set.tcp_force = static_cast<float>(c.robotReducedConfigTcpForce);
    set.momentum = static_cast<float>(c.robotReducedConfigMomentum);
    set.power = static_cast<float>(c.robotReducedConfigPower);
    for (uint16 qd : c.robotReducedConfigJointSpeed) set.qdmax.push_back(static_cast<float>(qd));
    // Parameters are confirmed before the mode is set, so if confirmation throws the mode is left
    // unchanged; the body returns void, so success yields 0.
    robot.getRobotConfig()->confirmSafetyParameters(range);
    robot.getRobotManage()->setOperationalMode(static_cast<OperationalModeType>(c.robotOperationalModeConfig));
  });
}

// ---- Tool supply and tool IO ----

int ServiceInterface::robotServiceSetToolPowerVoltageType(ToolPowerType type) {
  // OUT_12V gives 12, OUT_24V gives 24, and any other type gives 0 volts.
  const int volts = type == OUT_12V ? 12 : type == OUT_24V ? 24 : 0;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) { return robot.getIoControl()->setToolVoltageOutputDomain(volts); });
}

int ServiceInterface::robotServiceGetToolPowerVoltageType(ToolPowerType& type) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    const int volts = robot.getIoControl()->getToolVoltageOutputDomain();
    // type is written only after the read returns; a value other than 12 or 24 is reported as
    // OUT_0V.
    type = volts == 12 ? OUT_12V : volts == 24 ? OUT_24V : OUT_0V;
  });
}

int ServiceInterface::robotServiceGetToolPowerVoltageStatus(double& value) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    // Uses the same call as the voltage type getter, as a double: 24 becomes 24.0.
    value = static_cast<double>(robot.getIoControl()->getToolVoltageOutputDomain());
  });
}

int ServiceInterface::robotServiceSetToolPowerTypeAndDigitalIOType(ToolPowerType /*type: not used*/, ToolIOType io0,
                                                                   ToolIOType io1, ToolIOType io2, ToolIOType io3) {
  const ToolIOType directions[kToolIoCount] = {io0, io1, io2, io3};
  // Each address 0 to 3 is set in turn; the result of each call is not kept.
  for (int a = 0; a < kToolIoCount; ++a) robotServiceSetToolDigitalIOType(static_cast<ToolDigitalIOAddr>(a), directions[a]);
  return ErrCodeInterfaceNotImpleted;
}

int ServiceInterface::robotServiceSetToolDigitalIOType(ToolDigitalIOAddr addr, ToolIOType type) {
  // Addresses outside 0 to 3 are refused without a call.
  if (!validToolAddress(addr)) return ErrCode_ParamError;
  // IO_IN makes the pin an input; any other type makes it an output.
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) { robot.getIoControl()->setToolIoInput(addr, type == IO_IN); });
}

int ServiceInterface::robotServiceGetAllToolDigitalIOStatus(std::vector<RobotIoDesc>& statusVector) {
  // For each of the four addresses the direction is asked, then the level is read through
  // robotServiceGetToolIoStatus. That call makes its own controller call and reads the digital
  // input level whatever the direction; a failed read leaves 0.0 and the loop goes on.
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    for (int a = 0; a < kToolIoCount; ++a) {
      const bool input = robot.getIoControl()->isToolIoInput(a);
      const std::string name = toolIoName(a);
      double value = 0.0;
      robotServiceGetToolIoStatus(name, value);
      // Entries are appended as they are read, tagged RobotToolDI for inputs and RobotToolDO for
      // outputs.
      statusVector.push_back(describe(input ? RobotToolDI : RobotToolDO, a, name, value));
    }
  });
}

int ServiceInterface::robotServiceSetToolDOStatus(ToolDigitalIOAddr addr, IO_STATUS value) {
  if (!validToolAddress(addr)) return ErrCode_ParamError;
  // The older interface drives the output low for IO_STATUS_VALID.
  const bool level = value == IO_STATUS_INVALID;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) { return robot.getIoControl()->setToolDigitalOutput(addr, level); });
}

int ServiceInterface::robotServiceSetToolDOStatus(std::string name, IO_STATUS value) {
  // The name must match one of T_DI/O_00 to T_DI/O_03 exactly; anything else is refused without a
  // call.
  const int addr = toolIoAddressOf(name);
  if (addr < 0) return ErrCode_ParamError;
  return robotServiceSetToolDOStatus(static_cast<ToolDigitalIOAddr>(addr), value);
}

int ServiceInterface::robotServiceGetToolIoStatus(std::string name, double& value) {
  const int addr = toolIoAddressOf(name);
  if (addr < 0) return ErrCode_ParamError;
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    value = robot.getIoControl()->getToolDigitalInput(addr) ? 1.0 : 0.0;
  });
}

int ServiceInterface::robotServiceGetAllToolAIStatus(std::vector<RobotIoDesc>& statusVector) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) {
    // Two tool analog inputs, addresses 0 and 1, named T_AI_00 and T_AI_01.
    for (int a = 0; a < kToolAnalogInputs; ++a) {
      const double value = robot.getIoControl()->getToolAnalogInput(a);
      statusVector.push_back(describe(RobotToolAI, a, "T_AI_0" + std::to_string(a), value));
    }
  });
}

// ---- Firmware ----

int ServiceInterface::robotServiceUpdateRobotBoardFirmware(update_board_firmware_cmd, const void*, uint16) {
  return legacyRobotCall(*pd_, [](RobotInterface& robot) { return robot.getRobotConfig()->firmwareUpdate(""); });
}

int ServiceInterface::robotServiceGetBoardFirmwareUpdateResultService(bool& value) {
  return legacyRobotCall(*pd_, [&](RobotInterface& robot) { value = robot.getRobotConfig()->firmwareUpdate("") != 0; });
}
