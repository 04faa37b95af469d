// The controller calls over the robot SDK's RPC and realtime clients (TCP).
// An SDK without the realtime client answers -1 to the realtime calls, and
// the input cache then stays as it is.

#include <mutex>

#if __has_include("orvo_sdk/rtde.h")
#include "orvo_sdk/rtde.h"
// Defined only when the SDK ships the realtime header; it chooses which set of rtde methods below
// is compiled.
#define TORCHD_SDK_HAS_REALTIME 1
#endif

#include "orvo/orvo_exception.h"
#include "orvo/rpc.h"
#include "robot/controller_backend.h"

namespace {

namespace ci = telm::common_interface;

// Runs one SDK call; its exception becomes the link's.
template <typename F>
auto sdkCall(F&& call) -> decltype(call()) {
    // Turns the SDK's exception into RobotLinkError with the same code and message, the failure
    // type the RobotBackend contract names; other exception types pass through unchanged. The
    // return type is whatever the lambda returns.
    try {
        return call();
    } catch (const ci::OrvoException& e) {
        throw RobotLinkError(e.code(), e.what());
    }
}

// Every RPC call goes through rpc_. Per-robot calls reach the controller through robot_, the
// interface chosen by selectRobot; without one, robot() throws RobotLinkError(-1) before any
// request is sent.
class SdkControllerBackend final : public RobotBackend {
public:
    void setRequestTimeout(int ms) override { rpc_.setRequestTimeout(ms); }
    int connect(const std::string& ip, int port) override { return sdkCall([&] { return rpc_.connect(ip, port); }); }
    int login(const std::string& user, const std::string& password) override {
        return sdkCall([&] { return rpc_.login(user, password); });
    }
    bool hasLogined() override { return sdkCall([&] { return rpc_.hasLogined(); }); }
    int disconnect() override {
        // Forgets the selected robot first, so per-robot calls after a disconnect fail with "no
        // robot selected" until selectRobot runs again.
        robot_.reset();
        return sdkCall([&] { return rpc_.disconnect(); });
    }
    std::vector<std::string> getRobotNames() override { return sdkCall([&] { return rpc_.getRobotNames(); }); }
    bool selectRobot(const std::string& name) override {
        // The remote lookup runs outside the lock; only the swap of robot_ is guarded. A null
        // answer is stored as well, and later per-robot calls then throw.
        auto robot = sdkCall([&] { return rpc_.getRobotInterface(name); });
        std::lock_guard<std::mutex> lock(mutex_);
        robot_ = robot;
        return robot_ != nullptr;
    }

    std::vector<double> interpolatePose(const std::vector<double>& p1, const std::vector<double>& p2,
                                        double alpha) override {
        // The math interface is fetched anew from the RPC client on every call; no robot selection
        // is needed.
        return sdkCall([&] { return rpc_.getMath()->interpolatePose(p1, p2, alpha); });
    }
    int getModbusDeviceStatus(const std::string& device_name) override {
        // Modbus calls use the client's register interface, fetched per call, so they work without
        // a selected robot.
        return sdkCall([&] { return registers()->getModbusDeviceStatus(device_name); });
    }
    std::vector<std::string> modbusGetSignalNames() override {
        return sdkCall([&] { return registers()->modbusGetSignalNames(); });
    }
    int modbusAddSignal(const std::string& device_info, int slave_number, int signal_address, int signal_type,
                        const std::string& signal_name, bool sequential_mode) override {
        return sdkCall([&] {
            return registers()->modbusAddSignal(device_info, slave_number, signal_address, signal_type, signal_name,
                                                sequential_mode);
        });
    }
    int modbusDeleteSignal(const std::string& signal_name) override {
        return sdkCall([&] { return registers()->modbusDeleteSignal(signal_name); });
    }
    int modbusGetSignalStatus(const std::string& signal_name) override {
        return sdkCall([&] { return registers()->modbusGetSignalStatus(signal_name); });
    }
    int modbusSetOutputSignal(const std::string& signal_name, std::uint16_t value) override {
        return sdkCall([&] { return registers()->modbusSetOutputSignal(signal_name, value); });
    }
    int modbusSendCustomCommand(const std::string& device_info, int slave_number, int function_code,
                                const std::vector<std::uint8_t>& data) override {
        return sdkCall([&] { return registers()->modbusSendCustomCommand(device_info, slave_number, function_code, data); });
    }

    std::pair<std::vector<double>, int> inverseKinematics(const std::vector<double>& qnear,
                                                          const std::vector<double>& pose) override {
        return sdkCall([&] {
            // Unpacks the SDK's joint values and status code and repacks them in the pair order
            // the interface declares: joints first, code second.
            const auto [q, code] = robot()->getRobotAlgorithm()->inverseKinematics(qnear, pose);
            return std::make_pair(q, code);
        });
    }
    int setStandardDigitalOutput(int index, bool value) override {
        // io() goes through robot(), so a missing selection throws before the SDK is called.
        return sdkCall([&] { return io()->setStandardDigitalOutput(index, value); });
    }
    int setToolDigitalOutput(int index, bool value) override {
        return sdkCall([&] { return io()->setToolDigitalOutput(index, value); });
    }
    int setStandardAnalogOutput(int index, double value) override {
        return sdkCall([&] { return io()->setStandardAnalogOutput(index, value); });
    }
    bool getStandardDigitalInput(int index) override { return sdkCall([&] { return io()->getStandardDigitalInput(index); }); }
    bool getStandardDigitalOutput(int index) override {
        return sdkCall([&] { return io()->getStandardDigitalOutput(index); });
    }
    double getStandardAnalogInput(int index) override { return sdkCall([&] { return io()->getStandardAnalogInput(index); }); }
    double getStandardAnalogOutput(int index) override {
        return sdkCall([&] { return io()->getStandardAnalogOutput(index); });
    }
    int getToolDigitalOutputNum() override { return sdkCall([&] { return io()->getToolDigitalOutputNum(); }); }
    bool isToolIoInput(int index) override { return sdkCall([&] { return io()->isToolIoInput(index); }); }

#ifdef TORCHD_SDK_HAS_REALTIME
    // The realtime calls are not wrapped in sdkCall: their return codes come straight from the
    // realtime client, and its exceptions are not converted.
    int rtdeConnect(const std::string& ip, int port) override { return rtde_.connect(ip, port); }
    int rtdeLogin(const std::string& user, const std::string& password) override {
        return rtde_.login(user, password);
    }
    int rtdeSetTopic(bool to_server, const std::vector<std::string>& names, double freq,
                     int expected_channel) override {
        return rtde_.setTopic(to_server, names, freq, expected_channel);
    }
    int rtdeDisconnect() override { return rtde_.disconnect(); }
    int rtdeSubscribe(int channel, std::function<void(std::int64_t)> callback) override {
        // The caller's callback is moved into the SDK handler, which passes it only the first
        // int64 of each record; it runs on the realtime client's receive thread.
        return rtde_.subscribe(channel, [callback = std::move(callback)](telm::orvo_sdk::InputParser& record) {
            callback(record.popInt64());
        });
    }
#else
    // Without the realtime client each call answers -1, and rtdeDisconnect keeps the base class's
    // -1.
    int rtdeConnect(const std::string&, int) override { return -1; }
    int rtdeLogin(const std::string&, const std::string&) override { return -1; }
    int rtdeSetTopic(bool, const std::vector<std::string>&, double, int) override { return -1; }
    int rtdeSubscribe(int, std::function<void(std::int64_t)>) override { return -1; }
#endif

private:
    ci::RegisterControlPtr registers() { return rpc_.getRegisterControl(); }
    // Returns a copy of the pointer taken under the lock, so a concurrent selectRobot may replace
    // robot_ while a caller keeps using the interface it already holds.
    ci::RobotInterfacePtr robot() {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!robot_) throw RobotLinkError(-1, "no robot selected");
        return robot_;
    }
    ci::IoControlPtr io() { return robot()->getIoControl(); }

    telm::orvo_sdk::RpcClient rpc_{0};
#ifdef TORCHD_SDK_HAS_REALTIME
    telm::orvo_sdk::RtdeClient rtde_{0};
#endif
    // Guards robot_ in selectRobot and robot().
    std::mutex mutex_;
    ci::RobotInterfacePtr robot_;
};

}  // namespace

// Each call builds a new backend with its own clients; nothing is shared between instances.
std::shared_ptr<RobotBackend> makeSdkControllerBackend() { return std::make_shared<SdkControllerBackend>(); }

// In this build the start-up backend is the SDK one.
std::shared_ptr<RobotBackend> makeControllerBackend() { return makeSdkControllerBackend(); }
