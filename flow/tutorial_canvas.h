#pragma once
// The first-run tutorial screen. The step is the stored integer "Tutorial" (0..6): 0 buy a ranged
// hero, 1 move a hero, 2 fight, 3 buy a melee hero, 4 merge the two melee heroes, 5 fight, 6 done.
// For each step the screen shows the one control or hint the player needs, recomputed from the
// stored step on every money, board and step signal (also while hidden); it makes the two
// purchases at a fixed price of 2. The board and the summary raise the other steps.
#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"

class MergeController;

class TutorialCanvas : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> btnStart;
    engine::Ref<engine::GameObject> btnNewMelee;
    engine::Ref<engine::GameObject> btnNewRanger;
    engine::Ref<engine::TextLabel> txtMeleeCost;
    engine::Ref<engine::TextLabel> txtRangerCost;
    engine::Ref<MergeController> mergeController;
    engine::Ref<engine::GameObject> overlay;
    engine::Ref<engine::GameObject> hand;
    engine::Ref<engine::LineRenderer> arrowRenderer;
    std::vector<engine::Ref<engine::GameObject>> listBrick;  // the 15 cells' bricks, in cell order
    std::int32_t currentMelee = 0;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, btnStart, btnNewMelee, btnNewRanger, txtMeleeCost, txtRangerCost,
                            mergeController, overlay, hand, arrowRenderer, listBrick, currentMelee)

    static constexpr const char* kStepKey = "Tutorial";
    static constexpr int kDone = 6;
    static constexpr std::int64_t kPrice = 2;
    static constexpr int kTutorialMelee = 12;
    static constexpr float kHandTime = 1.5f;
    // The board points the step-1 arrow runs between.
    static engine::Vector3 MoveFrom() { return {0, 0, -8}; }
    static engine::Vector3 MoveTo() { return {0, 0, -2}; }

    static int Step();

    void Awake() override;
    void Start() override { UpdateView(); }
    void OnDestroy() override;

    void UpdateView();
    void OnNewRangerClick();
    void OnNewMeleeClick();

private:
    void ShowArrow(const engine::Vector3& from, const engine::Vector3& to);
    void HideArrow();
};
