/*
 * Fills the engine's two name tables: component types by the name a template gives them, and
 * methods by the name a button gives them. The engine's and the framework's types go in first,
 * then the game's own. Templates and scenes refer to these entries by string, so the call has to
 * come before they are loaded. A flag local to the function turns repeated calls into no-ops.
 */
#include "content/register.h"

#include "engine/core/types.h"
#include "engine/ui/ui_event.h"
#include "flow/button_effect.h"
#include "flow/char_info.h"
#include "flow/level_loop.h"
#include "flow/money.h"
#include "flow/popups.h"
#include "flow/prepare_canvas.h"
#include "flow/settings.h"
#include "flow/sumup_canvas.h"
#include "flow/start_scene.h"
#include "flow/tutorial_canvas.h"
#include "engine/ui/ui_event.h"
#include "gameplay/board.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/bullet.h"
#include "gameplay/explosions.h"
#include "gameplay/hero_abilities.h"
#include "gameplay/melee_sweeps.h"
#include "gameplay/passives.h"
#include "gameplay/visual_fx.h"
#include "gameplay/sound_components.h"
#include "framework/register.h"
#include "services/ad_mediation.h"
#include "services/analytics_init.h"
#include "services/net_manager.h"

// Every component type a template or scene of the game may name.
void RegisterGameTypes() {
    // Raised before the registrations run rather than after them, so even a call made from inside
    // one of them returns at once.
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterEngineTypes();
    Tavo::RegisterFrameworkTypes();
    // The string is the contract with the content, and the C++ class name is free to differ from
    // it. Renaming a class needs no change to the templates, but changing a string here means
    // changing the "type" fields that use it.
    engine::Types::Register<StartSceneController>("StartSceneController");
    engine::Types::Register<NetComponent>("NetComponent");
    engine::Types::Register<AnalyticsInit>("AnalyticsInit");
    engine::Types::Register<AdNetworkInit>("AdNetworkInit");
    engine::Types::Register<CharInfo>("CharInfo");
    engine::Types::Register<CharInfoAutoText>("CharInfoAutoText");
    engine::Types::Register<CharacterBhv>("CharacterBhv");
    engine::Types::Register<BotsManager>("BotsManager");
    // SpellContent::Apply adds the spell fields, such as spellType, bulletObj and cursedRadius, to
    // this component's JSON.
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
    engine::Types::Register<BulletParam>("BulletParam");
    // The spell generator puts this component on the root of its bullets, beside a Rigidbody.
    engine::Types::Register<BulletController>("BulletController");
    // Blast and Quake bullets carry this one, with radii of 2.0 and 1.5.
    engine::Types::Register<ExplosionParam>("ExplosionParam");
    // Goes on the bullets of Chain spells, whose damage per tick is a share of the caster's
    // attack.
    engine::Types::Register<LightningChain>("LightningChain");
    engine::Types::Register<BlackHoleProjectile>("BlackHoleProjectile");
    // Sits on the impact of a Quake spell and not on its bullet, as do MeleeSpread for Shards and
    // Bomerang1Direction for Wave.
    engine::Types::Register<RadiusExplode>("RadiusExplode");
    engine::Types::Register<MeleeSpread>("MeleeSpread");
    // The generated Wave impacts use this exact spelling, so it has to stay the same in both
    // places.
    engine::Types::Register<Bomerang1Direction>("Bomerang1Direction");
    engine::Types::Register<ImpactMotion>("ImpactMotion");
    // The channel and mark templates of curse spells rely on this component to end themselves,
    // after 1.2 and 1.0 seconds.
    engine::Types::Register<DestroyAfter>("DestroyAfter");
    engine::Types::Register<GorrakPassive>("GorrakPassive");
    engine::Types::Register<FemaleGorrak>("FemaleGorrak");
    engine::Types::Register<ParticleRotation>("ParticleRotation");
    engine::Types::Register<TintVar>("TintVar");
    engine::Types::Register<Face>("Face");
    engine::Types::Register<LittleSword>("LittleSword");
    engine::Types::Register<LittleShit>("LittleShit");
    engine::Types::Register<VaskelGoBrr>("VaskelGoBrr");
    engine::Types::Register<VaskelBullet>("VaskelBullet");
    engine::Types::Register<KrennikGoBrr>("KrennikGoBrr");
    engine::Types::Register<NewHeroPopupController>("NewHeroPopupController");
    engine::Types::Register<CollectionPopupController>("CollectionPopupController");
    engine::Types::Register<CardItemController>("CardItemController");
    engine::Types::Register<WarningPopup>("WarningPopup");
    engine::Types::Register<PrepareCanvasController>("PrepareCanvasController");
    engine::Types::Register<MoneyController>("MoneyController");
    engine::Types::Register<SettingController>("SettingController");
    engine::Types::Register<ButtonEffect>("ButtonEffect");
    engine::Types::Register<AdMediationManager>("AdMediationManager");
    // Methods the scenes' buttons name.
    engine::UIActions::Register("OnStartFightClick", &UIController::OnStartFightClick);
    // The method pointer is checked by the compiler, the string is not: after renaming a method,
    // keep the old string or change the scenes along with it.
    engine::UIActions::Register("OnNewMeleeClick", &PrepareCanvasController::OnNewMeleeClick);
    engine::UIActions::Register("OnNewRangerClick", &PrepareCanvasController::OnNewRangerClick);
    engine::UIActions::Register("OnNewMeleeAds", &PrepareCanvasController::OnNewMeleeAds);
    engine::UIActions::Register("OnNewRangerAds", &PrepareCanvasController::OnNewRangerAds);
    engine::UIActions::Register("OnVibraClick", &SettingController::OnVibraClick);
    engine::UIActions::Register("OnSoundClick", &SettingController::OnSoundClick);
    engine::UIActions::Register("OnBtnClaimClick", &SumupCanvasController::OnBtnClaimClick);
    engine::UIActions::Register("OnBtnNextClick", &SumupCanvasController::OnBtnNextClick);
    engine::UIActions::Register("OnBtnOkClick", &NewHeroPopupController::OnBtnOkClick);
    // A very general name, so another component type with a Click method would share this entry's
    // string and be told apart by its type alone.
    engine::UIActions::Register("Click", &CardItemController::Click);
    // Registered ahead of its two actions below, in line with the other components whose methods
    // buttons call.
    engine::Types::Register<TutorialCanvas>("TutorialCanvas");
    engine::Types::Register<MasterVolumeController>("MasterVolumeController");
    engine::Types::Register<DelayAudioPlay>("DelayAudioPlay");
    engine::Types::Register<RandomSound>("RandomSound");
    // The tutorial's buttons name the same calls as the preparation screen's; each call goes to
    // the component type that carries it.
    engine::UIActions::Register("OnNewRangerClick", &TutorialCanvas::OnNewRangerClick);
    // Second entry under this string, after the one for PrepareCanvasController, so the table has
    // to keep both and not let the later replace the earlier.
    engine::UIActions::Register("OnNewMeleeClick", &TutorialCanvas::OnNewMeleeClick);
}
