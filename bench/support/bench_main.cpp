/*
 * Runs a benchmark program and gives its benchmarks two helpers. When asked, it first creates an
 * offscreen Qt application, then silences Qt's messages and starts the caller's service, which is
 * kept until every benchmark has finished. The helpers are scratch files written once per name
 * into a folder that lasts the whole run, and a way to drain the Qt event loop.
 */
#include "bench_main.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <map>
#include <optional>

namespace telm::bench {
namespace {

void discardMessages(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

int runBenchmarks(int argc, char** argv, bool gui, const Serve& serve) {
    std::optional<QApplication> app;
    if (gui) {
        // A platform already chosen by the environment is kept, and this must be set before
        // QApplication is constructed.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        app.emplace(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    qInstallMessageHandler(&discardMessages);
    // `served` is destroyed only when this function returns, after Shutdown, so the service
    // outlives every benchmark.
    const std::shared_ptr<void> served = serve ? serve() : nullptr;
    // An empty handle from `serve` ends the program with 1 before any benchmark runs.
    if (serve && !served) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

const std::string& scratchFile(const std::string& name, const std::function<bool(const std::string& path)>& write) {
    static QTemporaryDir dir;
    static std::map<std::string, std::string> files;
    // try_emplace inserts only on the first call for a name, so `write` runs at most once per
    // name. Later calls return the stored path, or "" when that first write failed or the folder
    // was invalid.
    const auto [it, first] = files.try_emplace(name);
    if (first && dir.isValid()) {
        const std::string path = dir.filePath(QString::fromStdString(name)).toStdString();
        if (write(path)) it->second = path;
    }
    return it->second;
}

void settle() {
    // Each pass runs what was queued before its zero timer. Three passes also run steps queued by
    // earlier steps, up to that depth.
    for (int pass = 0; pass < 3; ++pass) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

}  // namespace telm::bench
