/*
 * Times two costs of the engine's world: stepping it with many objects whose behaviour has an
 * empty Update, and copying then destroying a template tree. Each benchmark calls Setup first,
 * because the template names the behaviour by the string registered there, and resets the world at
 * its end.
 */
#include <benchmark/benchmark.h>

#include "engine/core/types.h"
#include "engine/core/world.h"

using namespace engine;

namespace {

class Idle : public Behaviour {
public:
    float speed = 1;
    int level = 0;
    std::string label = "idle";
    Ref<GameObject> target;
    Vector3 offset;
    ENGINE_FIELDS_WITH_BASE(Behaviour, speed, level, label, target, offset)
    void Update() override {}
};

void Setup() {
    World::Reset();
    RegisterEngineTypes();
    Types::Register<Idle>("BenchIdle");
}

// Frame cost of the loop itself with many behaviours that do nothing per frame.
void BM_FrameWithIdleBehaviours(benchmark::State& state) {
    Setup();
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("Idle")->AddComponent<Idle>();
    World::Step(1.0 / 60);
    for (auto _ : state) World::Step(1.0 / 60);
    // Counts one item per behaviour per step: with 1000 objects, 10 iterations report 10000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    World::Reset();
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(1000);

// A template shaped like a fighter: a root with a model, a panel and effect slots.
Json FighterLikeTemplate() {
    // The finished tree has 25 objects (root, 12 parts, one Sub under each part) and 26
    // behaviours, two of them on the root.
    Json node = Json::parse(R"({"name":"Fighter","components":[{"type":"BenchIdle"},{"type":"BenchIdle"}],"children":[]})");
    for (int part = 0; part < 12; ++part) {
        Json child = Json::parse(R"({"name":"Part","components":[{"type":"BenchIdle","target":{"ref":""}}],"children":[
            {"name":"Sub","components":[{"type":"BenchIdle"}]}]})");
        child["name"] = "Part" + std::to_string(part);
        node["children"].push_back(child);
    }
    return node;
}

void BM_InstantiateFighterSizedTemplate(benchmark::State& state) {
    Setup();
    GameObject* tpl = World::Build(FighterLikeTemplate(), {World::kAssetScene, nullptr, false});
    for (auto _ : state) {
        GameObject* copy = Instantiate(tpl);
        benchmark::DoNotOptimize(copy);
        Destroy(copy);
        // Emptied within the iteration, so its cost is timed and destroyed copies don't pile up
        // between iterations.
        World::ProcessDestroyQueue();
    }
    World::Reset();
}
BENCHMARK(BM_InstantiateFighterSizedTemplate);

}  // namespace
