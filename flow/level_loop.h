#pragma once
// The level loop: sets up each level's board and dressing, starts the fight when the fight button
// is pressed and the board is at rest, and hands over to the summary when one side is gone.
#include <cstdint>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/ui/graphic.h"

class SumupCanvasController;

class UIController : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> signal;
    engine::Ref<engine::GameObject> tutorialCanvas;
    engine::Ref<engine::GameObject> prepareCanvas;
    engine::Ref<engine::GameObject> grid;
    engine::Ref<SumupCanvasController> sumupCanvas;
    engine::Ref<engine::ParticleSystem> firework;
    engine::Ref<engine::Material> bgSussy;
    engine::Ref<engine::Material> brick;
    engine::Ref<engine::Transform> map;
    engine::Ref<engine::TextLabel> txtLevel;
    engine::Ref<engine::Image> sliderLevel;
    engine::Ref<engine::Image> pivot0;
    engine::Ref<engine::Image> pivot1;
    engine::Ref<engine::Image> pivot2;
    engine::Ref<engine::Image> pivot3;
    engine::Ref<engine::Image> pivot4;
    engine::Ref<engine::Image> bossOverlay;
    engine::Ref<engine::Transform> bossLv;
    engine::Ref<engine::Transform> bossFight;
    engine::Vector3 gridPos;
    engine::Vector3 signalPos;
    bool canStartFight = true;
    std::int32_t preLevel = 0;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, signal, tutorialCanvas, prepareCanvas, grid, sumupCanvas, firework,
                            bgSussy, brick, map, txtLevel, sliderLevel, pivot0, pivot1, pivot2, pivot3, pivot4,
                            bossOverlay, bossLv, bossFight, gridPos, signalPos, canStartFight, preLevel)

    static constexpr float kFillTime = 1.0f;
    static constexpr float kSumupDelay = 2.0f;
    static constexpr float kCameraMoveTime = 2.0f;
    static engine::Vector3 PreparingCameraPosition() { return {0, 16, -20}; }
    // The fight is watched from above the board, not closer: fighters on the corner cells, and a
    // boss beside them, stay on a 9:16 picture.
    static engine::Vector3 FightCameraPosition() { return {0, 20, -20}; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void LoadLevel();
    void OnStartFightClick();
    void OnFinishFightSignal();

    engine::Coroutine StartFight();
    engine::Coroutine ShowSumupCanvas();

private:
    void PutLabelUnder(engine::Image* marker);
    void BossSequence();
    void ProgressBar(int r);
    void ApplyTheme(int k);

    bool fightPending_ = false;
};
