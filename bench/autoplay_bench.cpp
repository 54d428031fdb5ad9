// The scripted player's throughput: N levels played headless from a fresh data folder, start-up
// and shut-down included (what `cellbound --headless --autoplay N` does), in game-seconds played
// per wall-clock second.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/game_app.h"
#include "engine/core/time.h"
#include "tests/support/temp_dir.h"

namespace {

void BM_Autoplay(benchmark::State& state) {
    const int levels = static_cast<int>(state.range(0));
    double gameSeconds = 0;
    for (auto _ : state) {
        const testing_support::TempDir dir("cellbound_bench_autoplay");  // a fresh data folder each time
        AppOptions options;
        options.mode = RunMode::Autoplay;
        options.dataDir = dir;
        options.seed = 7;
        options.autoplay = levels;
        GameApp app;
        if (!app.Start(options)) {
            state.SkipWithError("the game did not start");
            break;
        }
        std::ostringstream out, err;
        const int code = app::Autoplay(levels, out, err);
        // Headless frames are fixed, so the unscaled clock is the game time played.
        gameSeconds += engine::Time::realtimeSinceStartupAsDouble();
        app.Stop();
        if (code != 0) {
            state.SkipWithError(("autoplay stopped: " + err.str()).c_str());
            break;
        }
    }
    state.counters["game_s_per_wall_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["game_s"] = benchmark::Counter(gameSeconds, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Autoplay)->Arg(20)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
