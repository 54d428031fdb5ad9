// The preference store: a set as the game makes it (a commit at the end of every frame), and a
// purchase frame (money, board and counter) with its commit. Goal: a set at most 0.03 ms median.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/store/prefs.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::PlayerPrefs;

struct TempStore {
    testing_support::TempDir dir{"cellbound_prefs_bench"};
    TempStore() { PlayerPrefs::Open(dir / "prefs.db"); }
    ~TempStore() { PlayerPrefs::Close(); }
};

void EndFrame() { PlayerPrefs::Commit(); }

// One set, with its share of the commit of a frame that sets three values.
void BM_PrefsSetInt(benchmark::State& state) {
    TempStore store;
    int i = 0;
    for (auto _ : state) {
        PlayerPrefs::SetInt("Level", ++i);
        if (i % 3 == 0) EndFrame();
    }
}
BENCHMARK(BM_PrefsSetInt)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

// The stores of one purchase and the frame's commit.
void BM_PrefsPurchaseFrame(benchmark::State& state) {
    TempStore store;
    int i = 0;
    for (auto _ : state) {
        ++i;
        PlayerPrefs::SetString("List Char Index", "0,0,0,0,0,0,0,0,0,0,0,1," + std::to_string(12 + i % 10) + ",0,0");
        PlayerPrefs::SetString("Money", std::to_string(1000 - i % 1000));
        PlayerPrefs::SetInt("Melee", i);
        EndFrame();
    }
}
BENCHMARK(BM_PrefsPurchaseFrame)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
