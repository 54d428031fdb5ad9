// Board loading, the drag of heroes between cells, merging and buying.
#include "gameplay/board.h"

#include <algorithm>
#include <cmath>

#include "engine/core/resources.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/store/prefs.h"
#include "engine/tween/shortcuts.h"
#include "flow/char_info.h"
#include "flow/level_loop.h"
#include "flow/popups.h"
#include "flow/signals.h"
#include "framework/audio.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/game_param.h"
#include "gameplay/level_data.h"

using namespace engine;

namespace {
const Color kGreen(0, 1, 0, 1);
const Color kCyan(0, 1, 1, 1);
const Color kRed(1, 0, 0, 1);

constexpr const char* kTutorialKey = "Tutorial";
// The centre of the 15 cells: with five cells to a row, index 7 is the third cell of the second
// row.
constexpr int kBossCell = 7;

Outline* OutlineOf(BotController* bot) { return bot ? bot->GetComponentInChildren<Outline>(true) : nullptr; }

void SetOutline(BotController* bot, bool on) {
    if (Outline* o = OutlineOf(bot)) o->setEnabled(on);
}

void SetOutlineColour(BotController* bot, const Color& c) {
    if (Outline* o = OutlineOf(bot)) o->OutlineColor = c;
}

// The mirror of a player cell on the enemy side.
Vector3 Opposite(const Vector3& p) { return {p.x, p.y, -p.z}; }

// Reaches heroes through the registry's player list, so one that was not added there keeps its
// overhead display unchanged. Enemies are not touched.
void SetOverheadActive(bool active) {
    for (const auto& r : BotsManager::Instance()->listPlayer)
        if (BotController* b = r.get(); b && b->charInfo) b->charInfo->gameObject()->SetActive(active);
}

GameObject* LoadFighter(const std::string& path) {
    GameObject* tpl = Resources::Load<GameObject>(path);
    if (!tpl) Log::Error("No fighter template \"" + path + "\"");
    return tpl;
}
}  // namespace

// ---------------------------------------------------------------- EffectSpawn

GameObject* EffectSpawn::PlayEffect(EffectType type, Transform* plane) {
    const Ref<GameObject>* tpl = nullptr;
    switch (type) {
        case BUY_MELEE: tpl = &buyMelee; break;
        case BUY_RANGER: tpl = &buyRanger; break;
        case MERGE_MELEE: tpl = &mergeMelee; break;
        case MERGE_RANGER: tpl = &mergeRanger; break;
    }
    // Covers a type outside the four cases, a template left unset and a missing cell alike.
    if (!tpl || !*tpl || !plane) return nullptr;
    GameObject* copy = Instantiate(tpl->get(), plane->position() + Vector3(0, 1, 0), transform()->rotation());
    Destroy(copy, kLifetime);
    return copy;
}

// ---------------------------------------------------------------- GridCellController

void GridCellController::Start() { meshRenderer = GetComponent<MeshRenderer>(); }

void GridCellController::Show(Material* m) {
    // Fetched here as well, since a cell may be recoloured before its Start has run.
    if (!meshRenderer) meshRenderer = GetComponent<MeshRenderer>();
    if (MeshRenderer* r = meshRenderer.get()) r->setMaterial(m);
}

void GridCellController::ChangeToGreenMat() { Show(greenMat.get()); }
void GridCellController::ResetMat() { Show(normalMat.get()); }
void GridCellController::ChangeToBlueMat() { Show(blueMat.get()); }
void GridCellController::ChangeToFirstGridMat() { Show(firstGridMat.get()); }

BotController* GridCellController::hero() const {
    // The code below reads occupancy through this method and not from Character, so a hero
    // destroyed earlier in the same frame already leaves its cell free.
    BotController* b = Character.get();
    return b && !b->gameObject()->destroyRequested() ? b : nullptr;
}

// ---------------------------------------------------------------- MergeController: loading

GridCellController* MergeController::cell(int index) const {
    if (index < 0 || index >= cellCount()) return nullptr;
    return listGridPlane[static_cast<std::size_t>(index)].get();
}

// Level 4 gives a base of 1335 / 5 = 267 health and 200 / 5 = 40 attack. Boss 7 then doubles the
// attack to 80 and takes 15 times that, 1200, as health; boss 1 gets 90 attack and keeps the 267.
MergeController::Stats MergeController::BossStats(int level, int bossId) {
    // In 64 bits and saturated: the formulas outgrow an int long before the level does.
    Stats s{Mathf::ClampToInt((267 * std::int64_t{level} + 267) / 5), Mathf::ClampToInt((40 * std::int64_t{level} + 40) / 5)};
    struct Mult {
        float a;
        float h;  // 0: keep the base health
    };
    static constexpr Mult kMult[12] = {{0, 0},     {2.25f, 0},  {1.4f, 10},  {1.5f, 7.5f},
                                       {1.7f, 7.5f}, {1.5f, 11}, {2, 18},     {2, 15},
                                       {2, 10},    {2.25f, 10}, {1.25f, 17}, {0.25f, 100}};
    // Other ids keep the base values. The check also keeps the index inside the table, whose row 0
    // only pads it so that ids index it directly.
    if (bossId < 1 || bossId > 11) return s;
    const Mult m = kMult[bossId];
    const int t = Mathf::TruncateToInt(static_cast<float>(s.atk) * m.a);
    s.atk = t;
    // Health comes from the attack already scaled and truncated, not from the base health, so
    // changing an attack factor moves the health too.
    if (m.h != 0) s.MaxHp = Mathf::TruncateToInt(static_cast<float>(t) * m.h);
    return s;
}

MergeController::Stats MergeController::LateEnemyStats(int level, Stats base) {
    if (level < static_cast<int>(LevelData::kRowCount)) return base;
    // Adds one more base value per 100 levels: level 350 gives f = 1.5, turning 200 health and 30
    // attack into 300 and 45.
    const float f = static_cast<float>(level - 300) / 100.0f + 1.0f;
    return {Mathf::TruncateToInt(f * static_cast<float>(base.MaxHp)), Mathf::TruncateToInt(f * static_cast<float>(base.atk))};
}

// Puts the new hero on the cell, replacing whatever Character held, but does not register it: the
// caller adds it to BotsManager. On failure the result is null and the cell keeps its old
// reference.
BotController* MergeController::CreateHero(int id, GridCellController* c) {
    GameObject* tpl = LoadFighter("Prefabs/Characters/" + std::to_string(id));
    if (!tpl || !c) return nullptr;
    GameObject* go = Instantiate(tpl, c->transform()->position(), Quaternion::identity(), playerTrans.get());
    BotController* bot = go->GetComponent<BotController>();
    if (!bot) {
        Log::Error("Fighter template \"Prefabs/Characters/" + std::to_string(id) + "\" has no BotController");
        Destroy(go);
        return nullptr;
    }
    c->Character = bot;
    bot->type = PLAYER;
    return bot;
}

// Enemies are turned by 180 degrees to face the player's side and belong to no cell; the caller
// sets their statistics and registers them.
BotController* MergeController::CreateEnemy(const std::string& path, Vector3 position) {
    GameObject* tpl = LoadFighter(path);
    if (!tpl) return nullptr;
    GameObject* go = Instantiate(tpl, position, Quaternion::Euler(0, 180, 0), enemyTrans.get());
    BotController* bot = go->GetComponent<BotController>();
    if (!bot) {
        Log::Error("Fighter template \"" + path + "\" has no BotController");
        Destroy(go);
        return nullptr;
    }
    bot->type = ENEMY;
    return bot;
}

void MergeController::LoadMap() {
    BotsManager* registry = BotsManager::Instance();
    // The player list is rebuilt from the cells on each load, so it must be empty before the loops
    // below add to it.
    registry->ClearListPlayer();

    // The first load creates heroes from the stored ids; later loads keep the heroes already
    // standing on the cells and only reset or replace them.
    if (firstTimeLoad) {
        if (GameParam::ListCharIdx.size() != static_cast<std::size_t>(GameParam::kCells)) GameParam::LoadListCharIdx();
        const int n = std::min(cellCount(), static_cast<int>(GameParam::ListCharIdx.size()));
        for (int i = 0; i < n; ++i) {
            const int id = GameParam::ListCharIdx[static_cast<std::size_t>(i)];
            // An id of 0 marks an empty cell, here and in the enemy rows below.
            if (id == 0) continue;
            Log::Info("param: " + std::to_string(id));
            if (BotController* bot = CreateHero(id, cell(i))) registry->AddPlayer(bot);
        }
        firstTimeLoad = false;
    } else {
        for (int i = 0; i < cellCount(); ++i) {
            GridCellController* c = cell(i);
            BotController* bot = c ? c->hero() : nullptr;
            if (!bot) continue;
            if (bot->shallReInstance) {
                // The id is copied before the old hero goes, because its replacement is made from
                // the same template. If that creation fails, the cell stays empty.
                const int id = bot->id;
                c->Character = nullptr;
                Destroy(bot->gameObject());
                bot = CreateHero(id, c);
                if (!bot) continue;
            } else {
                bot->PlayAnim("idle");
                bot->transform()->setPosition(c->transform()->position());
                bot->transform()->setRotation(Quaternion::identity());
            }
            registry->AddPlayer(bot);
        }
    }

    registry->ClearListEnemy();
    if (Transform* parent = enemyTrans.get()) {
        // Walking forward relies on Destroy taking effect later: the children stay attached during
        // the loop, so no index shifts.
        for (int i = 0; i < parent->childCount(); ++i) Destroy(parent->GetChild(i)->gameObject());
    }

    const int L = GameParam::Level;
    // A boss level holds the boss alone, so this branch returns before the enemy table is read.
    if (GameParam::IsBossLevel(L)) {
        const int k = GameParam::Theme(L);
        GridCellController* middle = cell(kBossCell);
        if (!middle) return;
        BotController* boss =
            CreateEnemy("Prefabs/Characters/Boss" + std::to_string(k), Opposite(middle->transform()->position()));
        if (!boss) return;
        // The theme picks the template, but the multipliers follow the id stored in that template.
        const Stats s = BossStats(L, boss->id);
        boss->MaxHp = s.MaxHp;
        boss->atk = s.atk;
        registry->AddEnemy(boss);
        if (boss->charInfo) boss->charInfo->ShowStar(false);
        return;
    }

    // Past the table the last row comes back with stronger enemies.
    const auto& row = LevelData::ListEnemyIdx[static_cast<std::size_t>(std::clamp(L, 0, static_cast<int>(LevelData::kRowCount) - 1))];
    // The smallest of the three sizes, so neither a short board nor a short row is read past its
    // end.
    const int n = std::min({cellCount(), static_cast<int>(row.size()), GameParam::kCells});
    for (int i = 0; i < n; ++i) {
        const int e = row[static_cast<std::size_t>(i)];
        if (e == 0) continue;
        BotController* enemy =
            CreateEnemy("Prefabs/Characters/Enemy" + std::to_string(e), Opposite(cell(i)->transform()->position()));
        if (!enemy) continue;
        // The template's own values are the base, given in the order of Stats: health first, then
        // attack.
        const Stats s = LateEnemyStats(L, {enemy->MaxHp, enemy->atk});
        enemy->atk = s.atk;
        enemy->MaxHp = s.MaxHp;
        registry->AddEnemy(enemy);
    }
}

// ---------------------------------------------------------------- MergeController: the drag

void MergeController::SetCanStartFight(bool value) {
    if (UIController* ui = GetComponent<UIController>()) ui->canStartFight = value;
}

bool MergeController::IsMergePartner(const GridCellController* c) const {
    BotController* held = pickingChar.get();
    // The start cell is ruled out because it still refers to the held hero until Drop.
    if (!held || !c || c == firstCell.get()) return false;
    BotController* other = c->hero();
    return other && other != held && other->id == held->id && Mergeable(held->id);
}

// The cell must hold a hero; Update checks that first. The cell's Character is left as it is
// during the drag, so abandoning a target needs no repair of the board.
void MergeController::PickUp(GridCellController* c) {
    BotController* h = c->hero();
    // No fight may start while a hero is in the air; Drop lifts this once the hero has landed or
    // merged.
    SetCanStartFight(false);
    pickingChar = h;
    SetOutline(h, true);
    // A slide left from an earlier drop would pull against the pointer, and its completion would
    // allow the fight in mid-drag. Passing false stops it without completing it.
    DOTween::Kill(h->transform(), false);
    h->PlayAnim("picking");
    firstCell = c;
    selectingCell = c;
    c->ChangeToGreenMat();
    if (Mergeable(h->id)) {
        for (const auto& cr : listGridPlane)
            if (BotController* b = cr ? cr->hero() : nullptr; b && b->id == h->id) SetOutline(b, true);
    }
    SetOverheadActive(false);
    GameParam::Haptic();
}

// Undoes the look of the current target, so it has to run before selectingCell is changed.
void MergeController::ReleaseTarget() {
    GridCellController* s = selectingCell.get();
    if (!s) return;
    s->ResetMat();
    if (IsMergePartner(s)) SetOutlineColour(s->hero(), kGreen);
}

void MergeController::TakeTarget(GridCellController* c) {
    selectingCell = c;
    c->ChangeToGreenMat();
    if (IsMergePartner(c)) {
        SetOutlineColour(c->hero(), kCyan);
        // Blue replaces the green set just above, marking a drop that will merge and not swap.
        c->ChangeToBlueMat();
    }
}

void MergeController::Update() {
    if (GameParam::gameState != PREPARING) return;
    if (!PopupController::Instance()->CanMergeCheck()) return;
    if (tutorialOverlay && tutorialOverlay->activeInHierarchy()) return;

    if (Input::GetMouseButton(0)) {
        Camera* cam = Camera::main();
        RaycastHit hit;
        // When the ray hits nothing, the hero and the target stay as they were on the last hit.
        if (cam && Physics::Raycast(cam->ScreenPointToRay(Input::mousePosition()), hit)) {
            BotController* held = pickingChar.get();
            if (held) {
                held->transform()->setPosition({hit.point.x, kHoldHeight, hit.point.z});
                // Painted before the target is handled, so that the target's colour wins when the
                // pointer is over the start cell.
                if (firstCell) firstCell->ChangeToFirstGridMat();
            }
            GameObject* hitObject = hit.collider ? hit.collider->gameObject() : nullptr;
            GridCellController* c = hitObject && hitObject->CompareTag(GridCellController::kTag)
                                        ? hitObject->GetComponent<GridCellController>()
                                        : nullptr;
            if (c) {
                if (!held) {
                    // GetMouseButton holds for as long as the button is down, so a press on an
                    // empty cell can still slide onto a hero and pick it up.
                    if (!c->hero()) return;
                    PickUp(c);
                } else if (c != selectingCell.get()) {
                    SetOutlineColour(held, kGreen);
                    ReleaseTarget();
                    TakeTarget(c);
                    GameParam::LightHaptic();
                } else if (c == firstCell.get()) {
                    // The pointer rests on the start cell, which was repainted above, so its
                    // target look is put back each frame. This also turns a red outline green when
                    // the hero returns from outside the board.
                    SetOutlineColour(held, kGreen);
                    ReleaseTarget();
                    TakeTarget(c);
                }
            } else if (held) {
                SetOutlineColour(held, kRed);
                ReleaseTarget();
                // Off the board the target falls back to the start cell, so letting go there sends
                // the hero home.
                selectingCell = firstCell;
                if (firstCell) firstCell->ChangeToFirstGridMat();
            }
        }
    }

    if (Input::GetMouseButtonUp(0) && selectingCell && pickingChar) Drop();
}

void MergeController::Drop() {
    BotController* H = pickingChar.get();
    GridCellController* T = selectingCell.get();
    GridCellController* F = firstCell.get();
    BotController* O = T->hero();
    BotsManager* registry = BotsManager::Instance();
    // Decided before any cell changes. An empty target means a move, a hero of another id or one
    // that cannot merge means a swap, and the start cell gives O equal to H, which is a return.
    const bool merge = O && O != H && O->id == H->id && Mergeable(H->id);

    if (!merge) {
        SetOutline(H, false);
        if (F) {
            // O is the hero that stood on the target, so this covers a swap; a null O empties the
            // start cell, and on a return H simply stays.
            F->Character = O;
            if (O) DOMove(O->transform(), F->transform()->position(), kMoveTime);
        }
        T->Character = H;
        // On a return the move just started above was for H itself; it is stopped here so that
        // only the move with the completion below runs.
        DOTween::Kill(H->transform(), false);
        Ref<MergeController> self(this);
        // The fight is allowed only when the hero arrives. The Ref covers a board destroyed during
        // the 0.25 s.
        DOMove(H->transform(), T->transform()->position(), kMoveTime).OnComplete([self] {
            if (self) self->SetCanStartFight(true);
        });
        H->PlayAnim("idle");
        GameParam::LightHaptic();
        Tavo::Audio::Play(Tavo::AudioList::MoveHero, 1);
        // Moves the tutorial on only from step 1; the merge branch does the same from step 4 to 5.
        if (PlayerPrefs::GetInt(kTutorialKey, 0) == 1) PlayerPrefs::SetInt(kTutorialKey, 2);
    } else {
        // Two heroes of this id become one of id + 1 on the target cell. Both leave the registry
        // before they are destroyed, so the player list keeps no reference to them.
        const int id = H->id;
        registry->RemovePlayer(H);
        registry->RemovePlayer(O);
        if (F) F->Character = nullptr;
        Destroy(O->gameObject());
        Destroy(H->gameObject());
        pickingChar = nullptr;
        if (effectSpawn) effectSpawn->PlayEffect(id <= MAX_RANGER ? MERGE_RANGER : MERGE_MELEE, T->transform());
        T->Character = nullptr;
        BotController* made = CreateHero(id + 1, T);
        const int next = id + 1;
        // The popup appears when the new id exceeds the highest recorded for its kind: two heroes
        // of id 3 make a 4, which is announced if MaxRanger is 3 or less.
        if (next > (next <= 11 ? GameParam::MaxRanger : GameParam::MaxMelee)) {
            PopupController::Instance()->ShowHeroInfoPopup(next, true);
            GameParam::ListNewHero.push_back(next);
        }
        if (made) registry->AddPlayer(made);
        Signals::Get<OnUpdateMapSignal>().Dispatch();
        GameParam::LightHaptic();
        if (PlayerPrefs::GetInt(kTutorialKey, 0) == 4) PlayerPrefs::SetInt(kTutorialKey, 5);
        // Nothing slides after a merge, so the fight is allowed at once.
        SetCanStartFight(true);
    }

    // Runs after both branches have settled the cells, so the stored board matches what the player
    // sees.
    UpdateListCharIdx();
    Signals::Get<OnUpdateTutStep>().Dispatch();
    T->ResetMat();
    // Covers the whole board, because PickUp may have outlined each hero with the same id.
    for (const auto& cr : listGridPlane) {
        if (BotController* b = cr ? cr->hero() : nullptr) {
            SetOutlineColour(b, kGreen);
            SetOutline(b, false);
        }
    }
    SetOverheadActive(true);
    if (F) F->ResetMat();
    // Clearing these ends the drag; with pickingChar null, the next press starts a new pick-up.
    firstCell = nullptr;
    selectingCell = nullptr;
    pickingChar = nullptr;
}

// ---------------------------------------------------------------- MergeController: buying

void MergeController::UpdateListCharIdx() {
    // The list has kCells entries even on a smaller board, with 0 for empty cells, which is the
    // size LoadMap expects.
    std::vector<std::int32_t> ids(static_cast<std::size_t>(GameParam::kCells), 0);
    const int n = std::min(cellCount(), GameParam::kCells);
    for (int i = 0; i < n; ++i)
        if (BotController* b = cell(i) ? cell(i)->hero() : nullptr) ids[static_cast<std::size_t>(i)] = b->id;
    GameParam::ListCharIdx = std::move(ids);
    GameParam::SaveListCharIdx();
}

// The cell must be free, since CreateHero overwrites its reference. The board is stored after the
// hero is placed, so the purchase is part of what is saved.
void MergeController::PlaceBought(int id, GridCellController* c, EffectType effect) {
    if (!c) return;
    if (effectSpawn) effectSpawn->PlayEffect(effect, c->transform());
    if (BotController* bot = CreateHero(id, c)) BotsManager::Instance()->AddPlayer(bot);
    UpdateListCharIdx();
    Signals::Get<OnUpdateMapSignal>().Dispatch();
}

namespace {
GridCellController* LastFree(const MergeController& m) {
    // On a full-sized board the search starts at cell 14 and ends at cell 0.
    for (int i = m.cellCount() - 1; i >= 0; --i)
        if (GridCellController* c = m.cell(i); c && !c->hero()) return c;
    return nullptr;
}
}  // namespace

bool MergeController::NewMelee() {
    GridCellController* c = LastFree(*this);
    if (!c) return false;
    // 12 is the lowest melee id, as 1 is the lowest ranged one, so a bought hero starts at the
    // bottom of its kind.
    PlaceBought(12, c, BUY_MELEE);
    return true;
}

bool MergeController::NewRanger() {
    GridCellController* c = LastFree(*this);
    if (!c) return false;
    PlaceBought(1, c, BUY_RANGER);
    return true;
}

void MergeController::NewRangerTutorial() {
    // Cell 11 is free on the board the tutorial starts from; never put a hero over another one.
    GridCellController* c = cell(11);
    if (!c || c->hero()) c = LastFree(*this);
    if (c) PlaceBought(1, c, BUY_RANGER);
}

void MergeController::NewMeleeTutorial(int currentMelee) {
    const int n = cellCount();
    const int candidates[4] = {currentMelee - 1, currentMelee + 1, currentMelee - 5, currentMelee + 5};
    // Side neighbours must share the row of five: from cell 9, cell 10 is refused because 9 / 5 is
    // 1 and 10 / 5 is 2, leaving 8, 4 and 14. The test for >= 0 is needed as well, since -1 / 5 is
    // 0 in C++ and would pass as the row of cell 0.
    const bool allowed[4] = {
        currentMelee - 1 >= 0 && currentMelee / 5 == (currentMelee - 1) / 5,
        currentMelee + 1 < n && currentMelee / 5 == (currentMelee + 1) / 5,
        currentMelee - 5 >= 0,
        currentMelee + 5 < n,
    };
    // The first free neighbour wins, tried in the order index - 1, + 1, - 5, + 5. If none is free,
    // nothing is placed and only the warning is logged.
    for (int k = 0; k < 4; ++k) {
        GridCellController* c = allowed[k] ? cell(candidates[k]) : nullptr;
        if (c && !c->hero()) {
            PlaceBought(12, c, BUY_MELEE);
            return;
        }
    }
    Log::Warning("NewMeleeTutorial: no free cell beside cell " + std::to_string(currentMelee));
}
