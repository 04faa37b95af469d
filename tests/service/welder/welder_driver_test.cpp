// Power-source drivers: each operation's writes through a recording robot
// link, signal registration, status decoding, and the welder manager's
// forwarders.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <map>
#include <tuple>

#include "recording_backend.h"
#include "welder/aotai_welder.h"
#include "welder/cloos_welder.h"
#include "welder/megmeet_welder.h"
#include "welder/welder_manager.h"

namespace {

using Strings = std::vector<std::string>;
constexpr const char* kDevice = "10.0.0.9,502";

// A driver attached over Modbus TCP with its signals registered.
template <typename Driver>
class DriverFixture : public ::testing::Test {
protected:
    // Registers the driver's signals with unit id 1, then clears the recorded calls so that each
    // test sees only the writes its own operations cause.
    void SetUp() override {
        ASSERT_EQ(driver_.setCommMode(WelderCommMode_ModbusTcp, kDevice, 1), 0);
        ASSERT_EQ(driver_.connect(), 0);
        link_.backend().clearRecords();
    }
    // Writes as text, for example "MB working_mode 4" for a Modbus signal, "DO 0 1" for a digital
    // output or "AO 0 ..." for an analog one.
    Strings writes() { return link_.backend().writeTexts(); }

    // Every status getter's answer, in getter order.
    std::tuple<bool, bool, bool, bool, bool, double, double> readStatus() {
        bool ready, arc, gas, feed, retract;
        double current, voltage;
        driver_.robotIsReady(ready);
        driver_.arcStable(arc);
        driver_.gasDetection(gas);
        driver_.wireFeedDetection(feed);
        driver_.wireFeedBackDetection(retract);
        // SetCurrent and SetVoltage fill their out-parameters with the measured current and
        // voltage; they are read like the other getters.
        driver_.SetCurrent(current);
        driver_.SetVoltage(voltage);
        return {ready, arc, gas, feed, retract, current, voltage};
    }

    // Runs each case on a driver of its own, attached over Modbus TCP.
    template <typename Cases>
    void expectWritesOnFreshDrivers(const Cases& cases) {
        // Each case builds a new driver and only calls setCommMode, never connect, so control bits
        // packed by an earlier case cannot leak into the next one's register values.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            Driver driver;
            driver.setCommMode(WelderCommMode_ModbusTcp, kDevice, 1);
            link_.backend().clearRecords();
            // operations returns the bitwise OR of its calls' results, so any nonzero result
            // shows; -7 paired with an empty write list means the value was refused before
            // anything was sent.
            EXPECT_EQ(c.operations(driver), c.result);
            EXPECT_EQ(writes(), c.writes);
        }
    }

    // The values and error flags of the controller's signals, in its order.
    std::pair<std::vector<int>, std::vector<int>> status(const std::map<std::string, int>& values,
                                                         const std::string& failing = "") {
        // Lists follow the order in which the backend recorded signal names. A signal missing from
        // values reads 0, and only the one named by failing gets error flag 1.
        std::vector<int> v, e;
        for (const auto& name : link_.backend().signal_names) {
            const auto it = values.find(name);
            v.push_back(it == values.end() ? 0 : it->second);
            e.push_back(name == failing ? 1 : 0);
        }
        return {v, e};
    }
    void decode(const std::map<std::string, int>& values, const std::string& failing = "") {
        const auto [v, e] = status(values, failing);
        // setModbusValue is how status reaches a driver: parallel value and error lists in
        // registration order.
        driver_.setModbusValue(v, e);
    }

    RobotLinkScope link_;
    Driver driver_;
};

template <typename Driver>
struct OperationCase {
    const char* name;
    std::function<int(Driver&)> operations;  // the result of the last one
    int result;
    Strings writes;
};

// ---- Aotai ----

using AoTai = DriverFixture<AoTaiWelder>;
using AoTaiCase = OperationCase<AoTaiWelder>;

TEST_F(AoTai, OperationsWriteThePackedRegisters) {
    // Full-scale current is 500 A over 65535 counts, so 250 A gives 250 * 65535 / 500 = 32767.5,
    // written as 32767. In standard mode voltage spans -5 to 5, so 0 lands on the same midpoint
    // and 5.01 is refused.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Writes to a shared register carry the bits already set. In the gas, feed and retract case
    // the values run 1, 3, 7, then 6 and 4 as gas and feed are cleared. The error reset writes 9
    // and then 1, keeping the gas bit. In pulsed mode a voltage set-point returns -6 after the
    // mode write has already gone out.
    const AoTaiCase cases[] = {
        {"pulsed arc, ready, arc on",
         [](AoTaiWelder& w) { return w.setWorkingMode(WelderWorkingMode_PulsedArc) | w.robotReady(true) | w.startWelding(); },
         0, {"MB working_mode 4", "MB ready_control 6", "MB welding_control 7"}},
        {"job mode, arc off", [](AoTaiWelder& w) { return w.setWorkingMode(WelderWorkingMode_JobMode) | w.stopWelding(); },
         0, {"MB working_mode 8", "MB welding_control 8"}},
        {"separation sets no mode bit", [](AoTaiWelder& w) { return w.setWorkingMode(WelderWorkingMode_Separation); }, 0,
         {"MB working_mode 0"}},
        {"gas, feed, retract share 2001",
         [](AoTaiWelder& w) { return w.startGas() | w.startWireFeed() | w.startWireFeedBack() | w.stopGas() | w.stopWireFeed(); },
         0, {"MB gas_control 1", "MB wire_feed_control 3", "MB wire_feed_back_control 7", "MB gas_control 6",
             "MB wire_feed_control 4"}},
        {"error reset is a pulse",
         [](AoTaiWelder& w) { return w.startGas() | w.sourceErrorReset() | w.startWireFeed(); }, 0,
         {"MB gas_control 1", "MB error_reset 9", "MB error_reset 1", "MB wire_feed_control 3"}},
        {"emergency stop ends the arc", [](AoTaiWelder& w) { return w.startWelding() | w.emerStop(true); }, 0,
         {"MB welding_control 1", "MB welding_control 0"}},
        {"emergency stop released does nothing", [](AoTaiWelder& w) { return w.emerStop(false); }, 0, {}},
        {"current 250 A", [](AoTaiWelder& w) { return w.FeedbackCurrent(250); }, 0, {"MB given_current 32767"}},
        {"current 500 A", [](AoTaiWelder& w) { return w.FeedbackCurrent(500); }, 0, {"MB given_current 65535"}},
        {"current above 500 A", [](AoTaiWelder& w) { return w.FeedbackCurrent(500.1); }, -7, {}},
        {"negative current", [](AoTaiWelder& w) { return w.FeedbackCurrent(-0.1); }, -7, {}},
        {"current not a number", [nan](AoTaiWelder& w) { return w.FeedbackCurrent(nan); }, -7, {}},
        {"voltage 0 in standard mode", [](AoTaiWelder& w) { return w.FeedbackVoltage(0); }, 0, {"MB given_voltage 32767"}},
        {"voltage -5 in standard mode", [](AoTaiWelder& w) { return w.FeedbackVoltage(-5); }, 0, {"MB given_voltage 0"}},
        {"voltage 5 in standard mode", [](AoTaiWelder& w) { return w.FeedbackVoltage(5); }, 0, {"MB given_voltage 65535"}},
        {"voltage 5.01 in standard mode", [](AoTaiWelder& w) { return w.FeedbackVoltage(5.01); }, -7, {}},
        {"voltage 50 in separation mode",
         [](AoTaiWelder& w) { w.setWorkingMode(WelderWorkingMode_Separation); return w.FeedbackVoltage(50); }, 0,
         {"MB working_mode 0", "MB given_voltage 65535"}},
        {"voltage in pulsed mode",
         [](AoTaiWelder& w) { w.setWorkingMode(WelderWorkingMode_PulsedArc); return w.FeedbackVoltage(1); }, -6,
         {"MB working_mode 4"}},
    };
    expectWritesOnFreshDrivers(cases);
}

TEST_F(AoTai, RefusedWritesAndUnknownDevicesGiveModbusSendError) {
    link_.backend().modbus_write_result = 3;
    EXPECT_EQ(driver_.startGas(), AbstractWelder::ErrorCode_ModbusSendError);
    link_.backend().modbus_write_result = 0;
    link_.backend().device_status["10.0.0.9:502"] = 1;
    EXPECT_EQ(driver_.robotReady(true), AbstractWelder::ErrorCode_ModbusSendError);
    EXPECT_TRUE(writes().size() == 1);  // only the refused one reached the controller
}

// welding_current 65535 decodes to 1000.0 and welding_voltage scales by 100 over 65535. Flags are
// single bits: ready_state 0x22 reads ready and 0x20 does not, and welding_state 0x21 reads arc
// stable while 0x22 does not.
TEST_F(AoTai, StatusDecodingReadsBitsAndScalesMeasurements) {
    struct Case {
        std::map<std::string, int> values;
        std::string failing;
        bool ready, arc, gas, feed, retract;
        double current, voltage;
    };
    const Case cases[] = {
        {{{"ready_state", 0x22}, {"welding_state", 0x22}}, "", true, false, false, false, false, 0, 0},
        {{{"ready_state", 0x20}, {"welding_state", 0x21}}, "", false, true, false, false, false, 0, 0},
        {{{"gas_state", 0x20}, {"wire_feed_state", 0x08}, {"wire_feed_back_state", 0x10}}, "", false, false, true,
         true, true, 0, 0},
        {{{"welding_current", 65535}, {"welding_voltage", 32767}}, "", false, false, false, false, false, 1000.0,
         32767 * 100.0 / 65535},
        // A signal the controller reports in error keeps the last value;
        // the others (0 here) are decoded.
        {{{"ready_state", 0x22}, {"welding_current", 655}}, "welding_current", true, false, false, false, false,
         1000.0, 0.0},
    };
    // The cases share driver_ and run in order, so in the last case the 1000.0 current is the
    // value left by the case before it.
    for (const auto& c : cases) {
        decode(c.values, c.failing);
        const auto [ready, arc, gas, feed, retract, current, voltage] = readStatus();
        EXPECT_EQ(ready, c.ready);
        EXPECT_EQ(arc, c.arc);
        EXPECT_EQ(gas, c.gas);
        EXPECT_EQ(feed, c.feed);
        EXPECT_EQ(retract, c.retract);
        EXPECT_DOUBLE_EQ(current, c.current);
        EXPECT_DOUBLE_EQ(voltage, c.voltage);
    }
    // Decoding status sends nothing back to the controller.
    EXPECT_TRUE(writes().empty());
}

TEST_F(AoTai, ShortOrMissingStatusListsChangeNothing) {
    decode({{"ready_state", 0x22}});
    // An empty pair of lists is ignored. After the backend's names are cleared, the three values
    // match no registered signal, so the ready bit decoded first is still set.
    driver_.setModbusValue({}, {});
    link_.backend().signal_names.clear();
    driver_.setModbusValue({0, 0, 0}, {0, 0, 0});
    bool ready = false;
    driver_.robotIsReady(ready);
    EXPECT_TRUE(ready);
}

// ---- registration ----

TEST(WelderRegistration, RegistersTheFamilysSignalsInOrder) {
    RobotLinkScope link;
    AoTaiWelder driver;
    ASSERT_EQ(driver.setCommMode(WelderCommMode_ModbusTcp, kDevice, 7), 0);
    ASSERT_EQ(driver.connect(), 0);
    Strings added;
    // Calls are filtered by prefix so that only signal registrations are counted.
    for (const auto& call : link.backend().calls())
        if (call.rfind("modbusAddSignal", 0) == 0) added.push_back(call);
    // 16 signals: the family has no emergency-stop signal.
    ASSERT_EQ(added.size(), 16u);
    // Each registration records the device, the unit id given to setCommMode, the signal name, the
    // register address and two further fields.
    EXPECT_EQ(added.front(), "modbusAddSignal 10.0.0.9,502 7 working_mode 2000 3 0");
    EXPECT_EQ(added[9], "modbusAddSignal 10.0.0.9,502 7 ready_state 1000 2 0");
    EXPECT_EQ(added.back(), "modbusAddSignal 10.0.0.9,502 7 welding_voltage 1005 2 0");
}

TEST(WelderRegistration, RefusesMissingDeviceAndUnitIdsOutside1To247) {
    RobotLinkScope link;
    struct Case {
        std::string device;
        int id;
        int result;
    };
    // Unit ids 0 and 248 and an empty device fail with -3, while 247 is accepted. An empty call
    // list exactly when connect fails shows these checks run before any registration.
    for (const Case& c : {Case{kDevice, 0, -3}, Case{kDevice, 248, -3}, Case{"", 1, -3}, Case{kDevice, 247, 0}}) {
        MegmeetWelder driver;
        driver.setCommMode(WelderCommMode_ModbusTcp, c.device, c.id);
        link.backend().clearRecords();
        EXPECT_EQ(driver.connect(), c.result);
        EXPECT_EQ(link.backend().calls().empty(), c.result != 0);
    }
    MegmeetWelder io;
    // In IO mode connect registers nothing, and isConnected is true without asking the controller.
    io.setCommMode(WelderCommMode_IO, "", 0);
    link.backend().clearRecords();
    EXPECT_EQ(io.connect(), 0);
    EXPECT_TRUE(link.backend().calls().empty());
    EXPECT_TRUE(io.isConnected());

    MegmeetWelder refused;
    refused.setCommMode(WelderCommMode_ModbusTcp, kDevice, 1);
    link.backend().modbus_add_result = 2;
    // A refused registration (modbus_add_result 2) turns into ErrorCode_CreateModbusSignal.
    EXPECT_EQ(refused.connect(), AbstractWelder::ErrorCode_CreateModbusSignal);
}

TEST(WelderRegistration, ConnectionCheckAsksTheDeviceNameAndKeepsIt) {
    RobotLinkScope link;
    AoTaiWelder driver;
    driver.setCommMode(WelderCommMode_ModbusTcp, kDevice, 1);
    // isConnected asks the controller about the colon form of the device name; status 2 reads as
    // disconnected and status 0 as connected.
    link.backend().device_status["10.0.0.9:502"] = 2;
    EXPECT_FALSE(driver.isConnected());
    EXPECT_EQ(driver.device(), "10.0.0.9:502");
    link.backend().device_status["10.0.0.9:502"] = 0;
    EXPECT_TRUE(driver.isConnected());
}

// ---- Megmeet ----

using Megmeet = DriverFixture<MegmeetWelder>;
using MegmeetCase = OperationCase<MegmeetWelder>;

// Sets the control members directly, to see how they pack.
struct PackedMegmeet : MegmeetWelder {
    void set(int mode, bool arc, bool ready, bool gas, bool feed, bool retract, bool reset) {
        working_mode_ = mode;
        welding_control_ = arc;
        ready_control_ = ready;
        gas_control_ = gas;
        wire_feed_control_ = feed;
        wire_feed_back_control_ = retract;
        error_reset_ = reset;
    }
};

TEST(MegmeetPacking, WorkingModeRegisterValue) {
    struct Case {
        int mode;
        bool arc, ready, gas, feed, retract, reset;
        int value;
    };
    const Case cases[] = {
        {4, false, false, true, false, false, true, 0x81C},
        {0, true, true, false, false, false, false, 0x3},
        {1, false, false, false, true, true, false, 0x64},
        {2, false, true, false, false, false, false, 0xA},
        {3, false, false, true, false, false, false, 0x20},  // mode 3 and gas share bit 4
    };
    PackedMegmeet driver;
    for (const auto& c : cases) {
        // set overwrites all seven members, so no row depends on the row before it, even though
        // they share one driver.
        driver.set(c.mode, c.arc, c.ready, c.gas, c.feed, c.retract, c.reset);
        EXPECT_EQ(driver.combine_0(), c.value) << "mode " << c.mode;
    }
}

TEST_F(Megmeet, ModbusOperationsWriteOneSignalEach) {
    // Each Megmeet operation writes 0 or 1 to its own signal rather than a packed register. The
    // working mode still goes out as a combined value: 10 with ready raised, the same value the
    // packing test gives mode 2 with ready. Current full scale is 550 A, so 275 A gives 32767; 25
    // V gives the same midpoint, and 50.5 V is refused.
    const MegmeetCase cases[] = {
        {"arc on and off", [](MegmeetWelder& w) { return w.startWelding() | w.stopWelding(); }, 0,
         {"MB welding_control 1", "MB welding_control 0"}},
        {"gas, feed, retract",
         [](MegmeetWelder& w) { return w.startGas() | w.startWireFeed() | w.startWireFeedBack() | w.stopWireFeed(); }, 0,
         {"MB gas_control 1", "MB wire_feed_control 1", "MB wire_feed_back_control 1", "MB wire_feed_control 0"}},
        {"ready", [](MegmeetWelder& w) { return w.robotReady(true); }, 0, {"MB ready_control 1"}},
        {"working mode", [](MegmeetWelder& w) { w.robotReady(true); return w.setWorkingMode(WelderWorkingMode_JobMode); }, 0,
         {"MB ready_control 1", "MB working_mode 10"}},
        {"emergency stop stops the arc either way", [](MegmeetWelder& w) { return w.emerStop(false); }, 0,
         {"MB welding_control 0"}},
        {"current full scale", [](MegmeetWelder& w) { return w.FeedbackCurrent(550); }, 0, {"MB given_current 65535"}},
        {"current 275 A", [](MegmeetWelder& w) { return w.FeedbackCurrent(275); }, 0, {"MB given_current 32767"}},
        {"voltage 25 V", [](MegmeetWelder& w) { return w.FeedbackVoltage(25); }, 0, {"MB given_voltage 32767"}},
        // Values the register cannot hold would wrap into another set-point.
        {"negative current", [](MegmeetWelder& w) { return w.FeedbackCurrent(-1); }, -7, {}},
        {"voltage above scale", [](MegmeetWelder& w) { return w.FeedbackVoltage(50.5); }, -7, {}},
    };
    expectWritesOnFreshDrivers(cases);
}

TEST_F(Megmeet, ErrorResetClearsControlsAndPulsesTheResetCoil) {
    driver_.setWorkingMode(WelderWorkingMode_PulsedArc);
    driver_.startGas();
    link_.backend().clearRecords();
    EXPECT_EQ(driver_.sourceErrorReset(), 0);
    EXPECT_EQ(writes(), (Strings{"MB working_mode 0", "MB ready_control 1", "MB error_reset 1",
                                 "MB working_mode 2054", "MB error_reset 0", "MB working_mode 6"}));
    const auto w = link_.backend().writes();
    // The backend timestamps each write, so the gap between the first two writes shows the driver
    // waited at least kResetPause.
    EXPECT_GE(w[1].when - w[0].when, MegmeetWelder::kResetPause);

    // A refused write makes the whole reset return ErrorCode_ModbusSendError.
    link_.backend().modbus_write_result = 1;
    link_.backend().clearRecords();
    EXPECT_EQ(driver_.sourceErrorReset(), AbstractWelder::ErrorCode_ModbusSendError);
}

TEST_F(Megmeet, IoModeDrivesTheConfiguredOutputs) {
    ASSERT_EQ(driver_.setCommMode(WelderCommMode_IO, "", 0), 0);
    // Arc, gas, feed and retract drive digital outputs 0 to 3, and the emergency stop drives
    // output 4 low. Ready, error reset and working mode have no output in this mode. The cases run
    // on driver_ in order, clearing records before each one.
    const MegmeetCase cases[] = {
        {"arc", [](MegmeetWelder& w) { return w.startWelding() | w.stopWelding(); }, 0, {"DO 0 1", "DO 0 0"}},
        {"gas, feed, retract", [](MegmeetWelder& w) { return w.startGas() | w.startWireFeed() | w.startWireFeedBack(); }, 0,
         {"DO 1 1", "DO 2 1", "DO 3 1"}},
        {"emergency stop drives its output low", [](MegmeetWelder& w) { return w.emerStop(true); }, 0, {"DO 4 0"}},
        {"ready, reset and mode write nothing",
         [](MegmeetWelder& w) { return w.robotReady(true) | w.sourceErrorReset() | w.setWorkingMode(WelderWorkingMode_PulsedArc); },
         0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        link_.backend().clearRecords();
        EXPECT_EQ(c.operations(driver_), c.result);
        EXPECT_EQ(writes(), c.writes);
    }
    link_.backend().clearRecords();
    EXPECT_EQ(driver_.FeedbackCurrent(100), 0);
    ASSERT_EQ(writes().size(), 1u);
    // The current set-point goes to analog output 0; only the channel is checked, not the value
    // written.
    EXPECT_EQ(writes()[0].rfind("AO 0 ", 0), 0u);
    link_.backend().io_result = 4;
    // io_result 4 makes the output write fail, and the driver reports ErrorCode_IOWriteError.
    EXPECT_EQ(driver_.startGas(), AbstractWelder::ErrorCode_IOWriteError);
    bool gas = true;
    driver_.gasDetection(gas);
    EXPECT_FALSE(gas);  // IO mode keeps the members as they were
}

TEST_F(Megmeet, StatusComesFromControlsAndMeasuresOnlyWhileWelding) {
    // Ready and gas are decoded from the control signals the driver itself writes, not from
    // separate state signals.
    decode({{"ready_control", 1}, {"welding_state", 1}, {"gas_control", 1}, {"wire_feed_back_control", 1},
            {"welding_current", 0x8000 | 6553}, {"welding_voltage", 6553}});
    const auto [ready, arc, gas, feed, retract, current, voltage] = readStatus();
    EXPECT_TRUE(ready && arc && gas && retract);
    EXPECT_FALSE(feed);
    // Current is read as a signed 16-bit count: 0x8000 | 6553 is 39321, which as int16 is -26215,
    // giving about -400 A. Voltage 6553 gives about 10 V through the extra division by 10.
    EXPECT_DOUBLE_EQ(current, static_cast<std::int16_t>(0x8000 | 6553) / 65535.0 * 1000.0);
    EXPECT_DOUBLE_EQ(voltage, 6553 / 65535.0 * 1000.0 / 10.0);

    decode({{"welding_state", 0}, {"welding_current", 6553}, {"welding_voltage", 6553}});
    // With welding_state 0 the same raw counts read 0.0, so measurements count only while the arc
    // is on.
    EXPECT_EQ(std::get<5>(readStatus()), 0.0);
    EXPECT_EQ(std::get<6>(readStatus()), 0.0);
}

// ---- Cloos ----

TEST(Cloos, EveryOperationAnswersZeroAndWritesNothing) {
    RobotLinkScope link;
    CloosWelder driver;
    bool flag = false;
    double value = 0;
    WelderWorkingMode mode;
    EXPECT_EQ(driver.type(), WelderType_Cloos);
    // setCommMode returns -8, the code the manager also gives for a mode a driver does not list,
    // and the list of modes is empty.
    EXPECT_EQ(driver.setCommMode(WelderCommMode_ModbusTcp, kDevice, 1), -8);
    EXPECT_TRUE(driver.getCommModeList().empty());
    const int results = driver.setWorkingMode(WelderWorkingMode_PulsedArc) | driver.getWorkingMode(mode) |
                        driver.robotReady(true) | driver.robotIsReady(flag) | driver.startWelding() |
                        driver.stopWelding() | driver.startGas() | driver.FeedbackCurrent(100) |
                        driver.FeedbackVoltage(20) | driver.SetCurrent(value) | driver.sourceErrorReset() |
                        driver.emerStop(true);
    // All the other operations return 0 without touching the controller.
    EXPECT_EQ(results, 0);
    EXPECT_EQ(driver.convertCurrentToAnalogVoltage(100), 0.0);
    EXPECT_TRUE(link.backend().calls().empty());
}

// ---- welder manager ----

TEST(WelderManagerDriver, WithoutADriverEveryOperationFails) {
    // No welder type has been set, so the manager has no driver. Integer operations return -1, and
    // the others return false or an empty list.
    welding_service::WelderManager manager{SimulationCurveIo("", "")};
    bool flag = true;
    double value = 0;
    EXPECT_TRUE(manager.getCommModeList().empty());
    EXPECT_EQ(manager.setCommMode(WelderCommMode_ModbusTcp, kDevice, 1), -1);
    EXPECT_EQ(manager.connect(), -1);
    EXPECT_FALSE(manager.isConnected());
    EXPECT_FALSE(manager.async_connect());
    EXPECT_FALSE(manager.async_sourceErrorReset());
    EXPECT_EQ(manager.startWelding(), -1);
    EXPECT_EQ(manager.robotIsReady(flag), -1);
    EXPECT_EQ(manager.SetCurrent(value), -1);
}

TEST(WelderManagerDriver, ForwardsToTheCurrentDriver) {
    RobotLinkScope link;
    welding_service::WelderManager manager{SimulationCurveIo("", "")};
    // setWelderType creates the AoTai driver, and the manager passes its answers straight through.
    ASSERT_EQ(manager.setWelderType(WelderType_AoTai), 0);
    EXPECT_EQ(manager.getCommModeList(), std::vector<WelderCommMode>{WelderCommMode_ModbusTcp});
    // -8 because AoTai lists only Modbus TCP.
    EXPECT_EQ(manager.setCommMode(WelderCommMode_IO, kDevice, 1), -8);
    ASSERT_EQ(manager.setCommMode(WelderCommMode_ModbusTcp, kDevice, 1), 0);
    ASSERT_EQ(manager.connect(), 0);
    link.backend().clearRecords();
    EXPECT_EQ(manager.startWelding(), 0);
    // -7 because 600 A is above AoTai's 500 A scale; no write is recorded for it.
    EXPECT_EQ(manager.FeedbackCurrent(600), -7);
    EXPECT_EQ(link.backend().writeTexts(), Strings{"MB welding_control 1"});
    EXPECT_TRUE(manager.isConnected());
}

TEST(WelderManagerDriver, AsyncConnectRecordsTheOutcome) {
    RobotLinkScope link;
    welding_service::WelderManager manager{SimulationCurveIo("", "")};
    // Both pauses are zero, so the connect rounds run without sleeping.
    manager.setConnectPauses({std::chrono::milliseconds(0), std::chrono::milliseconds(0)});
    ASSERT_EQ(manager.setWelderType(WelderType_Megmeet), 0);

    // Over IO nothing is registered; the source never reports ready here, so
    // all rounds run, each raising ready (which IO mode ignores).
    manager.setCommMode(WelderCommMode_IO, "", 0);
    EXPECT_TRUE(manager.async_connect());
    // async_connect returns true in both runs, so the outcome of each attempt is read from
    // connectStatus.
    EXPECT_TRUE(manager.connectStatus());

    // Over Modbus a device the controller does not reach ends the attempt.
    manager.setCommMode(WelderCommMode_ModbusTcp, kDevice, 1);
    // Device status 1 is the case where the controller does not reach the device.
    link.backend().device_status["10.0.0.9:502"] = 1;
    EXPECT_TRUE(manager.async_connect());
    EXPECT_FALSE(manager.connectStatus());
}

}  // namespace
