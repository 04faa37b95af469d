// torchd: the welding service. Serves JSON-RPC over WebSocket and HTTP until
// a signal ends it.

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>

#include "config/atomic_file.h"

#include "client/retained_memory.h"
#include "client/server_manager.h"
#include "crash_handler.h"
#include "logger/logger.h"
#include "robot/controller_login.h"
#include "service_version.h"
#include "welder/simulation_curve_io.h"
#include "welder/welder_manager.h"
#include "welding_service/welding_rpc_service.h"

namespace {

// Room for the connection cap and the controller links well below the
// descriptor limit, whatever limit the service inherits.
void raiseDescriptorLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
}

// Temporary files of curve and settings writes that a killed service left.
// Runs once this service holds the port, so no other instance writes there.
void removeStaleTemporaries() {
    const auto paths = defaultCurveFilePaths();
    std::size_t removed = 0;
    for (const auto& file : {paths.built_in, paths.external})
        removed += atomic_file::removeStaleTemporaries(std::filesystem::path(file).parent_path().string());
    LOG_INFO("Removed {} stale temporary file(s)", removed);
}

}  // namespace

int main() {
    installCrashHandler();
    welding_service::configureHeap();
    raiseDescriptorLimit();

    Singleton<Logger>::instance().getLogger(kServiceLoggerName);
    LOG_INFO("===================ORVO Welding Service Startup!===================");
    LOG_INFO("Welding Service Version:{}", kServiceVersion);

    auto loop = Singleton<asio::io_context>::shared_ptr();
    auto work = std::make_shared<asio::executor_work_guard<asio::io_context::executor_type>>(
        loop->get_executor());
    std::thread loop_thread([loop] {
        // Exceptions never leave a thread: anything that escapes a handler
        // ends the service through the crash handler's path.
        try {
            loop->run();
        } catch (const std::exception& e) {
            LOG_ERROR("Event loop stopped: {}", e.what());
            std::abort();
        }
    });

    auto rpc_service = std::make_shared<welding_service::WeldingRpcService>();
    // Constructing the welder manager reads both curve files.
    rpc_service->registerInterface(Singleton<welding_service::WelderManager>::shared_ptr());

    auto server = Singleton<welding_service::ServerManager>::shared_ptr();
    if (!server->init(rpc_service)) {
        Singleton<Logger>::instance().flushPending();
        std::_Exit(1);
    }
    removeStaleTemporaries();

    if (loginToRobotAtStartup(configuredControllerLogin()) != 0) {
        Singleton<Logger>::instance().flushPending();
        std::_Exit(1);
    }

    loop_thread.join();
    return 0;
}
