#include "content/register.h"

#include "engine/core/types.h"
#include "flow/char_info.h"
#include "flow/level_loop.h"
#include "flow/popups.h"
#include "flow/sumup_canvas.h"
#include "flow/start_scene.h"
#include "flow/tutorial_canvas.h"
#include "engine/ui/ui_event.h"
#include "gameplay/board.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/sound_components.h"
#include "framework/register.h"

// Every component type a template or scene of the game may name.
void RegisterGameTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    Tavo::RegisterFrameworkTypes();
    engine::Types::Register<StartSceneController>("StartSceneController");
    engine::Types::Register<CharInfo>("CharInfo");
    engine::Types::Register<CharInfoAutoText>("CharInfoAutoText");
    engine::Types::Register<CharacterBhv>("CharacterBhv");
    engine::Types::Register<BotsManager>("BotsManager");
    engine::Types::Register<BotController>("BotController");
    engine::Types::Register<MoveParam>("MoveParam");
    engine::Types::Register<DeathParam>("DeathParam");
    engine::Types::Register<ExplodeRIP>("ExplodeRIP");
    engine::Types::Register<Passive>("Passive");
    engine::Types::Register<BotAnimatorEvent>("BotAnimatorEvent");
    engine::Types::Register<MonsterDieReward>("MonsterDieReward");
    engine::Types::Register<AttackParam>("AttackParam");
    engine::Types::Register<HealthHit>("HealthHit");
    engine::Types::Register<KillHealthHit>("KillHealthHit");
    engine::Types::Register<TeamHealthHit>("TeamHealthHit");
    engine::Types::Register<HpWashHit>("HpWashHit");
    engine::Types::Register<PredatorHit>("PredatorHit");
    engine::Types::Register<KillBonusRate>("KillBonusRate");
    engine::Types::Register<CriticalHit>("CriticalHit");
    engine::Types::Register<HitParam>("HitParam");
    engine::Types::Register<CritHealthHit>("CritHealthHit");
    engine::Types::Register<RandomHit>("RandomHit");
    engine::Types::Register<GridCellController>("GridCellController");
    engine::Types::Register<MergeController>("MergeController");
    engine::Types::Register<EffectSpawn>("EffectSpawn");
    engine::Types::Register<UIController>("UIController");
    engine::Types::Register<PopupController>("PopupController");
    engine::Types::Register<SumupCanvasController>("SumupCanvasController");
    engine::Types::Register<TutorialCanvas>("TutorialCanvas");
    engine::Types::Register<MasterVolumeController>("MasterVolumeController");
    engine::Types::Register<DelayAudioPlay>("DelayAudioPlay");
    engine::Types::Register<RandomSound>("RandomSound");
    // Calls that buttons of the scenes bind.
    engine::UIActions::Register("OnStartFightClick", &UIController::OnStartFightClick);
    engine::UIActions::Register("OnNewRangerClick", &TutorialCanvas::OnNewRangerClick);
    engine::UIActions::Register("OnNewMeleeClick", &TutorialCanvas::OnNewMeleeClick);
}
