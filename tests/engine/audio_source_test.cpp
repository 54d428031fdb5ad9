/*
 * Follows AudioSource from recipe files in a temporary resource root, through AudioClip, to what
 * the source reports: isPlaying, time, oneShotCount and a recorded list of events. With no output
 * attached the source still keeps this state by the clock, so most of the checks need no sound.
 * The last test attaches a NullAudioOutput and looks at the mixer's voices and the rendered
 * samples. Files must be written before they are loaded, and the output detached before its object
 * goes away.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

using namespace engine;

namespace {

// Two tones: 0..0.25 and 0.2..0.5, so the clip is 0.5 s long.
const char* kHalfSecond = R"({"volume":0.8,"tones":[
    {"wave":"square","start":0,"duration":0.25,"freq":880},
    {"wave":"noise","start":0.2,"duration":0.3,"freq":4000,"volume":0.5,"envelope":{"attack":0,"release":0.1}}]})";

class AudioSourceTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir root{"cellbound_audio_source"};
    void SetUp() override {
        WorldTest::SetUp();
        // An ofstream does not create missing folders, so both must exist before the first Write.
        std::filesystem::create_directories(root / "Audio");
        std::filesystem::create_directories(root / "Prefabs");
        Write("Audio/Half.json", kHalfSecond);
        Resources::SetRoot(root);
    }
    void TearDown() override {
        // The output is static, not part of one source, so it is cleared before the base fixture
        // tears the world down.
        AudioSource::SetOutput(nullptr);
        WorldTest::TearDown();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // following load reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    static AudioSource* NewSource(const char* name = "Speaker") {
        return GameObject::Create(name)->AddComponent<AudioSource>();
    }
    static AudioClip* Half() { return AudioClip::LoadByPath("Audio/Half"); }
};

TEST_F(AudioSourceTest, ClipLoadsOnceByPathWithItsLength) {
    AudioClip* clip = Half();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip, Half());
    EXPECT_EQ(clip->name(), "Half");
    EXPECT_EQ(clip->resourcePath(), "Audio/Half");
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    ASSERT_EQ(clip->recipe().tones.size(), 2u);
    EXPECT_EQ(clip->recipe().tones[1].wave, Wave::Noise);
    // Synthesized once per rate, at the clip's length.
    ClipPtr samples = clip->Samples(8000);
    ASSERT_TRUE(samples);
    EXPECT_EQ(samples->samples.size(), 4000u);
    EXPECT_EQ(clip->Samples(8000), samples);

    LogCapture log;
    EXPECT_EQ(AudioClip::LoadByPath("Audio/Nothing"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Audio/Nothing"));
}

TEST_F(AudioSourceTest, BadRecipeIsNoClip) {
    // An unknown wave name makes the whole recipe invalid: the load gives null and an error that
    // names the path. A missing file, by contrast, is a warning.
    Write("Audio/Bad.json", R"({"tones":[{"wave":"kazoo","duration":0.1}]})");
    LogCapture log;
    EXPECT_EQ(AudioClip::LoadByPath("Audio/Bad"), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sound clip \"Audio/Bad\""));
    // Mended on disk, it loads on the next try.
    Write("Audio/Bad.json", R"({"tones":[{"wave":"saw","duration":0.1}]})");
    ASSERT_NE(AudioClip::LoadByPath("Audio/Bad"), nullptr);
}

TEST_F(AudioSourceTest, SampleClipKeepsItsRate) {
    AudioClip* clip = AudioClip::Create("beep", std::vector<float>(11025, 0.f), 22050);
    EXPECT_FLOAT_EQ(clip->length(), 0.5f);
    // A clip made from samples is handed out at its own rate, whatever rate is asked for, so a
    // caller has to read sampleRate from the result.
    EXPECT_EQ(clip->Samples(48000)->sampleRate, 22050);
    EXPECT_TRUE(clip->resourcePath().empty());
}

TEST_F(AudioSourceTest, PlayKeepsTimeUntilTheClipEnds) {
    AudioSource* s = NewSource();
    s->setClip(Half());
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    Advance(0.3);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.3f, 1e-3f);
    // 0.6 s is past the end at 0.5 s; the source stops by itself and time goes back to 0 rather
    // than staying at the end.
    Advance(0.3);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);

    // Play again restarts from the start; a second Play while sounding restarts too.
    s->Play();
    Advance(0.2);
    s->Play();
    EXPECT_NEAR(s->time(), 0.0f, 1e-6f);
    // 0.2 s plus 0.4 s would be past the end, so still playing here proves that the second Play
    // started over.
    Advance(0.4);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopPitchAndTimeScale) {
    AudioSource* s = NewSource();
    s->setClip(Half());
    s->setLoop(true);
    s->Play();
    // 1.2 s is two passes of 0.5 s and 0.2 s of the third.
    Advance(1.2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    s->setLoop(false);  // ends at the end of this pass
    // Starting from 0.2 s, this reaches 0.45 s of the pass, and the next 0.1 s goes over its end.
    Advance(0.25);
    EXPECT_TRUE(s->isPlaying());
    Advance(0.1);
    EXPECT_FALSE(s->isPlaying());

    // Double speed: done in half the time.
    s->setPitch(2);
    s->Play();
    // 0.2 s at pitch 2 covers 0.4 s of the clip, so time counts clip seconds, not elapsed ones;
    // 0.1 s more reaches 0.6 s and ends it.
    Advance(0.2);
    EXPECT_NEAR(s->time(), 0.4f, 1e-3f);
    Advance(0.1);
    EXPECT_FALSE(s->isPlaying());

    // Sound runs on real time: a stopped game clock does not hold it.
    s->setPitch(1);
    Time::setTimeScale(0);
    s->Play();
    Advance(0.6);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndAreRecorded) {
    AudioSource* s = NewSource();
    SoundRecipe tick;
    tick.tones.push_back(Tone{});
    tick.tones.back().duration = 0.1f;
    AudioClip* shortClip = AudioClip::Create("tick", tick);
    s->setVolume(0.8f);
    s->PlayOneShot(Half(), 1);
    Advance(0.1);
    s->PlayOneShot(shortClip, 0.5f);
    EXPECT_EQ(s->oneShotCount(), 2);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0f);  // one-shots are not the source's own clip
    // Now at 0.3 s: the short clip, started at 0.1 s, is over, while Half runs until 0.5 s. The
    // next advance reaches 0.55 s and ends that too.
    Advance(0.2);
    EXPECT_EQ(s->oneShotCount(), 1);
    Advance(0.25);
    EXPECT_FALSE(s->isPlaying());

    ASSERT_EQ(s->events().size(), 2u);
    const AudioEvent& first = s->events()[0];
    const AudioEvent& second = s->events()[1];
    EXPECT_EQ(first.kind, AudioEventKind::PlayOneShot);
    EXPECT_EQ(first.clipName, "Half");
    EXPECT_EQ(first.clip.get(), Half());
    EXPECT_FLOAT_EQ(first.volumeScale, 1);
    EXPECT_EQ(second.clip.get(), shortClip);
    EXPECT_FLOAT_EQ(second.volumeScale, 0.5f);
    // The source's volume and the call's scale are recorded apart, 0.8 and 0.5, not as their
    // product 0.4.
    EXPECT_FLOAT_EQ(second.volume, 0.8f);
    EXPECT_NEAR(second.at - first.at, 0.1, 1e-3);

    LogCapture log;
    s->PlayOneShot(nullptr, 1);
    EXPECT_EQ(s->events().size(), 2u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "null audio clip"));
}

TEST_F(AudioSourceTest, PauseFreezesAndStopEnds) {
    AudioSource* s = NewSource();
    s->setClip(Half());
    s->Stop();  // nothing sounding: nothing recorded
    EXPECT_TRUE(s->events().empty());
    s->Play();
    s->PlayOneShot(Half(), 1);
    Advance(0.2);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    // Longer than the 0.3 s left of either sound, so both would have ended if pausing had not held
    // them.
    Advance(1.0);
    s->UnPause();
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 0.2f, 1e-3f);
    EXPECT_EQ(s->oneShotCount(), 1);
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->oneShotCount(), 0);

    std::vector<AudioEventKind> kinds;
    for (const auto& e : s->events()) kinds.push_back(e.kind);
    // Play and PlayOneShot are separate entries, while one Pause, UnPause or Stop covers the clip
    // and its one-shots together.
    EXPECT_EQ(kinds, (std::vector<AudioEventKind>{AudioEventKind::Play, AudioEventKind::PlayOneShot,
                                                  AudioEventKind::Pause, AudioEventKind::UnPause,
                                                  AudioEventKind::Stop}));
}

TEST_F(AudioSourceTest, MutedSourcePlaysOnSilently) {
    AudioSource* s = NewSource();
    s->setClip(Half());
    s->setMute(true);
    s->Play();
    EXPECT_TRUE(s->isPlaying());
    ASSERT_EQ(s->events().size(), 1u);
    EXPECT_TRUE(s->events()[0].mute);
}

TEST_F(AudioSourceTest, DisabledSourceDoesNotPlayAndDisablingStops) {
    AudioSource* s = NewSource();
    s->setClip(Half());
    s->Play();
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    ASSERT_EQ(s->events().size(), 2u);
    // Deactivating the object ends the sound without a call to Stop, and is recorded as one.
    EXPECT_EQ(s->events()[1].kind, AudioEventKind::Stop);

    LogCapture log;
    s->Play();
    s->PlayOneShot(Half(), 1);
    EXPECT_EQ(s->events().size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "disabled audio source"), 2u);

    // Enabling again plays the clip when playOnAwake is set.
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST_F(AudioSourceTest, TemplateFieldsNameTheClipByPath) {
    // Template values meet the same limits as the setters: volume 3 becomes 1, pitch -9 becomes -3
    // and priority -4 becomes 0.
    Write("Prefabs/Jukebox.json", R"({"name":"Jukebox","components":[
        {"type":"AudioSource","clip":"Audio/Half","loop":true,"volume":3,"pitch":-9,"priority":-4,"panStereo":0.5,"outputAudioMixerGroup":"Music"}]})");
    Write("Prefabs/Quiet.json", R"({"name":"Quiet","components":[{"type":"AudioSource","clip":"Audio/Half","playOnAwake":false}]})");
    GameObject* box = Instantiate(Resources::Load<GameObject>("Prefabs/Jukebox"));
    auto* s = box->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->clip(), Half());
    EXPECT_TRUE(s->isPlaying());  // play on awake
    EXPECT_TRUE(s->loop());
    EXPECT_EQ(s->volume(), 1.0f);
    EXPECT_EQ(s->pitch(), -3.0f);
    EXPECT_EQ(s->priority(), 0);
    EXPECT_EQ(s->panStereo(), 0.5f);
    EXPECT_EQ(s->outputAudioMixerGroup(), "Music");

    // A copy of a live object keeps the clip; the JSON names it by path.
    GameObject* copy = Instantiate(box);
    EXPECT_EQ(copy->GetComponent<AudioSource>()->clip(), Half());
    const std::string json = World::Serialize(box).dump();
    EXPECT_NE(json.find("\"clip\":\"Audio/Half\""), std::string::npos) << json;

    // A clip made at run time is named by id, so a copy still finds it.
    AudioClip* made = AudioClip::Create("made", std::vector<float>(100, 0.f), 1000);
    s->setClip(made);
    EXPECT_EQ(Instantiate(box)->GetComponent<AudioSource>()->clip(), made);

    // The Jukebox template leaves playOnAwake out and starts by itself, so the default is on; this
    // one turns it off.
    GameObject* quiet = Instantiate(Resources::Load<GameObject>("Prefabs/Quiet"));
    EXPECT_FALSE(quiet->GetComponent<AudioSource>()->isPlaying());
}

TEST_F(AudioSourceTest, SettersClampToTheirRanges) {
    AudioSource* s = NewSource();
    struct Case {
        void (AudioSource::*set)(float);
        float (AudioSource::*get)() const;
        float in, out;
    };
    // The rows give 0 to 1 for volume, -3 to 3 for pitch, and 1.1 as the top of the reverb mix,
    // which is why 1.05 passes unchanged.
    const Case cases[] = {
        {&AudioSource::setVolume, &AudioSource::volume, -1, 0},
        {&AudioSource::setVolume, &AudioSource::volume, 0.25f, 0.25f},
        {&AudioSource::setVolume, &AudioSource::volume, 2, 1},
        {&AudioSource::setPitch, &AudioSource::pitch, 5, 3},
        {&AudioSource::setPitch, &AudioSource::pitch, -5, -3},
        {&AudioSource::setPanStereo, &AudioSource::panStereo, -2, -1},
        {&AudioSource::setSpatialBlend, &AudioSource::spatialBlend, 1.5f, 1},
        {&AudioSource::setReverbZoneMix, &AudioSource::reverbZoneMix, 2, 1.1f},
        {&AudioSource::setReverbZoneMix, &AudioSource::reverbZoneMix, 1.05f, 1.05f},
    };
    for (const Case& c : cases) {
        (s->*c.set)(c.in);
        EXPECT_FLOAT_EQ((s->*c.get)(), c.out) << c.in;
    }
    // The upper limit is 256; the lower one, 0, is checked through the template above.
    s->setPriority(300);
    EXPECT_EQ(s->priority(), 256);
}

TEST_F(AudioSourceTest, WithABackendSourcesPlayIntoTheirOwnMixerGroup) {
    NullAudioOutput out(8000, 1);
    AudioSource::SetOutput(&out);
    Mixer& mixer = out.mixer();
    AudioSource* a = NewSource("A");
    AudioSource* b = NewSource("B");
    a->setClip(Half());
    a->setLoop(true);
    a->Play();
    b->PlayOneShot(Half(), 0.5f);
    b->PlayOneShot(Half(), 0.5f);
    EXPECT_EQ(mixer.activeVoices(), 3);

    // Muting one source silences only its voices; both keep playing.
    a->setMute(true);
    // With a muted, whatever sound is left comes from b. The peak is taken because single samples
    // of a sounding clip may be 0.
    std::vector<float> heard = out.Render(400);
    float peak = 0;
    for (float v : heard) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.0f);
    b->setMute(true);
    heard = out.Render(400);
    for (float v : heard) EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(mixer.activeVoices(), 3);

    // Stop ends a source's voices, one-shots included; destruction frees its group.
    b->Stop();
    EXPECT_EQ(mixer.activeVoices(), 1);
    a->Pause();
    out.Advance(1.0);
    EXPECT_EQ(mixer.activeVoices(), 1);
    a->Stop();
    a->Play();  // a stopped, paused source plays again
    a->setMute(false);
    // Unmuting after Play must reach the voice already started; silence here would mean that the
    // mute or the old pause was still in force.
    heard = out.Render(400);
    peak = 0;
    for (float v : heard) peak = std::max(peak, std::fabs(v));
    EXPECT_GT(peak, 0.0f);
    Destroy(a->gameObject());
    // The count is read after a frame has run. The clip of a was looping, so its voice would not
    // have ended by itself.
    Step();
    EXPECT_EQ(mixer.activeVoices(), 0);
    // out is a local, destroyed when this body returns and before TearDown runs, while b is still
    // in the world. Detaching here keeps the static output from pointing at a dead object.
    AudioSource::SetOutput(nullptr);
}

}  // namespace
