#pragma once
// The merge board: 15 cells of heroes on the player's side, the enemies mirrored opposite, the
// drag/drop/swap/merge handling of the pointer while a level is prepared, and the placing of
// bought heroes.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"

class BotController;

enum EffectType : std::int32_t { BUY_MELEE = 0, BUY_RANGER = 1, MERGE_MELEE = 2, MERGE_RANGER = 3 };

// Shows the buy and merge effects on a cell; each copy lives 1.2 s.
class EffectSpawn : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> buyMelee;
    engine::Ref<engine::GameObject> buyRanger;
    engine::Ref<engine::GameObject> mergeMelee;
    engine::Ref<engine::GameObject> mergeRanger;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, buyMelee, buyRanger, mergeMelee, mergeRanger)

    static constexpr float kLifetime = 1.2f;

    // The copy made (null when the scene set no template for `type`).
    engine::GameObject* PlayEffect(EffectType type, engine::Transform* plane);
};

// One board cell: the hero standing on it and the four looks of its renderer.
class GridCellController : public engine::Behaviour {
public:
    engine::Ref<BotController> Character;
    engine::Ref<engine::Material> normalMat;
    engine::Ref<engine::Material> greenMat;
    engine::Ref<engine::Material> blueMat;
    engine::Ref<engine::Material> firstGridMat;
    engine::Ref<engine::MeshRenderer> meshRenderer;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, Character, normalMat, greenMat, blueMat, firstGridMat, meshRenderer)

    static constexpr const char* kTag = "GridCell";

    void Start() override;

    void ChangeToGreenMat();
    void ResetMat();
    void ChangeToBlueMat();
    void ChangeToFirstGridMat();

    // The hero on the cell; a destroyed one (or one whose destruction is pending) counts as none.
    BotController* hero() const;

private:
    void Show(engine::Material* m);
};

class MergeController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> playerTrans;
    engine::Ref<engine::Transform> enemyTrans;
    std::vector<engine::Ref<GridCellController>> listGridPlane;
    engine::Ref<engine::GameObject> tutorialOverlay;
    engine::Ref<EffectSpawn> effectSpawn;
    engine::Ref<GridCellController> firstCell;
    engine::Ref<GridCellController> selectingCell;
    engine::Ref<BotController> pickingChar;
    bool firstTimeLoad = false;
    std::int32_t MAX_MELEE = 21;
    std::int32_t MAX_RANGER = 10;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, playerTrans, enemyTrans, listGridPlane, tutorialOverlay, effectSpawn,
                            firstCell, selectingCell, pickingChar, firstTimeLoad, MAX_MELEE, MAX_RANGER)

    static constexpr float kHoldHeight = 3.0f;
    static constexpr float kMoveTime = 0.25f;

    // Puts the level GameParam::Level on the board: the heroes on their cells, the enemies (or
    // the boss) opposite.
    void LoadMap();

    // Pointer handling while the level is prepared.
    void Update() override;

    // A bought hero on the free cell with the highest index; false (and nothing changes) when
    // every cell holds a hero.
    bool NewMelee();
    bool NewRanger();
    void NewRangerTutorial();
    void NewMeleeTutorial(int currentMelee);

    // Copies the cells' hero ids into GameParam::ListCharIdx and stores the board.
    void UpdateListCharIdx();

    // Whether two heroes of this id merge: only below the highest of their kind (ranged ids up to
    // 11, melee from 12), so a stored board holding a hero at or past it keeps that hero.
    bool Mergeable(int id) const { return id > 0 && id < (id <= 11 ? MAX_RANGER : MAX_MELEE); }

    GridCellController* cell(int index) const;
    int cellCount() const { return static_cast<int>(listGridPlane.size()); }

    // The boss statistics of level index `level` for a boss template of `bossId`.
    struct Stats {
        int MaxHp;
        int atk;
    };
    static Stats BossStats(int level, int bossId);
    // An enemy template's statistics on a level past the table (unchanged below index 301).
    static Stats LateEnemyStats(int level, Stats base);

private:
    BotController* CreateHero(int id, GridCellController* cell);
    BotController* CreateEnemy(const std::string& path, engine::Vector3 position);
    void PlaceBought(int id, GridCellController* cell, EffectType effect);

    bool IsMergePartner(const GridCellController* c) const;
    void PickUp(GridCellController* c);
    void ReleaseTarget();
    void TakeTarget(GridCellController* c);
    void Drop();
    void SetCanStartFight(bool value);
};
