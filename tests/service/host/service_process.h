#pragma once
// Runs the torchd program as a child process in a scratch folder that is also
// its HOME, with standard output and error captured in files there. torchd
// logs in to the robot controller at start-up, so a simulated controller is
// served in-process on the controller's fixed RPC and realtime ports first
// (unless the test asks for none); it stays up across restarts of the same service.

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace telm::sim {
class SimController;
}

namespace welding_service::testing {

enum class Controller { Simulated, None };

class ServiceProcess {
public:
    // A fresh scratch folder named after the test.
    explicit ServiceProcess(const std::string& name, Controller controller = Controller::Simulated);
    ~ServiceProcess();  // kills a child that is still running, then stops the controller

    // False when the child or the simulated controller cannot be started.
    bool start(const std::map<std::string, std::string>& extra_env = {});
    // True once an HTTP request on the fixed port is answered (bounded wait).
    bool waitUntilServing(int timeout_ms = 10000);
    void sendSignal(int sig);
    // The running child's process id, or -1.
    pid_t pid() const { return pid_; }
    // The exit status, or nothing when the child has not ended in time or
    // ended by a signal.
    std::optional<int> waitExit(int timeout_ms = 10000);

    const std::filesystem::path& home() const { return home_; }
    // Installs a curve file as the service's shipped "simulation_curve_io.json".
    void installCurveFile(const std::filesystem::path& source) const;
    std::filesystem::path logDirectory() const { return home_ / "telm_ws/log/welding"; }
    std::string readFile(const std::filesystem::path& path) const;
    // The service's log once it holds `needle` (it reaches its file a moment after the reply), or
    // as it stands when the bounded wait runs out.
    std::string waitForLog(const std::string& needle, int timeout_ms = 3000) const;
    std::string standardOutput() const { return readFile(home_ / "stdout.txt"); }

    // Starts the simulated controller ahead of start() (to script it); false
    // when its port cannot be bound.
    bool startController();
    // Stops the simulated controller (as if it died); startController()
    // serves a new one on the same port.
    void stopController();
    // The simulated controller once started; null with Controller::None.
    telm::sim::SimController* controller() const { return controller_.get(); }

private:

    std::filesystem::path home_;
    Controller controller_mode_;
    std::unique_ptr<telm::sim::SimController> controller_;
    pid_t pid_ = -1;
};

inline constexpr std::uint16_t kFixedPort = 30302;
// Where torchd logs in to the controller, and where it takes the realtime stream from.
inline constexpr int kControllerRpcPort = 30004;
inline constexpr int kControllerRealtimePort = 30010;

}  // namespace welding_service::testing
