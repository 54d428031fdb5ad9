#pragma once
// The registry of the current level's fighters: the heroes on one list, the enemies (or the boss)
// on the other. A removal that empties either list ends the fight.
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "gameplay/bot_types.h"

class BotController;

class BotsManager : public engine::Behaviour {
public:
    static engine::Ref<BotsManager> instance;
    std::vector<engine::Ref<BotController>> listPlayer;
    std::vector<engine::Ref<BotController>> listEnemy;
    std::int32_t enemyHP = 0;
    std::int64_t reward = 0;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, listPlayer, listEnemy, enemyHP, reward)

    // The registry of the scene; made on an object of its own when the scene has none.
    static BotsManager* Instance();

    void Awake() override;

    void AddPlayer(BotController* player);
    void AddEnemy(BotController* enemy);
    void RemovePlayer(BotController* player);
    void RemoveEnemy(BotController* enemy);
    void ClearListPlayer();
    void ClearListEnemy();

    // Every fighter of one side; `position` and `dst` filter nothing (callers test distance).
    std::vector<BotController*> FindBots(BotType type, engine::Vector3 position, float dst) const;
    // The nearest opponent of `bot` (of `overrideType`'s opponents when given), measured from
    // `bot`; on a tie the one registered first.
    BotController* FindNearOp(const BotController* bot) const;
    BotController* FindNearOp(const BotController* bot, BotType overrideType) const;

private:
    BotController* Nearest(const BotController* bot, BotType side) const;
    void Remove(std::vector<engine::Ref<BotController>>& list, BotController* bot);
};
