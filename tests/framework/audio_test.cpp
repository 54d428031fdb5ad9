/*
 * Runs the audio service against temporary content and save directories, and reads the results
 * from the events its sources record. An AudioInitiator sets up the service from Audio.json; after
 * that, static calls play one-shots by key, while switch changes mute the sources and notify
 * listeners. The switches live in a data object that is saved at quit and read back in the next
 * run. Later tests cover the components that make an object's own source follow a switch, and the
 * text rules for turning names into keys and titles.
 */
#include "framework/audio.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/application.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "framework/register.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

using engine::AudioEventKind;
using engine::AudioSource;
using engine::GameObject;
using engine::LogCapture;
using engine::LogLevel;
using Tavo::Audio;
using Tavo::AudioList;

namespace {

const char* kClip = R"({"tones":[{"wave":"sine","duration":0.2}]})";

class AudioServiceTest : public testing_support::WorldTest {
protected:
    testing_support::TempDir root{"cellbound_audio_service_res"};
    testing_support::TempDir data{"cellbound_audio_service_data"};
    std::filesystem::path oldData;
    bool ownContent = true;

    // The content must be on disk and the resource root set before a test calls Initiate, because
    // the service takes its settings and clips from there. The previous data path is remembered so
    // that TearDown can put it back.
    void SetUp() override {
        WorldTest::SetUp();
        Tavo::RegisterFrameworkTypes();
        std::filesystem::create_directories(root / "Audio");
        std::filesystem::create_directories(root / "Scenes");
        Write("Audio/A.json", kClip);
        Write("Audio/B.json", kClip);
        Write("Audio/Tune.json", kClip);
        Write("Device.json", "{}");
        Write("Scenes/build.json", R"(["Other"])");
        Write("Scenes/Other.json", R"({"objects":[]})");
        // The entries are chosen for lookup edge cases: a key differing in case, a duplicate key
        // with another clip, an entry without a clip, and no entry at all for Lose. The music
        // pitch of 7 lies outside the range a source accepts.
        Write("Audio.json", R"({"audioList":[
            {"key":"buttonclick","clip":"Audio/A"},
            {"key":"ButtonClick","clip":"Audio/B"},
            {"key":"ButtonClick","clip":"Audio/A"},
            {"key":"Win"},
            {"key":"MoveHero","clip":"Audio/A"}],
            "soundSetting":{"playOnAwake":false,"volume":0.9},
            "musicSetting":{"audioClip":"Audio/Tune","loop":true,"volume":0.4,"pitch":7,"priority":12,"stereoPan":-0.5,
                            "output":"Music","preverbZoneMix":0.3}})");
        UseOwnContent();
        oldData = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(data);
    }
    // The world goes down while the data path still points at the temporary directory. The old
    // path comes back afterwards.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Application::SetPersistentDataPath(oldData);
    }
    void UseOwnContent() { engine::Resources::SetRoot(root); }
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }
    // A missing save file reads as an empty string, so a comparison with the expected JSON fails
    // instead of crashing.
    std::string SaveFile() const {
        std::ifstream in(data / "(Tavo.Audio+Data).qv");
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    static Tavo::AudioInitiator* Initiate(const char* name = "Initiator") {
        return GameObject::Create(name)->AddComponent<Tavo::AudioInitiator>();
    }
    // The one-shots the effect source was asked for, as "clip@volume".
    static std::vector<std::string> OneShots() {
        std::vector<std::string> out;
        for (const auto& e : Audio::soundEffect()->events()) {
            // Play events are skipped, leaving the one-shot requests in the order they were made.
            if (e.kind != AudioEventKind::PlayOneShot) continue;
            std::ostringstream s;
            s << e.clipName << "@" << e.volumeScale;
            out.push_back(s.str());
        }
        return out;
    }
};

TEST_F(AudioServiceTest, EveryShippedKeyPlaysItsClipAsAOneShot) {
    // Replaces the fixture's content with the shipped resources. This has to come before Initiate,
    // which sets up the service from the current root.
    engine::Resources::SetRoot(std::filesystem::path(CELLBOUND_CONTENT_DIR) / "resources");
    Initiate();
    ASSERT_NE(Audio::soundEffect(), nullptr);
    const AudioList keys[] = {AudioList::ButtonClick, AudioList::BuyHero, AudioList::MergeHero, AudioList::Win,
                              AudioList::Lose,        AudioList::GetReward, AudioList::MoveHero, AudioList::Warning};
    const float volumes[] = {1, 0.5f, 0.25f, 1, 0, 0.75f, 1, 0.1f};
    std::vector<std::string> expected;
    for (int i = 0; i < 8; ++i) {
        // Pins the numeric value of the enumerators to 0 through 7, so reordering or inserting one
        // is caught here.
        EXPECT_EQ(static_cast<int>(keys[i]), i);
        Audio::Play(keys[i], volumes[i]);
        std::ostringstream s;
        // Expects the clip's name to equal the key's own name, and uses the same stream formatting
        // as OneShots so that volumes such as 0.5 compare as text. A volume of 0 still counts as a
        // request.
        s << Tavo::ToString(keys[i]) << "@" << volumes[i];
        expected.push_back(s.str());
        const auto& last = Audio::soundEffect()->events().back();
        ASSERT_TRUE(last.clip) << Tavo::ToString(keys[i]);
        EXPECT_GT(last.clip->length(), 0) << Tavo::ToString(keys[i]);
        EXPECT_FALSE(last.clip->recipe().tones.empty());
    }
    EXPECT_EQ(OneShots(), expected);
    // The music clip is assigned and set to loop, but nothing starts it.
    ASSERT_NE(Audio::backgroundMusic()->clip(), nullptr);
    EXPECT_GT(Audio::backgroundMusic()->clip()->length(), 0);
    EXPECT_TRUE(Audio::backgroundMusic()->loop());
    EXPECT_FALSE(Audio::backgroundMusic()->isPlaying());
}

TEST_F(AudioServiceTest, PlayTakesTheFirstExactKeyAndOverlaps) {
    Initiate();
    // Starts after Initiate so the initialisation message is not captured. The last check needs an
    // empty log, which proves that unmatched keys and missing clips are passed over silently.
    LogCapture log;
    Audio::Play(AudioList::ButtonClick, 1);     // "buttonclick" is not ButtonClick; the first exact one is B
    // The clip lasts 0.2 seconds, so after 0.05 the first one-shot is still sounding and the
    // second brings the count to 2.
    Advance(0.05);
    Audio::Play(AudioList::ButtonClick, 0.5f);  // overlaps the one still sounding
    EXPECT_EQ(Audio::soundEffect()->oneShotCount(), 2);
    Audio::Play(AudioList::Win, 1);             // entry without a clip
    Audio::Play(AudioList::Lose, 1);            // no entry
    Audio::Play(static_cast<AudioList>(42), 1);
    EXPECT_EQ(OneShots(), (std::vector<std::string>{"B@1", "B@0.5"}));
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(AudioServiceTest, PlayBeforeInitialisationPlaysNothingAndSaysSo) {
    LogCapture log;
    Audio::Play(AudioList::MoveHero, 1);
    Audio::Play(AudioList::MoveHero, 1);
    EXPECT_EQ(Audio::soundEffect(), nullptr);
    // Two failed calls leave one error: the message is not repeated for the second.
    EXPECT_EQ(log.Count(LogLevel::Error, "not initialised"), 1u);
}

TEST_F(AudioServiceTest, InitiatorMakesThePersistentSourcesOnce) {
    LogCapture log;
    Tavo::AudioInitiator* first = Initiate("First");
    Tavo::AudioInitiator* second = Initiate("Second");
    // The object is held through a Ref because the duplicate initiator is gone after the step. The
    // Ref then tests false, where a raw pointer would dangle.
    engine::Ref<GameObject> secondObject = second->gameObject();
    Step();
    EXPECT_EQ(Tavo::AudioInitiator::instance(), first);
    EXPECT_FALSE(secondObject);
    EXPECT_EQ(log.Count("----------Audio---------- Initialized"), 1u);

    AudioSource* effect = Audio::soundEffect();
    AudioSource* music = Audio::backgroundMusic();
    ASSERT_NE(effect, nullptr);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(effect->gameObject()->name(), "SOUND EFFECT");
    EXPECT_EQ(music->gameObject()->name(), "BACKGROUND MUSIC");
    EXPECT_FLOAT_EQ(effect->volume(), 0.9f);
    EXPECT_FALSE(effect->playOnAwake());
    EXPECT_EQ(effect->clip(), nullptr);
    EXPECT_EQ(music->clip()->name(), "Tune");
    EXPECT_TRUE(music->loop());
    EXPECT_TRUE(music->playOnAwake());
    // The music source has playOnAwake set and a clip assigned, yet no play request is recorded.
    // Starting the music is left to a separate call.
    EXPECT_FALSE(music->isPlaying());
    EXPECT_TRUE(music->events().empty());
    EXPECT_FLOAT_EQ(music->volume(), 0.4f);
    EXPECT_FLOAT_EQ(music->pitch(), 3);  // clamped to the source's range
    EXPECT_EQ(music->priority(), 12);
    EXPECT_FLOAT_EQ(music->panStereo(), -0.5f);
    EXPECT_FLOAT_EQ(music->reverbZoneMix(), 0.3f);
    EXPECT_EQ(music->outputAudioMixerGroup(), "Music");

    // Across a scene load the sources and the initiator stay; a new initiator changes nothing.
    engine::SceneManager::LoadScene("Other");
    Step();
    EXPECT_EQ(Audio::soundEffect(), effect);
    EXPECT_EQ(Audio::backgroundMusic(), music);
    EXPECT_EQ(Tavo::AudioInitiator::instance(), first);
    Initiate("Third");
    Step();
    EXPECT_EQ(Audio::soundEffect(), effect);
    // Two sources in the whole world means that neither the scene load nor the third initiator
    // added another pair.
    EXPECT_EQ(engine::FindObjectsOfType<AudioSource>().size(), 2u);
    EXPECT_EQ(log.Count("Initialized"), 1u);
}

TEST_F(AudioServiceTest, TogglesRaiseTheirEventsAndMuteTheirSources) {
    Initiate();
    Audio* audio = Audio::instance();
    std::vector<std::string> heard;
    // Add returns a token, kept here so that this one listener can be removed later while the
    // music listener stays.
    const int s = Audio::onSoundStateChanged().Add([&](bool v) { heard.push_back(std::string("sound ") + (v ? "on" : "off")); });
    Audio::onMusicStateChanged().Add([&](bool v) { heard.push_back(std::string("music ") + (v ? "on" : "off")); });

    audio->ToggleSound();
    EXPECT_TRUE(Audio::soundEffect()->mute());
    EXPECT_FALSE(Audio::backgroundMusic()->mute());
    audio->ToggleSound();
    EXPECT_FALSE(Audio::soundEffect()->mute());
    audio->ChangeMusic(false);
    EXPECT_TRUE(Audio::backgroundMusic()->mute());
    audio->ToggleMusic();
    EXPECT_FALSE(Audio::backgroundMusic()->mute());
    EXPECT_EQ(heard, (std::vector<std::string>{"sound off", "sound on", "music off", "music on"}));

    // A muted effect source still takes the request, silently.
    audio->ChangeSound(false);
    Audio::onSoundStateChanged().Remove(s);
    audio->ChangeSound(false);
    Audio::Play(AudioList::MoveHero, 1);
    EXPECT_TRUE(Audio::soundEffect()->events().back().mute);
    // Four entries came from the toggles and a fifth from the first ChangeSound(false). The second
    // call came after the listener was removed and adds nothing.
    EXPECT_EQ(heard.size(), 5u);
}

TEST_F(AudioServiceTest, SwitchesAreSavedAtQuitAndReadBackNextRun) {
    Initiate();
    EXPECT_TRUE(Audio::Data::instance().enableSound);
    Audio::instance()->ChangeSound(false);
    Audio::instance()->ToggleMusic();
    // Both switches are already off in memory, but the file still holds the defaults. Changes
    // reach the disk at quit, not when a switch is flipped.
    EXPECT_EQ(SaveFile(), R"({"enableMusic":true,"enableSound":true})");  // written at first open, then at quit
    engine::World::ApplicationQuit();
    EXPECT_EQ(SaveFile(), R"({"enableMusic":false,"enableSound":false})");

    // A new run: everything reset, the file read again.
    engine::World::Reset();
    engine::RegisterEngineTypes();
    UseOwnContent();
    Initiate();
    EXPECT_FALSE(Audio::Data::instance().enableSound);
    EXPECT_FALSE(Audio::Data::instance().enableMusic);
    EXPECT_FALSE(Audio::soundEffect()->mute());  // nothing applies the switch until asked
    Audio::instance()->LoadSoundState();
    Audio::instance()->LoadMusicState();
    EXPECT_TRUE(Audio::soundEffect()->mute());
    EXPECT_TRUE(Audio::backgroundMusic()->mute());
    // The toggle starts from the stored value, off, so sound is saved as on while music keeps its
    // stored off.
    Audio::instance()->ToggleSound();
    engine::World::ApplicationQuit();
    EXPECT_EQ(SaveFile(), R"({"enableMusic":false,"enableSound":true})");
}

TEST_F(AudioServiceTest, AudioStateMutesItsOwnSourceWhileEnabled) {
    Initiate();
    GameObject* go = GameObject::Create("Chime");
    AudioSource* own = go->AddComponent<AudioSource>();
    auto* state = go->AddComponent<AudioState>();
    Audio::instance()->ChangeSound(false);
    EXPECT_TRUE(own->mute());
    Audio::instance()->ChangeSound(true);
    EXPECT_FALSE(own->mute());
    // A disabled component no longer reacts to the switch, so the source keeps the unmuted state
    // it had. Once enabled again, it follows the stored value.
    state->setEnabled(false);
    Audio::instance()->ChangeSound(false);
    EXPECT_FALSE(own->mute());
    state->setEnabled(true);
    Audio::instance()->LoadSoundState();
    EXPECT_TRUE(own->mute());
    // Destroyed with its object: it leaves no listener behind.
    engine::Destroy(go);
    Step();
    // An empty listener list shows that the component unsubscribed on destruction, and that the
    // service mutes its own effect source without being a listener of this event.
    EXPECT_TRUE(Audio::onSoundStateChanged().empty());
}

// A source that comes into the scene (or is woken) while the switch is off starts muted: with the
// switch's component before it, even its sound on awake is asked of a muted source.
TEST_F(AudioServiceTest, AudioStateAppliesTheSwitchWhenItIsEnabled) {
    Initiate();
    Audio::instance()->ChangeSound(false);
    GameObject* go = GameObject::Create("Chime");
    // Keeping the object inactive delays the awake step until the components and the clip are in
    // place. AudioState is added before the source so that it mutes the source before
    // play-on-awake makes its request.
    go->SetActive(false);
    go->AddComponent<AudioState>();
    AudioSource* own = go->AddComponent<AudioSource>();
    own->setClip(engine::AudioClip::LoadByPath("Audio/A"));
    ASSERT_NE(own->clip(), nullptr);
    go->SetActive(true);
    EXPECT_TRUE(own->mute());
    ASSERT_EQ(own->events().size(), 1u);
    EXPECT_EQ(own->events().back().kind, AudioEventKind::Play);
    EXPECT_TRUE(own->events().back().mute);

    // Switched on while the object sleeps: it wakes unmuted.
    go->SetActive(false);
    Audio::instance()->ChangeSound(true);
    go->SetActive(true);
    EXPECT_FALSE(own->mute());
    EXPECT_FALSE(own->events().back().mute);
}

TEST_F(AudioServiceTest, MusicStateAppliesTheStoredSwitchBeforeItsFirstFrame) {
    Initiate();
    // Writing the field directly raises no event, so nothing is muted yet. MusicState picks the
    // value up during the next step and applies it to its own source and to the background music.
    Audio::Data::instance().enableMusic = false;
    GameObject* go = GameObject::Create("Radio");
    AudioSource* own = go->AddComponent<AudioSource>();
    go->AddComponent<MusicState>();
    EXPECT_FALSE(own->mute());
    Step();
    EXPECT_TRUE(own->mute());
    EXPECT_TRUE(Audio::backgroundMusic()->mute());
    Audio::instance()->ChangeMusic(true);
    EXPECT_FALSE(own->mute());

    // Without a source of its own it does nothing.
    GameObject* bare = GameObject::Create("Bare");
    bare->AddComponent<MusicState>();
    Step();
    Audio::instance()->ChangeMusic(false);
    // The source was unmuted just before, so a mute here proves the event still reached it with
    // the bare MusicState also present.
    EXPECT_TRUE(own->mute());
}

struct KeyCase {
    const char* input;
    const char* key;
};

// A quote goes together with an s right after it, then everything but ASCII letters and digits is
// dropped. An underscore is put in front when the original text starts with a digit, so "1 coin"
// becomes _1coin.
TEST(AudioKeys, GetKeyTable) {
    const KeyCase cases[] = {
        {"Button Click", "ButtonClick"},
        {"player's hit!", "playerhit"},
        {"It's", "It"},
        {"1 coin", "_1coin"},
        {"7", "_7"},
        {"", ""},
        {"It'S", "It"},               // the s after a quote goes in either case
        {"say \"so\" s", "sayos"},     // after a double quote too; a lone s stays
        {"1_a-b", "_1ab"},            // only the underscore put in front survives
        {"_x", "x"},
        {"  spaced  out ", "spacedout"},
        {"Caf\xC3\xA9 Z\xC3\xBCrich", "CafZrich"},  // letters outside a-z go
        {"\xD9\xA3 apples", "_apples"},           // a leading digit of another script
        {"\xFF\xFE bad bytes", "badbytes"},
        {"A1 b2", "A1b2"},
    };
    for (const KeyCase& c : cases) {
        const std::string key = Audio::GetKey(c.input);
        EXPECT_EQ(key, c.key) << c.input;
        for (std::size_t i = 0; i < key.size(); ++i) {
            const char ch = key[i];
            // Bytes above 127 fail these ranges whether char is signed or not, so any leftover
            // piece of a UTF-8 sequence is caught.
            const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                            (ch == '_' && i == 0);
            EXPECT_TRUE(ok) << c.input;
        }
    }
}

// The title is built from the cleaned key by putting a space wherever a lower-case letter meets an
// upper-case one. Original spaces are therefore lost, as in movehero, and a run of capitals such
// as HTMLParser is not split.
TEST(AudioKeys, TitleTable) {
    const KeyCase cases[] = {
        {"GetReward", "Get Reward"},
        {"ButtonClick", "Button Click"},
        {"", ""},
        {"move hero", "movehero"},
        {"aBcD", "a Bc D"},
        {"HTMLParser", "HTMLParser"},
        {"1 coinBag", "_1coin Bag"},
        {"player's Hit!", "player Hit"},
    };
    for (const KeyCase& c : cases) {
        Tavo::AudioInfo info;
        info.key = c.input;
        EXPECT_EQ(info.Title(), c.key) << c.input;
    }
}

class AudioInfoTest : public testing_support::WorldTest {};

// The name comes from the entry's own clip, cleaned into a key, and not from the argument: a null
// argument still gives BigWin, while an entry without a clip stays empty even when one is passed.
// The call returns true in all three cases.
TEST_F(AudioInfoTest, AutoSetNameFillsOnlyAnEmptyKey) {
    engine::AudioClip* clip = engine::AudioClip::Create("Big Win!", engine::SoundRecipe{});
    Tavo::AudioInfo info;
    info.clip = clip;
    EXPECT_TRUE(info.AutoSetName(nullptr));
    EXPECT_EQ(info.key, "BigWin");
    clip->setName("Other");
    EXPECT_TRUE(info.AutoSetName(clip));
    EXPECT_EQ(info.key, "BigWin");
    Tavo::AudioInfo empty;
    EXPECT_TRUE(empty.AutoSetName(clip));
    EXPECT_EQ(empty.key, "");
}

}  // namespace
