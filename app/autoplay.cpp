#include "app/autoplay.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

#include "app/gallery.h"
#include "app/scripted_input.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "flow/level_loop.h"
#include "flow/popups.h"
#include "flow/prepare_canvas.h"
#include "flow/sumup_canvas.h"
#include "flow/tutorial_canvas.h"
#include "gameplay/board.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/game_param.h"

namespace app {
namespace {

using engine::GameObject;

constexpr int kLevelFrames = static_cast<int>(kLevelTimeLimit / kScriptFrame + 0.5);
constexpr double kSettle = 0.3;  // a dropped hero's move, with room to spare

int HeroIdAt(const MergeController& board, int i) {
    GridCellController* c = board.cell(i);
    BotController* b = c ? c->hero() : nullptr;
    return b ? b->id : 0;
}

int HeroesOnBoard(const MergeController& board) {
    int n = 0;
    for (int i = 0; i < board.cellCount(); ++i)
        if (HeroIdAt(board, i) != 0) ++n;
    return n;
}

class Player {
public:
    Player(const AutoplayOptions& options, std::ostream& out, std::ostream& err)
        : options_(options), out_(out), err_(err) {}

    int Play() {
        for (int n = 0; n < options_.levels; ++n) {
            levelStart_ = engine::Time::frameCount();
            if (!WaitFor([&] { return Preparing(); }, "the level to be prepared")) return 1;
            LevelRecord record;
            record.level = GameParam::Level + 1;
            record.moneyBefore = GameParam::Money;
            if (!Prepare()) return 1;
            Lineup(record);
            const double fightStart = engine::Time::timeAsDouble();
            if (!WaitFor([] { return GameParam::gameState == WIN || GameParam::gameState == LOSE; },
                         "the fight to end"))
                return 1;
            record.fightSeconds = engine::Time::timeAsDouble() - fightStart;
            record.won = GameParam::gameState == WIN;
            HealthLeft(record);
            if (!LeaveSummary()) return 1;
            // The line is written once the next level is ready: the money and the board are final.
            if (!WaitFor([&] { return Preparing(); }, "the next level")) return 1;
            record.moneyAfter = GameParam::Money;
            // Preparing() found the board this frame.
            out_ << "level " << record.level << ": " << (record.won ? "WIN" : "LOSE") << " money "
                 << GameParam::Money << " heroes " << HeroesOnBoard(*board_) << std::endl;
            if (options_.onLevel && !options_.onLevel(record)) break;
            if (options_.stopAfterLevel > 0 && record.won && record.level >= options_.stopAfterLevel) break;
        }
        return 0;
    }

private:
    // Steps until `done`, within the level's time; false (with the reason) when the time runs out.
    bool WaitFor(const std::function<bool()>& done, const char* what) {
        while (!done()) {
            if (OutOfTime()) return Fail(std::string("waited ") + Limit() + " for " + what);
            StepFrames();
        }
        return true;
    }
    bool OutOfTime() const { return engine::Time::frameCount() - levelStart_ > kLevelFrames; }
    static std::string Limit() {
        return "more than " + std::to_string(static_cast<int>(kLevelTimeLimit)) + " s of game time";
    }
    bool Fail(const std::string& why) {
        err_ << "cellbound: autoplay stopped on level " << GameParam::Level + 1 << ": " << why << "\n";
        return false;
    }

    // The gameplay scene waits for the player: a level is loaded and one of its two screens is up.
    bool Preparing() {
        if (engine::SceneManager::ActiveSceneName() != "GameplayScene") return false;
        ui_ = engine::FindObjectOfType<UIController>();
        board_ = engine::FindObjectOfType<MergeController>();
        if (!ui_ || !board_ || GameParam::gameState != PREPARING) return false;
        if (ui_->sumupCanvas && Shown(ui_->sumupCanvas->gameObject())) return false;
        return Shown(ui_->prepareCanvas.get()) || Shown(ui_->tutorialCanvas.get());
    }

    // Closes the hero card a merge opened, with its own button.
    void DismissPopups() {
        PopupController* popups = PopupController::Instance();
        const engine::Ref<GameObject> card = popups->heroInfoPopup;
        if (!card || !card->activeSelf()) return;
        auto* view = card->GetComponent<NewHeroPopupController>();
        if (!view || !Tap(view->btnOk.get())) {
            engine::Transform* ok = card->transform()->Find("Panel/BtnOk");
            if (!ok || !Tap(ok->gameObject())) return;
        }
        WaitFor([card] { return !card || !card->activeSelf(); }, "the hero card to close");
    }

    // Lets the gallery picture what has just appeared before the player acts on it.
    void Settle() {
        if (options_.gallery) options_.gallery->Settle();
    }

    void DragCells(int from, int to) {
        Drag(CellPoint(*board_, from), CellPoint(*board_, to), 4);
        StepFrames(static_cast<int>(kSettle / kScriptFrame));
    }

    // The first pair of cells holding the same hero that can still be merged.
    bool FindMerge(int& a, int& b) const {
        const int n = board_->cellCount();
        for (int i = 0; i < n; ++i) {
            const int id = HeroIdAt(*board_, i);
            if (!board_->Mergeable(id)) continue;
            for (int j = i + 1; j < n; ++j)
                if (HeroIdAt(*board_, j) == id) {
                    a = j;
                    b = i;
                    return true;
                }
        }
        return false;
    }

    int FreeCell() const {
        for (int i = 0; i < board_->cellCount(); ++i)
            if (HeroIdAt(*board_, i) == 0) return i;
        return -1;
    }

    // One tutorial step as its screen asks; true once the fight was started.
    bool TutorialStep(TutorialCanvas& tut) {
        switch (TutorialCanvas::Step()) {
            case 0: Tap(tut.btnNewRanger.get()); break;
            case 1: {
                // Any hero onto a free cell: the move the step teaches.
                int from = -1;
                for (int i = 0; i < board_->cellCount() && from < 0; ++i)
                    if (HeroIdAt(*board_, i) != 0) from = i;
                const int to = FreeCell();
                if (from >= 0 && to >= 0) DragCells(from, to);
                else StepFrames();
                break;
            }
            case 3: Tap(tut.btnNewMelee.get()); break;
            case 4: {
                int a = -1, b = -1;
                if (FindMerge(a, b)) DragCells(a, b);
                else StepFrames();
                break;
            }
            case 2:
            case 5: return Tap(tut.btnStart.get());
            default: StepFrames(); break;
        }
        return false;
    }

    // Buys the cheaper kind the money covers; false when neither can be bought.
    bool Buy(PrepareCanvasController& prep) {
        if (FreeCell() < 0) return false;
        const std::int64_t melee = GameParam::GetCostMelee(), ranger = GameParam::GetCostRanger();
        GameObject* cheap = ranger <= melee ? prep.btnNewRanger.get() : prep.btnNewMelee.get();
        GameObject* other = ranger <= melee ? prep.btnNewMelee.get() : prep.btnNewRanger.get();
        const std::int64_t cheapCost = ranger <= melee ? ranger : melee;
        const std::int64_t otherCost = ranger <= melee ? melee : ranger;
        if (GameParam::Money >= cheapCost && Tap(cheap)) return true;
        if (GameParam::Money >= otherCost && Tap(other)) return true;
        return false;
    }

    // The preparation, up to the press of the fight button.
    bool Prepare() {
        while (!OutOfTime()) {
            if (!ui_ || !board_) return Fail("the gameplay scene went away during the preparation");
            Settle();
            DismissPopups();
            if (GameParam::gameState != PREPARING) return true;
            if (auto* tut = ui_->tutorialCanvas ? ui_->tutorialCanvas->GetComponent<TutorialCanvas>() : nullptr;
                tut && Shown(tut->gameObject())) {
                if (TutorialStep(*tut)) return true;
                continue;
            }
            auto* prep = ui_->prepareCanvas ? ui_->prepareCanvas->GetComponent<PrepareCanvasController>() : nullptr;
            if (!prep || !Shown(prep->gameObject())) {
                StepFrames();
                continue;
            }
            if (options_.gallery) options_.gallery->TourPreparation();
            if (!options_.gallery || !options_.gallery->FightAtOnce()) {
                if (Buy(*prep)) continue;
                int a = -1, b = -1;
                if (FindMerge(a, b)) {
                    DragCells(a, b);
                    continue;
                }
            }
            engine::Transform* fight = prep->transform()->Find("BtnFight");
            if (fight && Tap(fight->gameObject())) return true;
            StepFrames();
        }
        return Fail("the preparation took " + Limit());
    }

    // The board as the fight starts: its ids, and the heroes' full health.
    void Lineup(LevelRecord& record) {
        heroHealth_ = 0;
        record.moneyAtFight = GameParam::Money;
        record.meleeBought = GameParam::Melee;
        record.rangedBought = GameParam::Ranger;
        record.heroes.clear();
        if (!board_) return;
        for (int i = 0; i < board_->cellCount(); ++i) {
            GridCellController* c = board_->cell(i);
            BotController* b = c ? c->hero() : nullptr;
            record.heroes.push_back(b ? b->id : 0);
            if (b) heroHealth_ += b->MaxHp;
        }
    }

    // Each side's health at the fight's end over its full health; a heal beyond full counts as full.
    void HealthLeft(LevelRecord& record) const {
        BotsManager* bots = BotsManager::Instance();
        auto left = [](const auto& list) {
            double sum = 0;
            for (const auto& ref : list)
                if (const BotController* b = ref.get(); b && b->hp > 0) sum += std::min(b->hp, b->MaxHp);
            return sum;
        };
        record.heroHealthLeft = heroHealth_ > 0 ? std::min(1.0, left(bots->listPlayer) / heroHealth_) : 0;
        record.enemyHealthLeft = bots->enemyHP > 0 ? std::min(1.0, left(bots->listEnemy) / bots->enemyHP) : 0;
    }

    // Under AdPolicy::ClaimWheel, taps the claim button of a summary with a reward and waits for
    // the granted claim to lead on; true when it did. When no ad could be shown, the no-videos
    // popup is closed with its own button and the summary stays up.
    bool Claim(const engine::Ref<SumupCanvasController>& sumup) {
        if (options_.ads != AdPolicy::ClaimWheel) return false;
        GameObject* rewardView = sumup->rewardObject.get();
        if (!Shown(rewardView)) return false;
        engine::Transform* claim = rewardView->transform()->Find("BtnClaim");
        if (!claim || !Tap(claim->gameObject())) return false;
        const engine::Ref<GameObject> noVideos = PopupController::Instance()->noVideosPopup;
        auto noAd = [&] { return noVideos && noVideos->activeSelf(); };
        if (!WaitFor([&] { return noAd() || !Shown(sumup->gameObject()); }, "the claimed reward")) return false;
        if (!noAd()) return true;
        if (engine::Transform* ok = noVideos->transform()->Find("Panel/BtnOk")) Tap(ok->gameObject());
        return false;
    }

    // Waits for the summary's way on (the next button, or continue when there was no reward) and
    // taps it, or claims the reward as the policy says.
    bool LeaveSummary() {
        if (!ui_) return Fail("the gameplay scene went away during the fight");
        const engine::Ref<SumupCanvasController> sumup = ui_->sumupCanvas;
        if (!sumup) return Fail("the level has no summary screen");
        if (!WaitFor([&] { return sumup && Shown(sumup->gameObject()); }, "the summary")) return false;
        if (Claim(sumup)) return true;
        GameObject* button = nullptr;
        auto pick = [&] {
            if (!sumup || !Shown(sumup->gameObject())) return false;
            button = nullptr;
            if (Shown(sumup->btnNext.get())) button = sumup->btnNext.get();
            else if (GameObject* none = sumup->noRewardObject.get(); Shown(none)) {
                if (engine::Transform* t = none->transform()->Find("BtnContinue")) button = t->gameObject();
            }
            return Shown(button);
        };
        if (!WaitFor(pick, "the summary's next button")) return false;
        Settle();
        if (options_.gallery && button == sumup->btnNext.get()) {
            if (options_.gallery->TourSummary(*sumup)) return true;
            if (!WaitFor(pick, "the summary's next button")) return false;
        }
        Tap(button);
        return true;
    }

    const AutoplayOptions& options_;
    std::ostream& out_;
    std::ostream& err_;
    engine::Ref<UIController> ui_;
    engine::Ref<MergeController> board_;
    std::int64_t levelStart_ = 0;
    double heroHealth_ = 0;
};

}  // namespace

int Autoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err) {
    Player player(options, out, err);
    return player.Play();
}

int Autoplay(int levels, std::ostream& out, std::ostream& err) {
    AutoplayOptions options;
    options.levels = levels;
    return Autoplay(options, out, err);
}

}  // namespace app
