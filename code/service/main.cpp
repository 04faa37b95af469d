// torchd: the welding service. Serves JSON-RPC over WebSocket and HTTP until
// a signal ends it.

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>

#include <cstdlib>
#include <memory>
#include <thread>

#include "client/server_manager.h"
#include "crash_handler.h"
#include "logger/logger.h"
#include "robot/controller_login.h"
#include "service_version.h"
#include "welder/welder_manager.h"
#include "welding_service/welding_rpc_service.h"

int main() {
    installCrashHandler();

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

    if (loginToRobotAtStartup(configuredControllerLogin()) != 0) {
        Singleton<Logger>::instance().flushPending();
        std::_Exit(1);
    }

    loop_thread.join();
    return 0;
}
