#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <optional>

namespace telm::bench {
namespace {

void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int runBenchmarks(int argc, char** argv, bool gui, const Serve& serve) {
    std::optional<QApplication> app;
    if (gui) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app.emplace(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    qInstallMessageHandler(&discardMessages);
    const std::shared_ptr<void> served = serve ? serve() : nullptr;
    if (serve && !served) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

void settle() {
    for (int pass = 0; pass < 3; ++pass) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

}  // namespace telm::bench
