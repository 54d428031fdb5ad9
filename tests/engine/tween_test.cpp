#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/tween/shortcuts.h"
#include "engine/tween/tween.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-3f;

class TweenTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        go = GameObject::Create("Mover");
        t = go->transform();
    }
    GameObject* go = nullptr;
    Transform* t = nullptr;
};

// z angle of a rotation about z alone, in (-180, 180].
float ZAngle(const Quaternion& q) {
    float a = q.eulerAngles().z;
    return a > 180 ? a - 360 : a;
}

// ---- easing over time, delay, zero duration ----

TEST_F(TweenTest, PositionsAtChosenTimesForLinearAndDefaultEase) {
    struct Case {
        bool linear;
        double at;
        float expected;
    };
    const std::vector<Case> cases = {
        {true, 0.25, 2.5f}, {true, 0.5, 5.0f}, {true, 1.0, 10.0f},
        {false, 0.25, 10 * (1 - 0.75f * 0.75f)}, {false, 0.5, 7.5f}, {false, 1.0, 10.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.linear) + " at " + std::to_string(c.at));
        World::Reset();
        RegisterEngineTypes();
        Transform* m = GameObject::Create("M")->transform();
        Tween tw = DOMoveX(m, 10, 1);
        if (c.linear) tw.SetEase(Ease::Linear);
        Advance(c.at);
        EXPECT_NEAR(m->position().x, c.expected, kTol);
        EXPECT_EQ(tw.IsActive(), c.at < 1.0);
    }
}

TEST_F(TweenTest, DelayHoldsTheStartAndTakesTheStartValueWhenItEnds) {
    Tween tw = DOMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Advance(0.25);
    EXPECT_EQ(t->position().x, 0);
    t->setPosition({4, 0, 0});  // moved during the delay: the tween starts from here
    Advance(0.25);
    EXPECT_NEAR(t->position().x, 4, kTol);
    Advance(0.5);
    EXPECT_NEAR(t->position().x, 7, kTol);
    Advance(0.5);
    EXPECT_NEAR(t->position().x, 10, kTol);
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, ZeroDurationTakesItsEndValueAtTheNextUpdateEvenWithTimeStopped) {
    for (float scale : {1.0f, 0.0f}) {
        SCOPED_TRACE(scale);
        Time::setTimeScale(scale);
        t->setLocalScale({1, 1, 1});
        int completed = 0;
        Tween tw = DOScaleX(t, 0.25f, 0).OnComplete([&] { ++completed; });
        EXPECT_EQ(t->localScale().x, 1);  // nothing happens before the update
        Step();
        EXPECT_EQ(t->localScale().x, 0.25f);
        EXPECT_EQ(t->localScale().y, 1);
        EXPECT_EQ(completed, 1);
        EXPECT_FALSE(tw.IsActive());
        Step(3);
        EXPECT_EQ(completed, 1);
    }
}

TEST_F(TweenTest, TweensRunAfterUpdateAndBeforeLateUpdate) {
    struct Watcher : Behaviour {
        Transform* watched = nullptr;
        float seenInUpdate = -1, seenInLate = -1;
        void Update() override { seenInUpdate = watched->position().x; }
        void LateUpdate() override { seenInLate = watched->position().x; }
    };
    auto* w = GameObject::Create("W")->AddComponent<Watcher>();
    w->watched = t;
    DOMoveX(t, 6, 0);
    Step();
    EXPECT_EQ(w->seenInUpdate, 0);
    EXPECT_EQ(w->seenInLate, 6);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    t->setLocalPosition({2, 3, 0});
    DOLocalMoveY(t, 5, 1).SetRelative().SetEase(Ease::Linear);
    Advance(0.5);
    EXPECT_NEAR(t->localPosition().y, 5.5f, kTol);
    Advance(0.5);
    EXPECT_NEAR(t->localPosition().y, 8, kTol);
    EXPECT_EQ(t->localPosition().x, 2);
}

TEST_F(TweenTest, WorldAndLocalMovesUnderAParent) {
    Transform* parent = GameObject::Create("P")->transform();
    parent->setPosition({10, 0, 0});
    t->SetParent(parent, false);
    DOMove(t, {10, 4, 0}, 0.5f);
    Transform* other = GameObject::Create("O")->transform();
    other->SetParent(parent, false);
    DOLocalMove(other, {0, 0, 3}, 0.5f);
    Advance(0.5);
    EXPECT_NEAR(t->localPosition().y, 4, kTol);
    EXPECT_NEAR(t->localPosition().x, 0, kTol);
    EXPECT_NEAR(other->position().x, 10, kTol);
    EXPECT_NEAR(other->position().z, 3, kTol);
}

TEST_F(TweenTest, UniformAndSingleAxisScale) {
    DOScale(t, 2.0f, 0.5f).SetEase(Ease::Linear);
    Advance(0.25);
    EXPECT_NEAR(t->localScale().x, 1.5f, kTol);
    EXPECT_NEAR(t->localScale().z, 1.5f, kTol);
    Advance(0.25);
    DOScaleX(t, 0.5f, 0.5f).SetEase(Ease::Linear);
    Advance(0.5);
    EXPECT_NEAR(t->localScale().x, 0.5f, kTol);
    EXPECT_NEAR(t->localScale().y, 2, kTol);
}

// ---- rotation ----

TEST_F(TweenTest, RotateBeyond360TurnsTheFullWay) {
    auto near = [](const Quaternion& a, const Quaternion& b) { return Quaternion::Angle(a, b) < 0.05f; };
    Tween tw = DOLocalRotate(t, {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Advance(0.2);
    EXPECT_NEAR(ZAngle(t->localRotation()), 144, 0.05f);
    Advance(0.3);  // 0.5 s: 360 degrees, one full turn
    EXPECT_TRUE(near(t->localRotation(), Quaternion::identity()));
    Advance(0.2);
    EXPECT_NEAR(ZAngle(t->localRotation()), 144, 0.05f);
    Advance(0.3);
    EXPECT_TRUE(near(t->localRotation(), Quaternion::identity()));
    EXPECT_FALSE(tw.IsActive());
}

TEST_F(TweenTest, FastRotationTakesTheShortWay) {
    // 0 -> 270 is a quarter turn backwards; 0 -> 720 is no turn at all.
    DORotate(t, {0, 0, 270}, 1).SetEase(Ease::Linear);
    Advance(0.5);
    EXPECT_NEAR(ZAngle(t->rotation()), -45, 0.05f);
    Advance(0.5);
    Transform* u = GameObject::Create("U")->transform();
    DORotate(u, {0, 0, 720}, 1).SetEase(Ease::Linear);
    Advance(0.25);
    EXPECT_TRUE(u->rotation() == Quaternion::identity());
}

TEST_F(TweenTest, EndlessNegativeSpinRestartsEachLoop) {
    Tween spin = DOLocalRotate(t, {0, 0, -360}, 1, RotateMode::FastBeyond360)
                     .SetEase(Ease::Linear)
                     .SetLoops(-1, LoopType::Restart);
    Advance(0.25);
    EXPECT_NEAR(ZAngle(t->localRotation()), -90, 0.05f);
    Advance(3.0);  // 3.25 s
    EXPECT_NEAR(ZAngle(t->localRotation()), -90, 0.05f);
    EXPECT_EQ(spin.CompletedLoops(), 3);
    spin.Kill(true);  // an endless tween cannot complete: it stops where it stands
    EXPECT_FALSE(spin.IsActive());
    Step();
    EXPECT_NEAR(ZAngle(t->localRotation()), -90, 0.05f);
}

// ---- value tweens and fades ----

TEST_F(TweenTest, ValueTweensOfEveryType) {
    float f = 1;
    int i = 0;
    Vector3 v(0, 0, 0);
    Vector2 v2(1, 1);
    Color c(0, 0, 0, 1);
    DOTween::To([&] { return f; }, [&](float x) { f = x; }, 3.0f, 1).SetEase(Ease::Linear);
    DOTween::To([&] { return i; }, [&](int x) { i = x; }, 100, 1).SetEase(Ease::Linear);
    DOTween::To([&] { return v; }, [&](Vector3 x) { v = x; }, Vector3(2, 4, 6), 1).SetEase(Ease::Linear);
    DOTween::To([&] { return v2; }, [&](Vector2 x) { v2 = x; }, Vector2(3, -1), 1).SetEase(Ease::Linear);
    DOTween::To([&] { return c; }, [&](Color x) { c = x; }, Color(1, 0.5f, 0, 0), 1).SetEase(Ease::Linear);
    Advance(0.3);
    EXPECT_NEAR(f, 1.6f, kTol);
    EXPECT_EQ(i, 30);
    EXPECT_NEAR(v.y, 1.2f, kTol);
    EXPECT_NEAR(v2.y, 0.4f, kTol);
    EXPECT_NEAR(c.g, 0.15f, kTol);
    EXPECT_NEAR(c.a, 0.7f, kTol);
    Advance(0.7);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(i, 100);
    EXPECT_EQ(v, Vector3(2, 4, 6));
    EXPECT_EQ(v2, Vector2(3, -1));
    EXPECT_EQ(c, Color(1, 0.5f, 0, 0));
}

TEST_F(TweenTest, IntTweenRoundsToTheNearestValue) {
    int i = 0;
    std::vector<int> seen;
    DOTween::To([&] { return i; }, [&](int x) {
        i = x;
        seen.push_back(x);
    }, 3, 0.5f).SetEase(Ease::Linear);
    Advance(0.5);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 3);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    for (int v : {1, 2}) EXPECT_NE(std::find(seen.begin(), seen.end(), v), seen.end());
}

// What the interface toolkit's canvas groups, labels and sprites implement.
class FadingGroup : public Behaviour, public Fadeable {
public:
    float alpha = 1;
    float fadeAlpha() const override { return alpha; }
    void setFadeAlpha(float a) override { alpha = a; }
};

TEST_F(TweenTest, FadeOfAFadeableComponentAndOfAColourThroughGetterAndSetter) {
    auto* group = go->AddComponent<FadingGroup>();
    Color label(1, 0, 0, 1);
    bool done = false;
    DOFade(group, 0, 0.1f).OnComplete([&] { done = true; });
    DOTween::ToAlpha([&] { return label; }, [&](Color c) { label = c; }, 0.25f, 0.4f).SetEase(Ease::Linear);
    Advance(0.2);
    EXPECT_EQ(group->alpha, 0);
    EXPECT_TRUE(done);
    EXPECT_NEAR(label.a, 0.625f, kTol);
    EXPECT_EQ(label.r, 1);
    // The fade found its component as the target.
    DOFade(group, 1, 1);
    EXPECT_TRUE(DOTween::IsTweening(group));
    EXPECT_EQ(DOTween::Kill(group), 1);
}

TEST_F(TweenTest, VirtualFloatAndDelayedCall) {
    std::vector<float> values;
    DOVirtual::Float(10, 20, 0.5f, [&](float v) { values.push_back(v); }).SetEase(Ease::Linear);
    int called = 0;
    Time::setTimeScale(0.5f);
    DOVirtual::DelayedCall(0.5f, [&] { ++called; });                  // real time by default
    DOVirtual::DelayedCall(0.5f, [&] { called += 10; }, false);       // game time
    Advance(0.5);
    EXPECT_EQ(called, 1);
    ASSERT_FALSE(values.empty());
    EXPECT_NEAR(values.back(), 15, kTol);  // half speed
    Advance(0.5);
    EXPECT_EQ(called, 11);
    EXPECT_EQ(values.back(), 20);
}

// ---- loops ----

TEST_F(TweenTest, LoopsRestartYoyoAndIncremental) {
    struct Case {
        LoopType type;
        float at1_25, atEnd;
    };
    for (const Case& c : {Case{LoopType::Restart, 2.5f, 10}, Case{LoopType::Yoyo, 7.5f, 0},
                          Case{LoopType::Incremental, 12.5f, 20}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        float x = 0;
        int steps = 0, completes = 0;
        Tween tw = DOTween::To([&] { return x; }, [&](float v) { x = v; }, 10.0f, 1)
                       .SetEase(Ease::Linear)
                       .SetLoops(2, c.type)
                       .OnStepComplete([&] { ++steps; })
                       .OnComplete([&] { ++completes; });
        Advance(1.25);
        EXPECT_NEAR(x, c.at1_25, kTol);
        EXPECT_EQ(steps, 1);
        EXPECT_EQ(tw.CompletedLoops(), 1);
        Advance(1);
        EXPECT_NEAR(x, c.atEnd, kTol);
        EXPECT_EQ(steps, 2);
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(tw.IsActive());
    }
}

TEST_F(TweenTest, EndlessYoyoRunsUntilKilled) {
    t->setLocalScale({1, 1, 1});
    int completes = 0;
    Tween pulse = DOScale(t, 1.2f, 0.5f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completes; });
    Advance(0.5);
    EXPECT_NEAR(t->localScale().x, 1.2f, kTol);
    Advance(0.5);
    EXPECT_NEAR(t->localScale().x, 1.0f, kTol);
    Advance(10.25);
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_TRUE(std::isinf(pulse.Duration()));
    pulse.Complete();  // endless: no completion
    EXPECT_TRUE(pulse.IsActive());
    EXPECT_EQ(DOTween::Kill(t), 1);
    EXPECT_FALSE(pulse.IsActive());
    EXPECT_EQ(completes, 0);
}

// ---- callbacks ----

TEST_F(TweenTest, CallbacksFireInOrderAndOnCompleteOnce) {
    std::vector<std::string> log;
    int updates = 0;
    DOMoveX(t, 1, 0.1f)
        .OnStart([&] { log.push_back("start"); })
        .OnUpdate([&] { ++updates; })
        .OnStepComplete([&] { log.push_back("step"); })
        .OnComplete([&] { log.push_back("complete"); })
        .OnKill([&] { log.push_back("kill"); });
    Advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "complete", "kill"}));
    EXPECT_EQ(updates, 6);  // 0.1 s at 60 frames a second
}

TEST_F(TweenTest, OnCompleteMayStartTheNextTween) {
    // The floating reward text: rise, then shrink after a delay, then go.
    Transform* text = GameObject::Create("Reward")->transform();
    bool gone = false;
    DOLocalMoveY(text, 1, 0.75f).OnComplete([&] {
        DOScale(text, 0.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::InOutElastic).OnComplete([&] { gone = true; });
    });
    Advance(0.75);
    EXPECT_NEAR(text->localPosition().y, 1, kTol);
    Advance(0.45);
    EXPECT_EQ(text->localScale().x, 1);
    EXPECT_FALSE(gone);
    Advance(0.6);
    EXPECT_TRUE(gone);
    EXPECT_EQ(text->localScale(), Vector3(0, 0, 0));
}

TEST_F(TweenTest, ExceptionInACallbackIsLoggedAndTheTweenGoesOn) {
    LogCapture log;
    int completes = 0;
    DOMoveX(t, 1, 0.1f).OnUpdate([] { throw std::runtime_error("boom"); }).OnComplete([&] { ++completes; });
    // A getter that throws ends its own tween only.
    float v = 0;
    Tween bad = DOTween::To([]() -> float { throw std::runtime_error("no value"); }, [&](float x) { v = x; }, 1.0f, 1);
    Advance(0.2);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(t->position().x, 1);
    EXPECT_FALSE(bad.IsActive());
    EXPECT_EQ(v, 0);
    EXPECT_EQ(log.Count(LogLevel::Error, "boom"), 6u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "no value"));
}

// ---- kill, complete, pause ----

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    for (bool complete : {false, true}) {
        SCOPED_TRACE(complete);
        t->setPosition({0, 0, 0});
        int completes = 0;
        Tween tw = DOMoveX(t, 10, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
        Advance(0.5);
        tw.Kill(complete);
        EXPECT_FALSE(tw.IsActive());
        EXPECT_NEAR(t->position().x, complete ? 10 : 5, kTol);
        EXPECT_EQ(completes, complete ? 1 : 0);
        Advance(0.5);
        EXPECT_NEAR(t->position().x, complete ? 10 : 5, kTol);
        EXPECT_EQ(completes, complete ? 1 : 0);
    }
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsAlone) {
    Transform* other = GameObject::Create("Other")->transform();
    float value = 0;
    DOMoveX(t, 10, 1);
    DOScale(t, 2.0f, 1);
    DOMoveX(other, 10, 1).SetEase(Ease::Linear);
    DOTween::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1).SetTarget(go);
    Advance(0.5);
    const Vector3 where = t->position();
    EXPECT_EQ(DOKill(t), 2);
    EXPECT_FALSE(DOTween::IsTweening(t));
    EXPECT_TRUE(DOTween::IsTweening(go));
    Advance(0.5);
    EXPECT_EQ(t->position(), where);
    EXPECT_NEAR(other->position().x, 10, kTol);
    EXPECT_EQ(value, 1);
    EXPECT_EQ(DOTween::Kill(t), 0);
}

TEST_F(TweenTest, KillAndCompleteById) {
    float a = 0, b = 0;
    DOTween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1).SetId("hud");
    DOTween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1).SetId("wheel");
    EXPECT_EQ(DOTween::Kill("hud", true), 1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 1);
    EXPECT_EQ(DOTween::KillAll(), 1);
    EXPECT_EQ(b, 0);
}

TEST_F(TweenTest, CompleteDuringTheDelayJumpsToTheEnd) {
    int completes = 0;
    Tween tw = DOMoveX(t, 3, 1).SetDelay(5).OnComplete([&] { ++completes; });
    tw.Complete();
    EXPECT_EQ(t->position().x, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(tw.IsActive());
    tw.Complete();
    EXPECT_EQ(completes, 1);
}

TEST_F(TweenTest, PauseAndPlay) {
    Tween tw = DOMoveX(t, 10, 1).SetEase(Ease::Linear);
    Advance(0.25);
    tw.Pause();
    EXPECT_TRUE(tw.IsActive());
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_EQ(DOTween::TotalPlayingTweens(), 0);
    Advance(1);
    EXPECT_NEAR(t->position().x, 2.5f, kTol);
    tw.Play();
    Advance(0.25);
    EXPECT_NEAR(t->position().x, 5, kTol);
    DOTween::Pause(t);
    Advance(0.25);
    EXPECT_NEAR(t->position().x, 5, kTol);
    DOTween::Play(t);
    Advance(0.5);
    EXPECT_NEAR(t->position().x, 10, kTol);
}

TEST_F(TweenTest, RestartGoesBackToTheStartWithItsDelay) {
    Tween tw = DOMoveX(t, 10, 1).SetEase(Ease::Linear).SetDelay(0.5f);
    Advance(1);
    EXPECT_NEAR(t->position().x, 5, kTol);
    tw.Restart();
    EXPECT_EQ(t->position().x, 0);
    Advance(0.75);
    EXPECT_NEAR(t->position().x, 2.5f, kTol);
}

TEST_F(TweenTest, HandlesOfEndedTweensAndEmptyHandlesDoNothing) {
    Tween empty;
    empty.SetEase(Ease::Linear).SetDelay(1).OnComplete([] { FAIL(); }).Kill(true);
    EXPECT_FALSE(empty.IsActive());
    EXPECT_EQ(DOMove(nullptr, {1, 1, 1}, 1).IsActive(), false);

    Tween tw = DOMoveX(t, 1, 0.1f);
    Advance(0.2);
    ASSERT_FALSE(tw.IsActive());
    float other = 0;
    Tween next = DOTween::To([&] { return other; }, [&](float v) { other = v; }, 1.0f, 1);
    tw.Kill(true);
    tw.Complete();
    tw.SetLoops(3).Restart();
    EXPECT_TRUE(next.IsActive());
    EXPECT_EQ(other, 0);
    EXPECT_EQ(t->position().x, 1);
    EXPECT_EQ(tw.Duration(), 0);
}

TEST_F(TweenTest, CallbacksMayKillTweensDuringTheUpdate) {
    Transform* other = GameObject::Create("Other")->transform();
    Tween victim = DOMoveX(other, 10, 1);
    Tween self;
    self = DOMoveX(t, 10, 1).OnUpdate([&] {
        victim.Kill();
        self.Kill();
        DOTween::KillAll();
    });
    Step();
    EXPECT_FALSE(victim.IsActive());
    EXPECT_FALSE(self.IsActive());
    Step(3);
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
}

// ---- targets and clocks ----

TEST_F(TweenTest, DestroyedTargetKillsItsTweenWithoutTouchingIt) {
    int calls = 0;
    Tween tw = DOMoveX(t, 10, 1).OnUpdate([&] { ++calls; }).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    Advance(0.25);
    const int before = calls;
    Destroy(go);  // freed at the end of this frame
    Step();
    EXPECT_EQ(calls, before);
    EXPECT_FALSE(tw.IsActive());
    Step(60);
    EXPECT_EQ(calls, before);
    tw.Kill(true);  // on the freed target: nothing
    EXPECT_EQ(calls, before);
}

TEST_F(TweenTest, SetUpdateIgnoresTheTimeScale) {
    Transform* scaled = GameObject::Create("Scaled")->transform();
    DOMoveX(t, 10, 1).SetEase(Ease::Linear).SetUpdate(true);
    DOMoveX(scaled, 10, 1).SetEase(Ease::Linear);
    Time::setTimeScale(0);
    Advance(0.5);
    EXPECT_NEAR(t->position().x, 5, kTol);
    EXPECT_EQ(scaled->position().x, 0);
    Time::setTimeScale(2);
    Advance(0.25);
    EXPECT_NEAR(t->position().x, 7.5f, kTol);
    EXPECT_NEAR(scaled->position().x, 5, kTol);
}

TEST_F(TweenTest, WorldResetKillsEveryTween) {
    float v = 0;
    Tween a = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1);
    Sequence s = DOTween::Sequence().Append(DOMoveX(t, 1, 1));
    World::Reset();
    RegisterEngineTypes();
    EXPECT_FALSE(a.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(DOTween::TotalActiveTweens(), 0);
    Step(10);
    EXPECT_EQ(v, 0);
    // New tweens never answer to old handles.
    Tween b = DOTween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1);
    EXPECT_TRUE(b.IsActive());
    EXPECT_FALSE(a.IsActive());
    a.Kill();
    EXPECT_TRUE(b.IsActive());
}

TEST_F(TweenTest, ShakeScaleStaysWithinItsStrengthAndEndsWhereItStarted) {
    t->setLocalScale({2, 2, 2});
    float maxOffset = 0;
    DOShakeScale(t, 1, 0.5f, 10, 90).OnUpdate([&] {
        maxOffset = std::max(maxOffset, (t->localScale() - Vector3(2, 2, 2)).magnitude());
    });
    Advance(1);
    EXPECT_GT(maxOffset, 0.1f);
    EXPECT_LE(maxOffset, 0.5f + 1e-4f);
    EXPECT_EQ(t->localScale(), Vector3(2, 2, 2));
}

// ---- sequences ----

TEST_F(TweenTest, SequenceAppendJoinIntervalAndCallbackTiming) {
    std::vector<std::string> log;
    Transform* other = GameObject::Create("Other")->transform();
    Sequence s = DOTween::Sequence();
    s.Append(DOMoveX(t, 10, 1).SetEase(Ease::Linear))
        .Append(DOMoveX(t, 20, 1).SetEase(Ease::Linear))  // starts from 10, where the first one ended
        .Join(DOScale(other, 3.0f, 0.5f).SetEase(Ease::Linear))
        .AppendInterval(0.5f)
        .AppendCallback([&] { log.push_back("callback"); })
        .OnComplete([&] { log.push_back("complete"); });
    EXPECT_NEAR(s.Duration(), 2.5f, 1e-6);
    Advance(0.5);
    EXPECT_NEAR(t->position().x, 5, kTol);
    EXPECT_EQ(other->localScale().x, 1);
    Advance(0.75);  // 1.25 s
    EXPECT_NEAR(t->position().x, 12.5f, kTol);
    EXPECT_NEAR(other->localScale().x, 2, kTol);
    Advance(0.75);  // 2 s
    EXPECT_NEAR(t->position().x, 20, kTol);
    EXPECT_NEAR(other->localScale().x, 3, kTol);
    EXPECT_TRUE(log.empty());
    Advance(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"callback", "complete"}));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, SequenceInsertDelayedChildAndLeadingCallback) {
    std::vector<std::string> log;
    Sequence s = DOTween::Sequence()
                     .AppendCallback([&] { log.push_back("first"); })
                     .Insert(1, DOMoveY(t, 4, 0.5f).SetEase(Ease::Linear))
                     .Insert(0, DOMoveX(t, 2, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f))
                     .InsertCallback(0.5f, [&] { log.push_back("half"); });
    EXPECT_NEAR(s.Duration(), 1.5f, 1e-6);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    Advance(0.5 - 1.0 / 60);
    EXPECT_NEAR(t->position().x, 1, kTol);  // the delay moved it to 0.25 s
    EXPECT_EQ(log, (std::vector<std::string>{"first", "half"}));
    Advance(0.75);
    EXPECT_NEAR(t->position().y, 2, kTol);
}

TEST_F(TweenTest, SequenceLoopsRestartAndYoyo) {
    struct Case {
        LoopType type;
        float at2_5, at3_25;
        int callbacks;  // the callback fires on forward passes
    };
    for (const Case& c : {Case{LoopType::Restart, 5, 8.5f, 3}, Case{LoopType::Yoyo, 7, 7.5f, 2}}) {
        SCOPED_TRACE(static_cast<int>(c.type));
        t->setPosition({0, 0, 0});
        int callbacks = 0;
        Sequence s = DOTween::Sequence()
                         .Append(DOMoveX(t, 10, 1).SetEase(Ease::Linear))
                         .AppendCallback([&] { ++callbacks; })
                         .Append(DOMoveX(t, 4, 1).SetEase(Ease::Linear))
                         .SetLoops(3, c.type);
        Advance(2.5);  // the second loop: restart runs the first move again, yoyo the second one backwards
        EXPECT_NEAR(t->position().x, c.at2_5, 0.01f);
        Advance(0.75);
        EXPECT_NEAR(t->position().x, c.at3_25, 0.01f);
        Advance(3);
        EXPECT_FALSE(s.IsActive());
        EXPECT_NEAR(t->position().x, 4, kTol);
        EXPECT_EQ(callbacks, c.callbacks);
    }
}

TEST_F(TweenTest, NestedSequenceAndLoopingChildKeepTheirPlaceOnTheTimeline) {
    Transform* other = GameObject::Create("Other")->transform();
    Sequence inner = DOTween::Sequence()
                         .Append(DOMoveY(other, 2, 0.5f).SetEase(Ease::Linear))
                         .Append(DOMoveY(other, 0, 0.5f).SetEase(Ease::Linear));
    Sequence outer = DOTween::Sequence()
                         .Append(DOMoveX(t, 4, 0.25f).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo))
                         .Append(inner);
    EXPECT_NEAR(outer.Duration(), 1.5f, 1e-6);
    Advance(0.25);
    EXPECT_NEAR(t->position().x, 4, kTol);
    Advance(0.25);
    EXPECT_NEAR(t->position().x, 0, kTol);
    EXPECT_NEAR(other->position().y, 0, kTol);
    Advance(0.5);  // 1 s: the inner sequence's first move is done
    EXPECT_NEAR(other->position().y, 2, kTol);
    Advance(0.25);
    EXPECT_NEAR(other->position().y, 1, kTol);
    Advance(0.25);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
    EXPECT_NEAR(other->position().y, 0, kTol);
}

TEST_F(TweenTest, KilledSequenceStopsItsChildrenAndChildHandlesAreNotControllable) {
    Tween move = DOMoveX(t, 10, 1).SetEase(Ease::Linear);
    Sequence s = DOTween::Sequence().Append(move);
    EXPECT_EQ(DOTween::Kill(t), 0);  // the sequence runs it now
    move.Kill();
    move.Pause();
    Advance(0.5);
    EXPECT_NEAR(t->position().x, 5, kTol);
    EXPECT_TRUE(move.IsPlaying());
    s.Kill();
    EXPECT_FALSE(move.IsActive());
    Advance(0.5);
    EXPECT_NEAR(t->position().x, 5, kTol);
}

TEST_F(TweenTest, SequenceCompletesItsChildrenAndSkipsADestroyedOne) {
    Transform* doomed = GameObject::Create("Doomed")->transform();
    int childCompletes = 0;
    Sequence s = DOTween::Sequence()
                     .Append(DOMoveX(doomed, 10, 1))
                     .Join(DOMoveX(t, 10, 1).OnComplete([&] { ++childCompletes; }))
                     .SetTarget(go);
    Advance(0.25);
    Destroy(doomed->gameObject());
    Step(2);
    EXPECT_EQ(DOTween::Complete(go), 1);
    EXPECT_EQ(t->position().x, 10);
    EXPECT_EQ(childCompletes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TweenTest, CardFliesToTheButtonAndShrinksAsOneSequence) {
    Transform* button = GameObject::Create("Button")->transform();
    button->setPosition({4, -6, 0});
    bool hidden = false;
    DOTween::Sequence()
        .Append(DOMove(t, button->position(), 0.3f))
        .Join(DOScale(t, 0.1f, 0.3f))
        .OnComplete([&] {
            hidden = true;
            DOShakeScale(button, 1, 0.5f, 10, 90);
        });
    Advance(0.3);
    EXPECT_TRUE(hidden);
    EXPECT_EQ(t->position(), Vector3(4, -6, 0));
    EXPECT_NEAR(t->localScale().x, 0.1f, 1e-6);
    EXPECT_TRUE(DOTween::IsTweening(button));
}

}  // namespace
