/*
 * Tests a bounded quantity and the bar that displays it. Setting the amount clamps it and moves
 * the bar's target fill at once, while the shown fill follows over game time, with separate
 * durations for rising and falling. The tests change the quantity, move the clock with Advance and
 * compare the fills against values worked out on a straight line. Later cases cover the label
 * text, binding the bar to another quantity and destroying the bar while its quantity lives on.
 */
#include <cmath>
#include <limits>

#include "engine/core/time.h"
#include "engine/healthbar/health_bar.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

class HealthBarTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        // Both components sit on one object, and the bar finds its quantity through the reference
        // in the JSON. The amount starts at the maximum, so tests begin with a full bar.
        GameObject* go = World::Build(Json::parse(R"({"name":"Bar","components":[
            {"type":"BarQuantity","kind":0,"minimum":0,"maximum":100,"amount":100},
            {"type":"AnimatedBar","quantity":{"ref":"","component":"BarQuantity"},
             "fillingCatchUpTime":0.5,"drainingCatchUpTime":1}]})"),
                                      {World::ActiveScene(), nullptr, true});
        q = go->GetComponent<BarQuantity>();
        bar = go->GetComponent<AnimatedBar>();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use both
        // pointers unchecked.
        ASSERT_NE(q, nullptr);
        ASSERT_NE(bar, nullptr);
    }
    BarQuantity* q = nullptr;
    AnimatedBar* bar = nullptr;
};

TEST_F(HealthBarTest, AmountIsClampedIntoItsBounds) {
    struct Case {
        float set;
        float expected;
    };
    const Case cases[] = {{50, 50}, {150, 100}, {-20, 0}, {100, 100}, {0, 0}};
    for (const Case& c : cases) {
        q->setAmount(c.set);
        EXPECT_FLOAT_EQ(q->amount(), c.expected) << c.set;
    }
    q->setAmount(40);
    // NaN compares false with both bounds, so it can't be clamped like other values; the previous
    // amount stays.
    q->setAmount(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(q->amount(), 40);

    // Raising the maximum keeps the amount; lowering it below the amount pulls the amount down.
    q->setMaximum(300);
    EXPECT_FLOAT_EQ(q->amount(), 40);
    q->setMaximum(30);
    EXPECT_FLOAT_EQ(q->amount(), 30);
    // A minimum above the maximum of 30 pushes the maximum up to 35, and the amount follows.
    q->setMinimum(35);
    EXPECT_FLOAT_EQ(q->maximum(), 35);
    EXPECT_FLOAT_EQ(q->amount(), 35);
    EXPECT_FLOAT_EQ(q->fraction(), 0);  // an empty range
}

// The amount of 80 comes straight from the JSON without a setter call, so loading must clamp too.
TEST_F(HealthBarTest, TemplateValuesAreMadeConsistent) {
    GameObject* go = World::Build(Json::parse(R"({"name":"Q","components":[
        {"type":"BarQuantity","minimum":0,"maximum":50,"amount":80}]})"),
                                  {World::ActiveScene(), nullptr, true});
    EXPECT_FLOAT_EQ(go->GetComponent<BarQuantity>()->amount(), 50);
}

TEST_F(HealthBarTest, SegmentsFollowTheSegmentAmountUpToFifty) {
    struct Case {
        float maximum;
        bool segmented;
        float segmentAmount;
        int segments;
    };
    // With the minimum at 0, the count comes from maximum / segmentAmount: 201 / 100 gives 2 and
    // 5000 / 454 gives 11. The result is at least 1, also for a zero or negative segment amount
    // and for 100 / 250.
    const Case cases[] = {
        {200, false, 100, 1},  // unsegmented
        {201, true, 100, 2},   {5000, true, 454, 11}, {600, true, 200, 3},
        {0.3f, true, 0.1f, 3},  // no loss to rounding
        {10000, true, 1, 50},  // capped
        {100, true, 0, 1},     {100, true, -5, 1}, {100, true, 250, 1},
    };
    for (const Case& c : cases) {
        // The same quantity serves each case, so all three settings are written again every time.
        q->setMaximum(c.maximum);
        q->setSegmented(c.segmented);
        q->setSegmentAmount(c.segmentAmount);
        EXPECT_EQ(q->segments(), c.segments) << c.maximum << " / " << c.segmentAmount;
    }
}

TEST_F(HealthBarTest, ShownFillCatchesUpInGameTime) {
    EXPECT_FLOAT_EQ(bar->shownFill(), 1.0f);
    q->setAmount(50);  // a fall: 1 s
    EXPECT_FLOAT_EQ(bar->targetFill(), 0.5f);
    EXPECT_FLOAT_EQ(bar->shownFill(), 1.0f);
    EXPECT_TRUE(bar->catchingUp());
    EXPECT_FALSE(bar->filling());
    // Half of the one-second fall from 1.0 to 0.5 has passed, so the fill stands at 0.75. Midway
    // values get a tolerance; the end must land on the target.
    Advance(0.5);
    EXPECT_NEAR(bar->shownFill(), 0.75f, 1e-3);
    Advance(0.5);
    EXPECT_FLOAT_EQ(bar->shownFill(), 0.5f);
    EXPECT_FALSE(bar->catchingUp());

    q->setAmount(100);  // a rise: 0.5 s
    EXPECT_TRUE(bar->filling());
    Advance(0.25);
    EXPECT_NEAR(bar->shownFill(), 0.75f, 1e-3);
    Advance(0.25);
    EXPECT_FLOAT_EQ(bar->shownFill(), 1.0f);

    // Game time only.
    q->setAmount(0);
    Time::setTimeScale(0);
    Advance(2);
    EXPECT_FLOAT_EQ(bar->shownFill(), 1.0f);
    // The scale is set through a static call, not on the bar, so it is put back before the test
    // ends.
    Time::setTimeScale(1);
}

TEST_F(HealthBarTest, ANewChangeRestartsTheCatchUpFromWhereTheFillStands) {
    q->setAmount(0);
    Advance(0.5);  // halfway: shown 0.5
    // Direction is judged from the shown fill, not the old target: 0.2 is above the target 0 but
    // below the shown 0.5. As a rise it would take 0.5 s and already show 0.2 at the next check,
    // instead of 0.35.
    q->setAmount(20);  // still a fall from 0.5 to 0.2, a fresh second
    EXPECT_NEAR(bar->shownFill(), 0.5f, 1e-3);
    Advance(0.5);
    EXPECT_NEAR(bar->shownFill(), 0.35f, 1e-3);
    Advance(0.5);
    EXPECT_FLOAT_EQ(bar->shownFill(), 0.2f);
}

TEST_F(HealthBarTest, ZeroCatchUpTimeShowsAtOnce) {
    bar->drainingCatchUpTime = 0;
    q->setAmount(30);
    // There is no Advance before this, so the fill must be right without a frame passing.
    EXPECT_FLOAT_EQ(bar->shownFill(), 0.3f);
}

TEST_F(HealthBarTest, LabelShowsRoundedUpNumbers) {
    // Rounding up keeps a small remaining amount from reading as 0.
    q->setAmount(0.4f);
    EXPECT_EQ(bar->labelText(), "1/100");
    bar->labelFormat = "{amount} of {max} ({percent}%)";
    q->setAmount(37);
    EXPECT_EQ(bar->labelText(), "37 of 100 (37%)");
}

TEST_F(HealthBarTest, RebindingAndDestructionStopNotifications) {
    GameObject* other = GameObject::Create("Other");
    auto* q2 = other->AddComponent<BarQuantity>();
    // q2 has no JSON, so the expected 0.25 rests on its default bounds.
    q2->setAmount(25);
    bar->setQuantity(q2);
    // Rebinding shows the new fill at once, with no catch-up from 1.0.
    EXPECT_FLOAT_EQ(bar->shownFill(), 0.25f);
    q->setAmount(0);  // the old quantity no longer moves the bar
    EXPECT_FLOAT_EQ(bar->targetFill(), 0.25f);
    Advance(2);
    EXPECT_FLOAT_EQ(bar->shownFill(), 0.25f);

    int heard = 0;
    const int id = q2->AddListener([&](const BarQuantity&) { ++heard; });
    q2->setAmount(10);
    EXPECT_EQ(heard, 1);
    q2->RemoveListener(id);
    // q2 sits on another object and outlives the bar. The Step lets the destruction finish before
    // the quantity changes again.
    Destroy(bar->gameObject());
    Step();
    q2->setAmount(90);  // no bar left to call
    EXPECT_EQ(heard, 1);
}

}  // namespace
