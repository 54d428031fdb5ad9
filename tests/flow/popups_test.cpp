// The popups on the shipped gameplay scene: the hero card's texts, stars and frame, the collection
// with its cards and badges, the boss warning, and which popups keep the board still.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/hero_avatars.h"
#include "engine/log/log.h"
#include "engine/render/sprite_recipe.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "flow/popups.h"
#include "support/board_fixture.h"

namespace {

using namespace engine;
using testing_support::BoardTest;

// Opens the popups of the loaded scene by their show calls, by clicks or by plain activation, and
// reads the result from their texts, sprites, active flags and transforms. The fixture loads the
// board below and looks up three popup controllers that the tests share. What a popup shows
// depends on GameParam at the moment it is enabled, so tests set the owned and new heroes first
// and activate afterwards. Timed parts, such as the card's flight and the warning's fade, are
// followed by advancing the clock to points inside and past them. The board string lists 15 cells,
// with a single hero 12 at index 12.
constexpr const char* kBoard = "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0";

class PopupsTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        // The scene has to be loaded before the popups can be looked up. A fatal failure in SetUp
        // keeps the test body from running, so tests use the three pointers without checking them.
        LoadScene(kBoard);
        card = popups->heroInfoPopup->GetComponent<NewHeroPopupController>();
        collection = popups->collectionPopup->GetComponent<CollectionPopupController>();
        warning = popups->warningPopup->GetComponent<WarningPopup>();
        ASSERT_NE(card, nullptr);
        ASSERT_NE(collection, nullptr);
        ASSERT_NE(warning, nullptr);
    }
    // A description table of our own: row = hero id.
    static void UseDesc(const std::string& csv) { GameParam::heroDesc = CSVReader::SplitCsvGrid(csv); }
    static bool Shown(const Ref<GameObject>& go) { return go->activeSelf(); }
    int StarsShown() const {
        // activeSelf is each star's own flag, so the count does not depend on whether the popup
        // around it is open.
        return static_cast<int>(std::count_if(card->listStar.begin(), card->listStar.end(),
                                              [](const Ref<Image>& s) { return s->gameObject()->activeSelf(); }));
    }
    // Every card of the collection, found under the popup whether its page shows or not.
    std::vector<CardItemController*> Cards() const {
        // The true argument includes inactive objects; without it the cards on the page not on
        // show would be left out.
        return popups->collectionPopup->GetComponentsInChildren<CardItemController>(true);
    }
    // A card is known by its object name, which is the hero id in decimal. The result is null when
    // no card has that name.
    CardItemController* CardOf(int id) const {
        for (CardItemController* c : Cards())
            if (c->gameObject()->name() == std::to_string(id)) return c;
        return nullptr;
    }

    NewHeroPopupController* card = nullptr;
    CollectionPopupController* collection = nullptr;
    WarningPopup* warning = nullptr;
};

TEST_F(PopupsTest, TheCardShowsNameAndDescriptionAsStoredAndBreaksOnlyTheSkillLines) {
    std::string rows = "Name,S1,S2,S3,Desc\n";
    // The header takes row 0 and the fillers rows 1 to 3, so the next line becomes row 4, the row
    // of hero 4.
    for (int id = 1; id <= 3; ++id) rows += "x,,,,\n";
    // In the table the break is two characters, a backslash and an n. Name and description keep
    // them as they are, while the skill text turns them into a real line break. Each skill that
    // has text ends with a newline and the empty S2 adds no blank line, which gives "Fire", "ball"
    // and "Slow" on three lines.
    rows += "Ana\\nBel,Fire\\nball,,Slow,Keeps \\n as is\n";  // hero 4
    UseDesc(rows);
    popups->ShowHeroInfoPopup(4, true);
    EXPECT_EQ(card->txtHeroName->GetText(), "Ana\\nBel");
    EXPECT_EQ(card->txtDesc->GetText(), "Keeps \\n as is");
    EXPECT_EQ(card->txtSkill->GetText(), "Fire\nball\nSlow\n");
    EXPECT_EQ(card->txtHp->GetText(), GameParam::GetHpById(4));
    EXPECT_EQ(card->txtAtk->GetText(), GameParam::GetAtkById(4));
    ASSERT_NE(card->avatar->sprite.get(), nullptr);
    EXPECT_EQ(card->avatar->sprite->resourcePath(), "HeroAvatar/4");
}

TEST_F(PopupsTest, ANewHeroShowsTheCaptionAndBadgeACollectionCardBothOkButtons) {
    popups->ShowHeroInfoPopup(14, true);
    EXPECT_TRUE(popups->heroInfoPopup->activeSelf());
    EXPECT_TRUE(Shown(card->txtNewHero));
    EXPECT_TRUE(Shown(card->btnOk));
    EXPECT_FALSE(Shown(card->btnOkCollection));
    EXPECT_TRUE(Shown(card->background));
    EXPECT_TRUE(popups->newHeroNoti->activeSelf());
    EXPECT_EQ(card->txtHeroName->GetText(), *GameParam::heroDesc(14, 0));

    // The badge raised by the first call is cleared by hand, so the last check shows that opening
    // a collection card does not raise it again.
    popups->newHeroNoti->SetActive(false);
    popups->ShowHeroInfoPopup(3, false);
    EXPECT_FALSE(Shown(card->txtNewHero));
    EXPECT_TRUE(Shown(card->btnOk));
    EXPECT_TRUE(Shown(card->btnOkCollection));
    EXPECT_FALSE(popups->newHeroNoti->activeSelf());
}

TEST_F(PopupsTest, StarsAndFramesFollowTheTierOfTheHero) {
    struct Case {
        int id;
        int stars;
        const char* sprite;
        const char* frame;
    };
    // Ids 1 to 11 and 12 to 22 follow the same ladder: hero 16 looks like 16 - 11 = 5, and hero 19
    // like 8, with three red stars and frame 8. Tiers 1 to 5 are yellow and 6 to 10 red, each
    // counting one to five stars; tier 11 has a single star of its own and frame 0.
    for (const Case c : {Case{1, 1, "Stars/Yellow", "Frames/1"}, Case{5, 5, "Stars/Yellow", "Frames/5"},
                         Case{16, 5, "Stars/Yellow", "Frames/5"}, Case{6, 1, "Stars/Red", "Frames/6"},
                         Case{10, 5, "Stars/Red", "Frames/10"}, Case{19, 3, "Stars/Red", "Frames/8"},
                         Case{11, 1, "Stars/Max", "Frames/0"}, Case{22, 1, "Stars/Max", "Frames/0"}}) {
        popups->ShowHeroInfoPopup(c.id, false);
        EXPECT_EQ(StarsShown(), c.stars) << c.id;
        // The lit stars are the leading ones in the list, and the hidden ones get the tier's
        // sprite too.
        for (std::size_t i = 0; i < card->listStar.size(); ++i) {
            EXPECT_EQ(card->listStar[i]->gameObject()->activeSelf(), static_cast<int>(i) < c.stars) << c.id;
            EXPECT_EQ(card->listStar[i]->sprite->resourcePath(), c.sprite) << c.id;
        }
        EXPECT_EQ(card->imgFrame->sprite->resourcePath(), c.frame) << c.id;
    }
}

TEST_F(PopupsTest, TheShownStarsStandEvenlyAboutTheMiddleOfTheirRow) {
    // Every count of stars, each after a card with another count.
    for (const int id : {5, 1, 4, 2, 11, 3, 8, 10, 6}) {
        popups->ShowHeroInfoPopup(id, false);
        // A frame passes before the rectangles are read, so that the row is laid out for the new
        // number of stars.
        Step();
        const auto* row = dynamic_cast<RectTransform*>(card->listStar.front()->transform()->parent());
        ASSERT_NE(row, nullptr);
        std::vector<float> centres;
        float width = 0;
        for (const Ref<Image>& star : card->listStar) {
            if (!star->gameObject()->activeSelf()) continue;
            const Rect r = star->rectTransform()->WorldRect();
            centres.push_back(r.x + r.width / 2);
            width = r.width;
        }
        // This has to be fatal: front() and back() below need at least one star.
        ASSERT_EQ(static_cast<int>(centres.size()), NewHeroPopupController::StarCount(id)) << id;
        const Rect rowRect = row->WorldRect();
        const float middle = rowRect.x + rowRect.width / 2;
        // Halfway between the first and last centre is the middle of the group, and for a single
        // star it is the star's own centre.
        EXPECT_NEAR((centres.front() + centres.back()) / 2, middle, 0.5f) << "hero " << id;
        // Every gap is compared with the first one. With a single star the loop does not run, so
        // centres[1] is not read out of range.
        for (std::size_t i = 1; i < centres.size(); ++i) {
            EXPECT_NEAR(centres[i] - centres[i - 1], centres[1] - centres[0], 0.5f) << "hero " << id;
            EXPECT_GE(centres[i] - centres[i - 1], width) << "hero " << id << ": stars overlap";
        }
    }
}

TEST_F(PopupsTest, AHeroWithoutADescriptionRowShowsNothing) {
    // The table has one row below its header, so hero 14 lies past its end. The call must then log
    // the id and leave both the popup and the badge off.
    UseDesc("Name,S1,S2,S3,Desc\nPip,a,b,c,d\n");
    LogCapture log;
    popups->ShowHeroInfoPopup(14, true);
    EXPECT_FALSE(popups->heroInfoPopup->activeSelf());
    EXPECT_FALSE(popups->newHeroNoti->activeSelf());
    EXPECT_TRUE(log.Contains("no description row for hero 14"));
}

TEST_F(PopupsTest, OkFliesTheCardIntoTheCollectionButtonAndTheNextCardStartsWhole) {
    popups->ShowHeroInfoPopup(13, true);
    Transform* panel = card->newHeroPopup.get();
    card->OnBtnOkClick();
    // At 0.15 s the card is still in flight: the popup is open and the panel already smaller than
    // full size. At 0.35 s it has landed, so the popup is closed and the panel rests on the
    // collection button at the fly scale.
    Advance(0.15);
    EXPECT_TRUE(popups->heroInfoPopup->activeSelf());
    EXPECT_LT(panel->localScale().x, 1.0f);
    Advance(0.2);
    EXPECT_FALSE(popups->heroInfoPopup->activeSelf());
    EXPECT_NEAR(panel->localScale().x, NewHeroPopupController::kFlyScale, 1e-4);
    EXPECT_LT((panel->position() - card->btnCollection->position()).magnitude(), 1e-3f);
    EXPECT_TRUE(DOTween::IsTweening(card->btnCollection.get())) << "the button shakes";
    // The shake must end with the button at exactly its full scale, so that repeated shakes cannot
    // leave it a little larger or smaller.
    Advance(1.1);
    EXPECT_EQ(card->btnCollection->localScale(), Vector3::one());

    // The flight left the panel shrunk and sitting on the button. Showing the next card has to
    // reset both scale and position, or it would open there.
    popups->ShowHeroInfoPopup(14, true);
    EXPECT_EQ(panel->localScale(), Vector3::one());
    EXPECT_EQ(panel->localPosition(), Vector3(0, 150, 0));
}

TEST_F(PopupsTest, CanMergeCheckIsFalseWhileAnyBlockingPopupIsOpen) {
    EXPECT_TRUE(popups->CanMergeCheck());
    for (const Ref<GameObject>* p :
         {&popups->settingPopup, &popups->collectionPopup, &popups->heroInfoPopup, &popups->noVideosPopup}) {
        (*p)->SetActive(true);
        EXPECT_FALSE(popups->CanMergeCheck()) << (*p)->name();
        (*p)->SetActive(false);
        EXPECT_TRUE(popups->CanMergeCheck()) << (*p)->name();
    }
    // The warning stays open while the no-videos popup is shown, so the change to false comes from
    // the second popup alone.
    popups->ShowWarningPopup();
    EXPECT_TRUE(popups->warningPopup->activeSelf());
    EXPECT_TRUE(popups->CanMergeCheck()) << "the warning never blocks";
    popups->ShowNoVideosPopup();
    EXPECT_FALSE(popups->CanMergeCheck());
}

TEST_F(PopupsTest, TheWarningSoundsFadesAndHidesAndASecondShowResetsTheAlpha) {
    CanvasGroup* fader = warning->fader.get();
    popups->ShowWarningPopup();
    EXPECT_EQ(fader->alpha, 1.0f);
    Advance(2.5);
    EXPECT_LT(fader->alpha, 1.0f);
    EXPECT_GT(fader->alpha, 0.0f);
    popups->ShowWarningPopup();  // within the first's 3 s
    EXPECT_EQ(fader->alpha, 1.0f);
    Step();
    EXPECT_EQ(fader->alpha, 1.0f) << "the first fade no longer pulls it down";
    // About 3.1 s have passed since the first show, but only about 0.6 s since the second, whose
    // own mark would come near 5.5 s.
    Advance(0.6);  // the first routine's 3 s mark hides the popup and ends both routines
    EXPECT_FALSE(popups->warningPopup->activeSelf());
    // Activating the object directly starts no new routine. The 3.5 s that follow run past the
    // second show's mark, so a routine left over from it would close the popup here.
    popups->warningPopup->SetActive(true);
    Advance(3.5);
    EXPECT_TRUE(popups->warningPopup->activeSelf()) << "no routine was left to hide it";
}

TEST_F(PopupsTest, CardsUnlockUpToTheHighestOwnedOfTheirKind) {
    // Rangers are ids 1 to 11 and melee heroes 12 to 22, each with its own highest owned id. With
    // 4 and 15, cards 1 to 4 and 12 to 15 are open and the rest locked.
    GameParam::MaxRanger = 4;
    GameParam::MaxMelee = 15;
    GameParam::ListNewHero = {3, 14};
    popups->collectionPopup->SetActive(true);
    const auto cards = Cards();
    ASSERT_EQ(cards.size(), 22u);
    for (int id = 1; id <= 22; ++id) {
        CardItemController* c = CardOf(id);
        ASSERT_NE(c, nullptr) << id;
        if (!c->isActiveAndEnabled()) {  // the page not on show: enable it to check
            // Cards under an inactive page have not been enabled yet, so their lock, info and
            // badge are not set. Activating the page brings them up to date before the checks.
            c->transform()->parent()->gameObject()->SetActive(true);
        }
        const bool unlocked = id <= 11 ? id <= 4 : id <= 15;
        EXPECT_EQ(c->id, id);
        EXPECT_EQ(Shown(c->lockObject), !unlocked) << id;
        EXPECT_EQ(Shown(c->info), unlocked) << id;
        EXPECT_EQ(Shown(c->newHeroNoti), id == 3 || id == 14) << id;
        EXPECT_EQ(c->imgAvatar->sprite->resourcePath(), "HeroAvatar/" + std::to_string(id));
        EXPECT_EQ(c->imgAvatarLock->sprite->resourcePath(), "HeroAvatar/" + std::to_string(id) + "lock");
    }
}

TEST_F(PopupsTest, TabBadgesFollowTheHeroesNotYetViewed) {
    struct Case {
        std::vector<std::int32_t> list;
        bool ranger, melee;
    };
    // Heroes 11 and 12 sit on either side of the border between the kinds: 11 lights only the
    // ranger tab, 12 only the melee tab.
    for (const Case& c : {Case{{3, 14}, true, true}, Case{{12}, false, true}, Case{{11}, true, false},
                          Case{{}, false, false}}) {
        GameParam::ListNewHero = c.list;
        popups->collectionPopup->SetActive(false);
        popups->collectionPopup->SetActive(true);  // enabling recomputes
        EXPECT_EQ(Shown(collection->newRangerNoti), c.ranger);
        EXPECT_EQ(Shown(collection->newMeleeNoti), c.melee);
    }
}

TEST_F(PopupsTest, ClickingACardRemovesOneViewOfItsIdAndOpensItsCard) {
    GameParam::MaxRanger = 5;
    // The id 3 is listed twice on purpose. A click takes out one entry, so the list goes from {3,
    // 3, 5} to {3, 5}, then {5}, and the click on card 5 empties it.
    GameParam::ListNewHero = {3, 3, 5};
    popups->collectionPopup->SetActive(true);
    CardItemController* three = CardOf(3);
    CardItemController* seven = CardOf(7);  // locked
    ASSERT_TRUE(Shown(three->newHeroNoti));

    // With MaxRanger at 5, card 7 is locked; its click must neither touch the list nor open the
    // hero card.
    seven->Click();
    EXPECT_EQ(GameParam::ListNewHero, (std::vector<std::int32_t>{3, 3, 5}));
    EXPECT_FALSE(popups->heroInfoPopup->activeSelf());

    three->Click();
    EXPECT_EQ(GameParam::ListNewHero, (std::vector<std::int32_t>{3, 5}));
    // The card's own badge goes at the first click although one 3 is still listed. The tab badge
    // stays, because it follows the list, and goes only when the list is empty.
    EXPECT_FALSE(Shown(three->newHeroNoti));
    EXPECT_TRUE(popups->heroInfoPopup->activeSelf());
    EXPECT_TRUE(Shown(card->btnOkCollection));
    EXPECT_EQ(card->txtHeroName->GetText(), *GameParam::heroDesc(3, 0));
    EXPECT_TRUE(Shown(collection->newRangerNoti));

    three->Click();
    EXPECT_EQ(GameParam::ListNewHero, (std::vector<std::int32_t>{5}));
    CardOf(5)->Click();
    EXPECT_TRUE(GameParam::ListNewHero.empty());
    EXPECT_FALSE(Shown(collection->newRangerNoti));
}

TEST_F(PopupsTest, ACardWhoseNameIsNoNumberShowsNoPictures) {
    LogCapture log;
    GameObject* go = GameObject::Create("Pip");
    // The object is kept inactive until the picture is assigned, so the card reads its name with
    // the image already in place.
    go->SetActive(false);
    auto* c = go->AddComponent<CardItemController>();
    GameObject* img = GameObject::Create("Avatar");
    c->imgAvatar = img->AddComponent<Image>();
    go->SetActive(true);
    EXPECT_EQ(c->imgAvatar->sprite.get(), nullptr);
    EXPECT_TRUE(log.Contains("is not a hero id"));
}

TEST(HeroAvatars, EveryHeroHasAPortraitAndALockedOneAsCommitted) {
    const auto files = HeroAvatarContent::Generate();
    // 22 heroes with an open and a locked portrait each make 44 files.
    ASSERT_EQ(files.size(), 44u);
    for (const auto& f : files) EXPECT_NO_THROW(ParseSpriteRecipe(f.text)) << f.path;
    const auto diff = HeroAvatarContent::Differences(std::filesystem::path(CELLBOUND_CONTENT_DIR) / "..");
    // The message is built only on failure, but its condition still guards front() against an
    // empty list.
    EXPECT_TRUE(diff.empty()) << "run gen_avatars; first differing: " << (diff.empty() ? "" : diff.front());
}

}  // namespace
