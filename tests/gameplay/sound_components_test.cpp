// Sound helpers of templates: category volumes, the delayed play and removal, the random clip.
#include "gameplay/sound_components.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/math/random.h"
#include "framework/audio.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// The sources made here don't start by themselves, so an event in a source's list comes from the
// component under test or from an explicit Play.
class SoundComponentsTest : public testing_support::GameTest {
protected:
    // An active object with an audio source that does not play by itself.
    static AudioSource* Source(const char* name) {
        GameObject* go = GameObject::Create(name);
        auto* s = go->AddComponent<AudioSource>();
        s->setPlayOnAwake(false);
        return s;
    }
    // The sample count follows from the length at a rate of 8000, so 0.5 s gives 4000 samples and
    // 5 s gives 40000. The constant 0.1 keeps the clip from being silence.
    static AudioClip* Clip(const std::string& name, float seconds) {
        return AudioClip::Create(name, std::vector<float>(static_cast<std::size_t>(seconds * 8000), 0.1f), 8000);
    }
    // The comparison adds 1 for a match and 0 otherwise, so a source without events gives 0.
    static int Count(const AudioSource* s, AudioEventKind kind) {
        int n = 0;
        for (const AudioEvent& e : s->events()) n += e.kind == kind;
        return n;
    }
};

TEST_F(SoundComponentsTest, EachCategorySetsItsVolumeBeforeTheFirstFrame) {
    struct Case {
        MasterVolume category;
        float volume;
    };
    // The last case casts 9, a value that none of the other cases uses, and still expects 0.5.
    // Both 0.25 and 0.5 are exact in binary, so the volumes can be compared without a tolerance.
    for (const Case c : {Case{MasterVolume::MELEE, 0.25f}, Case{MasterVolume::CAST, 0.5f}, Case{MasterVolume::CAST_DONE, 0.5f},
                         Case{MasterVolume::MELEE_HIT, 0.25f}, Case{MasterVolume::RANGE_HIT, 0.5f},
                         Case{static_cast<MasterVolume>(9), 0.5f}}) {
        AudioSource* s = Source("Hit");
        s->gameObject()->AddComponent<MasterVolumeController>()->volume = c.category;
        // Adding the controller leaves the volume at 1; the change comes with the first step. That
        // is why setting the category after AddComponent is still in time.
        EXPECT_EQ(s->volume(), 1.0f);
        Step();
        EXPECT_EQ(s->volume(), c.volume) << static_cast<int>(c.category);
    }
}

TEST_F(SoundComponentsTest, TheDelayedPlayPlaysOnceAfterItsDelayAndRemovesItsObjectThreeSecondsLater) {
    AudioSource* s = Source("Swing");
    // Five seconds outlast the whole test, so the object's removal can't be mistaken for the clip
    // running out.
    s->setClip(Clip("long", 5));
    Ref<GameObject> go(s->gameObject());
    // The delay keeps its default. Nothing has played at 0.2 s and one play is there at 0.3 s, so
    // three seconds later the removal must fall between 3.2 and 3.3 s, which the last two advances
    // bracket.
    go->AddComponent<DelayAudioPlay>();
    Advance(0.2);
    EXPECT_EQ(Count(s, AudioEventKind::Play), 0);
    Advance(0.1);
    EXPECT_EQ(Count(s, AudioEventKind::Play), 1);
    EXPECT_TRUE(s->isPlaying());
    Advance(2.9);
    // This has to stop the test on failure, because the next line reads the source, which goes
    // away with its object.
    ASSERT_TRUE(go);
    EXPECT_EQ(Count(s, AudioEventKind::Play), 1);
    Advance(0.1);  // 3.3 s: gone, the five-second clip cut off
    EXPECT_FALSE(go);
}

TEST_F(SoundComponentsTest, TheDelayRunsInGameTime) {
    AudioSource* s = Source("Swing");
    s->setClip(Clip("short", 0.5f));
    s->gameObject()->AddComponent<DelayAudioPlay>()->delay = 1;
    // At scale 0 the two seconds advanced must not count towards the delay of 1. Back at scale 1,
    // 1.05 s is just enough to pass it.
    Time::setTimeScale(0);
    Advance(2);
    EXPECT_EQ(Count(s, AudioEventKind::Play), 0);
    Time::setTimeScale(1);
    Advance(1.05);
    EXPECT_EQ(Count(s, AudioEventKind::Play), 1);
}

TEST_F(SoundComponentsTest, TheRandomSoundPlaysOneOfItsClipsOnceAtTheSourcesVolume) {
    AudioClip* only = Clip("only", 0.2f);
    AudioSource* s = Source("One");
    s->setVolume(0.3f);
    // With a single clip the random choice has one outcome, so the clip can be checked by
    // identity.
    s->gameObject()->AddComponent<RandomSound>()->clips = {Ref<AudioClip>(only)};
    // Three frames, not one, so a component that played again on each frame would give a count of
    // 3.
    Step(3);
    ASSERT_EQ(Count(s, AudioEventKind::PlayOneShot), 1);
    EXPECT_EQ(s->events().back().clip.get(), only);
    // The scale of 1 shows that the component adds no factor of its own; the 0.3 comes from the
    // source alone.
    EXPECT_EQ(s->events().back().volumeScale, 1.0f);
    EXPECT_EQ(s->events().back().volume, 0.3f);

    // Over many copies each of three clips comes up.
    std::vector<Ref<AudioClip>> three = {Clip("a", 0.1f), Clip("b", 0.1f), Clip("c", 0.1f)};
    std::set<std::string> heard;
    // If the three clips are equally likely, a given one stays unheard in 40 draws with a chance
    // of (2/3)^40, about one in ten million.
    for (int i = 0; i < 40; ++i) {
        AudioSource* src = Source("Many");
        src->gameObject()->AddComponent<RandomSound>()->clips = three;
        Step();
        ASSERT_EQ(Count(src, AudioEventKind::PlayOneShot), 1);
        heard.insert(src->events().back().clipName);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));
}

TEST_F(SoundComponentsTest, ARandomSoundWithoutClipsPlaysNothing) {
    AudioSource* s = Source("Empty");
    s->gameObject()->AddComponent<RandomSound>();
    // The capture must exist before the step, since the warning comes with the component's first
    // frame.
    LogCapture log;
    Step();
    EXPECT_TRUE(s->events().empty());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "no clips"));
}

// ---- the sound switch on the shipped templates ----

const std::filesystem::path kResources = std::filesystem::path(CELLBOUND_CONTENT_DIR) / "resources";

// The templates that carry an audio source, by resource path.
std::vector<std::string> SoundingTemplates() {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(kResources / "Prefabs")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // The quotes are part of the search, so a longer type name that merely starts the same way
        // doesn't match. The file is searched as plain text, not parsed.
        if (text.find("\"AudioSource\"") == std::string::npos) continue;
        // The path is made relative to the resources folder and loses its extension, so
        // Prefabs/A/B.json becomes Prefabs/A/B, the form that Resources::Load is given below.
        paths.push_back(std::filesystem::relative(entry.path(), kResources).replace_extension().generic_string());
    }
    return paths;
}

class TemplateSoundSwitchTest : public testing_support::GameTest {
protected:
    testing_support::TempDir data{"cellbound_template_sounds"};
    std::filesystem::path oldData;
    NullAudioOutput output;

    // The old data path is read before it is replaced, so that TearDown can put it back.
    void SetUp() override {
        GameTest::SetUp();
        oldData = Application::persistentDataPath();
        Application::SetPersistentDataPath(data);
        AudioSource::SetOutput(&output);
    }
    // The base is torn down while the output is still attached. The output is then detached before
    // the fixture, which owns it, is destroyed.
    void TearDown() override {
        GameTest::TearDown();
        AudioSource::SetOutput(nullptr);
        Application::SetPersistentDataPath(oldData);
    }
    // The gains of the voices in the mix, as the next sample would have them.
    std::vector<float> Gains() {
        std::vector<float> gains;
        for (const Mixer::VoiceState& v : output.mixer().Voices()) gains.push_back(v.gain);
        return gains;
    }
};

// Made while the sound switch is off, every sound of every template (the buy and merge effects,
// the fighters' attack and spell sounds, the hits) is muted before it starts, and the switch
// brings it back.
TEST_F(TemplateSoundSwitchTest, EveryTemplatesSoundFollowsTheSoundSwitchFromItsStart) {
    const std::vector<std::string> paths = SoundingTemplates();
    // Without this floor, a wrong folder or filter would leave the loop with nothing to do and the
    // test would pass.
    ASSERT_GT(paths.size(), 100u);
    Tavo::Audio* audio = Tavo::Audio::instance();
    ASSERT_NE(audio, nullptr);
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        // The switch goes off again for each template, because the previous round left it on, and
        // it must be off before the copy is made.
        audio->ChangeSound(false);
        auto* tpl = Resources::Load<GameObject>(path);
        ASSERT_NE(tpl, nullptr);
        GameObject* go = Instantiate(tpl);
        const std::vector<AudioSource*> sources = go->GetComponentsInChildren<AudioSource>();
        ASSERT_FALSE(sources.empty());
        // Sources that play on awake start themselves. The others are started by hand, so that
        // each one has an event and a voice to check.
        for (AudioSource* source : sources)
            if (!source->playOnAwake()) source->Play();
        for (AudioSource* source : sources) {
            EXPECT_TRUE(source->mute()) << source->gameObject()->name();
            ASSERT_FALSE(source->events().empty()) << source->gameObject()->name();
            // An event keeps the mute state of its own moment, so this also catches a sound that
            // started audible and was muted afterwards.
            for (const AudioEvent& e : source->events()) EXPECT_TRUE(e.mute) << source->gameObject()->name() << " played unmuted";
        }
        const std::vector<float> muted = Gains();
        // A muted source still holds a voice, at gain 0, so the voices must match the sources one
        // for one.
        EXPECT_EQ(muted.size(), sources.size());
        for (float gain : muted) EXPECT_EQ(gain, 0.0f);
        audio->ChangeSound(true);
        for (AudioSource* source : sources) EXPECT_FALSE(source->mute()) << source->gameObject()->name();
        for (float gain : Gains()) EXPECT_GT(gain, 0.0f);
        // The copy is removed and a frame run before the next template, as a leftover voice would
        // upset the next count.
        Destroy(go);
        Step();
    }
}

}  // namespace
