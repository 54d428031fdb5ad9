/*
 * Checks sound synthesis, volume envelopes, recipe parsing and mixing without playing a sound.
 * JSON recipes go through ParseSoundRecipe into Synthesize, and the resulting samples are judged
 * by peak, sign changes and length, not by stored waveforms. The mixer tests feed it hand-made
 * clips whose values make each sum easy to predict, then pull frames and compare them. A voice's
 * position moves as frames are pulled, so the order and size of the pulls decide what later checks
 * see.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_output.h"
#include "engine/audio/mixer.h"
#include "engine/audio/sound_recipe.h"

using namespace engine;

namespace {

constexpr int kRate = 48000;

// Returns the largest magnitude, so a negative swing counts as much as a positive one; an empty
// buffer gives 0.
float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

// Compares neighbouring samples within [from, to). Zero counts as non-negative, so silence adds no
// changes and a sine contributes about two per cycle.
int SignChanges(const std::vector<float>& s, size_t from, size_t to) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

class EveryWave : public ::testing::TestWithParam<const char*> {};

TEST_P(EveryWave, IsAudibleBoundedAndFadesAtBothEnds) {
    // The buffer runs from time zero to the end of the tone: 0.05 s start plus 0.2 s duration is
    // 0.25 s, or 12000 samples at 48 kHz. The first 2400 of them must be exactly zero.
    const SoundRecipe r = ParseSoundRecipe(std::string(R"({"tones": [{"freq": 300, "freqEnd": 600, "start": 0.05,
        "duration": 0.2, "wave": ")") + GetParam() + R"(", "volume": 0.9}],
        "envelope": {"attack": 0.01, "decay": 0.02, "sustain": 0.7, "release": 0.03}})");
    const std::vector<float> s = Synthesize(r, kRate);
    ASSERT_EQ(s.size(), static_cast<size_t>(std::ceil(0.25 * kRate)));
    const float peak = Peak(s);
    EXPECT_GT(peak, 0.3f) << GetParam();
    EXPECT_LE(peak, 1.0f);
    for (size_t i = 0; i < static_cast<size_t>(0.05 * kRate); ++i) ASSERT_EQ(s[i], 0.0f) << "before the start";
    // The attack starts from nothing and the release ends in nothing.
    EXPECT_LT(std::fabs(s[static_cast<size_t>(0.05 * kRate) + 1]), 0.01f);
    EXPECT_LT(std::fabs(s.back()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Waves, EveryWave, ::testing::Values("sine", "square", "triangle", "saw", "noise"));

TEST(Synthesize, PitchAndSlideAreHeard) {
    const std::vector<float> flat = Synthesize(ParseSoundRecipe(R"({"tones": [{"freq": 1000, "duration": 0.5}]})"), kRate);
    // A 1 kHz sine crosses zero about 2000 times a second.
    EXPECT_NEAR(SignChanges(flat, 0, flat.size()), 1000, 6);

    const std::vector<float> slide =
        Synthesize(ParseSoundRecipe(R"({"tones": [{"freq": 200, "freqEnd": 2000, "duration": 1, "wave": "saw"}]})"), kRate);
    // For a linear slide the two halves average 650 Hz and 1550 Hz, a ratio of about 2.4, so a
    // factor of 2 passes while a constant pitch, with a ratio near 1, fails.
    const size_t half = slide.size() / 2;
    EXPECT_GT(SignChanges(slide, half, slide.size()), 2 * SignChanges(slide, 0, half));
}

TEST(Synthesize, LoudMixesAreScaledNotClippedAndNoiseRepeats) {
    const SoundRecipe loud = ParseSoundRecipe(R"({"tones": [
        {"freq": 220, "duration": 0.2, "wave": "square"}, {"freq": 330, "duration": 0.2, "wave": "square"},
        {"freq": 440, "duration": 0.2, "wave": "square"}]})");
    const std::vector<float> s = Synthesize(loud, kRate);
    EXPECT_FLOAT_EQ(Peak(s), 1.0f);
    // Scaled, not clipped: the quietest sustained sums stay apart from the loudest.
    int atPeak = 0;
    // Three equal squares at 220, 330 and 440 Hz that start in step share one sign for a quarter
    // of the time. After scaling, those samples alone reach the peak, which stays under the limit
    // of a third; clipping could pin the smaller sums there too.
    for (float v : s) atPeak += std::fabs(v) > 0.999f;
    EXPECT_LT(atPeak, static_cast<int>(s.size()) / 3);

    // The JSON is left open after the seed key, so each use below appends the number and the
    // closing brace, and two recipes differ in nothing but the seed.
    const std::string noise = R"({"tones": [{"freq": 8000, "duration": 0.1, "wave": "noise"}], "seed": )";
    EXPECT_EQ(Synthesize(ParseSoundRecipe(noise + "5}"), kRate), Synthesize(ParseSoundRecipe(noise + "5}"), kRate));
    EXPECT_NE(Synthesize(ParseSoundRecipe(noise + "5}"), kRate), Synthesize(ParseSoundRecipe(noise + "6}"), kRate));

    // A recipe without tones is valid and yields no samples, whereas a sample rate of zero is an
    // error.
    EXPECT_TRUE(Synthesize(SoundRecipe{}, kRate).empty());
    EXPECT_THROW(Synthesize(loud, 0), std::invalid_argument);
}

TEST(Envelope, FollowsAttackDecaySustainRelease) {
    // The values are attack, decay, sustain level and release. With a 0.8 s tone the release lies
    // inside the duration and starts at 0.6 s, so at 0.7 s it is halfway down from 0.5, giving
    // 0.25. Times before the tone or past its end give 0.
    const Envelope e{0.1f, 0.1f, 0.5f, 0.2f};
    struct Point {
        float t, level;
    } points[] = {{0, 0}, {0.05f, 0.5f}, {0.1f, 1}, {0.15f, 0.75f}, {0.2f, 0.5f}, {0.5f, 0.5f}, {0.7f, 0.25f},
                  {0.8f, 0}, {1.0f, 0}, {-0.1f, 0}};
    for (const Point& p : points) EXPECT_NEAR(EnvelopeLevel(e, p.t, 0.8f), p.level, 1e-5) << "t=" << p.t;
    // Too short a tone shrinks the stages in proportion: peak at a quarter of 0.2 s.
    EXPECT_NEAR(EnvelopeLevel(e, 0.05f, 0.2f), 1.0f, 1e-5);
    // Stages of zero length must not divide by zero: with no attack the level is already full at
    // time 0.
    EXPECT_NEAR(EnvelopeLevel(Envelope{0, 0, 1, 0}, 0, 0.1f), 1.0f, 1e-6);
}

// Pairs a faulty recipe with text its error message must contain, so the error has to name the
// offending key and not merely be thrown.
struct BadCase {
    const char* json;
    const char* mentions;
};
// GoogleTest finds this by argument-dependent lookup and prints the JSON for a case instead of its
// raw bytes.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.json; }
class BadSound : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadSound, IsAClearError) {
    try {
        ParseSoundRecipe(GetParam().json);
        // Reached when parsing succeeds. An exception of another type is not caught here and fails
        // the test as well.
        FAIL() << "accepted " << GetParam().json;
    } catch (const SoundRecipeError& e) {
        EXPECT_NE(std::string(e.what()).find(GetParam().mentions), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadSound,
    ::testing::Values(BadCase{R"({"tones": [{"wave": "buzz"}]})", "tones[0].wave"},
                      BadCase{R"({"tones": [{}, {"freq": -1}]})", "tones[1].freq"},
                      BadCase{R"({"tones": [{"duration": 0}]})", "duration"},
                      BadCase{R"({"tones": [{"volme": 1}]})", "volme: unknown key"},
                      BadCase{R"({"envelope": {"sustain": 2}})", "envelope.sustain"},
                      BadCase{R"({"seed": -3})", "seed"}, BadCase{R"({"tones": 3})", "expected a list"},
                      BadCase{R"(nope)", "not JSON"}));

TEST(SoundRecipe, ToneDefaultsComeFromTheRecipe) {
    const SoundRecipe r = ParseSoundRecipe(R"({"tones": [{"freq": 500}, {"envelope": {"release": 0.5}}],
                                              "envelope": {"attack": 0.2}})");
    ASSERT_EQ(r.tones.size(), 2u);
    // Without freqEnd a tone holds its pitch, because the end frequency takes the value of freq.
    EXPECT_EQ(r.tones[0].freqEnd, 500);
    EXPECT_FLOAT_EQ(r.tones[0].envelope.attack, 0.2f);
    EXPECT_FLOAT_EQ(r.tones[1].envelope.attack, Envelope{}.attack);  // its own envelope, defaults elsewhere
    EXPECT_FLOAT_EQ(r.tones[1].envelope.release, 0.5f);
}

// --- Mixer ---

ClipPtr Constant(float value, int frames, int rate = kRate) {
    auto c = std::make_shared<SampleClip>();
    c->sampleRate = rate;
    c->samples.assign(static_cast<size_t>(frames), value);
    return c;
}

// Rises from 0 in equal steps and stops short of 1: four frames give 0, 0.25, 0.5, 0.75. Each
// frame has its own value, so an output sample reveals the playback position.
ClipPtr Ramp(int frames) {
    auto c = std::make_shared<SampleClip>();
    c->sampleRate = kRate;
    for (int i = 0; i < frames; ++i) c->samples.push_back(static_cast<float>(i) / frames);
    return c;
}

class MixerTest : public ::testing::Test {
protected:
    Mixer mixer{kRate, 2};
    std::vector<float> Pull(int frames) {
        // Samples are interleaved, so frame i sits at 2*i and 2*i+1. The fill of -7 lies outside
        // the clamped range, so a sample that MixInto failed to overwrite would show up, even
        // where silence is expected.
        std::vector<float> out(static_cast<size_t>(frames) * 2, -7.0f);
        mixer.MixInto(out.data(), frames);
        return out;
    }
};

TEST_F(MixerTest, OverlappingOneShotsSumOnBothChannelsAndEnd) {
    const ClipPtr a = Constant(0.25f, 100), b = Constant(0.1f, 50);
    const Mixer::VoiceId va = mixer.PlayOneShot(a);
    const Mixer::VoiceId vb = mixer.PlayOneShot(b, 0.5f);
    const Mixer::VoiceId again = mixer.PlayOneShot(a);  // the same clip twice overlaps too
    EXPECT_NE(va, again);
    const std::vector<float> out = Pull(120);
    // The second voice plays at half volume: 0.25 + 0.1 * 0.5 + 0.25 = 0.55. It covers frames 0 to
    // 49, which leaves 0.5 from frame 50 on.
    EXPECT_FLOAT_EQ(out[0], 0.25f + 0.05f + 0.25f);
    EXPECT_FLOAT_EQ(out[1], out[0]);
    EXPECT_FLOAT_EQ(out[2 * 49], 0.55f);
    EXPECT_FLOAT_EQ(out[2 * 50], 0.5f);   // the short one ended
    EXPECT_FLOAT_EQ(out[2 * 99 + 1], 0.5f);
    EXPECT_FLOAT_EQ(out[2 * 100], 0.0f);  // all ended, rest is silence
    EXPECT_FALSE(mixer.IsPlaying(va));
    EXPECT_FALSE(mixer.IsPlaying(vb));
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST_F(MixerTest, VolumesMultiplyAndTheSumIsClamped) {
    const Mixer::GroupId g = mixer.CreateGroup();
    mixer.SetGroupVolume(g, 0.5f);
    mixer.SetMasterVolume(0.8f);
    mixer.PlayOneShot(Constant(0.5f, 10), 0.5f, g);
    // Sample, voice, group and master volumes multiply to 0.1.
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f * 0.5f * 0.5f * 0.8f);
    mixer.SetMasterVolume(7);
    EXPECT_FLOAT_EQ(mixer.masterVolume(), 1.0f);
    // The first voice still has nine frames left and would otherwise add to the next sum.
    mixer.StopAll();
    // Five voices at 0.9 add up to 4.5, which the output limits to 1.
    for (int i = 0; i < 5; ++i) mixer.PlayOneShot(Constant(0.9f, 10));
    mixer.PlayOneShot(Constant(-1.0f, 10), std::nanf(""));  // a NaN volume is silence, not NaN output
    EXPECT_FLOAT_EQ(Pull(1)[0], 1.0f);
}

TEST_F(MixerTest, GroupMuteSilencesItsOneShotsWhileTheyRunOn) {
    const Mixer::GroupId muted = mixer.CreateGroup(), other = mixer.CreateGroup();
    mixer.SetGroupMute(muted, true);
    const Mixer::VoiceId m = mixer.PlayOneShot(Constant(0.3f, 100), 1, muted);
    mixer.PlayOneShot(Constant(0.2f, 100), 1, other);
    EXPECT_FLOAT_EQ(Pull(10)[0], 0.2f);
    EXPECT_NEAR(mixer.Time(m), 10.0 / kRate, 1e-9);  // muted still advances
    mixer.SetGroupMute(muted, false);
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f);
    mixer.SetMute(m, true);
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.2f);
    mixer.SetMasterMute(true);
    for (float v : Pull(20)) EXPECT_EQ(v, 0.0f);
    // The voice has advanced 32 of its 100 frames, 10 + 1 + 1 + 20, though most of them were
    // muted.
    EXPECT_TRUE(mixer.IsPlaying(m));
}

TEST_F(MixerTest, VoicesShowWhatReachesTheOutput) {
    const Mixer::GroupId g = mixer.CreateGroup();
    mixer.SetGroupVolume(g, 0.5f);
    mixer.SetMasterVolume(0.8f);
    const ClipPtr a = Constant(0.1f, 100), b = Constant(0.1f, 100);
    const Mixer::VoiceId va = mixer.PlayOneShot(a, 0.5f, g);
    const Mixer::VoiceId vb = mixer.Play(b, 1, true);
    Pull(30);
    std::vector<Mixer::VoiceState> voices = mixer.Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[0].id, va);  // oldest first
    EXPECT_EQ(voices[0].clip, a);
    EXPECT_EQ(voices[0].group, g);
    // The gain is the product of the volumes, 0.2 here, and leaves out the clip's own sample
    // value.
    EXPECT_FLOAT_EQ(voices[0].gain, 0.5f * 0.5f * 0.8f);
    EXPECT_NEAR(voices[0].time, 30.0 / kRate, 1e-9);
    EXPECT_FALSE(voices[0].loop);
    EXPECT_EQ(voices[1].id, vb);
    EXPECT_TRUE(voices[1].loop);
    // Muting the group or pausing it shows on its voices only; the master mute on all.
    mixer.SetGroupMute(g, true);
    mixer.SetGroupPaused(g, true);
    // The list is a snapshot, so it has to be fetched again to show the changed group state.
    voices = mixer.Voices();
    EXPECT_EQ(voices[0].gain, 0.0f);
    EXPECT_TRUE(voices[0].paused);
    EXPECT_FLOAT_EQ(voices[1].gain, 0.8f);
    EXPECT_FALSE(voices[1].paused);
    mixer.SetMasterMute(true);
    EXPECT_EQ(mixer.Voices()[1].gain, 0.0f);
    mixer.StopAll();
    EXPECT_TRUE(mixer.Voices().empty());
}

TEST_F(MixerTest, PauseHoldsPlaceAndLoopsWrapUntilStopped) {
    const ClipPtr ramp = Ramp(4);
    const Mixer::VoiceId loop = mixer.Play(ramp, 1, true);
    std::vector<float> out = Pull(6);
    const float expected[6] = {0, 0.25f, 0.5f, 0.75f, 0, 0.25f};
    for (int i = 0; i < 6; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
    mixer.SetPaused(loop, true);
    // Far more frames than the clip holds; a voice that kept moving would wrap many times. The six
    // frames before the pause stopped it at index 2, which is 0.5.
    Pull(100);
    mixer.SetPaused(loop, false);
    EXPECT_FLOAT_EQ(Pull(1)[0], 0.5f);  // carried on where it stopped
    const Mixer::GroupId g = mixer.CreateGroup();
    const Mixer::VoiceId inGroup = mixer.Play(ramp, 1, true, g);
    mixer.SetGroupPaused(g, true);
    Pull(3);
    EXPECT_EQ(mixer.Time(inGroup), 0.0);
    mixer.Stop(loop);
    EXPECT_FALSE(mixer.IsPlaying(loop));
    EXPECT_TRUE(mixer.GroupHasVoices(g));
    mixer.ReleaseGroup(g);
    EXPECT_FALSE(mixer.IsPlaying(inGroup));
    // Id 0 means that no voice was started; an empty or null clip gets the same answer as a
    // released group.
    EXPECT_EQ(mixer.Play(ramp, 1, false, g), 0u);  // released groups take no more voices
    EXPECT_EQ(mixer.Play(std::make_shared<SampleClip>()), 0u);
    EXPECT_EQ(mixer.Play(nullptr), 0u);
}

TEST_F(MixerTest, ClipsAtOtherRatesAreResampled) {
    // A 24 kHz clip lasts twice as many 48 kHz frames, halfway values interpolated.
    auto c = std::make_shared<SampleClip>();
    c->sampleRate = kRate / 2;
    c->samples = {0, 1, 0, 1};
    mixer.PlayOneShot(c);
    const std::vector<float> out = Pull(10);
    // Each output frame moves half a source sample. Frame 7 falls at 3.5, past the last sample
    // with nothing to blend towards, so that sample is held and 1 appears twice before silence.
    const float expected[10] = {0, 0.5f, 1, 0.5f, 0, 0.5f, 1, 1, 0, 0};
    for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
}

TEST(Mixer, FullMixerDropsTheOldestOneShotNeverALoop) {
    // The last argument caps the voices at three. The loop and two one-shots fill it, so the third
    // one-shot takes the place of the first.
    Mixer m(kRate, 1, 3);
    const Mixer::VoiceId loop = m.Play(Constant(0.1f, 10), 1, true);
    const Mixer::VoiceId first = m.PlayOneShot(Constant(0.1f, 10));
    const Mixer::VoiceId second = m.PlayOneShot(Constant(0.1f, 10));
    const Mixer::VoiceId third = m.PlayOneShot(Constant(0.1f, 10));
    EXPECT_NE(third, 0u);
    EXPECT_TRUE(m.IsPlaying(loop));
    EXPECT_FALSE(m.IsPlaying(first));
    EXPECT_TRUE(m.IsPlaying(second));
    Mixer loops(kRate, 1, 1);
    loops.Play(Constant(0.1f, 10), 1, true);
    // The single slot is held by a loop, which is not dropped, so the one-shot is refused with id
    // 0.
    EXPECT_EQ(loops.PlayOneShot(Constant(0.1f, 10)), 0u);
    EXPECT_THROW(Mixer(kRate, 3), std::invalid_argument);
    EXPECT_THROW(Mixer(0, 2), std::invalid_argument);
}

TEST(NullAudioOutput, AdvancingLetsOneShotsFinishUnlessPaused) {
    // At 1000 Hz one frame is a millisecond, which makes the frame counts below easy to follow.
    NullAudioOutput out(1000, 1);
    const Mixer::VoiceId v = out.mixer().PlayOneShot(Constant(0.5f, 100, 1000));
    out.SetPaused(true);
    out.Advance(1.0);
    EXPECT_TRUE(out.mixer().IsPlaying(v));
    out.SetPaused(false);
    // Each call is worth 10.49 frames; nine make 94.41, so 94 are mixed and 0.41 is kept.
    for (int i = 0; i < 9; ++i) out.Advance(0.01049);  // fractions carry: 94 frames, not 90
    EXPECT_NEAR(out.mixer().Time(v), 0.094, 1e-9);
    // 6.1 frames plus the kept 0.41 give 6 whole ones, which brings the voice to exactly 100 and
    // ends it.
    out.Advance(0.0061);
    EXPECT_FALSE(out.mixer().IsPlaying(v));
    out.mixer().PlayOneShot(Constant(0.5f, 100, 1000));
    const std::vector<float> heard = out.Render(2);
    EXPECT_EQ(heard, (std::vector<float>{0.5f, 0.5f}));
}

}  // namespace
