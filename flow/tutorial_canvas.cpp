/*
 * Drives the first-run tutorial from one stored step number, which UpdateView turns into the
 * visible button, overlay or arrow. The money, board and step signals registered in Awake all lead
 * to UpdateView, so a handler has to store the new step before it dispatches. Both purchase
 * handlers keep that order: controller call, new step, payment, then the money signal that redraws
 * the screen.
 */
#include "flow/tutorial_canvas.h"

#include <algorithm>

#include "engine/core/signal.h"
#include "engine/log/log.h"
#include "engine/render/camera.h"
#include "engine/store/prefs.h"
#include "engine/tween/shortcuts.h"
#include "flow/signals.h"
#include "gameplay/board.h"
#include "gameplay/game_param.h"

using namespace engine;

namespace {
void Show(const Ref<GameObject>& go, bool shown) {
    if (GameObject* g = go.get()) g->SetActive(shown);
}
// With no main camera the origin stands in, and the midpoints taken in UpdateView become half the
// board positions.
Vector3 CameraPosition() {
    Camera* cam = Camera::main();
    return cam ? cam->transform()->position() : Vector3::zero();
}
}  // namespace

// A missing key reads as 0, so a player with no stored step starts at the first purchase.
int TutorialCanvas::Step() { return PlayerPrefs::GetInt(kStepKey, 0); }

void TutorialCanvas::Awake() {
    Signals::Get<OnUpdateMoneySignal>().AddListener(this, &TutorialCanvas::UpdateView);
    Signals::Get<OnUpdateMapSignal>().AddListener(this, &TutorialCanvas::UpdateView);
    Signals::Get<OnUpdateTutStep>().AddListener(this, &TutorialCanvas::UpdateView);
}

void TutorialCanvas::OnDestroy() {
    Signals::Get<OnUpdateMoneySignal>().RemoveListener(this, &TutorialCanvas::UpdateView);
    Signals::Get<OnUpdateMapSignal>().RemoveListener(this, &TutorialCanvas::UpdateView);
    Signals::Get<OnUpdateTutStep>().RemoveListener(this, &TutorialCanvas::UpdateView);
    // The hand's tween loops without end, so it would not finish by itself once this screen is
    // gone.
    if (GameObject* h = hand.get()) DOTween::Kill(h->transform(), false);
}

void TutorialCanvas::UpdateView() {
    const int s = Step();
    Show(overlay, s == 0 || s == 3);
    Show(btnStart, s == 2 || s == 5);
    Show(btnNewMelee, s == 3);
    Show(btnNewRanger, s == 0);

    if (s == 1) {
        const Vector3 c = CameraPosition();
        // Halfway to the camera is still on the line of sight, so in a perspective view the arrow
        // covers the same screen points while standing nearer than the board. A camera at (0, 10,
        // -10) puts the end for (0, 0, -8) at (0, 5, -9).
        ShowArrow((c + MoveFrom()) / 2, (c + MoveTo()) / 2);
    } else if (s == 4) {
        const auto& board = GameParam::ListCharIdx;
        if (std::count(board.begin(), board.end(), kTutorialMelee) < 2) {
            // No merge to teach on this board, and the step has no button of its own: the player
            // would be stuck here, so go on to the fight.
            Log::Warning("TutorialCanvas: the merge step needs two cells holding hero 12; going on to the fight");
            PlayerPrefs::SetInt(kStepKey, 5);
            // The nested call redraws the buttons for step 5 and cannot recurse again, because
            // only step 4 reaches this branch.
            UpdateView();
            return;
        }
        // The two cells holding the tutorial's melee heroes: the lowest and the highest other one.
        const int n = std::min(static_cast<int>(listBrick.size()), static_cast<int>(board.size()));
        // Heroes in cells 3, 7 and 9 give first 3 and last 9. If only one lies within the first n
        // cells, last stays -1 and the arrow is hidden.
        int first = -1, last = -1;
        for (int i = 0; i < n; ++i) {
            if (board[static_cast<std::size_t>(i)] != kTutorialMelee) continue;
            if (first < 0) first = i;
            else last = i;
        }
        GameObject* a = first >= 0 ? listBrick[static_cast<std::size_t>(first)].get() : nullptr;
        GameObject* b = last >= 0 ? listBrick[static_cast<std::size_t>(last)].get() : nullptr;
        if (a && b) {
            const Vector3 c = CameraPosition();
            ShowArrow((a->transform()->position() + c) / 2, (b->transform()->position() + c) / 2);
        } else {
            // Bricks missing from the screen's content: no hint rather than an arrow to nowhere.
            HideArrow();
        }
    } else {
        HideArrow();
    }
}

void TutorialCanvas::ShowArrow(const Vector3& from, const Vector3& to) {
    if (LineRenderer* line = arrowRenderer.get()) {
        line->setEnabled(true);
        line->setPositionCount(2);
        line->SetPosition(0, from);
        line->SetPosition(1, to);
    }
    GameObject* h = hand.get();
    if (!h) return;
    h->SetActive(true);
    // UpdateView can run many times within one step, and without this each run would add another
    // endless tween to the hand.
    DOTween::Kill(h->transform(), false);
    // The tween starts from the current position, and each restart returns there, so the hand has
    // to be placed first.
    h->transform()->setPosition(from);
    DOMove(h->transform(), to, kHandTime).SetLoops(-1, LoopType::Restart);
}

void TutorialCanvas::HideArrow() {
    if (LineRenderer* line = arrowRenderer.get()) line->setEnabled(false);
    if (GameObject* h = hand.get()) {
        DOTween::Kill(h->transform(), false);
        h->SetActive(false);
    }
}

void TutorialCanvas::OnNewRangerClick() {
    if (MergeController* m = mergeController.get()) m->NewRangerTutorial();
    PlayerPrefs::SetInt(kStepKey, 1);
    GameParam::Money -= kPrice;
    Signals::Get<OnUpdateMoneySignal>().Dispatch();
    GameParam::CountUp(GameParam::Ranger);
    PlayerPrefs::SetInt("Ranger", GameParam::Ranger);
}

void TutorialCanvas::OnNewMeleeClick() {
    // The highest matching cell wins: heroes in cells 2 and 6 give 6. With no match currentMelee
    // keeps its previous value.
    for (int i = 0; i < static_cast<int>(GameParam::ListCharIdx.size()) && i < GameParam::kCells; ++i)
        if (GameParam::ListCharIdx[static_cast<std::size_t>(i)] == kTutorialMelee) currentMelee = i;
    if (MergeController* m = mergeController.get()) m->NewMeleeTutorial(currentMelee);
    // Stored before the dispatch below, so that UpdateView already draws the merge hint instead of
    // the purchase button.
    PlayerPrefs::SetInt(kStepKey, 4);
    GameParam::Money -= kPrice;
    Signals::Get<OnUpdateMoneySignal>().Dispatch();
    GameParam::CountUp(GameParam::Melee);
    PlayerPrefs::SetInt("Melee", GameParam::Melee);
}
