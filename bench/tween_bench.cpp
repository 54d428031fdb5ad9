// One tween update with 1000 running tweens: plain value tweens and transform moves.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"

namespace {

constexpr int kTweens = 1000;
constexpr float kFrame = 1.0f / 60.0f;

void BM_TweenUpdateValues(benchmark::State& state) {
    engine::World::Reset();
    // Sized once and never grown: the tweens' getters and setters keep pointers to its elements,
    // which a reallocation would leave dangling.
    std::vector<float> values(kTweens, 0.0f);
    for (int i = 0; i < kTweens; ++i) {
        float* v = &values[static_cast<std::size_t>(i)];
        // Runs to 1 over one second, 60 updates at kFrame, then back. Endless loops keep all 1000
        // tweens running however many iterations are timed.
        engine::DOTween::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 1.0f)
            .SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) {
        engine::DOTween::ManualUpdate(kFrame, kFrame);
        benchmark::DoNotOptimize(values.data());
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    engine::World::Reset();
}
BENCHMARK(BM_TweenUpdateValues);

void BM_TweenUpdateTransformMoves(benchmark::State& state) {
    engine::World::Reset();
    engine::RegisterEngineTypes();
    for (int i = 0; i < kTweens; ++i) {
        engine::Transform* t = engine::GameObject::Create("Mover")->transform();
        // Endless here too, so each update moves all 1000 transforms and the item count below
        // holds.
        engine::DOMove(t, {1, 2, 3}, 1.0f).SetLoops(-1, engine::LoopType::Yoyo);
    }
    for (auto _ : state) engine::DOTween::ManualUpdate(kFrame, kFrame);
    state.SetItemsProcessed(state.iterations() * kTweens);
    engine::World::Reset();
}
BENCHMARK(BM_TweenUpdateTransformMoves);

// Creating and finishing tweens: 1000 zero-length tweens made and completed per update.
void BM_TweenCreateAndFinish(benchmark::State& state) {
    engine::World::Reset();
    // Captured by reference and shared by every tween, so it has to outlive them. After the first
    // batch it is already 1, and later tweens go from 1 to 1.
    float value = 0;
    for (auto _ : state) {
        for (int i = 0; i < kTweens; ++i)
            engine::DOTween::To([&] { return value; }, [&](float x) { value = x; }, 1.0f, 0.0f);
        // Completes the batch just made; without it, tweens would accumulate from one iteration to
        // the next.
        engine::DOTween::ManualUpdate(kFrame, kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kTweens);
    engine::World::Reset();
}
BENCHMARK(BM_TweenCreateAndFinish);

}  // namespace
