#pragma once
// The overhead panel of a fighter: stars before the fight, health bars during it, always facing
// the camera; and the bar holder that drives the animated, segmented health bar.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/healthbar/health_bar.h"
#include "engine/render/renderer.h"
#include "engine/render/text_mesh.h"

class BotController;
class CharacterBhv;

class CharInfo : public engine::Behaviour {
public:
    engine::Ref<engine::TextMesh> charLevel;
    engine::Ref<engine::SpriteRenderer> frame;
    std::vector<std::string> frames;
    float offsetY = 0;
    engine::BarColorSet enemyMain;
    engine::Ref<CharacterBhv> playerHPBar;
    engine::Ref<engine::Transform> cam;
    engine::Ref<engine::GameObject> star;
    engine::Ref<engine::GameObject> healthBar;
    engine::Ref<engine::GameObject> hpBar;
    engine::Ref<engine::GameObject> yellowHpBar;
    bool standbyHealthBar = true;
    engine::Ref<BotController> parentShit;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, charLevel, frame, frames, offsetY, enemyMain, playerHPBar, cam, star,
                            healthBar, hpBar, yellowHpBar, standbyHealthBar, parentShit)

    void ShowStar(bool show);
    void ShowHp();
    // Shows a health fraction; exactly 0 removes the panel.
    void SetHP(float scale);
    void SetHpColor(engine::Color color);

    void Awake() override;
    void LateUpdate() override;
};

// Forces the font size of the panel's level text for a few frames after it appears.
class CharInfoAutoText : public engine::Behaviour {
public:
    int fontSize = 8;
    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, fontSize)
    void Start() override;

private:
    engine::Coroutine Apply();
};

enum class Team : int { Blue = 0, Red = 1 };

// Holds the fighter's health quantity and its animated bar.
class CharacterBhv : public engine::Behaviour, public engine::DamageTaker, public engine::HealReceiver {
public:
    Team team = Team::Blue;
    engine::Ref<engine::BarQuantity> health;
    engine::Ref<engine::AnimatedBar> hpBar;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, team, health, hpBar)

    // Maximum and amount to `amount`; above 200 the bar is drawn in segments and catches up faster.
    void SetMaxHP(int amount);
    void TakeDamage(float damage) override;
    void ReceiveHeal(float heal) override;
    void Start() override;

    // The health quantity, found among the active quantities of this object and its children when
    // not set; throws std::runtime_error when there is none.
    engine::BarQuantity& Health();
};
