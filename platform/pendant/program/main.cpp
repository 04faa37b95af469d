// pendio-host: the pendant stand-in program. Loads bundles, shows their pages, serves the dashboard.
#include <sys/socket.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <csignal>
#include <cstdio>
#include <iostream>

#include "host_options.h"
#include "host_window.h"
#include "screenshot_walk.h"
#include "pendio/host/host.h"
#include "pendio/host/rigport_io_backend.h"
#include "pendio/host/robot_link.h"

using namespace telm::pendio::host;

namespace {

int signalPipe[2] = {-1, -1};

void onSignal(int) {
  const char byte = 1;
  (void)!write(signalPipe[1], &byte, 1);
}

void settle(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

int listServices(Host& host) {
  for (const Registration& r : host.registry().all())
    std::cout << r.interfaceId << '\t' << r.property("Name") << '\t' << r.property("VendorName") << '\t'
              << r.property("Version") << '\n';
  return 0;
}

int screenshots(Host& host, const std::string& dir) {
  if (!QDir().mkpath(QString::fromStdString(dir))) {
    std::cerr << "pendio-host: cannot create " << dir << "\n";
    return 1;
  }
  int failures = 0;
  for (int i = 0; i < static_cast<int>(host.pages().size()); ++i) {
    host.showPage(i);
    settle(300);
    const std::string path = dir + "/" + pictureFileName(host.pages()[i].name) + ".png";
    if (!host.pageArea()->grab().save(QString::fromStdString(path), "PNG")) {
      std::cerr << "pendio-host: cannot write " << path << "\n";
      ++failures;
    } else {
      std::cout << "screenshot " << path << std::endl;
    }
  }
  host.showPage(-1);
  return failures ? 1 : 0;
}

// Runs the host until it is done; every object of the host and of the plug-in is gone on return.
int serve(QApplication& app, const ProgramOptions& options, const HostOptions& hostOptions) {
  Host host(hostOptions);
  if (hostOptions.robotProxy) {
    host.io().setBackend(std::make_shared<RigportIoBackend>(hostOptions.robotProxy));
    // "play" runs the generated program on the robot.
    host.scriptSender = [robot = hostOptions.robotProxy](const std::string& script) {
      return sendRobotScript(*robot, script);
    };
  }
  const bool serving = !options.listServices && options.screenshotDir.empty();
  if (serving) {
    std::string error;
    if (!host.startDashboard(static_cast<quint16>(options.dashboardPort), &error)) {
      std::cerr << "pendio-host: dashboard cannot listen on 127.0.0.1:" << options.dashboardPort << ": "
                << error << "\n";
      return 1;
    }
    QObject::connect(host.dashboard(), &Dashboard::commandReceived, [](const QString& command) {
      std::cout << "dashboard: " << command.toStdString() << std::endl;
    });
  }
  // The window exists before the pages: a page's top-level window is the pendant's, as on the pendant
  // (its dialogs cover the whole screen).
  HostWindow window(host);
  for (const std::string& bundle : options.bundles) {
    try {
      host.loadBundle(bundle);
    } catch (const std::exception& e) {
      std::cerr << "pendio-host: cannot load bundle: " << e.what() << "\n";
      return 1;
    }
  }
  if (options.listServices) return listServices(host);

  window.show();
  if (!options.screenshotDir.empty()) {
    const int failed = screenshots(host, options.screenshotDir);
    if (failed || options.screenshotWalk.empty()) return failed;
    return screenshotWalk(host, options.screenshotWalk, options.screenshotDir);
  }
  if (!host.pages().empty()) host.showPage(0);
  if (!host.data().loadError().empty()) std::cerr << "pendio-host: " << host.data().loadError() << "\n";

  QSocketNotifier notifier(signalPipe[0], QSocketNotifier::Read);
  QObject::connect(&notifier, &QSocketNotifier::activated, &app, [&] {
    char byte = 0;
    (void)!read(signalPipe[0], &byte, 1);
    app.quit();
  });
  std::cout << "pendio-host ready: dashboard 127.0.0.1:" << host.dashboard()->port() << std::endl;
  app.exec();
  host.showPage(-1);
  const bool saved = host.data().flush();
  return saved ? 0 : 1;
}

// Widgets that the plug-in released with deleteLater() after the event loop ended still hold its
// nodes, and through them the robot proxy: they go before the robot link ends, on every way out.
struct DeferredDeletes {
  ~DeferredDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

int run(QApplication& app, const ProgramOptions& options) {
  HostOptions hostOptions = options.host;
  // Ends after the host (declared first): the proxy's clients and their threads stop before main
  // returns and the libraries' static objects go.
  std::unique_ptr<RobotLink> robot;
  if (!options.controller.empty()) {
    std::string error;
    robot = RobotLink::open(options.controller, options.user, options.password, error);
    if (!robot) {
      std::cerr << "pendio-host: " << error << "\n";
      return 2;
    }
    hostOptions.robotProxy = robot->proxy();
  }
  DeferredDeletes deferred;
  const int status = serve(app, options, hostOptions);
  hostOptions.robotProxy.reset();
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalPipe) != 0) {
    std::perror("pendio-host: socketpair");
    return 1;
  }
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);

  // Without a display (a shell over ssh, CI) the host draws offscreen instead of failing to start.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  std::string error;
  const auto options = parseProgramOptions(app.arguments().mid(1), error);
  if (!options) {
    std::cerr << "pendio-host: " << error << "\n" << kUsage;
    return 2;
  }
  try {
    return run(app, *options);
  } catch (const std::exception& e) {
    std::cerr << "pendio-host: " << e.what() << "\n";
    return 1;
  }
}
