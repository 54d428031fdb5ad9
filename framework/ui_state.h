#pragma once
// Screen states of a menu flow, policy loader, alert panel and the game configuration asset:
// template pieces a scene may carry.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/state/state_machine.h"
#include "engine/task/task.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "framework/save_file.h"
#include "framework/singleton.h"

// One screen of a state machine's flow: entering the state shows its root and fades it in over
// 1 s; leaving fades it out over 0.1 s and then hides it. The next-state button moves the
// machine on, whichever state is current.
class UIState : public engine::StateBehaviour {
public:
    engine::Ref<engine::Button> m_nextStateBtn;

    template <class V_>
    void Reflect(V_& v_) {
        engine::Behaviour::Reflect(v_);
        v_("m_uiRoot", m_uiRoot);
        v_("m_nextStateBtn", m_nextStateBtn);
        v_("m_nextState", m_nextState);
    }

    static constexpr float kInTime = 1.0f;
    static constexpr float kOutTime = 0.1f;

    void In();
    void Out();
    // Fades the group's alpha from `from` to `to` in game time, one step per frame: the first
    // inside the call, the others at the end of each later frame; then calls endCallback (may
    // be empty) a frame after the alpha arrives. Fades are never cancelled and several may run
    // on one group. Without a canvas group (before set-up) the task fails at once, logged.
    engine::task::Task Fade(float from, float to, float duration, std::function<void()> endCallback);

    void OnStateAwake() override;
    void OnStateBegin() override { In(); }
    void OnStateEnd() override { Out(); }

    engine::GameObject* uiRoot() const { return m_uiRoot.get(); }
    engine::CanvasGroup* canvasGroup() const { return m_canvasGroup.get(); }
    engine::State* nextState() const { return m_nextState.get(); }

private:
    engine::Ref<engine::GameObject> m_uiRoot;
    engine::Ref<engine::CanvasGroup> m_canvasGroup;

protected:
    engine::Ref<engine::State> m_nextState;
};

// Holder of a privacy-policy popup. Before its first frame it hides the popup (LoadGame); its
// other calls are for buttons to bind.
class Loader : public engine::Behaviour {
public:
    struct Data : Tavo::Serializable<Data> {
        static constexpr std::string_view kFullName = "Loader+Data";
        bool isPolicyAccepted = false;
        ENGINE_FIELDS(isPolicyAccepted)
    };

    engine::Ref<engine::GameObject> policyPopup;
    engine::Ref<engine::Button> policyBtn;
    engine::Ref<engine::Button> acceptPolicyBtn;
    std::string policyUrl;
    float delay = 2;
    std::string sceneToLoad;  // kept for the template; the start-up scene loads the game itself

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, policyPopup, policyBtn, acceptPolicyBtn, policyUrl, delay, sceneToLoad)

    // Hides the popup, then waits `delay` seconds of real time, after which nothing more happens.
    void LoadGame();
    void ValidatePolicy() { LoadGame(); }
    // The policy button opens policyUrl; the accept button stores the acceptance (written to its
    // file at once) and then runs LoadGame. Each call adds the listeners again.
    void CreateDelegates();
    void Destruct();

    void Start() override { LoadGame(); }
};

// A modal message panel that persists across scenes and stops game time while it shows; a tap
// anywhere on the panel (its button) closes it.
class Alerter : public Tavo::ManagerSingleton<Alerter> {
public:
    engine::Ref<engine::TextLabel> alert;
    engine::Ref<engine::GameObject> alertPanel;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, alert, alertPanel)

    void ShowAlert(const std::string& msg);
    // Time scale back to 1, whatever it was before the alert.
    void CloseAlert();

    void Start() override;
};

// Game-wide content lists and the maximum level, loaded from the resources as "GameConfig".
class GameConfig : public Tavo::ScriptableSingleton<GameConfig> {
public:
    struct Data {
        std::int32_t maxLevel = 20;
        std::vector<engine::Ref<engine::Material>> materials;
        std::vector<engine::Ref<engine::GameObject>> pops;
        std::vector<engine::Ref<engine::GameObject>> explosions;
        std::vector<engine::Ref<engine::GameObject>> fireworks;
        ENGINE_FIELDS(maxLevel, materials, pops, explosions, fireworks)
    };
    Data data;
    ENGINE_FIELDS(data)
};

namespace Tavo {
// Lets buttons of templates bind the loader's and the alert's calls.
void RegisterMenuActions();
}  // namespace Tavo
