// QIconFont::icon: a cached glyph against a first request, and the cached cost as the cache grows.
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include "qiconfont/qiconfont.h"

namespace {

using telm::pendio::QIconFont;

const QChar kAdd(0xE609);

void ensureApp() {
  static int argc = 1;
  static char name[] = "bench_iconfont";
  static char* argv[] = {name, nullptr};
  if (QGuiApplication::instance() == nullptr) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
  }
}

// A font with `entries` cached icons besides the one asked for.
void fill(QIconFont& font, int entries) {
  for (int i = 0; i < entries; ++i) font.icon(kAdd, QColor::fromRgb(static_cast<QRgb>(i)), QSize(16, 16));
}

void BM_IconFirstRequest(benchmark::State& state) {
  ensureApp();
  QIconFont font;
  font.addFont(TELM_ICONFONT_FILE);
  unsigned colour = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(font.icon(kAdd, QColor::fromRgb(colour++ & 0xFFFFFF), QSize(24, 24)));
  }
}
BENCHMARK(BM_IconFirstRequest);

void BM_IconCached(benchmark::State& state) {
  ensureApp();
  QIconFont font;
  font.addFont(TELM_ICONFONT_FILE);
  fill(font, static_cast<int>(state.range(0)));
  const QColor colour("#4E5969");
  font.icon(kAdd, colour, QSize(24, 24));
  for (auto _ : state) benchmark::DoNotOptimize(font.icon(kAdd, colour, QSize(24, 24)));
  state.counters["entries"] = font.cacheSize();
}
BENCHMARK(BM_IconCached)->Arg(10)->Arg(10000);

}  // namespace
