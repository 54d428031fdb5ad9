// Frame strips: the order of frames and completions forward, in reverse, looping or not, the
// pace in real time whatever the game clock does, and what each subclass shows.
#include "framework/frame_animation.h"

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "framework/register.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// 1/64 s frames: the real clock then lands exactly on every eighth of a second.
constexpr double kTick = 1.0 / 64.0;

// Make and Watch share the fixture's state: Make points renderer at the newest strip, and Watch
// reads that renderer, so an older strip can no longer be watched once another is made. Both
// completions and times grow until a test clears them.
class FrameAnimationTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Tavo::RegisterFrameworkTypes();
        // A sprite's name carries its index, so the text "F2" on a renderer stands for frame 2.
        for (int i = 0; i < 4; ++i) sprites.push_back(Sprite::Create("F" + std::to_string(i), SpriteRecipe{}));
    }

    // A strip of `count` frames at 8 frames per second on a new sprite renderer that shows "start".
    Tavo::SpriteAnimation* Make(int count, bool loop, bool reverse) {
        GameObject* go = GameObject::Create("Strip");
        // The object stays inactive until the strip is fully set up, so enabling it sees the final
        // frames and direction. A reversed strip of four then begins on index 3.
        go->SetActive(false);
        renderer = go->AddComponent<SpriteRenderer>();
        // No frame has this name, so the text shows whether anything has been drawn yet.
        renderer->sprite = "start";
        auto* a = go->AddComponent<Tavo::SpriteAnimation>();
        a->frameRate = 8;
        a->Loop = loop;
        a->Reverse = reverse;
        for (int i = 0; i < count; ++i) a->Frames.emplace_back(sprites[static_cast<std::size_t>(i)]);
        // The callback keeps the index at the moment of completion, which tells the two ends
        // apart. It copies the pointer a, because the local variable is gone when the callback
        // runs.
        a->OnComplete([this, a] { completions.push_back(a->currentFrame); });
        go->SetActive(true);
        return a;
    }

    // Records the index on every change of the shown sprite over `seconds` of 1/64 s frames.
    std::vector<int> Watch(Tavo::SimpleAnimation* a, double seconds) {
        // Changes are found by comparing the shown text after each step, so a rewind that moves
        // the index without drawing leaves no entry, and neither does drawing the same frame
        // twice.
        std::vector<int> shown;
        std::string last = renderer->sprite;
        // Adding 0.5 rounds the quotient to the nearest whole step: 0.625 s gives 40 steps, and at
        // 8 frames per second a change falls on every eighth one.
        for (int i = 0; i < static_cast<int>(seconds / kTick + 0.5); ++i) {
            Step(1, kTick);
            if (renderer->sprite != last) {
                last = renderer->sprite;
                shown.push_back(a->currentFrame);
                // The time is relative to start, so a test that looks at times must set start just
                // before it calls Watch.
                times.push_back(Time::realtimeSinceStartupAsDouble() - start);
            }
        }
        return shown;
    }

    std::vector<Sprite*> sprites;
    SpriteRenderer* renderer = nullptr;
    std::vector<int> completions;
    std::vector<double> times;
    double start = 0;
};

TEST_F(FrameAnimationTest, AForwardLoopShowsOneFrameEveryEighthOfASecondAndCompletesAtBothEnds) {
    Tavo::SimpleAnimation* a = Make(4, true, false);
    EXPECT_EQ(renderer->sprite, "start");  // enabling does not redraw
    start = Time::realtimeSinceStartupAsDouble();
    EXPECT_EQ(Watch(a, 0.625), (std::vector<int>{1, 2, 3, 0, 1}));
    EXPECT_EQ(times, (std::vector<double>{0.125, 0.25, 0.375, 0.5, 0.625}));
    // One loop reports twice, on reaching the last frame 3 and on wrapping to 0. The later change
    // to 1 reports nothing.
    EXPECT_EQ(completions, (std::vector<int>{3, 0}));
    EXPECT_EQ(renderer->sprite, "F1");
    EXPECT_TRUE(a->isPlaying);
}

TEST_F(FrameAnimationTest, WithoutLoopItStopsOnTheEndItPlaysTowards) {
    struct Case {
        bool reverse;
        int rewound;
        std::vector<int> shown;
        int endsOn;
    };
    // A reversed strip rewinds to count - 1, here 3, and ends on 0. One second has room for eight
    // changes, so seeing three proves that the strip stopped.
    for (const Case& c : {Case{false, 0, {1, 2, 3}, 3}, Case{true, 3, {2, 1, 0}, 0}}) {
        // The list belongs to the fixture, so the first case's completion would otherwise be
        // counted in the second.
        completions.clear();
        Tavo::SimpleAnimation* a = Make(4, false, c.reverse);
        EXPECT_EQ(a->currentFrame, c.rewound);
        EXPECT_EQ(Watch(a, 1.0), c.shown) << c.reverse;
        EXPECT_EQ(completions, std::vector<int>{c.endsOn});
        EXPECT_FALSE(a->isPlaying);
        Destroy(a->gameObject());
    }
}

TEST_F(FrameAnimationTest, PlayAfterTheEndWrapsCompletesAgainAndStopsAtOnce) {
    Tavo::SimpleAnimation* a = Make(4, false, false);
    Watch(a, 1.0);
    ASSERT_EQ(a->currentFrame, 3);
    a->Play();
    // Play goes on from index 3. The next change wraps to 0, which is an end too, so without
    // looping the strip completes and stops there. The other seven possible changes of that second
    // do not come.
    EXPECT_EQ(Watch(a, 1.0), std::vector<int>{0});
    EXPECT_EQ(completions, (std::vector<int>{3, 0}));
    EXPECT_FALSE(a->isPlaying);
}

TEST_F(FrameAnimationTest, StopAndRestartRewindWithoutRedrawing) {
    Tavo::SimpleAnimation* a = Make(4, true, false);
    int restarts = 0;
    a->OnRestart([&] { ++restarts; });
    Watch(a, 0.25);
    ASSERT_EQ(a->currentFrame, 2);
    a->Stop();
    EXPECT_EQ(a->currentFrame, 0);
    // Stop sets the index back to 0, but the renderer keeps the sprite of frame 2 until the next
    // change draws.
    EXPECT_EQ(renderer->sprite, "F2");
    EXPECT_TRUE(Watch(a, 0.5).empty());
    a->Restart();
    // The count is 1 after both calls, so Stop does not raise the restart callback.
    EXPECT_EQ(restarts, 1);
    // A change moves the index first and draws afterwards. From the rewound 0 the first sprite
    // drawn is therefore F1, and F0 waits for the wrap.
    EXPECT_EQ(Watch(a, 0.125), std::vector<int>{1});

    // The new direction is taken up by the Restart below, which rewinds to the last index instead
    // of 0.
    a->Reverse = true;
    a->Restart();
    EXPECT_EQ(a->currentFrame, 3);
    EXPECT_EQ(Watch(a, 0.125), std::vector<int>{2});  // count - 2 first
}

TEST_F(FrameAnimationTest, OneFrameCompletesOnEveryChangeAndRateZeroNeverChanges) {
    Tavo::SimpleAnimation* one = Make(1, true, false);
    Watch(one, 0.5);
    // With a single frame, index 0 is both ends, so each of the four changes in half a second
    // completes. The vector from Watch would not show this, since the sprite's text stays the same
    // after the first drawing.
    EXPECT_EQ(completions, (std::vector<int>{0, 0, 0, 0}));
    // This strip loops and would go on adding completions while the next one is watched, so it is
    // removed before the list is cleared.
    Destroy(one->gameObject());

    completions.clear();
    Tavo::SimpleAnimation* still = Make(4, true, false);
    still->frameRate = 0;
    EXPECT_TRUE(Watch(still, 1.0).empty());
    EXPECT_EQ(still->currentFrame, 0);
    EXPECT_TRUE(completions.empty());
}

TEST_F(FrameAnimationTest, KeepsItsPaceWhileTheGameClockIsStoppedAndMakesNoLateFramesUp) {
    Tavo::SimpleAnimation* a = Make(4, true, false);
    // A scale of 0 stops the game clock, while Step still moves the real clock that the strip is
    // timed by.
    Time::setTimeScale(0);
    start = Time::realtimeSinceStartupAsDouble();
    EXPECT_EQ(Watch(a, 0.375), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(times, (std::vector<double>{0.125, 0.25, 0.375}));
    // One long frame of half a second is one change, and the next is timed from it.
    Step(1, 0.5);
    // Half a second spans four periods. One change takes index 3 to 0, whereas making up all four
    // would have ended on 3 again.
    EXPECT_EQ(a->currentFrame, 0);
    Step(1, 0.0625);
    // Half a period after the long frame is too early. The second half completes 0.125 s and
    // brings the change.
    EXPECT_EQ(a->currentFrame, 0);
    Step(1, 0.0625);
    EXPECT_EQ(a->currentFrame, 1);
}

TEST_F(FrameAnimationTest, AnEmptyStripNeitherMovesNorCompletes) {
    // Reverse is on because a rewind to count - 1 would give -1 for an empty strip. The index has
    // to be 0 instead.
    Tavo::SimpleAnimation* a = Make(0, true, true);
    EXPECT_EQ(a->currentFrame, 0);
    Watch(a, 0.5);
    EXPECT_EQ(renderer->sprite, "start");
    EXPECT_TRUE(completions.empty());
}

TEST_F(FrameAnimationTest, ImageAndMeshStripsShowTheFrameOnTheirOwnTargets) {
    GameObject* ui = GameObject::Create("UI");
    auto* image = ui->AddComponent<Image>();
    auto* ia = ui->AddComponent<Tavo::ImageAnimation>();
    auto shared = std::make_unique<Material>();
    shared->setMainTexture("base");
    GameObject* mesh = GameObject::Create("Mesh");
    auto* mr = mesh->AddComponent<MeshRenderer>();
    mr->setSharedMaterial(shared.get());
    auto* ma = mesh->AddComponent<Tavo::MeshAnimation>();
    // The casts give both pointers the common base type that the braced list needs. These strips
    // get their frames while already active, but before the first step.
    for (Tavo::SimpleAnimation* a : {static_cast<Tavo::SimpleAnimation*>(ia), static_cast<Tavo::SimpleAnimation*>(ma)}) {
        a->frameRate = 8;
        a->Loop = true;
        for (Sprite* s : sprites) a->Frames.emplace_back(s);
    }
    Step(8, kTick);
    // Eight steps of 1/64 s make one change, to index 1. The image receives the sprite object
    // itself, while the mesh material below receives the sprite's name as its texture.
    EXPECT_EQ(image->sprite.get(), sprites[1]);
    ASSERT_NE(ma->Material(), nullptr);
    // The strip draws on a material that belongs to this renderer, so other users of the shared
    // one do not change with it.
    EXPECT_TRUE(mr->OwnsMaterial(ma->Material()));
    EXPECT_EQ(ma->Material()->mainTexture(), "F1");
    EXPECT_EQ(shared->mainTexture(), "base");  // the shared material is left alone
    Step(8, kTick);
    EXPECT_EQ(image->sprite.get(), sprites[2]);
    EXPECT_EQ(ma->Material()->mainTexture(), "F2");
}

}  // namespace
