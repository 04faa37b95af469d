#pragma once
// The welding service's one link to the robot controller: login, the first
// robot's inverse kinematics, the controller's pose interpolation, standard
// and tool IO, Modbus signals registered in the controller, and the standard
// digital inputs cached from a 10 Hz realtime subscription.
//
// Thread safety: every operation may be called from any thread. login,
// hasLogined and both ik forms are serialised; the other operations take no
// lock of the link (the controller connection carries one request at a time).
// Failures never throw out of the IO and Modbus operations (false, or -1);
// ik and interpolatePose throw RobotLinkError when the controller call fails.
//
// Link recovery: when a controller call fails after a successful login (the
// controller restarted, or a request timed out), the link logs in again with
// the same settings (RPC, realtime and the input-bit subscription), at most
// once per kReloginInterval, and the call is tried once more. If it still
// fails, its error names the lost controller link.

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "robot/robot_backend.h"

class Robot {
public:
    enum ErrorCode {
        Success = 0,
        ConnectionFailed = -1,
        LoginFailed = -2,
        SelectionFailed = -3,
    };

    enum ModbusSignalType {
        ModbusSignalType_DiscreteInput = 0,
        ModbusSignalType_Coil = 1,
        ModbusSignalType_Input = 2,
        ModbusSignalType_Holding = 3,
    };

    static constexpr int kRealtimePort = 30010;
    static constexpr int kRequestTimeoutMs = 2000;
    static constexpr const char* kInputBitsTopic = "R1_standard_digital_input_bits";
    static constexpr std::chrono::milliseconds kReloginInterval{3000};
    static constexpr const char* kLostLinkText = "robot link: lost the controller link";

    static Robot& instance();

    // Replaces the controller calls and forgets everything learnt over the old
    // ones (selected robot, cached names and input bits). For start-up and
    // tests, while no other thread uses the link.
    void useBackend(std::shared_ptr<RobotBackend> backend);
    // False while no controller calls are plugged in.
    bool linked() const { return backend() != nullptr; }
    // The realtime port (30010 unless a test serves it elsewhere).
    void setRealtimePort(int port) { realtime_port_ = port; }
    // Shortens the pause between two logins of the recovery (tests).
    void setReloginInterval(std::chrono::milliseconds interval) { relogin_interval_ = interval; }

    ErrorCode login(const std::string& ip, int base_port, const std::string& username,
                    const std::string& password);
    bool hasLogined() const;
    int logout();
    void subscribeRealtimeState();
    std::uint64_t getStandardDigitalInputBits() const { return standard_digital_input_bits_.load(); }

    // Joint positions for `pose` near `qnear`: the controller's code (0 on
    // success, only then is target_q written); -1 without a selected robot or
    // when the answer does not hold one value per joint of qnear.
    int ik(const std::vector<double>& qnear, const std::vector<double>& pose, std::vector<double>& target_q);
    int ik(const std::array<double, 6>& qnear, const std::array<double, 6>& pose,
           std::array<double, 6>& target_q);
    std::vector<double> interpolatePose(const std::vector<double>& p1, const std::vector<double>& p2,
                                        double alpha);

    // Standard and tool IO of the selected robot; false without one, for a
    // negative index, or when the controller refuses or cannot be reached.
    bool setStandardDigitalOutput(const int& index, const bool& value);
    bool getStandardDigitalOutput(const int& index, bool& value);
    bool getStandardDigitalInput(const int& index, bool& value);
    bool setStandardAnalogOutput(const int& index, const double& value);
    bool getStandardAnalogOutput(const int& index, double& value);
    bool getStandardAnalogInput(const int& index, double& value);
    bool setToolDigitalOutput(const int& index, const bool& value);
    // Appends one flag per tool IO (true: input).
    bool getToolIoConfig(std::vector<bool>& io_config);

    // Modbus signals. A device text "address,port" is queried for its status
    // under the device name "address:port".
    bool modbusIsConnected(const std::string& device);
    bool addModbusSignal(const std::string& device, const int& id, const std::string& name, const int& addr,
                         const ModbusSignalType& type);
    bool setModbusSignal(const std::string& device, const std::string& name, const int& value);
    int getModbusSignalStatus(const std::string& name);
    bool modbusSendCommand(const std::string& device_info, const int& slave_number, const int& function_code,
                           const std::vector<std::uint8_t>& data);
    // Refreshes the cached list of the controller's signal names.
    bool getSignalNames();
    // Position of `name` in the cached list; false with index -1 when absent.
    bool getSignalIndex(const std::string& name, int& index) const;

    Robot(const Robot&) = delete;
    Robot& operator=(const Robot&) = delete;

private:
    Robot();

    std::shared_ptr<RobotBackend> backend() const;
    // The backend when a robot is selected, else null.
    std::shared_ptr<RobotBackend> robotBackend() const;
    bool signalListed(RobotBackend& link, const std::string& name);
    // Runs call(link) on the backend (the selected robot's when
    // needs_robot); on a controller failure logs in again (see above) and
    // runs it once more. Throws RobotLinkError naming the lost link.
    template <typename Call>
    auto recovering(bool needs_robot, Call&& call) -> decltype(call(std::declval<RobotBackend&>()));
    // IO and Modbus exchanges with recovery; a failure becomes `failed`.
    template <typename F>
    bool robotIo(int index, F&& call);
    template <typename R, typename F>
    R modbus(R failed, F&& call);
    // A new login with the settings of the last successful one; false when
    // there was none, the last attempt is too recent, or it fails.
    bool loginAgain();

    struct LoginSettings {
        std::string ip;
        int base_port = 0;
        std::string username;
        std::string password;
    };
    LoginSettings last_login_;  // guarded by mutex_
    bool logged_in_once_ = false;
    std::chrono::steady_clock::time_point last_relogin_{};
    std::chrono::milliseconds relogin_interval_{kReloginInterval};

    std::atomic<std::uint64_t> standard_digital_input_bits_{0};
    std::shared_ptr<RobotBackend> backend_;
    std::atomic<bool> robot_selected_{false};
    mutable std::recursive_mutex mutex_;
    mutable std::mutex backend_mutex_;
    mutable std::mutex names_mutex_;
    std::vector<std::string> modbus_signal_names_;
    std::atomic<int> realtime_port_{kRealtimePort};
};

// The device name of a device text: every "," replaced by ":".
std::string modbusDeviceName(std::string device);
