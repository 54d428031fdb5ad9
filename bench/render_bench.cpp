#include <benchmark/benchmark.h>

#include <filesystem>

#include "app/game_app.h"
#include "app/sdl_renderer.h"
#include "engine/core/application.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/render/scene_drawer.h"
#include "tests/support/render_scene.h"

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
    const Color colours[] = {Color::red(), Color::green(), Color::blue(), Color::magenta()};
    const int cells[] = {0, 4, 6, 14};
    for (int i = 0; i < 4; ++i)
        testing_support::AddBox("Box", RenderScene::CellPosition(cells[i]) + Vector3(0, 0.5f, 0), Vector3::one(),
                                colours[i]);
    Frames(state, *r);
    World::Reset();
}
BENCHMARK(BM_DrawTestScene)->Unit(benchmark::kMillisecond);

// A fight: 28 figures (14 a side, the enemies mirrored across the board), outlines on the
// heroes, a particle effect on every figure.
void BM_DrawCrowdedScene(benchmark::State& state) {
    FreshWorld();
    auto r = app::SdlRenderer::CreateOffscreen(kW, kH);
    testing_support::BuildRenderScene();
    for (int i = 0; i < 28; ++i) {
        const bool enemy = i >= 14;
        Vector3 at = RenderScene::CellPosition(i % 14);
        if (enemy) at.z = -at.z;
        GameObject* f = testing_support::AddFighter(enemy ? "Enemy" : "Hero", at,
                                                    enemy ? Color(0.8f, 0.2f, 0.2f, 1) : Color(0.2f, 0.5f, 0.9f, 1));
        if (!enemy) f->AddComponent<Outline>()->OutlineColor = Color::yellow();
        auto* fx = GameObject::Create("Hit");
        fx->transform()->SetParent(f->transform(), false);
        fx->transform()->setLocalPosition({0, 1.5f, 0});
        auto* ps = fx->AddComponent<ParticleSystem>();
        ps->main.startSpeed = 1;
        ps->main.startLifetime = 0.5f;
        ps->main.startSize = 0.2f;
        ps->emission.rateOverTime = 40;
        ps->Play();
    }
    for (int i = 0; i < 60; ++i) World::Step(1.0 / 60);
    Frames(state, *r);
    World::Reset();
}
BENCHMARK(BM_DrawCrowdedScene)->Unit(benchmark::kMillisecond);

// The same crowd projected and sorted only (a backend that draws nothing): the drawer's own share.
void BM_CollectCrowdedScene(benchmark::State& state) {
    FreshWorld();
    NullRenderer r(kW, kH);
    testing_support::BuildRenderScene();
    for (int i = 0; i < 28; ++i) {
        Vector3 at = RenderScene::CellPosition(i % 14);
        if (i >= 14) at.z = -at.z;
        testing_support::AddFighter("F", at, Color(0.2f, 0.5f, 0.9f, 1));
    }
    for (auto _ : state) benchmark::DoNotOptimize(DrawScene(r));
    World::Reset();
}
BENCHMARK(BM_CollectCrowdedScene)->Unit(benchmark::kMillisecond);

// From GameApp::Start (stores opened, boot scene loaded) to its first frame drawn off-screen.
void BM_StartToFirstFrame(benchmark::State& state) {
    const auto dir = std::filesystem::temp_directory_path() / "cellbound_bench_start";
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
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace
