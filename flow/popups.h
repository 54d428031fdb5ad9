#pragma once
// The popup host of the gameplay scene: the one way the board and the level loop reach the
// popups. The popups' own screens (hero card, collection, warning) fill themselves; until they
// exist here the host only shows their objects.
#include "engine/core/game_object.h"

class PopupController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> noVideosPopup;
    engine::Ref<engine::GameObject> heroInfoPopup;
    engine::Ref<engine::GameObject> settingPopup;
    engine::Ref<engine::GameObject> collectionPopup;
    engine::Ref<engine::GameObject> newHeroNoti;
    engine::Ref<engine::GameObject> warningPopup;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, noVideosPopup, heroInfoPopup, settingPopup, collectionPopup,
                            newHeroNoti, warningPopup)

    // The controller that registered itself last; when none is alive, a bare one on an object of
    // its own (it holds no popups, so it blocks nothing).
    static PopupController* Instance();
    static void SetInstance(PopupController* controller);

    // False while the settings, collection, hero card or no-videos popup is active by its own flag.
    bool CanMergeCheck() const;
    // The hero card of `id`; a new hero also lights the collection button's badge.
    void ShowHeroInfoPopup(int id, bool newHero);
    void ShowWarningPopup();

    void Awake() override;

private:
    static engine::Ref<PopupController> instance_;
};
