#pragma once
// Ranged fighters, bullets and impacts for the ranged-attack tests.
#include <string>
#include <vector>

#include "gameplay/bullet.h"
#include "gameplay/explosions.h"
#include "gameplay/melee_sweeps.h"
#include "support/fight_fixture.h"

namespace testing_support {

class RangedTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        WriteTemplate("Prefabs/Hit", Impact("Hit", 0.3f));
    }

    // An impact whose root particle system runs for `duration`; `extra` components on the root.
    static engine::Json Impact(const std::string& name, float duration,
                               const engine::Json& extra = engine::Json::array(), float height = 0) {
        engine::Json comps = engine::Json::array(
            {{{"type", "ParticleSystem"}, {"main", {{"duration", duration}, {"loop", false}}}}});
        for (auto& c : extra) comps.push_back(c);
        return {{"name", name}, {"position", {0, height, 0}}, {"components", comps}};
    }

    // A bullet: a weightless body and a BulletController with `fields`; `extra` on the root.
    static engine::Json Bullet(const engine::Json& fields, const engine::Json& extra = engine::Json::array()) {
        engine::Json bc = {{"type", "BulletController"}};
        for (auto& [k, v] : fields.items()) bc[k] = v;
        engine::Json comps = engine::Json::array({{{"type", "Rigidbody"}, {"useGravity", false}}, bc});
        for (auto& c : extra) comps.push_back(c);
        return {{"name", "Bullet"}, {"components", comps}};
    }

    // A ranged fighter (id 3 unless `fields` says otherwise) with an aim point 1 above its feet.
    static engine::Json RangedJson(const engine::Json& fields) {
        engine::Json f = {{"id", 3}, {"TargetPoint", {{"ref", "Aim"}}}, {"FirePoint", {{"ref", "Fire"}}}};
        for (auto& [k, v] : fields.items()) f[k] = v;
        engine::Json j = FighterJson(f);
        j["children"].push_back({{"name", "Aim"}, {"position", {0, 1, 0}}});
        j["children"].push_back({{"name", "Fire"}, {"position", {0, 1, 0.5}}});
        return j;
    }
    static BotController* Ranged(BotType side, engine::Vector3 at, const engine::Json& fields) {
        return Spawn(RangedJson(fields), side, at);
    }
    // A target that neither walks nor hurts anyone.
    static BotController* Dummy(BotType side, engine::Vector3 at, int hp = 1000) {
        return Melee(side, at, {{"MaxHp", hp}, {"atk", 0}, {"moveSpeed", 0}});
    }

    // Live scene objects with this name.
    static int Count(const std::string& name) {
        int n = 0;
        for (engine::GameObject* go : engine::AllSceneObjects())
            if (go->name() == name && !go->destroyRequested()) ++n;
        return n;
    }
    static std::vector<BulletController*> Bullets() {
        std::vector<BulletController*> out;
        for (BulletController* b : engine::FindObjectsOfType<BulletController>())
            if (!b->gameObject()->destroyRequested()) out.push_back(b);
        return out;
    }
    // A bullet made by hand, as a launcher makes one: fields set before its first frame.
    BulletController* Fire(const engine::Json& tpl, engine::Vector3 at, BotController* caster, BotController* target,
                           int atk) {
        engine::GameObject* go = engine::World::Build(tpl, {});
        go->transform()->setPosition(at);
        auto* b = go->GetComponent<BulletController>();
        b->caster = caster;
        b->target = target;
        b->atk = atk;
        return b;
    }
    // Steps one physics step at a time (a frame of exactly the step length).
    static void PhysicsSteps(int n) { Step(n, engine::Time::fixedDeltaTime()); }
};

}  // namespace testing_support
