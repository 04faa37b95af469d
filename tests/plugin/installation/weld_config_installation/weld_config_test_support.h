/*
 * Gives the Welding Config tests a loopback JSON-RPC fake that records each call, a pendant host
 * built around the page's service, and a fixture that joins the two. The fixture's members start
 * the fake before SetUp runs. SetUp points a weld model's client at the fake's port, and TearDown
 * waits for the external-control sender to go idle. A test builds a Pendant from dataFile() and
 * model_, and calls build() before node(). It then reads calls() or waitForCalls() to see what the
 * node sent.
 */
#pragma once
// What the tests of the "Welding Config" page share: a recording fake of the
// welding service, a pendant host with the page's service, and the fixture
// that joins them.

#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <QTemporaryDir>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include <pendio/host/host.h>

#include "common/metatype/weld_flow_json.h"
#include "external_control_sender.h"
#include "weld_config_installation_node.h"

namespace weld_config_test {

using namespace std::chrono_literals;
using nlohmann::json;

// One recorded request: the JSON-RPC method name and its params, with an empty string and null
// standing in when the body lacks them.
struct Call {
    std::string method;
    json params;
};

// A JSON-RPC fake of the welding service on a loopback port: records every
// call and answers 1; can hold its next answer back.
class RecordingService {
public:
    // Every POST path goes to the one handler, so the fake answers whatever endpoint the client
    // uses. Port 0 binds any free loopback port. A given port that cannot be bound leaves port()
    // at -1, which the fixture's SetUp rejects.
    explicit RecordingService(int port = 0) {
        server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            const json call = json::parse(request.body, nullptr, false);
            std::chrono::milliseconds delay{0};
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The swap takes the pending delay and resets it to zero under the lock, so
                // delayNextAnswer holds back exactly one answer. For example, a 200 ms delay slows
                // only the next call.
                std::swap(delay, next_delay_);
                // The call is recorded before the delay, so waitForCalls can already see a call
                // whose answer is still held back.
                calls_.push_back({call.value("method", ""), call.value("params", json())});
            }
            // Sleeping outside the lock lets other requests be recorded, and lets tests read
            // calls(), while this answer waits.
            std::this_thread::sleep_for(delay);
            response.set_content(json{{"jsonrpc", "2.0"}, {"id", call.value("id", json())}, {"result", 1}}.dump(),
                                 "application/json");
            changed_.notify_all();
        });
        port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1") : (server_.bind_to_port("127.0.0.1", port) ? port : -1);
        // Listening runs on its own thread. The loop below spins until the server runs, so a
        // client made right after construction does not race the listener.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    ~RecordingService() {
        // stop() makes listen_after_bind return, which lets the join finish.
        server_.stop();
        thread_.join();
    }
    int port() const { return port_; }
    void delayNextAnswer(std::chrono::milliseconds delay) {
        std::lock_guard<std::mutex> lock(mutex_);
        next_delay_ = delay;
    }
    // Counts all calls recorded so far, not only new ones. Returns false on timeout.
    bool waitForCalls(std::size_t count, std::chrono::milliseconds timeout = 10s) {
        std::unique_lock<std::mutex> lock(mutex_);
        return changed_.wait_for(lock, timeout, [&] { return calls_.size() >= count; });
    }
    // Returns a copy, so callers can inspect it while the handler keeps appending.
    std::vector<Call> calls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return calls_;
    }

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Call> calls_;
    std::chrono::milliseconds next_delay_{0};
};

// The dashboard connection is switched off, so the client only uses the given JSON-RPC port.
inline WeldClientPtr clientOf(int port) {
    WeldClient::Options options;
    options.connect_dashboard = false;
    return std::make_shared<WeldClient>("127.0.0.1", port, options);
}

// Eight -1 values, matching what portsOf returns for a recipe whose ports are all unassigned.
inline const std::vector<int> kUnassigned(8, -1);

// Reads the eight keys in a fixed order. A missing key yields -2, so it stays distinct from an
// unassigned -1. For example, {"line_port":3} gives {-2,3,-2,-2,-2,-2,-2,-2}.
inline std::vector<int> portsOf(const json& recipe) {
    std::vector<int> out;
    for (const char* key : {"air_move_port", "line_port", "arc_port", "start_port", "reset_port", "stop_program_port",
                            "execution_successful", "execution_failed"})
        out.push_back(recipe.value(key, -2));
    return out;
}

// Sets the first pose, joint and offset entries to x, so tests can tell points apart by x.
inline RoadPointSimple point(const std::string& uuid, const std::string& name, double x = 0.0) {
    RoadPointSimple p;
    p.uuid = uuid;
    p.name = name;
    p.tcp_pose[0] = x;
    p.q[0] = x;
    p.tcp_offset[0] = x;
    return p;
}

inline constexpr char kName[] = "WeldConfigInstallationNode";

// One pendant host in process with the page's service registered over a
// weld model whose client talks to the recording service.
class Pendant {
public:
    // The service is registered here, but pages exist only after build(). Before that, node() has
    // nothing to find.
    Pendant(const std::string& data_file, const WeldModelPtr& model) : host_(options(data_file)) {
        service_ = std::make_shared<WeldConfigInstallationNodeService>(model);
        host_.registry().add("Welding", "telm::pendio::InstallationNodeService", service_,
                             {{"Name", std::string(kName)}});
    }
    void build() { host_.buildPages(); }
    std::shared_ptr<WeldConfigInstallationNode> node() {
        // Null if the host has no node under kName or it is of another type.
        return std::dynamic_pointer_cast<WeldConfigInstallationNode>(host_.installationNode(kName));
    }
    telm::pendio::host::Host& host() { return host_; }

private:
    static telm::pendio::host::HostOptions options(const std::string& data_file) {
        telm::pendio::host::HostOptions o;
        o.dataFile = data_file;
        return o;
    }
    telm::pendio::host::Host host_;
    std::shared_ptr<WeldConfigInstallationNodeService> service_;
};

class WeldConfigNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_GT(service_.port(), 0);
        // Runs after the asserts, so no model is made over an unusable fake.
        model_ = std::make_shared<WeldModel>(clientOf(service_.port()));
    }
    // Waits for queued external-control sends, so none is still running when the fake is destroyed
    // after this.
    void TearDown() override { EXPECT_TRUE(ExternalControlSender::instance().waitIdle(10s)); }
    std::string dataFile() const { return dir_.filePath("pendio-data.json").toStdString(); }

    // Declaration order sets the destruction order: model_ goes first, then service_, then the
    // temporary directory.
    QTemporaryDir dir_;
    RecordingService service_;
    WeldModelPtr model_;
};

}  // namespace weld_config_test
