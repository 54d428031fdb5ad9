/*
 * Composes fighter templates as JSON, builds them into the current world and hands each fighter to
 * the bots manager, which gives a test two sides to pit against each other. Spawn the fighters
 * first, then call StartFight, then step frames. Templates written to disk land in a temporary
 * resource root that lasts for one test. The draw helpers overwrite the shared generator's state,
 * so they belong right before the draw they decide.
 */
#pragma once
// Fighters built from small JSON templates for the fight tests: a melee or ranged fighter with an
// animator, an overhead panel and its bar holder, registered on one side.
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/json_codec.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/math/random.h"
#include "flow/char_info.h"
#include "flow/signals.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace testing_support {

class FightTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        std::filesystem::create_directories(root_ / "Prefabs");
        // Follows the base set-up and points resource lookups at the temporary folder, so
        // WriteTemplate's files are the ones found there.
        engine::Resources::SetRoot(root_);
    }
    void TearDown() override {
        // The world is reset while the root is still set; the folder itself goes later, when the
        // fixture is destroyed.
        GameTest::TearDown();
        engine::Resources::SetRoot({});
    }

    // The name is relative to the root, has no extension and may contain folders: "Prefabs/Hit"
    // becomes Prefabs/Hit.json. The temporary stream closes at the end of its statement, so the
    // file is complete on return.
    void WriteTemplate(const std::string& name, const engine::Json& j) {
        std::filesystem::create_directories((root_ / (name + ".json")).parent_path());
        std::ofstream(root_ / (name + ".json")) << j.dump();
    }

    // A fighter: BotController fields from `fields` over the defaults below; `extra` components
    // are added to the root (slots, choosers).
    static engine::Json FighterJson(const engine::Json& fields, const engine::Json& extra = engine::Json::array()) {
        engine::Json bot = {{"type", "BotController"}, {"id", 12}, {"MaxHp", 100}, {"atk", 10},
                            {"charInfo", {{"ref", "Panel"}, {"component", "CharInfo"}}}};
        // Whole keys are replaced, not merged: {"atk": 0} leaves MaxHp at 100, but a new charInfo
        // must bring both ref and component.
        for (auto& [k, v] : fields.items()) bot[k] = v;
        engine::Json comps = engine::Json::array({bot});
        for (auto& c : extra) comps.push_back(c);
        engine::Json animator = engine::Json::parse(R"({"type":"Animator","defaultState":"idle","states":[
            {"name":"idle","loop":true},{"name":"run","loop":true},{"name":"attack","length":0.8,"next":"idle"},
            {"name":"die"},{"name":"Victory","loop":true}]})");
        return {{"name", "Fighter"},
                {"components", comps},
                {"children", engine::Json::array({
                                 {{"name", "Model"},
                                  {"components", engine::Json::array({animator, {{"type", "BotAnimatorEvent"}}})}},
                                 PanelJson(),
                             })}};
    }

    // The refs are paths of object names, so renaming Panel, Bars, Hp, Yellow or Star means
    // changing the refs too, including FighterJson's charInfo.
    static engine::Json PanelJson() {
        return engine::Json::parse(R"({"name":"Panel","position":[0,3,0],
          "components":[{"type":"CharInfo","playerHPBar":{"ref":"Panel/Bars","component":"CharacterBhv"},
            "star":{"ref":"Panel/Star"},"healthBar":{"ref":"Panel/Bars"},"hpBar":{"ref":"Panel/Bars/Hp"},
            "yellowHpBar":{"ref":"Panel/Bars/Yellow"},"enemyMain":{"fill":[1,0,0,1]}}],
          "children":[{"name":"Star"},
            {"name":"Bars","components":[
              {"type":"BarQuantity"},
              {"type":"AnimatedBar","quantity":{"ref":"Panel/Bars","component":"BarQuantity"}},
              {"type":"CharacterBhv","health":{"ref":"Panel/Bars","component":"BarQuantity"},
               "hpBar":{"ref":"Panel/Bars","component":"AnimatedBar"}}],
             "children":[{"name":"Hp","components":[{"type":"SpriteRenderer"}]},
                         {"name":"Yellow","components":[{"type":"SpriteRenderer"}]}]}]})");
    }

    // Builds, places and registers a fighter.
    static BotController* Spawn(const engine::Json& fighter, BotType side, engine::Vector3 position) {
        engine::GameObject* go = engine::World::Build(fighter, {});
        // The template's root must carry the BotController, since the result is used unchecked.
        auto* bot = go->GetComponent<BotController>();
        // Side and position are set before registration, so the manager receives a fighter already
        // in place.
        bot->type = side;
        go->transform()->setPosition(position);
        if (side == ENEMY) go->transform()->setEulerAngles({0, 180, 0});
        if (side == PLAYER)
            BotsManager::Instance()->AddPlayer(bot);
        else
            BotsManager::Instance()->AddEnemy(bot);
        return bot;
    }
    static BotController* Melee(BotType side, engine::Vector3 position, const engine::Json& fields = engine::Json::object()) {
        return Spawn(FighterJson(fields), side, position);
    }

    // One frame so every fighter has started, then the fight signal.
    static void StartFight() {
        Step();
        engine::Signals::Get<OnStartFightSignal>().Dispatch();
    }

    // The world generator's next raw output becomes `v`.
    static void ForceNextDraw(std::uint32_t v) {
        // Inverts the output step rotl(s1 * 5, 7) * 9: inv9 and inv5 are the inverses of 9 and 5
        // modulo 2^32 (9 * 0x38E38E39 = 2^33 + 1). The other state words stay 1, so the state is
        // never all zero, even for v = 0.
        auto rotr = [](std::uint32_t x, int k) { return (x >> k) | (x << (32 - k)); };
        const std::uint32_t inv9 = 0x38E38E39u, inv5 = 0xCCCCCCCDu;
        const std::uint32_t s1 = inv5 * rotr(v * inv9, 7);
        engine::Random::Generator().SetState({{1u, s1, 1u, 1u}});
    }
    // The next integer draw from 0 to 99 gives `roll`.
    static void ForceRoll(int roll) {
        // Aims at the middle of the roll's hundredth of the 32-bit range, so rounding can't tip it
        // into a neighbour: 50 gives 2168958484, and that times 100 / 2^32 is about 50.5. A roll
        // of 100 would wrap round to the value for 0.
        ForceNextDraw(static_cast<std::uint32_t>((static_cast<std::uint64_t>(roll) << 32) / 100 + (1ull << 32) / 200));
    }

    TempDir root_{"cellbound_fight"};
};

}  // namespace testing_support
