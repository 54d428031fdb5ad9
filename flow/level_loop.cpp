// One level from its set-up to the summary.
#include "flow/level_loop.h"

#include <string>

#include "engine/core/resources.h"
#include "engine/render/camera.h"
#include "engine/store/prefs.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/sprite.h"
#include "flow/popups.h"
#include "flow/signals.h"
#include "flow/sumup_canvas.h"
#include "framework/audio.h"
#include "gameplay/board.h"
#include "gameplay/bot_controller.h"
#include "gameplay/bots_manager.h"
#include "gameplay/game_param.h"

using namespace engine;

namespace {
// What a level places and moves: the main camera's mount when it has one, so that the camera's
// own screen-fit offset on it (CameraAspect3D) rides along with every move.
Transform* CameraMount() {
    Camera* cam = Camera::main();
    if (!cam) return nullptr;
    Transform* t = cam->transform();
    return t->parent() ? t->parent() : t;
}
void SetShown(Component* c, bool shown) {
    if (c) c->gameObject()->SetActive(shown);
}
void SetShown(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// Victory for every fighter of the list still standing, in list order.
void Cheer(const std::vector<Ref<BotController>>& list) {
    // The copy keeps this loop valid should Victory change the caller's list.
    const std::vector<Ref<BotController>> copy = list;
    for (const auto& r : copy)
        if (BotController* b = r.get(); b && b->hp > 0) b->Victory();
}

// Counts a reference that still resolves whatever the fighter's hp, while Cheer also asks for hp
// above 0.
bool HoldsFighters(const std::vector<Ref<BotController>>& list) {
    for (const auto& r : list)
        if (r) return true;
    return false;
}
}  // namespace

void UIController::Awake() {
    Signals::Get<::OnFinishFightSignal>().AddListener(this, &UIController::OnFinishFightSignal);
    // The starting places are taken once, before any level moves these objects, so that LoadLevel
    // can put them back each time.
    if (grid) gridPos = grid->transform()->position();
    if (signal) signalPos = signal->position();
    canStartFight = true;
}

void UIController::OnDestroy() {
    Signals::Get<::OnFinishFightSignal>().RemoveListener(this, &UIController::OnFinishFightSignal);
}

void UIController::Start() {
    // Must be set before LoadLevel, which calls LoadMap on the same board.
    if (MergeController* board = GetComponent<MergeController>()) board->firstTimeLoad = true;
    // Makes the first ProgressBar see an unchanged level, so starting the game on a boss level
    // shows no warning.
    preLevel = GameParam::Level;
    LoadLevel();
}

void UIController::PutLabelUnder(Image* marker) {
    TextLabel* label = txtLevel.get();
    if (!label || !marker) return;
    label->transform()->SetParent(marker->transform(), false);
    label->transform()->setLocalPosition({0, 50, 0});
    label->gameObject()->SetActive(true);
}

void UIController::BossSequence() {
    SetShown(bossOverlay.get(), false);
    // Pulses between normal and 1.2 times the size without end; LoadLevel kills the tween and
    // restores the scale for the next level.
    if (Transform* b = bossLv.get()) DOScale(b, Vector3::one() * 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo);
    if (TextLabel* label = txtLevel.get()) {
        if (Image* p4 = pivot4.get()) {
            label->transform()->SetParent(p4->transform(), true);
            // Centres the label sideways under its new parent and keeps the height it already had.
            label->transform()->setLocalPosition({0, label->transform()->localPosition().y, 0});
        }
        DOFade(label, 0, 0.4f);
        DOScale(label->transform(), 1.3f, 0.5f).SetDelay(0.3f);
    }
    if (Transform* f = bossFight.get()) f->gameObject()->SetActive(true);
}

// r is the level's place in its group, from 0 to 4. Markers already passed appear at once, while
// the one being reached waits for the bar to fill. For r = 3, pivot1 and pivot2 show immediately,
// the bar runs to 0.75, and then pivot3 appears with the label under it. At r = 4 all three show
// at once and BossSequence follows the fill.
void UIController::ProgressBar(int r) {
    Image* bar = sliderLevel.get();
    if (r == 0) {
        if (bar) bar->setFillAmount(0);
        PutLabelUnder(pivot0.get());
        return;
    }
    if (r >= 2) SetShown(pivot1.get(), true);
    if (r >= 3) SetShown(pivot2.get(), true);
    if (r == 4) {
        SetShown(pivot3.get(), true);
        // Only a boss level just reached by a win warns; a cold start or a retry does not.
        if (preLevel != GameParam::Level) PopupController::Instance()->ShowWarningPopup();
    }
    if (!bar) return;
    const float target = static_cast<float>(r) * 0.25f;
    // The callbacks run on later frames, so they hold references they can test instead of raw
    // pointers, which would dangle if the interface were destroyed during the fill.
    Ref<UIController> self(this);
    Ref<Image> markers[4] = {pivot1, pivot2, pivot3, nullptr};
    // Zero has returned above, so r - 1 stays within the four entries as long as r is at most 4.
    // The last entry is empty because the boss place takes the other branch on completion.
    Ref<Image> marker = markers[r - 1];
    Ref<Image> barRef(bar);
    DOTween::To([barRef] { return barRef ? barRef->fillAmount() : 0.0f; },
                [barRef](float v) {
                    if (barRef) barRef->setFillAmount(v);
                },
                target, kFillTime)
        .SetTarget(bar)
        .OnComplete([self, marker, r] {
            if (!self) return;
            if (r == 4) {
                self->BossSequence();
                return;
            }
            SetShown(marker.get(), true);
            self->PutLabelUnder(marker.get());
        });
}

void UIController::ApplyTheme(int k) {
    const std::string n = std::to_string(k);
    if (Material* bg = bgSussy.get()) {
        // When the sprite does not load, the material keeps the texture it had.
        if (Sprite* s = Sprite::Load("Background/" + n)) bg->setMainTexture(s->resourcePath());
    }
    if (Transform* parent = map.get()) {
        for (int i = 0; i < parent->childCount(); ++i) {
            GameObject* child = parent->GetChild(i)->gameObject();
            // The first child still standing: one destroyed earlier this frame is already going.
            if (child->destroyRequested()) continue;
            Destroy(child);
            // One child makes way per load; any further children of the map stay.
            break;
        }
        if (GameObject* tpl = Resources::Load<GameObject>("Prefabs/Map/" + n)) Instantiate(tpl, parent, false);
    }
}

void UIController::LoadLevel() {
    if (Transform* mount = CameraMount()) mount->setPosition(PreparingCameraPosition());
    // OnStartFightClick accepts a press only in this state, so each load opens the way for one new
    // fight.
    GameParam::gameState = PREPARING;
    if (GameObject* g = grid.get()) {
        g->SetActive(true);
        g->transform()->setPosition(gridPos);
    }
    if (Transform* s = signal.get()) s->setPosition(signalPos);
    if (MergeController* board = GetComponent<MergeController>()) board->LoadMap();

    const int level = GameParam::Level;
    // Levels count from 0, so level 0 reads "LEVEL 1". Widening first keeps the addition from
    // overflowing at the largest 32-bit level.
    if (TextLabel* label = txtLevel.get()) label->SetText("LEVEL " + std::to_string(std::int64_t{level} + 1));

    // Everything the previous level may have changed is reset from here on, before ProgressBar
    // shows what this level needs. Done afterwards, it would hide the markers again.
    SetShown(pivot1.get(), false);
    SetShown(pivot2.get(), false);
    SetShown(pivot3.get(), false);
    SetShown(bossOverlay.get(), true);
    if (Transform* f = bossFight.get()) f->gameObject()->SetActive(false);
    if (Transform* b = bossLv.get()) {
        // The boss pulse loops forever and would overwrite the scale set on the next line if it
        // were left running.
        DOTween::Kill(b, false);
        b->setLocalScale(Vector3::one());
    }
    if (TextLabel* label = txtLevel.get()) {
        // Undoes the fade and growth that BossSequence leaves on the label.
        label->setFadeAlpha(1);
        label->transform()->setLocalScale(Vector3::one());
    }

    ProgressBar(GameParam::GroupPosition(level));
    ApplyTheme(GameParam::Theme(level));
    if (Material* b = brick.get()) b->SetColor(Material::kColor, GameParam::GetBrickColorByLevel(level));

    // Exactly one of the two canvases is switched on: the tutorial until the stored value is 6,
    // the prepare canvas from then on. With nothing stored the value reads 0, which means the
    // tutorial.
    const bool tutorialDone = PlayerPrefs::GetInt("Tutorial", 0) == 6;
    SetShown(tutorialCanvas, !tutorialDone);
    SetShown(prepareCanvas, tutorialDone);
    // Updated only now because ProgressBar compares it with the current level. Reloading the same
    // level then finds them equal, and the boss warning stays away.
    preLevel = level;
}

void UIController::OnStartFightClick() {
    // These are hidden even when the press is refused below.
    SetShown(prepareCanvas, false);
    SetShown(tutorialCanvas, false);
    SetShown(PopupController::Instance()->warningPopup, false);
    // One fight per level: a second press while the first waits, or once it runs, starts nothing.
    if (fightPending_ || GameParam::gameState != PREPARING) return;
    fightPending_ = true;
    StartCoroutine(StartFight());
}

Coroutine UIController::StartFight() {
    co_await WaitUntil{[this] { return canStartFight; }};
    // From here the COMBAT state set below takes over from the flag in refusing further presses.
    fightPending_ = false;
    Signals::Get<::OnStartFightSignal>().Dispatch();
    GameParam::gameState = COMBAT;
    SetShown(grid, false);
    if (Transform* mount = CameraMount())
        DOMove(mount, FightCameraPosition(), kCameraMoveTime).SetEase(Ease::OutSine);
}

void UIController::OnFinishFightSignal() {
    // The first result stands: a repeated signal must not change it, replay the sound or start a
    // second summary.
    if (GameParam::gameState == WIN || GameParam::gameState == LOSE) return;
    BotsManager* registry = BotsManager::Instance();
    // Only the enemy list decides, so when both sides are gone at once the player wins.
    if (HoldsFighters(registry->listEnemy)) {
        GameParam::gameState = LOSE;
        Tavo::Audio::Play(Tavo::AudioList::Lose, 1);
        Cheer(registry->listEnemy);
    } else {
        GameParam::gameState = WIN;
        Tavo::Audio::Play(Tavo::AudioList::Win, 1);
        if (ParticleSystem* f = firework.get()) f->Play();
        Cheer(registry->listPlayer);
    }
    StartCoroutine(ShowSumupCanvas());
}

Coroutine UIController::ShowSumupCanvas() {
    co_await WaitForSeconds{kSumupDelay};
    // Looked up after the wait, so a summary destroyed in the meantime is simply skipped.
    if (SumupCanvasController* s = sumupCanvas.get()) s->Show();
}
