/*
 * Holds the fighters of both sides and answers who is nearest to whom. Registration prepares a
 * fighter before listing it, and enemies also add to a shared health total. Fighters look up their
 * targets here on each attack step, and bullets do so when they lose theirs. Taking the last
 * fighter off a list sends the finish signal, to which the fighters react by stopping.
 */
#include "gameplay/bots_manager.h"

#include <algorithm>
#include <limits>

#include "engine/core/reset.h"
#include "engine/math/mathf.h"
#include "flow/signals.h"
#include "gameplay/bot_controller.h"

using engine::Ref;

Ref<BotsManager> BotsManager::instance;

namespace {
const engine::ResetHook resetRegistry([] { BotsManager::instance = nullptr; });
}  // namespace

BotsManager* BotsManager::Instance() {
    if (instance) return instance.get();
    // An object already in the scene is preferred; a new one is made only when the search finds
    // none.
    instance = engine::FindObjectOfType<BotsManager>();
    if (!instance) {
        engine::GameObject* go = engine::GameObject::Create("BotsManager");
        BotsManager* created = go->AddComponent<BotsManager>();
        instance = created;
    }
    return instance.get();
}

void BotsManager::Awake() {
    if (instance && instance.get() != this) {
        // The first registry stays; a second one removes its whole object, so the lists are never
        // split between two.
        engine::Destroy(gameObject());
        return;
    }
    instance = this;
}

void BotsManager::AddPlayer(BotController* player) {
    if (!player) return;
    player->InitCharInfo();
    listPlayer.emplace_back(player);
}

void BotsManager::AddEnemy(BotController* enemy) {
    if (!enemy) return;
    enemy->InitCharInfo();
    // Far levels saturate the enemies' health; their sum stays at the largest int as well.
    enemyHP = engine::Mathf::ClampToInt(std::int64_t{enemyHP} + enemy->MaxHp);
    listEnemy.emplace_back(enemy);
}

void BotsManager::Remove(std::vector<Ref<BotController>>& list, BotController* bot) {
    auto it = std::find_if(list.begin(), list.end(), [bot](const Ref<BotController>& r) { return r.get() == bot; });
    // A fighter not on the list changes nothing, so a repeated removal from an emptied list does
    // not send the finish signal again.
    if (bot == nullptr || it == list.end()) return;
    list.erase(it);
    // A fighter destroyed without being removed would hold the fight open for ever.
    std::erase_if(list, [](const Ref<BotController>& r) { return !r; });
    if (list.empty()) engine::Signals::Get<OnFinishFightSignal>().Dispatch();
}

void BotsManager::RemovePlayer(BotController* player) { Remove(listPlayer, player); }
void BotsManager::RemoveEnemy(BotController* enemy) { Remove(listEnemy, enemy); }

// Clearing sends no finish signal, unlike removing the last fighter.
void BotsManager::ClearListPlayer() { listPlayer.clear(); }

void BotsManager::ClearListEnemy() {
    enemyHP = 0;
    reward = 0;
    listEnemy.clear();
}

std::vector<BotController*> BotsManager::FindBots(BotType type, engine::Vector3, float) const {
    std::vector<BotController*> out;
    for (const auto& r : type == ENEMY ? listEnemy : listPlayer)
        if (r) out.push_back(r.get());
    return out;
}

BotController* BotsManager::FindNearOp(const BotController* bot) const {
    return bot ? Nearest(bot, bot->type) : nullptr;
}

// Lets a search start from one fighter but serve another side: a spreading bullet passes a struck
// enemy with PLAYER, which searches listEnemy.
BotController* BotsManager::FindNearOp(const BotController* bot, BotType overrideType) const {
    return bot ? Nearest(bot, overrideType) : nullptr;
}

BotController* BotsManager::Nearest(const BotController* bot, BotType side) const {
    // `side` is the searching side, so the list taken is the other one. Health is not tested; a
    // fighter leaves the search by being removed or destroyed.
    const auto& list = side == PLAYER ? listEnemy : listPlayer;
    const engine::Vector3 from = bot->transform()->position();
    BotController* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (const auto& r : list) {
        BotController* c = r.get();
        if (!c) continue;
        const float d = engine::Vector3::Distance(from, c->transform()->position());
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    return best;
}
