// The preparation screen on the shipped gameplay scene: which buttons show, purchases for money,
// and the heroes a rewarded ad grants.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/sdk/ads.h"
#include "flow/prepare_canvas.h"
#include "flow/signals.h"
#include "framework/abbreviation.h"
#include "gameplay/bots_manager.h"
#include "services/ad_mediation.h"
#include "support/board_fixture.h"

namespace {

using namespace engine;

// Opens the preparation screen on a chosen board with a chosen amount of money, presses its
// buttons or runs a reward grant directly, and counts the heroes that result. Purchases and grants
// meet in the same shared state: the cells in BotsManager, the money and price counters in
// GameParam, and the values stored in PlayerPrefs. Money and map signals carry each change to the
// screen, so several tests listen to them to check order and number. The three boards have 14, no
// and 3 empty cells.
constexpr const char* kOneHero = "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0";
constexpr const char* kFull = "12,12,1,1,1,1,1,1,1,1,1,1,1,1,1";
constexpr const char* kTwelve = "0,0,0,1,1,1,1,1,1,1,1,1,1,1,1";

class PrepareCanvasTest : public testing_support::BoardTest {
protected:
    // Money and counters must be set before the scene loads, because the screen reads them as it
    // opens. The fatal checks leave only this helper, not the test that called it.
    void Open(const std::string& board, std::int64_t money) {
        PlayerPrefs::SetInt("Tutorial", 6);
        GameParam::Money = money;
        LoadScene(board);
        prep = FindObjectOfType<PrepareCanvasController>();
        ASSERT_NE(prep, nullptr);
        ASSERT_TRUE(prep->gameObject()->activeInHierarchy());
        Step();
    }
    static int Heroes() {
        int n = 0;
        // An empty cell holds a null reference, so only filled cells are counted.
        for (const auto& r : BotsManager::Instance()->listPlayer)
            if (r) ++n;
        return n;
    }
    // The order of the fields matters, since the expected values are written as bare lists: melee
    // buy, melee ad, ranger buy, ranger ad.
    struct Shown {
        bool melee, meleeAds, ranger, rangerAds;
        bool operator==(const Shown&) const = default;
    };
    Shown Buttons() const {
        return {prep->btnNewMelee->activeSelf(), prep->btnNewMeleeAds->activeSelf(), prep->btnNewRanger->activeSelf(),
                prep->btnNewRangerAds->activeSelf()};
    }

    PrepareCanvasController* prep = nullptr;
};

TEST_F(PrepareCanvasTest, EachKindShowsItsBuyOrItsAdButtonAndNeitherOnAFullBoard) {
    GameParam::Melee = 1;
    GameParam::Ranger = 0;
    const std::int64_t melee = GameParam::GetCostMelee();
    const std::int64_t ranger = GameParam::GetCostRanger();
    // The second row relies on this: one coin below the melee price must still pay for a ranger.
    ASSERT_GT(melee, ranger);
    struct Case {
        const char* board;
        std::int64_t money;
        Shown shown;
    };
    const Case cases[] = {
        {kOneHero, melee, {true, false, true, false}},        // exactly the melee price
        {kOneHero, melee - 1, {false, true, true, false}},    // enough for a ranged hero only
        {kOneHero, ranger - 1, {false, true, false, true}},
        {kFull, 1000000, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        // Each row starts afresh, and the counters are set again so that the prices match the two
        // worked out above.
        Restart();
        GameParam::Melee = 1;
        GameParam::Ranger = 0;
        Open(c.board, c.money);
        EXPECT_TRUE(Buttons() == c.shown) << c.board << " money " << c.money;
        EXPECT_EQ(prep->txtMeleeCost->GetText(), AbbrevationUtility::AbbreviateNumber(melee));
        EXPECT_EQ(prep->txtRangerCost->GetText(), AbbrevationUtility::AbbreviateNumber(ranger));
        EXPECT_EQ(prep->txtMeleeAds->GetText(), "+5");
        EXPECT_EQ(prep->txtRangerAds->GetText(), "+5");
    }
    // On the full board of the last case, a merge frees a cell and the buttons come back.
    Drag(0, 1);
    // The first two cells both hold hero 12 and merge into one, so 15 heroes become 14. The money
    // of that row covers both prices, so both buy buttons return.
    ASSERT_EQ(Heroes(), 14);
    EXPECT_TRUE((Buttons() == Shown{true, false, true, false}));
}

TEST_F(PrepareCanvasTest, APurchaseChargesThePriceAndRaisesTheCounterAfterTheMoneySignal) {
    GameParam::Melee = 1;
    Open(kOneHero, 100);
    const std::int64_t price = GameParam::GetCostMelee();
    std::vector<int> counterSeen;
    // The listener writes to a local vector by reference, so it has to be removed before the test
    // returns.
    Signals::Get<OnUpdateMoneySignal>().AddListener(this, [&] { counterSeen.push_back(GameParam::Melee); });

    prep->OnNewMeleeClick();
    // The free cell nearest the end is filled first: the melee hero goes to 14 and, with 12 taken
    // from the start, the ranger bought next goes to 13.
    EXPECT_EQ(HeroId(14), 12);
    EXPECT_EQ(Heroes(), 2);
    EXPECT_EQ(GameParam::Money, 100 - price);
    EXPECT_EQ(PlayerPrefs::GetString("Money", ""), std::to_string(100 - price));
    EXPECT_EQ(counterSeen, std::vector<int>{1});  // listeners see the old counter
    EXPECT_EQ(GameParam::Melee, 2);
    EXPECT_EQ(PlayerPrefs::GetInt("Melee", 0), 2);
    // The refreshes of the purchase ran before the counter rose: the price just paid shows.
    EXPECT_EQ(prep->txtMeleeCost->GetText(), AbbrevationUtility::AbbreviateNumber(price));

    // The price is read before the click, because the purchase raises the counter that the price
    // depends on.
    const std::int64_t rangerPrice = GameParam::GetCostRanger();
    const std::int64_t before = GameParam::Money;
    prep->OnNewRangerClick();
    EXPECT_EQ(HeroId(13), 1);
    EXPECT_EQ(GameParam::Money, before - rangerPrice);
    EXPECT_EQ(PlayerPrefs::GetInt("Ranger", 0), GameParam::Ranger);
    EXPECT_EQ(GameParam::Ranger, 1);
    Signals::Get<OnUpdateMoneySignal>().RemoveListeners(this);
}

TEST_F(PrepareCanvasTest, AFullBoardRefusesAndAChargeAboveTheMoneyEndsAtZero) {
    Open(kFull, 1000);
    int moneySignals = 0;
    Signals::Get<OnUpdateMoneySignal>().AddListener(this, [&] { ++moneySignals; });
    const int melee = GameParam::Melee;
    prep->OnNewMeleeClick();
    prep->OnNewRangerClick();
    EXPECT_EQ(GameParam::Money, 1000);
    EXPECT_EQ(GameParam::Melee, melee);
    // A refused purchase sends no signal at all, in addition to leaving money and counter alone.
    EXPECT_EQ(moneySignals, 0);
    Signals::Get<OnUpdateMoneySignal>().RemoveListeners(this);

    // The buttons are the only guard: a click past them charges, and the money label clamps.
    Restart();
    Open(kOneHero, 1);
    // The price has to exceed the single coin held, so that the charge goes below zero and the
    // clamp has something to do.
    ASSERT_GT(GameParam::GetCostMelee(), 1);
    prep->OnNewMeleeClick();
    EXPECT_EQ(Heroes(), 2);
    EXPECT_EQ(GameParam::Money, 0);
    EXPECT_EQ(PlayerPrefs::GetString("Money", ""), "0");
}

// Past about 410 purchases the price is the largest 64-bit value: it shows as such, the player
// who holds that much can buy, and nothing wraps.
TEST_F(PrepareCanvasTest, AtThe64BitEdgeThePriceShowsTheLargestValueAndBuyingCannotOverflow) {
    constexpr std::int64_t kMost = std::numeric_limits<std::int64_t>::max();
    GameParam::Melee = 500;
    GameParam::Ranger = std::numeric_limits<std::int32_t>::max();
    // One below the largest value is one coin short of both prices, so only the ad buttons show.
    Open(kOneHero, kMost - 1);
    EXPECT_EQ(prep->txtMeleeCost->GetText(), AbbrevationUtility::AbbreviateNumber(kMost));
    EXPECT_EQ(prep->txtRangerCost->GetText(), AbbrevationUtility::AbbreviateNumber(kMost));
    EXPECT_TRUE(Buttons() == (Shown{false, true, false, true}));

    GameParam::Money = kMost;
    // The signal alone refreshes the buttons; the scene is not loaded again.
    Signals::Get<OnUpdateMoneySignal>().Dispatch();
    ASSERT_TRUE(Buttons() == (Shown{true, false, true, false}));
    prep->OnNewMeleeClick();
    EXPECT_EQ(GameParam::Money, 0);
    EXPECT_EQ(GameParam::Melee, 501);
    // A click past the buttons with no money left charges what it can, and the counter stops at
    // the largest int.
    prep->OnNewRangerClick();
    // Charging the largest value to an empty purse gives -(2^63 - 1), which still fits in 64 bits,
    // and the money signal then raises it to 0.
    EXPECT_EQ(GameParam::Money, 0);
    EXPECT_EQ(GameParam::Ranger, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(PlayerPrefs::GetInt("Ranger", 0), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(Heroes(), 3);
}

TEST_F(PrepareCanvasTest, GrantsPlaceWhatFitsAndCountTheAmountDownToOne) {
    Open(kOneHero, 0);
    int mapSignals = 0;
    Signals::Get<OnUpdateMapSignal>().AddListener(this, [&] { ++mapSignals; });
    const int meleeCounter = GameParam::Melee;
    // amount at the press -> heroes on the board after, the stored amount after.
    struct Step_ {
        int amount, heroes, stored;
    };
    // Starting from one hero, the grants give 1 + 5 = 6, then 10, 13 and 15. The stored amount
    // falls by one each time but stops at 1. The last grant finds the board full and adds nothing,
    // yet it still sends the map signal.
    const Step_ steps[] = {{5, 6, 4}, {4, 10, 3}, {3, 13, 2}, {2, 15, 1}, {1, 15, 1}};
    for (const Step_& s : steps) {
        ASSERT_EQ(PlayerPrefs::GetInt(PrepareCanvasController::kRewardHerosKey, 5), s.amount);
        const int signalsBefore = mapSignals;
        PrepareCanvasController::RewardGrant{prep, s.amount, true}();
        EXPECT_EQ(Heroes(), s.heroes) << s.amount;
        EXPECT_EQ(PlayerPrefs::GetInt(PrepareCanvasController::kRewardHerosKey, 5), s.stored) << s.amount;
        EXPECT_GT(mapSignals, signalsBefore);
    }
    EXPECT_EQ(GameParam::Melee, meleeCounter);  // grants do not make heroes dearer
    EXPECT_EQ(GameParam::Money, 0);
    Signals::Get<OnUpdateMapSignal>().RemoveListeners(this);
}

TEST_F(PrepareCanvasTest, ANearlyFullBoardAndAStoredZeroGrantWhatTheyCan) {
    Open(kTwelve, 0);
    // Three cells are free, so only 3 of the 5 heroes are placed. The amount still drops by one,
    // from 5 to 4, whatever number fitted.
    PrepareCanvasController::RewardGrant{prep, 5, false}();
    EXPECT_EQ(Heroes(), 15);
    EXPECT_EQ(PlayerPrefs::GetInt(PrepareCanvasController::kRewardHerosKey, 5), 4);

    Restart();
    PlayerPrefs::SetInt(PrepareCanvasController::kRewardHerosKey, 0);
    Open(kOneHero, 0);
    EXPECT_EQ(prep->txtRangerAds->GetText(), "+0");
    int mapSignals = 0;
    Signals::Get<OnUpdateMapSignal>().AddListener(this, [&] { ++mapSignals; });
    // A grant of 0 places nobody and leaves the stored 0 as it is instead of going to -1, but it
    // still sends one map signal.
    PrepareCanvasController::RewardGrant{prep, 0, false}();
    EXPECT_EQ(Heroes(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrepareCanvasController::kRewardHerosKey, 5), 0);
    EXPECT_EQ(mapSignals, 1);
    Signals::Get<OnUpdateMapSignal>().RemoveListeners(this);
}

TEST_F(PrepareCanvasTest, TheAdButtonGrantsHeroesOnceTheAdPaysAndNothingWithoutAnAd) {
    LocalAdSettings s;
    s.initDelay = 0;
    s.loadDelay = 0;
    s.adLength = 1;
    s.fill = false;
    LocalAds::Instance().Configure(s);
    Open(kOneHero, 0);
    AdMediationManager* ads = AdMediationManager::Instance();
    ads->rewardId = "reward";
    ads->interId = "inter";
    ads->bannerId = "banner";
    Step(3);

    // With fill off no ad can load, so the press opens the no-videos popup. Neither the heroes nor
    // the stored amount may change, even after the time an ad would have taken.
    prep->OnNewMeleeAds();  // no ad to show
    EXPECT_TRUE(popups->noVideosPopup->activeSelf());
    Advance(1.5);
    EXPECT_EQ(Heroes(), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrepareCanvasController::kRewardHerosKey, 5), 5);
    popups->noVideosPopup->SetActive(false);

    s.fill = true;
    LocalAds::Instance().Configure(s);
    // The wait is capped at 60 * 70 = 4200 steps and ends as soon as an ad is ready. The check
    // after it turns a wait that ran out into a failure instead of a press without an ad.
    for (int i = 0; i < 60 * 70 && !AdMediationSdk::IsRewardedAdReady("reward"); ++i) Step();
    ASSERT_TRUE(AdMediationSdk::IsRewardedAdReady("reward"));
    prep->OnNewRangerAds();
    EXPECT_TRUE(AdMediationSdk::Overlay().showing);
    // Starting the ad grants nothing. The heroes come only after its length of 1 s has passed,
    // which the 1.2 s below cover: 1 + 5 = 6.
    EXPECT_EQ(Heroes(), 1);
    Advance(1.2);
    EXPECT_EQ(Heroes(), 6);
    EXPECT_EQ(HeroId(14), 1);
    EXPECT_EQ(PlayerPrefs::GetInt(PrepareCanvasController::kRewardHerosKey, 5), 4);
    // Both ad buttons share one stored amount, so a grant from the ranger button lowers the number
    // on the melee button too.
    EXPECT_EQ(prep->txtMeleeAds->GetText(), "+4");
}

}  // namespace
