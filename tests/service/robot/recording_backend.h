/*
 * Stands in for the robot controller: every RobotBackend override records a text line through
 * call(), or through write() for outputs, and answers from the public scripted fields. Once
 * loseLink() is set, each recorded call throws RobotLinkError after recording. write() then stops
 * adding to writes_ but still adds to calls_, so writes_ shows only outputs sent while the link
 * was up. rtdeSubscribe stores a callback that pushInputBits fires, standing in for a receive
 * thread. RobotLinkScope installs a fresh instance into the Robot singleton, optionally logs in,
 * clears the records so tests see only their own calls, and detaches on destruction.
 */
#pragma once
// A controller stand-in behind the robot link: answers from a small state,
// records every call as a line of text, and can lose its link on demand.

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <algorithm>

#include "robot/robot.h"
#include "robot/robot_backend.h"

class RecordingBackend : public RobotBackend {
public:
    struct Write {
        std::string what;  // "DO 3 1", "AO 0 2.5", "MB welding_control 1", ...
        // Timestamp lets tests check the timing and order of outputs.
        std::chrono::steady_clock::time_point when;
    };

    // Scripted answers.
    int connect_result = 0;
    int login_result = 0;
    // Throws RobotLinkError -13 after the user and password are stored, so login_result is never
    // returned.
    bool login_throws = false;
    bool names_throw = false;
    std::vector<std::string> robot_names{"R1"};
    bool select_result = true;
    // Returned unchanged for every inverseKinematics request, whatever the poses.
    std::pair<std::vector<double>, int> ik_answer{{0.1, 0.2, 0.3, 0.4, 0.5, 0.6}, 0};
    int io_result = 0;
    int topic_channel = 5;
    int modbus_add_result = 0;
    int modbus_write_result = 0;
    // A name missing from the map reads as status 0.
    std::map<std::string, int> device_status;  // by device name; absent: 0
    std::vector<std::string> signal_names;
    // Read through operator[], so an unset index answers false (0.0 for analog_inputs) and is
    // inserted.
    std::map<int, bool> digital_inputs;
    std::map<int, double> analog_inputs;
    // Its size is the tool output count; isToolIoInput uses at(), so an index past the end throws
    // std::out_of_range.
    std::vector<bool> tool_is_input{true, false};

    // Every call fails from now on, as after a dropped connection.
    void loseLink(bool lost = true) {
        // lost_ is read by fail() and write() under the same mutex; passing false restores the
        // link.
        std::lock_guard<std::mutex> l(mutex_);
        lost_ = lost;
    }

    // Delivers one realtime record to the subscriber, as the receive thread would.
    void pushInputBits(std::int64_t bits) {
        std::function<void(std::int64_t)> cb;
        {
            std::lock_guard<std::mutex> l(mutex_);
            // The callback is copied under the lock and called after it is released; the mutex is
            // not recursive, so a callback that reads calls() or writes() would otherwise
            // deadlock.
            cb = subscriber_;
        }
        if (cb) cb(bits);
    }

    // Returns a copy, so a test can read it while another thread keeps recording.
    std::vector<std::string> calls() const {
        std::lock_guard<std::mutex> l(mutex_);
        return calls_;
    }
    std::vector<Write> writes() const {
        std::lock_guard<std::mutex> l(mutex_);
        return writes_;
    }
    // The write texts alone, timestamps dropped, for order-only comparisons.
    std::vector<std::string> writeTexts() const {
        std::vector<std::string> out;
        for (const auto& w : writes()) out.push_back(w.what);
        return out;
    }
    void clearRecords() {
        std::lock_guard<std::mutex> l(mutex_);
        calls_.clear();
        writes_.clear();
    }
    std::optional<std::pair<int, std::string>> lastTopic() const {
        std::lock_guard<std::mutex> l(mutex_);
        return topic_;
    }
    std::string last_user, last_password;
    std::string rtde_ip;
    int rtde_port = 0;

    void setRequestTimeout(int ms) override { call("setRequestTimeout " + std::to_string(ms)); }
    int connect(const std::string& ip, int port) override {
        call("connect " + ip + ":" + std::to_string(port));
        return connect_result;
    }
    int login(const std::string& user, const std::string& password) override {
        call("login");
        // Stored before the throw check, so tests see the credentials even when login is refused.
        last_user = user;
        last_password = password;
        if (login_throws) throw RobotLinkError(-13, "login refused");
        return login_result;
    }
    // The comma operator records first; when the link is lost, call() throws before true is
    // returned.
    bool hasLogined() override { return call("hasLogined"), true; }
    int disconnect() override { return call("disconnect"), 0; }
    std::vector<std::string> getRobotNames() override {
        call("getRobotNames");
        if (names_throw) throw RobotLinkError(-1, "getRobotNames failed");
        return robot_names;
    }
    bool selectRobot(const std::string& name) override { return call("selectRobot " + name), select_result; }

    std::vector<double> interpolatePose(const std::vector<double>& p1, const std::vector<double>& p2,
                                        double alpha) override {
        call("interpolatePose");
        std::vector<double> out(p1.size());
        // Linear interpolation, e.g. 0 to 10 at alpha 0.25 gives 2.5; entries past the shorter
        // input stay 0.
        for (std::size_t i = 0; i < p1.size() && i < p2.size(); ++i) out[i] = p1[i] + (p2[i] - p1[i]) * alpha;
        return out;
    }
    int getModbusDeviceStatus(const std::string& device_name) override {
        call("getModbusDeviceStatus " + device_name);
        const auto it = device_status.find(device_name);
        return it == device_status.end() ? 0 : it->second;
    }
    std::vector<std::string> modbusGetSignalNames() override {
        call("modbusGetSignalNames");
        // Taken after call() has released the lock, since modbusAddSignal and modbusDeleteSignal
        // change the list from other calls.
        std::lock_guard<std::mutex> l(mutex_);
        return signal_names;
    }
    int modbusAddSignal(const std::string& device_info, int slave_number, int signal_address, int signal_type,
                        const std::string& signal_name, bool sequential_mode) override {
        // The record puts the signal name before address and type, unlike the parameter order.
        call("modbusAddSignal " + device_info + " " + std::to_string(slave_number) + " " + signal_name + " " +
             std::to_string(signal_address) + " " + std::to_string(signal_type) + " " +
             (sequential_mode ? "1" : "0"));
        // Only a successful add registers the name, so a scripted failure leaves the signal list
        // unchanged.
        if (modbus_add_result == 0) {
            std::lock_guard<std::mutex> l(mutex_);
            signal_names.push_back(signal_name);
        }
        return modbus_add_result;
    }
    int modbusDeleteSignal(const std::string& signal_name) override {
        call("modbusDeleteSignal " + signal_name);
        std::lock_guard<std::mutex> l(mutex_);
        // Erase-remove drops every copy of the name and still returns 0 when it was absent.
        signal_names.erase(std::remove(signal_names.begin(), signal_names.end(), signal_name), signal_names.end());
        return 0;
    }
    int modbusGetSignalStatus(const std::string& signal_name) override {
        return call("modbusGetSignalStatus " + signal_name), 7;
    }
    int modbusSetOutputSignal(const std::string& signal_name, std::uint16_t value) override {
        // Outputs go through write(), so they appear in writes_ as well as calls_.
        write("MB " + signal_name + " " + std::to_string(value));
        return modbus_write_result;
    }
    int modbusSendCustomCommand(const std::string& device_info, int slave_number, int function_code,
                                const std::vector<std::uint8_t>& data) override {
        // Only the data length is recorded, not the bytes.
        write("CMD " + device_info + " " + std::to_string(slave_number) + " " + std::to_string(function_code) +
              " " + std::to_string(data.size()));
        return 0;
    }

    std::pair<std::vector<double>, int> inverseKinematics(const std::vector<double>&,
                                                          const std::vector<double>&) override {
        call("inverseKinematics");
        return ik_answer;
    }
    int setStandardDigitalOutput(int index, bool value) override {
        return write("DO " + std::to_string(index) + " " + (value ? "1" : "0")), io_result;
    }
    int setToolDigitalOutput(int index, bool value) override {
        return write("TO " + std::to_string(index) + " " + (value ? "1" : "0")), io_result;
    }
    int setStandardAnalogOutput(int index, double value) override {
        return write("AO " + std::to_string(index) + " " + std::to_string(value)), io_result;
    }
    bool getStandardDigitalInput(int index) override { return call("DI"), digital_inputs[index]; }
    // Odd indexes read back as set, even ones as cleared.
    bool getStandardDigitalOutput(int index) override { return call("DOget"), index % 2 == 1; }
    double getStandardAnalogInput(int index) override { return call("AI"), analog_inputs[index]; }
    double getStandardAnalogOutput(int index) override { return call("AOget"), index * 1.5; }
    int getToolDigitalOutputNum() override { return call("toolNum"), static_cast<int>(tool_is_input.size()); }
    bool isToolIoInput(int index) override { return call("isToolIoInput"), tool_is_input.at(index); }

    int rtdeConnect(const std::string& ip, int port) override {
        call("rtdeConnect");
        // Kept so tests can check where the realtime link was opened.
        rtde_ip = ip;
        rtde_port = port;
        return 0;
    }
    int rtdeLogin(const std::string&, const std::string&) override { return call("rtdeLogin"), 0; }
    int rtdeSetTopic(bool to_server, const std::vector<std::string>& names, double freq,
                     int expected_channel) override {
        // Only the first topic name is recorded; "in" means the topic is sent to the server.
        call("rtdeSetTopic " + std::string(to_server ? "in" : "out") + " " + (names.empty() ? "" : names[0]) +
             " " + std::to_string(freq) + " " + std::to_string(expected_channel));
        return topic_channel;
    }
    int rtdeSubscribe(int channel, std::function<void(std::int64_t)> callback) override {
        call("rtdeSubscribe " + std::to_string(channel));
        std::lock_guard<std::mutex> l(mutex_);
        subscriber_ = std::move(callback);
        // Marks the channel as subscribed for lastTopic().
        topic_ = std::make_pair(channel, std::string(kTopicSeen));
        return 0;
    }

private:
    static constexpr const char* kTopicSeen = "subscribed";

    // const so it can run from any member; mutex_ is mutable for this.
    void fail() const {
        std::lock_guard<std::mutex> l(mutex_);
        if (lost_) throw RobotLinkError(-1, "connection lost");
    }
    void call(const std::string& what) {
        {
            // The lock is released before fail() locks again, as the mutex is not recursive; the
            // call is recorded even when it then throws.
            std::lock_guard<std::mutex> l(mutex_);
            calls_.push_back(what);
        }
        fail();
    }
    void write(const std::string& what) {
        {
            std::lock_guard<std::mutex> l(mutex_);
            // A write during a lost link counts as an attempt in calls_ but not as delivered in
            // writes_, and fail() then throws.
            if (!lost_) writes_.push_back({what, std::chrono::steady_clock::now()});
            calls_.push_back(what);
        }
        fail();
    }

    mutable std::mutex mutex_;
    bool lost_ = false;
    std::vector<std::string> calls_;
    std::vector<Write> writes_;
    std::function<void(std::int64_t)> subscriber_;
    std::optional<std::pair<int, std::string>> topic_;
};

// Plugs a fresh recording backend into the process-wide link for one test.
class RobotLinkScope {
public:
    explicit RobotLinkScope(bool logged_in = true) : backend_(std::make_shared<RecordingBackend>()) {
        Robot::instance().useBackend(backend_);
        // Records are cleared after the scope's own connect and login, so a test sees only the
        // calls it causes.
        if (logged_in) Robot::instance().login("127.0.0.1", 30004, "orvo", "739048");
        backend_->clearRecords();
    }
    // Detaches so later code finds no backend rather than this test's instance.
    ~RobotLinkScope() { Robot::instance().useBackend(nullptr); }
    RecordingBackend& backend() { return *backend_; }

private:
    std::shared_ptr<RecordingBackend> backend_;
};
