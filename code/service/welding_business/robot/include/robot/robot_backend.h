#pragma once
// The controller calls the robot link is built on, one virtual per remote
// operation of the robot SDK's RPC and realtime clients. The service plugs in
// the SDK; tests plug in recording fakes. Implementations report a failed
// remote call (transport, time-out, busy, JSON-RPC error) by throwing
// RobotLinkError and never keep a reference to a caller's argument.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class RobotLinkError : public std::runtime_error {
public:
    RobotLinkError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

private:
    int code_;
};

class RobotBackend {
public:
    virtual ~RobotBackend() = default;

    // RPC client: connection, login and robot selection.
    virtual void setRequestTimeout(int ms) = 0;
    virtual int connect(const std::string& ip, int port) = 0;
    virtual int login(const std::string& user, const std::string& password) = 0;
    virtual bool hasLogined() = 0;
    virtual int disconnect() = 0;
    virtual std::vector<std::string> getRobotNames() = 0;
    // Makes `name` the robot of the per-robot calls; false when the controller
    // offers no interface for it.
    virtual bool selectRobot(const std::string& name) = 0;

    // Global interfaces.
    virtual std::vector<double> interpolatePose(const std::vector<double>& p1, const std::vector<double>& p2,
                                                double alpha) = 0;
    virtual int getModbusDeviceStatus(const std::string& device_name) = 0;
    virtual std::vector<std::string> modbusGetSignalNames() = 0;
    virtual int modbusAddSignal(const std::string& device_info, int slave_number, int signal_address,
                                int signal_type, const std::string& signal_name, bool sequential_mode) = 0;
    virtual int modbusDeleteSignal(const std::string& signal_name) = 0;
    virtual int modbusGetSignalStatus(const std::string& signal_name) = 0;
    virtual int modbusSetOutputSignal(const std::string& signal_name, std::uint16_t value) = 0;
    virtual int modbusSendCustomCommand(const std::string& device_info, int slave_number, int function_code,
                                        const std::vector<std::uint8_t>& data) = 0;

    // Interfaces of the selected robot.
    virtual std::pair<std::vector<double>, int> inverseKinematics(const std::vector<double>& qnear,
                                                                  const std::vector<double>& pose) = 0;
    virtual int setStandardDigitalOutput(int index, bool value) = 0;
    virtual int setToolDigitalOutput(int index, bool value) = 0;
    virtual int setStandardAnalogOutput(int index, double value) = 0;
    virtual bool getStandardDigitalInput(int index) = 0;
    virtual bool getStandardDigitalOutput(int index) = 0;
    virtual double getStandardAnalogInput(int index) = 0;
    virtual double getStandardAnalogOutput(int index) = 0;
    virtual int getToolDigitalOutputNum() = 0;
    virtual bool isToolIoInput(int index) = 0;

    // Realtime client. The callback gets the first value of every record of
    // the channel, on the client's receive thread.
    virtual int rtdeConnect(const std::string& ip, int port) = 0;
    virtual int rtdeLogin(const std::string& user, const std::string& password) = 0;
    virtual int rtdeSetTopic(bool to_server, const std::vector<std::string>& names, double freq,
                             int expected_channel) = 0;
    virtual int rtdeSubscribe(int channel, std::function<void(std::int64_t first_value)> callback) = 0;
    // Drops the realtime connection (before logging in again); -1 when there is none.
    virtual int rtdeDisconnect() { return -1; }
};
