#include "flow/popups.h"

#include "engine/core/reset.h"

using engine::GameObject;
using engine::Ref;

Ref<PopupController> PopupController::instance_;

namespace {
const engine::ResetHook resetInstance([] { PopupController::SetInstance(nullptr); });

bool IsOpen(const Ref<GameObject>& popup) { return popup && popup->activeSelf(); }
}  // namespace

PopupController* PopupController::Instance() {
    if (!instance_) {
        GameObject* go = GameObject::Create("PopupController");
        go->AddComponent<PopupController>();  // registers itself in Awake
    }
    return instance_.get();
}

void PopupController::SetInstance(PopupController* controller) { instance_ = controller; }

void PopupController::Awake() { instance_ = this; }

bool PopupController::CanMergeCheck() const {
    return !IsOpen(settingPopup) && !IsOpen(collectionPopup) && !IsOpen(heroInfoPopup) && !IsOpen(noVideosPopup);
}

void PopupController::ShowHeroInfoPopup(int /*id*/, bool newHero) {
    if (heroInfoPopup) heroInfoPopup->SetActive(true);
    if (newHero && newHeroNoti) newHeroNoti->SetActive(true);
}

void PopupController::ShowWarningPopup() {
    if (warningPopup) warningPopup->SetActive(true);
}
