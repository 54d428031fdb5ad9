// Simulated frames per second of a fight of 15 heroes against 13 enemies at 1/60 s frames: all in
// melee, or with a third of each side firing homing bolts.
#include <benchmark/benchmark.h>

#include "content/register.h"
#include "engine/core/json_codec.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "flow/signals.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

// Describes one fighter as a root holding the BotController, with a Model child for animation and
// a Panel child for the bars. Refs are written as paths from the fighter's root, even inside the
// panel ("Panel/Bars/Hp"), so renaming a node means changing each ref that passes through it.
Json Fighter(int id, int maxHp, int atk) {
    Json panel = Json::parse(R"({"name":"Panel","position":[0,3,0],
      "components":[{"type":"CharInfo","playerHPBar":{"ref":"Panel/Bars","component":"CharacterBhv"},
        "star":{"ref":"Panel/Star"},"healthBar":{"ref":"Panel/Bars"},"hpBar":{"ref":"Panel/Bars/Hp"},
        "yellowHpBar":{"ref":"Panel/Bars/Yellow"}}],
      "children":[{"name":"Star"},
        {"name":"Bars","components":[{"type":"BarQuantity"},
          {"type":"AnimatedBar","quantity":{"ref":"Panel/Bars","component":"BarQuantity"}},
          {"type":"CharacterBhv","health":{"ref":"Panel/Bars","component":"BarQuantity"},
           "hpBar":{"ref":"Panel/Bars","component":"AnimatedBar"}}],
         "children":[{"name":"Hp","components":[{"type":"SpriteRenderer"}]},
                     {"name":"Yellow","components":[{"type":"SpriteRenderer"}]}]}]})");
    // An attack lasts 0.8 s, 48 frames at 1/60 s, and then names idle as its next state.
    Json animator = Json::parse(R"({"type":"Animator","defaultState":"idle","states":[
        {"name":"idle","loop":true},{"name":"run","loop":true},{"name":"attack","length":0.8,"next":"idle"},
        {"name":"die"},{"name":"Victory","loop":true}]})");
    Json bot = {{"type", "BotController"}, {"id", id}, {"MaxHp", maxHp}, {"atk", atk},
                {"blockable", true}, {"blockChance", 20}, {"blockDmgReduction", 50},
                {"charInfo", {{"ref", "Panel"}, {"component", "CharInfo"}}}};
    // The BotController has to stay the first component: SetUpFight's withSpell rewrites the id
    // through components[0].
    return {{"name", "Fighter"},
            {"components", Json::array({bot})},
            {"children", Json::array({{{"name", "Model"}, {"components", Json::array({animator, {{"type", "BotAnimatorEvent"}}})}},
                                      panel})}};
}

// Set by the finish signal's listener and polled by BM_FightFrames before each step; its address
// is also what the listener is registered under.
bool fightOver = false;

// A homing bolt for the ranged fighters, with a small impact.
Json Bolt() {
    return Json::parse(R"({"name":"Bolt","components":[{"type":"Rigidbody","useGravity":false},
        {"type":"BulletController","bulletType":1,"speed":14,
         "hit":{"prefab":"Prefabs/Spells/Hero1Hit"}}],
      "children":[{"name":"Body","components":[{"type":"MeshRenderer","shape":1,"size":[0.3,0.3,0.3]}]}]})");
}

// Every third fighter fights at range with the bolt (when `ranged`), the rest in melee.
void SetUpFight(bool ranged) {
    World::Reset();
    RegisterGameTypes();
    // A fixed seed, set again for every fight, so a rebuilt fight starts from the same random
    // state as the first.
    Random::InitState(42);
    World::BuildOptions asset;
    asset.scene = World::kAssetScene;  // a template, outside the scene
    GameObject* bolt = World::Build(Bolt(), asset);
    auto withSpell = [&](Json f, int i) {
        // Picks i = 0, 3, 6, 9 and 12, so five of the 15 heroes and five of the 13 enemies. Their
        // ids become 1, 4, 7, 10 and 2, while melee fighters keep ids from 12 to 22.
        if (ranged && i % 3 == 0) {
            f["components"][0]["id"] = 1 + i % 11;
        }
        return f;
    };
    BotsManager* m = BotsManager::Instance();
    for (int i = 0; i < 15; ++i) {
        GameObject* go = World::Build(withSpell(Fighter(12 + i % 11, 4000, 20 + i % 5), i), {});
        // Same condition as in withSpell, so exactly the fighters given a low id get the bolt;
        // they all share the one template.
        if (ranged && i % 3 == 0) go->GetComponent<BotController>()->bulletObj = bolt;
        auto* b = go->GetComponent<BotController>();
        b->type = PLAYER;
        // Rows of five, 4 apart in x and 3 apart in z: hero 7 stands at x = 0, z = -6. The enemies
        // mirror this on positive z, with three in their last row, and are turned half round.
        go->transform()->setPosition({-8.0f + 4.0f * static_cast<float>(i % 5), 0, -3.0f - 3.0f * static_cast<float>(i / 5)});
        m->AddPlayer(b);
    }
    for (int i = 0; i < 13; ++i) {
        GameObject* go = World::Build(withSpell(Fighter(12 + i % 11, 4500, 22 + i % 4), i), {});
        if (ranged && i % 3 == 0) go->GetComponent<BotController>()->bulletObj = bolt;
        auto* b = go->GetComponent<BotController>();
        b->type = ENEMY;
        go->transform()->setPosition({-8.0f + 4.0f * static_cast<float>(i % 5), 0, 3.0f + 3.0f * static_cast<float>(i / 5)});
        go->transform()->setEulerAngles({0, 180, 0});
        m->AddEnemy(b);
    }
    fightOver = false;
    Signals::Get<OnFinishFightSignal>().AddListener(&fightOver, [] { fightOver = true; });
    // One frame runs with everyone placed before the fight is started; it is not counted in the
    // benchmark's frames.
    World::Step(kFrame);
    Signals::Get<OnStartFightSignal>().Dispatch();
}

void BM_FightFrames(benchmark::State& state) {
    const bool ranged = state.range(0) != 0;
    SetUpFight(ranged);
    std::int64_t frames = 0;
    for (auto _ : state) {
        // Checked before the step, so the frame that ends a fight still counts and the next
        // iteration begins a new one. Rebuilding happens with the timer paused, which keeps set-up
        // out of the frame rate.
        if (fightOver) {
            state.PauseTiming();
            SetUpFight(ranged);
            state.ResumeTiming();
        }
        World::Step(kFrame);
        ++frames;
    }
    state.SetItemsProcessed(frames);
    // The goal table in bench_main.cpp looks this counter up by name, so the two strings must
    // match.
    state.counters["frames_per_s"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    World::Reset();
}
// Arg 0: all melee; 1: a third of each side ranged.
BENCHMARK(BM_FightFrames)->Arg(0)->Arg(1);

}  // namespace
