#pragma once
// The welding service's holder of the current power-source driver, the
// selected conversion curve and the curve store. It answers the "Welder."
// remote methods and gives the instruction generation the driver family and
// the analog voltages of set current and voltage.
// Not thread-safe: every call comes from the service's event-loop thread.

#include "common/metatype/welding_curve.h"
#include "common/metatype/welding_machine.h"
#include "welder/abstract_welder.h"
#include "welder/simulation_curve_io.h"

#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace welding_service {

// The control method of each model as the power sources document it; the
// method the service reports comes from the curves instead.
inline const std::map<std::string, std::string> WELDING_MACHINE_CONTROL_METHODS = {
    {"M500", "Individual adjustment mode"},   {"M350", "Individual adjustment mode"},
    {"AOTAI500", "Individual adjustment mode"}, {"AOTAI350", "Individual adjustment mode"},
    {"CLOOSM500", "Unified control mode"},
};

class WelderManager {
public:
    // Results of the conversions besides analog voltages.
    static constexpr double kValueOutOfRange = -1.0;
    static constexpr double kNoCurveSelected = -2.0;

    // Reads both curve files of the default paths.
    WelderManager();
    // Works on the given curve store (its files already read).
    explicit WelderManager(SimulationCurveIo curves);
    ~WelderManager();
    WelderManager(const WelderManager&) = delete;
    WelderManager& operator=(const WelderManager&) = delete;

    // The manager constructed last and still alive; null when there is none.
    static WelderManager* instance();

    // Selects the curve of exactly that name: 1, or 0 (selection unchanged).
    int setWeldingMachineType(const std::string& name);
    // Analog voltage of a set current / voltage through the selected curve;
    // kNoCurveSelected before any selection, kValueOutOfRange when no piece
    // of the conversion holds the value.
    double convertCurrentToAnalogVoltage(const double& actual_current);
    double convertVoltageToAnalogVoltage(const double& actual_voltage);
    // (mode, name) of every curve of the merged list, in its order.
    std::vector<std::pair<ConverterMode, std::string>> getWeldingParameterControlMethod();
    // (0, names of the merged list in its order).
    std::pair<int, std::vector<std::string>> getAllWeldingMachineModel();
    // Stores the curve in the user's file; a stored curve of the selected
    // name becomes the selection again.
    bool updateWeldingCurve(const WeldingCurve& curve);
    bool deleteWeldingCurve(const std::string& name);
    // The curves of the user's file only.
    std::vector<WeldingCurve> getAllWeldingCurve();
    bool renameWeldingCurve(const std::string& old_name, const std::string& name);

    // Family of the current driver; WelderType_Unknown without one.
    WelderType type() const;
    // Makes the driver of the family current: 0, or -1 (then no driver) for a
    // value that is none of the three families.
    int setWelderType(WelderType type);

    const WeldingCurve& selectedCurve() const { return welding_curve_; }

    // The current driver's link. Without a driver: an empty list, -1, false.
    std::vector<WelderCommMode> getCommModeList() const;
    int setCommMode(const WelderCommMode& mode, const std::string& device, int modbus_id);
    int connect();
    bool isConnected();
    // Blocking: registers the signals, waits for the source, then raises
    // robot-ready and resets errors until the source reports ready (at most
    // 11 rounds) and sets the configured working mode. False only without a
    // driver; the outcome is connectStatus().
    bool async_connect();
    bool connectStatus() const { return connect_status_; }
    // Resets the source's errors; false only without a driver.
    bool async_sourceErrorReset();

    // The pauses of async_connect: after connecting, and per ready round.
    struct ConnectPauses {
        std::chrono::milliseconds settle{5000};
        std::chrono::milliseconds round{2000};
    };
    void setConnectPauses(ConnectPauses pauses) { connect_pauses_ = pauses; }

    // Forwarders to the current driver: its result, or -1 without a driver.
    int setWorkingMode(const WelderWorkingMode& mode);
    int robotReady(bool ready);
    int robotIsReady(bool& ready);
    int startWelding();
    int stopWelding();
    int arcStable(bool& stable);
    int startGas();
    int stopGas();
    int gasDetection(bool& on);
    int startWireFeed();
    int stopWireFeed();
    int wireFeedDetection(bool& on);
    int startWireFeedBack();
    int stopWireFeedBack();
    int wireFeedBackDetection(bool& on);
    int FeedbackCurrent(const double& current);
    int FeedbackVoltage(const double& voltage);
    int SetCurrent(double& current);
    int SetVoltage(double& voltage);
    int sourceErrorReset();

    // Told the name and result of every control operation; does nothing.
    void callWelderInterface(const std::string& operation, int result);

private:
    // Runs op on the driver (-1 without one); a control operation's name and
    // result go to callWelderInterface.
    template <typename Op>
    int forward(const char* operation, bool control, Op&& op);

    double convert(const ConversionConfig& conversion, double value) const;

    AbstractWelderPtr welder_;
    std::atomic<bool> connect_status_{false};
    ConnectPauses connect_pauses_;
    WeldingCurve welding_curve_;
    SimulationCurveIo simulation_curveio_;
};

}  // namespace welding_service
