#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game_app.h"
#include "app/sdl_renderer.h"
#include "engine/core/application.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/render/scene_drawer.h"
#include "tests/support/game_screen.h"
#include "tests/support/render_scene.h"
#include "tests/support/temp_dir.h"

using namespace engine;
using testing_support::RenderScene;

namespace {

constexpr int kW = 540, kH = 960;

void FreshWorld() {
    World::Reset();
    RegisterEngineTypes();
    Screen::SetSize(kW, kH);
}

void Frames(benchmark::State& state, app::SdlRenderer& r) {
    SceneDrawStats stats;
    for (auto _ : state) {
        stats = DrawScene(r);
        benchmark::DoNotOptimize(stats);
    }
    state.counters["faces"] = stats.faces;
    state.counters["particles"] = stats.particles;
}

// The board-like test scene: 15 cells, a floor, four boxes and one figure.
void BM_DrawTestScene(benchmark::State& state) {
    FreshWorld();
    auto r = app::SdlRenderer::CreateOffscreen(kW, kH);
    testing_support::BuildRenderScene();
    testing_support::AddBoardBoxes();
    Frames(state, *r);
    World::Reset();
}
BENCHMARK(BM_DrawTestScene)->Unit(benchmark::kMillisecond);

// A fight: 28 figures (14 a side), outlines on the heroes, a particle burst on every figure.
void BM_DrawCrowdedScene(benchmark::State& state) {
    FreshWorld();
    auto r = app::SdlRenderer::CreateOffscreen(kW, kH);
    testing_support::BuildRenderScene();
    testing_support::AddCrowd(true);
    for (int i = 0; i < 60; ++i) World::Step(1.0 / 60);
    Frames(state, *r);
    World::Reset();
}
BENCHMARK(BM_DrawCrowdedScene)->Unit(benchmark::kMillisecond);

// The same crowd without effects, projected and sorted only (a backend that draws nothing): the
// drawer's own share.
void BM_CollectCrowdedScene(benchmark::State& state) {
    FreshWorld();
    NullRenderer r(kW, kH);
    testing_support::BuildRenderScene();
    testing_support::AddCrowd(false);
    for (auto _ : state) benchmark::DoNotOptimize(DrawScene(r));
    World::Reset();
}
BENCHMARK(BM_CollectCrowdedScene)->Unit(benchmark::kMillisecond);

// The shipped game as the player first sees it: the tutorial's first step at frame 120, the
// scene and the interface drawn through GameApp as `cellbound --screenshot` does.
void BM_DrawGameScreen(benchmark::State& state) {
    const testing_support::TempDir dir("cellbound_bench_screen");
    auto r = app::SdlRenderer::CreateOffscreen(kW, kH);
    GameApp app;
    if (testing_support::StartGame(app, dir, 120)) {
        for (auto _ : state) app.Draw(*r);
    } else {
        state.SkipWithError("the game did not reach its gameplay scene");
    }
    app.Stop();
}
BENCHMARK(BM_DrawGameScreen)->Unit(benchmark::kMillisecond);

// From GameApp::Start (stores opened, boot scene loaded) to its first frame drawn off-screen.
void BM_StartToFirstFrame(benchmark::State& state) {
    const testing_support::TempDir dir("cellbound_bench_start");
    AppOptions options;
    options.dataDir = dir;
    auto r = app::SdlRenderer::CreateOffscreen(kW, kH);
    for (auto _ : state) {
        GameApp app;
        if (!app.Start(options)) {
            state.SkipWithError("start failed");
            break;
        }
        app.Step(1.0 / 60);
        app.Draw(*r);
        state.PauseTiming();
        app.Stop();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
