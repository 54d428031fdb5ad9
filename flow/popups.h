#pragma once
// The popup host of the gameplay scene and the popups it holds: the hero card, the collection
// with its cards, and the boss warning. The host is the one way the board, the level loop and the
// ad manager reach the popups; the settings popup fills itself, the no-videos popup is plain.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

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
    // its own (it holds no popups, so it blocks nothing and its show operations log a warning).
    static PopupController* Instance();
    static void SetInstance(PopupController* controller);

    // False while the settings, collection, hero card or no-videos popup is active by its own flag.
    bool CanMergeCheck() const;
    // The hero card of `id`; a new hero also lights the collection button's badge.
    void ShowHeroInfoPopup(int id, bool newHero);
    void ShowNoVideosPopup();
    void ShowWarningPopup();
    // Recomputes the collection's tab badges.
    void CheckNewHero();
    void ClearListNewHero();

    void Awake() override;

private:
    static engine::Ref<PopupController> instance_;
};

// The hero card: a hero just reached by a merge, or one opened from the collection.
class NewHeroPopupController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> background;
    engine::Ref<engine::GameObject> btnOk;
    engine::Ref<engine::GameObject> btnOkCollection;
    engine::Ref<engine::GameObject> txtNewHero;
    engine::Ref<engine::Transform> newHeroPopup;
    engine::Ref<engine::Transform> btnCollection;
    engine::Ref<engine::TextLabel> txtHeroName;
    engine::Ref<engine::TextLabel> txtDesc;
    engine::Ref<engine::TextLabel> txtSkill;
    engine::Ref<engine::TextLabel> txtHp;
    engine::Ref<engine::TextLabel> txtAtk;
    engine::Ref<engine::Image> avatar;
    engine::Ref<engine::Image> imgFrame;
    std::vector<engine::Ref<engine::Image>> listStar;
    engine::Ref<engine::Sprite> yellowStar;
    engine::Ref<engine::Sprite> redStar;
    engine::Ref<engine::Sprite> maxStar;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, background, btnOk, btnOkCollection, txtNewHero, newHeroPopup,
                            btnCollection, txtHeroName, txtDesc, txtSkill, txtHp, txtAtk, avatar, imgFrame, listStar,
                            yellowStar, redStar, maxStar)

    static constexpr float kFlyTime = 0.3f;
    static constexpr float kFlyScale = 0.1f;

    // Fills and shows the card. A hero without a full row in GameParam::heroDesc is an error: it
    // is logged, nothing changes and the answer is false.
    bool Show(int id, bool newHero);
    // The card flies into the collection button, which shakes, and the popup closes.
    void OnBtnOkClick();

    // Skill columns 1 to 3 of a row, each non-empty one followed by a line break, with every
    // backslash-n pair turned into a line break.
    static std::string SkillText(int id);
    // Stars shown for a hero: 1 to 5 by its tier (id mod 11), one for a top-tier hero.
    static int StarCount(int id);

private:
    // The flight started by the last OK; a card shown meanwhile stops it, so it cannot close the
    // new card.
    engine::Sequence fly_;
};

// The collection: badges on its melee and ranged tabs for heroes not yet viewed.
class CollectionPopupController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> newMeleeNoti;
    engine::Ref<engine::GameObject> newRangerNoti;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, newMeleeNoti, newRangerNoti)

    void OnEnable() override;
    void CheckNewHeroNoti();
};

// One card of the collection; its object's name is its hero id.
class CardItemController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> lockObject;
    engine::Ref<engine::GameObject> info;
    engine::Ref<engine::GameObject> newHeroNoti;
    engine::Ref<engine::Image> imgAvatar;
    engine::Ref<engine::Image> imgAvatarLock;
    std::int32_t id = 0;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, lockObject, info, newHeroNoti, imgAvatar, imgAvatarLock, id)

    // Reads the id from the name (an error, logged, when it is not a whole number: the card then
    // shows no pictures), loads the pictures and checks the lock.
    void OnEnable() override;
    void CheckUnlock();
    void Click();
};

// The boss warning: shows, sounds after 1 s, fades out over the third second and hides.
class WarningPopup : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> warning;
    engine::Ref<engine::CanvasGroup> fader;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, warning, fader)

    void Show();

private:
    engine::Coroutine Run();
};
