/*
 * Fades menu screens in and out, wires the buttons of a policy popup and shows an alert that stops
 * game time. A state's set-up adds the canvas group that later fades work on, so it has to run
 * before In or Out. Button listeners hold a Ref to their owner and test it on a click, because the
 * owner may be destroyed before the button. The registration at the end maps text names to the
 * loader's and the alert's methods.
 */
#include "framework/ui_state.h"

#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/ui/ui_event.h"
#include "framework/timing.h"

using engine::Ref;

namespace {

engine::task::Task FadeGroup(Ref<engine::CanvasGroup> group, bool hasGroup, float from, float to, float duration,
                             std::function<void()> endCallback) {
    // hasGroup is taken when the fade is requested, which tells a group that was never added from
    // one destroyed midway: the first throws, the second ends the task quietly and skips
    // endCallback.
    if (!hasGroup) throw std::logic_error("UIState: fade before the state was set up (no canvas group)");
    float t = 0;
    for (;;) {
        engine::CanvasGroup* g = group.get();
        if (!g) co_return;  // the screen went away
        // With a duration of 0.1 s and frames of 0.016 s, t grows by 0.16 a step and passes 1 on
        // the seventh. A zero duration goes straight to 1 and avoids the division.
        t = duration > 0 ? t + engine::Time::deltaTime() / duration : 1.0f;
        g->alpha = engine::Mathf::Lerp(from, to, t);
        // One step a frame: the next one at the end of the next frame, with that frame's length.
        co_await engine::task::NextFrame{engine::task::Timing::EndOfFrame};
        if (t >= 1) break;
    }
    if (endCallback) endCallback();
}

}  // namespace

void UIState::OnStateAwake() {
    if (!m_uiRoot) {
        engine::Log::Error("UIState on \"" + gameObject()->name() + "\" has no interface root");
    } else {
        m_canvasGroup = m_uiRoot->AddComponent<engine::CanvasGroup>();
    }
    if (!m_nextStateBtn) {
        engine::Log::Error("UIState on \"" + gameObject()->name() + "\" has no next-state button");
        return;
    }
    Ref<UIState> self(this);
    m_nextStateBtn->onClick.AddListener([self] {
        // m_nextState is read at the click, so a change made after set-up still counts.
        if (UIState* s = self.get()) s->Transition(s->m_nextState.get());
    });
}

void UIState::In() {
    if (engine::GameObject* root = m_uiRoot.get()) root->SetActive(true);
    Fade(0, 1, kInTime, {}).Forget();
}

void UIState::Out() {
    // The callback holds the root itself and not this state, so hiding the screen does not depend
    // on the state still existing.
    Ref<engine::GameObject> root = m_uiRoot;
    Fade(1, 0, kOutTime, [root] {
        if (engine::GameObject* r = root.get()) r->SetActive(false);
    }).Forget();
}

engine::task::Task UIState::Fade(float from, float to, float duration, std::function<void()> endCallback) {
    return FadeGroup(m_canvasGroup, static_cast<bool>(m_canvasGroup), from, to, duration, std::move(endCallback));
}

void Loader::LoadGame() {
    if (engine::GameObject* popup = policyPopup.get()) popup->SetActive(false);
    Tavo::Delegate::Schedule(this, delay, [] {});
}

void Loader::CreateDelegates() {
    Ref<Loader> self(this);
    if (engine::Button* b = policyBtn.get()) {
        b->onClick.AddListener([self] {
            if (self) engine::Application::OpenURL(self->policyUrl);
        });
    }
    if (engine::Button* b = acceptPolicyBtn.get()) {
        b->onClick.AddListener([self] {
            // The acceptance is stored even when the loader is gone; only LoadGame needs the
            // loader.
            Data::instance().isPolicyAccepted = true;
            // Written now: an accepted policy is not asked for again after a crash.
            Data::Save();
            if (self) self->LoadGame();
        });
    }
}

void Loader::Destruct() { engine::Destroy(gameObject()); }

void Alerter::Start() {
    if (!isSurvivor()) return;
    engine::Button* button = alertPanel ? alertPanel->GetComponent<engine::Button>() : nullptr;
    if (!button) {
        engine::Log::Error("Alerter: the alert panel has no button to close it");
        return;
    }
    Ref<Alerter> self(this);
    button->onClick.AddListener([self] {
        if (self) self->CloseAlert();
    });
}

void Alerter::ShowAlert(const std::string& msg) {
    if (engine::TextLabel* label = alert.get()) label->SetText(msg);
    if (engine::GameObject* panel = alertPanel.get()) panel->SetActive(true);
    engine::Time::setTimeScale(0);
}

void Alerter::CloseAlert() {
    engine::Time::setTimeScale(1);
    if (engine::GameObject* panel = alertPanel.get()) panel->SetActive(false);
}

namespace Tavo {

void RegisterMenuActions() {
    using engine::UIActions;
    UIActions::Register("LoadGame", &Loader::LoadGame);
    UIActions::Register("ValidatePolicy", &Loader::ValidatePolicy);
    UIActions::Register("CreateDelegates", &Loader::CreateDelegates);
    UIActions::Register("Destruct", &Loader::Destruct);
    UIActions::Register("CloseAlert", &Alerter::CloseAlert);
    // ShowAlert needs a text, so this entry passes on the string kept in the button's call.
    UIActions::Register<Alerter>("ShowAlert",
                                 [](Alerter& a, const engine::PersistentCall& call) { a.ShowAlert(call.stringArg); });
}

}  // namespace Tavo
