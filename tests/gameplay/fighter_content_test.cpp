// The shipped fighter templates: every template the board loads exists, builds without a warning,
// resolves every reference, and carries the statistics and ids its path promises; the committed
// files are what the generator writes.
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "content/fighter_templates.h"
#include "engine/core/resources.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_recipe.h"
#include "flow/char_info.h"
#include "flow/signals.h"
#include "framework/abbreviation.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/game_param.h"
#include "support/game_fixture.h"

using namespace engine;

namespace {

const std::filesystem::path kResources = std::filesystem::path(CELLBOUND_CONTENT_DIR) / "resources";

// One template the board can load, with what its path says about it.
struct Entry {
    std::string path;
    int id;           // the id the template must carry; -1: a boss (checked apart)
    bool boss;
};

// Lists 22 heroes, 18 enemies and 12 bosses. Enemy numbers 10 and 11 are left out, so the enemies
// run from 1 to 9 and from 12 to 20. Every test that loops over templates uses this list, so a new
// template is covered once it is added here.
std::vector<Entry> BoardTemplates() {
    std::vector<Entry> list;
    for (int id = 1; id <= 22; ++id) list.push_back({"Prefabs/Characters/" + std::to_string(id), id, false});
    for (int n = 1; n <= 20; ++n)
        if (n != 10 && n != 11) list.push_back({"Prefabs/Characters/Enemy" + std::to_string(n), n, false});
    for (int k = 0; k <= 11; ++k) list.push_back({"Prefabs/Characters/Boss" + std::to_string(k), -1, true});
    return list;
}

// Reads the file itself instead of going through Resources, so that keys the loader would ignore
// are still visible.
Json ReadTemplate(const std::string& path) {
    std::ifstream in(kResources / (path + ".json"));
    return Json::parse(in);
}

// Every reference object in a template's JSON, with where it sits.
void CollectRefs(const Json& j, const std::string& where, std::vector<std::pair<std::string, Json>>& out) {
    if (j.is_object()) {
        // An object counts as a reference if it has "ref" or "asset", or "prefab" without "name".
        // Nothing inside a reference is searched further, while an object with both "prefab" and
        // "name" is walked like any other.
        if (j.contains("ref") || j.contains("asset") || (j.contains("prefab") && !j.contains("name"))) {
            out.emplace_back(where, j);
            return;
        }
        // The path grows with each level, as in "/components[2]/impact", so a failure can name the
        // exact place.
        for (auto& [k, v] : j.items()) CollectRefs(v, where + "/" + k, out);
    } else if (j.is_array()) {
        for (std::size_t i = 0; i < j.size(); ++i) CollectRefs(j[i], where + "[" + std::to_string(i) + "]", out);
    }
}

// Component objects of a template's JSON (type + fields), and the keys each sets.
void CollectComponents(const Json& node, std::vector<Json>& out) {
    // Goes down through the children, so components on nested objects are gathered along with
    // those of the root.
    if (auto c = node.find("components"); c != node.end())
        for (auto& comp : *c) out.push_back(comp);
    if (auto ch = node.find("children"); ch != node.end())
        for (auto& child : *ch) CollectComponents(child, out);
}

class FighterContentTest : public testing_support::GameTest {};

TEST_F(FighterContentTest, CommittedFilesMatchTheGenerator) {
    // Differences returns the files that do not match the generator's output. Editing a committed
    // template by hand therefore fails here; change the generator and run it again.
    const auto diff = FighterContent::Differences(std::filesystem::path(CELLBOUND_CONTENT_DIR) / "..");
    EXPECT_TRUE(diff.empty()) << diff.size() << " files differ, first " << (diff.empty() ? "" : diff.front())
                              << "; run gen_fighters";
}

TEST_F(FighterContentTest, EveryBoardTemplateLoadsAndBuildsWithoutWarnings) {
    for (const Entry& e : BoardTemplates()) {
        SCOPED_TRACE(e.path);
        // Created anew for each template, so a logged line is reported under the path that caused
        // it.
        LogCapture log;
        GameObject* tpl = Resources::Load<GameObject>(e.path);
        ASSERT_NE(tpl, nullptr);
        GameObject* go = Instantiate(tpl);
        ASSERT_NE(go, nullptr);
        auto* bot = go->GetComponent<BotController>();
        ASSERT_NE(bot, nullptr);
        // The first frame is run as well, so that warnings raised when the fighter starts up are
        // caught and not just those from building it.
        Step();
        for (const auto& line : log.lines()) EXPECT_EQ(line.level, LogLevel::Info) << line.text;
        // Removed, with one more step, before the next template is built, so the fighters do not
        // meet.
        Destroy(go);
        Step();
    }
}

TEST_F(FighterContentTest, EveryReferenceResolvesAndEveryFieldIsKnown) {
    for (const Entry& e : BoardTemplates()) {
        SCOPED_TRACE(e.path);
        const Json j = ReadTemplate(e.path);
        GameObject* tpl = Resources::Load<GameObject>(e.path);
        ASSERT_NE(tpl, nullptr);
        std::vector<std::pair<std::string, Json>> refs;
        CollectRefs(j, "", refs);
        // Without this check a template in which no reference was found would pass the loop below
        // untested.
        ASSERT_FALSE(refs.empty());
        for (auto& [where, r] : refs) {
            if (r.contains("ref")) {
                const std::string p = r["ref"];
                // An empty path stands for the template's root; other paths are looked up from
                // there.
                Transform* t = p.empty() ? tpl->transform() : tpl->transform()->Find(p);
                ASSERT_NE(t, nullptr) << where << " -> " << p;
                if (r.contains("component")) {
                    bool found = false;
                    for (auto& c : t->gameObject()->components()) {
                        const TypeInfo* info = Types::Of(*c);
                        // Compares the registered name of each component's own type, so the
                        // reference has to name exactly that type.
                        found |= info && info->name == r["component"].get<std::string>();
                    }
                    EXPECT_TRUE(found) << where << " -> " << p << " has no " << r["component"];
                }
            } else if (r.contains("prefab")) {
                EXPECT_NE(Resources::Load<GameObject>(r["prefab"].get<std::string>()), nullptr) << where;
            } else {
                // An asset needs its JSON file to exist; unlike a prefab it is not loaded here.
                EXPECT_TRUE(std::filesystem::exists(kResources / (r["asset"].get<std::string>() + ".json"))) << where;
            }
        }
        // A misspelt field would be dropped silently: every key a component sets must be one it writes.
        std::vector<Json> comps;
        CollectComponents(j, comps);
        for (const Json& c : comps) {
            const TypeInfo* info = Types::Find(c["type"].get<std::string>());
            ASSERT_NE(info, nullptr) << c["type"];
            // Writes out a newly created component to learn which keys its type knows, then looks
            // up each key of the template among them. "type" is skipped because it selects the
            // component and is not a field.
            auto fresh = info->create();
            OrderedJson written;
            info->write(*fresh, written, nullptr);
            for (auto& [k, v] : c.items()) {
                if (k != "type") {
                    EXPECT_TRUE(written.contains(k)) << c["type"] << "." << k;
                }
            }
        }
        // Sprites named by panels: each a valid recipe.
        for (const Json& c : comps) {
            if (c["type"] != "SpriteRenderer" && c["type"] != "CharInfo") continue;
            std::vector<std::string> sprites;
            // A component may name one sprite, a list of frames, or both. The names are collected
            // first so that each goes through the same check.
            if (c.contains("sprite")) sprites.push_back(c["sprite"]);
            if (c.contains("frames"))
                for (auto& f : c["frames"]) sprites.push_back(f);
            for (const auto& s : sprites) {
                SCOPED_TRACE(s);
                std::ifstream in(kResources / (s + ".json"));
                ASSERT_TRUE(in) << s;
                std::stringstream ss;
                ss << in.rdbuf();
                // The recipe is parsed from the file's text, so a file that exists but is
                // malformed fails too.
                EXPECT_NO_THROW(ParseSpriteRecipe(ss.str()));
            }
        }
    }
}

TEST_F(FighterContentTest, IdsKindsAndHeroStatisticsMatchTheirPaths) {
    std::set<int> bossIds;
    for (const Entry& e : BoardTemplates()) {
        SCOPED_TRACE(e.path);
        const BotController* bot = Resources::Load<BotController>(e.path);
        ASSERT_NE(bot, nullptr);
        EXPECT_GT(bot->MaxHp, 0);
        EXPECT_GT(bot->atk, 0);
        EXPECT_EQ(bot->isBoss, e.boss);
        EXPECT_NE(bot->impact.get(), nullptr);
        EXPECT_NE(bot->charInfo.get(), nullptr);
        // Bosses are checked apart: their ids are gathered for the comparison at the end, they
        // must be melee and carry gold, and the checks on path number and card text are skipped.
        if (e.boss) {
            bossIds.insert(bot->id);
            EXPECT_TRUE(bot->isMelee());
            EXPECT_NE(bot->gold.get(), nullptr);
            continue;
        }
        EXPECT_EQ(bot->id, e.id);
        // The id decides the kind for heroes and enemies alike: below 12 is ranged, 12 and above
        // is melee.
        EXPECT_EQ(bot->isMelee(), e.id >= 12);
        // Bosses have already left the loop, so a path without "Enemy" is a hero's.
        const bool hero = e.path.find("Enemy") == std::string::npos;
        if (hero) {
            // The card text is the value, or its thousands truncated.
            EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(bot->MaxHp), GameParam::GetHpById(e.id));
            EXPECT_EQ(AbbrevationUtility::AbbreviateNumber(bot->atk), GameParam::GetAtkById(e.id));
            // Heroes carry no reward object, while enemies need both a reward and a win object.
            EXPECT_EQ(bot->reward.get(), nullptr);
        } else {
            EXPECT_NE(bot->reward.get(), nullptr);
            EXPECT_NE(bot->winObj.get(), nullptr);
        }
    }
    // The eleven multiplier ids each once; the twelfth boss keeps the base statistics (id 0).
    std::set<int> expected = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    // Twelve bosses filling a set of twelve ids means that no id is used twice.
    EXPECT_EQ(bossIds, expected);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(Resources::Load<BotController>("Prefabs/Characters/Boss" + std::to_string(k))->id, FighterContent::BossId(k));
}

TEST_F(FighterContentTest, CardRangesAreFilledByTheKindsGrowth) {
    // Hero 17's health is shown as "1K": 627 grown by the melee ratio 627 / 267.
    EXPECT_EQ(Resources::Load<BotController>("Prefabs/Characters/17")->MaxHp, 1472);
    // Within each kind every step grows.
    for (int first : {1, 12}) {
        // Compares neighbours within 1 to 11 and within 12 to 22, but not 11 with 12, where the
        // kind changes. Health must rise at every step; attack may stay equal.
        for (int id = first + 1; id < first + 11; ++id) {
            const auto* a = Resources::Load<BotController>("Prefabs/Characters/" + std::to_string(id - 1));
            const auto* b = Resources::Load<BotController>("Prefabs/Characters/" + std::to_string(id));
            EXPECT_LT(a->MaxHp, b->MaxHp) << id;
            EXPECT_LE(a->atk, b->atk) << id;
        }
    }
}

TEST_F(FighterContentTest, AnimatorsCarryEveryStateAndEventTemplatesTheirHit) {
    for (const Entry& e : BoardTemplates()) {
        SCOPED_TRACE(e.path);
        GameObject* tpl = Resources::Load<GameObject>(e.path);
        const auto* bot = tpl->GetComponent<BotController>();
        const auto* anim = tpl->GetComponentInChildren<Animator>(true);
        ASSERT_NE(anim, nullptr);
        // These states must exist in every template, bosses included, so a fighter can be asked
        // for any of them.
        for (const char* s : {"idle", "run", "attack", "die", "Victory", "picking"}) EXPECT_TRUE(anim->HasState(s)) << s;
        bool hitEvent = false;
        for (const auto& st : anim->states)
            for (const auto& ev : st.events) hitEvent |= st.name == "attack" && ev.function == "HitTarget";
        // The flag and the event must go together. With the flag set the delayed hit is switched
        // off, so a template without the event would swing and deal no damage.
        EXPECT_EQ(hitEvent, bot->shallDealDmgByEvent);
        if (hitEvent) {
            // The receiver of the event has to sit on the same object as the animator.
            EXPECT_NE(anim->gameObject()->GetComponent<BotAnimatorEvent>(), nullptr);
        }
        // Heroes are picked by their cell: no collider of theirs may stand in the board's ray.
        for (const BoxCollider* c : tpl->GetComponentsInChildren<BoxCollider>(true))
            EXPECT_EQ(1 << c->gameObject()->layer(), Physics::IgnoreRaycastLayer) << c->gameObject()->name();
    }
}

TEST_F(FighterContentTest, EveryOnHitEffectAndBothChoosersAreCarried) {
    std::set<std::string> seen;
    for (const Entry& e : BoardTemplates()) {
        GameObject* tpl = Resources::Load<GameObject>(e.path);
        // On-hit components sit on the fighter's root, while attack components are searched for in
        // the tree of its impact prefab. Both go into one set by type name.
        for (auto* c : tpl->GetComponents<HitParam>()) seen.insert(Types::Of(*c)->name);
        const auto* bot = tpl->GetComponent<BotController>();
        for (auto* a : bot->impact->GetComponentsInChildren<AttackParam>(true)) seen.insert(Types::Of(*a)->name);
    }
    // Each effect has to appear on at least one template; which one carries it does not matter.
    // Removing the last user of an effect fails here.
    for (const char* t : {"HealthHit", "KillHealthHit", "TeamHealthHit", "HpWashHit", "PredatorHit", "KillBonusRate",
                          "CriticalHit", "CritHealthHit", "RandomHit"})
        EXPECT_TRUE(seen.count(t)) << t;
}

TEST_F(FighterContentTest, HeroTwelveAndEnemyTwelveFightToAnEnd) {
    GameObject* hero = Instantiate(Resources::Load<GameObject>("Prefabs/Characters/12"), Vector3(0, 0, -3), Quaternion::identity(), nullptr);
    GameObject* enemy = Instantiate(Resources::Load<GameObject>("Prefabs/Characters/Enemy12"), Vector3(0, 0, 3),
                                    Quaternion::Euler(0, 180, 0), nullptr);
    auto* h = hero->GetComponent<BotController>();
    auto* en = enemy->GetComponent<BotController>();
    // The side is set by hand because these fighters come straight from their templates, and it is
    // set before they are registered and take their first step.
    h->type = PLAYER;
    en->type = ENEMY;
    BotsManager::Instance()->AddPlayer(h);
    BotsManager::Instance()->AddEnemy(en);
    int finished = 0;
    // A local object with a member function, so the listener can be removed again with the same
    // pair of arguments.
    struct Listener {
        int* count;
        void On() { ++*count; }
    } listener{&finished};
    Signals::Get<OnFinishFightSignal>().AddListener(&listener, &Listener::On);
    Step();
    Signals::Get<OnStartFightSignal>().Dispatch();
    // Stops at the first finish signal or after two minutes of frames, whichever comes first.
    for (int i = 0; i < 60 * 120 && finished == 0; ++i) Step();
    // Must happen before the function returns, because the listener lives on the stack and the
    // signal would otherwise keep a pointer to it.
    Signals::Get<OnFinishFightSignal>().RemoveListener(&listener, &Listener::On);
    // The count also shows that the end was signalled once and not repeated for the second
    // fighter.
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(h->isDie != en->isDie) << "one side must have fallen";
    EXPECT_FALSE(h->startFight);
    EXPECT_FALSE(en->startFight);
}

}  // namespace

namespace {

// The death effect shows where a fighter falls, and not when it appears.
TEST_F(FighterContentTest, TheDeathEffectPlaysOnlyWhenTheFighterDies) {
    GameObject* hero = Instantiate(Resources::Load<GameObject>("Prefabs/Characters/12"), Vector3(3, 0, -5),
                                   Quaternion::identity());
    auto* bot = hero->GetComponent<BotController>();
    ASSERT_NE(bot, nullptr);
    ASSERT_TRUE(bot->deathObj);
    // Ten frames give an effect that wrongly plays on appearance time to emit particles.
    Step(10);
    // Counts systems that hold live particles instead of systems that exist, since the death
    // object is already part of the fighter while it lives.
    auto playing = [] {
        int n = 0;
        for (auto* ps : FindObjectsOfType<ParticleSystem>())
            if (!ps->particles().empty()) ++n;
        return n;
    };
    EXPECT_EQ(playing(), 0);
    // Sets the flag directly because no fight is started here, and a fighter outside a fight
    // ignores damage.
    bot->startFight = true;
    bot->TakeDame(bot->hp + 5, nullptr);
    Step(10);
    EXPECT_GT(playing(), 0);
}

}  // namespace
