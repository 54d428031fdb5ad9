// The shipped game from its boot scene with the mixer's own output listened to, frame by frame:
// every sound a level makes reaches the mixer and is heard, and the switches do what they say.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/autoplay.h"
#include "app/game_app.h"
#include "app/scripted_input.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/store/prefs.h"
#include "flow/level_loop.h"
#include "flow/popups.h"
#include "flow/settings.h"
#include "framework/audio.h"
#include "gameplay/game_param.h"
#include "support/temp_dir.h"

namespace {

using engine::Mixer;

constexpr const char* kAudioSaveFile = "(Tavo.Audio+Data).qv";
// A frame's peak above this is sound; the game's quietest effect peaks well over it.
constexpr float kAudible = 0.02f;

// Listens after every frame's work: notes each voice the first time it is in the mix, then pulls
// the frame's length of sound out of the mixer, as a device would.
class Ear : public engine::Behaviour {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)

    struct Voice {
        Mixer::VoiceId id = 0;
        engine::ClipPtr clip;
        std::int64_t frame = 0;  // index into peaks
        float gain = 0;
    };

    engine::NullAudioOutput* output = nullptr;
    std::vector<Voice> voices;
    std::vector<float> peaks;  // one per frame

    void LateUpdate() override {
        const auto frame = static_cast<std::int64_t>(peaks.size());
        for (const Mixer::VoiceState& v : output->mixer().Voices())
            if (seen_.insert(v.id).second) voices.push_back({v.id, v.clip, frame, v.gain});
        const int frames = static_cast<int>(std::lround(engine::Time::unscaledDeltaTime() * output->sampleRate()));
        float peak = 0;
        for (float s : output->Render(frames)) peak = std::max(peak, std::fabs(s));
        peaks.push_back(peak);
    }

private:
    std::set<Mixer::VoiceId> seen_;
};

// What became of one clip in a run.
struct Hearing {
    int voices = 0;          // voices of the clip that reached the mixer
    int audibleVoices = 0;   // of those, with a gain above 0 when they started
    float loudest = 0;       // the output's peak over the first audible voice's frames
};

class ShippedGameSounds : public ::testing::Test {
protected:
    testing_support::TempDir dir{"cellbound_hearing"};
    engine::NullAudioOutput output;
    GameApp app;
    bool started = false;
    Ear* ear = nullptr;

    void SetUp() override {
        engine::World::Reset();
        engine::AudioSource::SetOutput(&output);
    }
    void TearDown() override {
        Stop();
        engine::AudioSource::SetOutput(nullptr);
        engine::InputFeed::Reset();
    }

    // Stored progress for the next start, written the way the game stores it.
    void Seed(const std::function<void()>& write) {
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir / "prefs.db"));
        write();
        engine::PlayerPrefs::Close();
    }

    void Start(std::uint32_t seed = 7) {
        AppOptions options;
        options.dataDir = dir.path();
        options.mode = RunMode::Headless;
        options.seed = seed;
        ASSERT_TRUE(app.Start(options));
        started = true;
        engine::GameObject* go = engine::GameObject::Create("Ear");
        engine::DontDestroyOnLoad(go);
        ear = go->AddComponent<Ear>();
        ear->output = &output;
        for (int i = 0; i < 30 && engine::SceneManager::ActiveSceneName() != "GameplayScene"; ++i) app::StepFrames();
        ASSERT_EQ(engine::SceneManager::ActiveSceneName(), "GameplayScene");
        app::StepFrames(2);
    }
    void Stop() {
        if (!started) return;
        started = false;
        ear = nullptr;
        app.Stop();
    }

    void Play(int levels) {
        std::ostringstream out, err;
        ASSERT_EQ(app::Autoplay(levels, out, err), 0) << out.str() << err.str();
    }

    // The clip a resource path names, as the mixer is given it.
    engine::ClipPtr Clip(const std::string& path) {
        engine::AudioClip* clip = engine::AudioClip::LoadByPath(path);
        return clip ? clip->Samples(output.sampleRate()) : nullptr;
    }

    // The frame after the last one the voice's clip sounds in (or the last one listened to).
    std::int64_t SpanEnd(const Ear::Voice& v) const {
        const auto frames = static_cast<std::int64_t>(std::ceil(v.clip->length() * 60));
        return std::min<std::int64_t>(v.frame + frames, static_cast<std::int64_t>(ear->peaks.size()));
    }

    Hearing Heard(const std::string& path, std::size_t fromVoice = 0) {
        Hearing h;
        const engine::ClipPtr clip = Clip(path);
        if (!clip || !ear) return h;
        for (std::size_t i = fromVoice; i < ear->voices.size(); ++i) {
            const Ear::Voice& v = ear->voices[i];
            if (v.clip != clip) continue;
            ++h.voices;
            if (v.gain <= 0) continue;
            if (h.audibleVoices++ > 0) continue;
            for (std::int64_t f = v.frame; f < SpanEnd(v); ++f) h.loudest = std::max(h.loudest, ear->peaks[static_cast<std::size_t>(f)]);
        }
        return h;
    }

    // The one-shots asked of the audio service's effect source, by clip name.
    static std::vector<std::string> ServicePlayed() {
        std::vector<std::string> names;
        if (engine::AudioSource* source = Tavo::Audio::soundEffect())
            for (const engine::AudioEvent& e : source->events())
                if (e.kind == engine::AudioEventKind::PlayOneShot) names.push_back(e.clipName);
        return names;
    }

    // Silence over the frames of every voice of the clip after `fromVoice`: each reached the
    // mixer, and none was heard.
    void ExpectSilent(const std::string& path, std::size_t fromVoice) {
        const engine::ClipPtr clip = Clip(path);
        ASSERT_TRUE(clip);
        int found = 0;
        for (std::size_t i = fromVoice; i < ear->voices.size(); ++i) {
            const Ear::Voice& v = ear->voices[i];
            if (v.clip != clip) continue;
            ++found;
            EXPECT_EQ(v.gain, 0.0f) << path;
            for (std::int64_t f = v.frame; f < SpanEnd(v); ++f)
                EXPECT_EQ(ear->peaks[static_cast<std::size_t>(f)], 0.0f) << path << " frame " << f;
        }
        EXPECT_GT(found, 0) << path << " never reached the mixer";
    }

    // Every frame listened to from `fromFrame` on was silence.
    void ExpectSilenceSince(std::size_t fromFrame, const std::string& what) const {
        ASSERT_GT(ear->peaks.size(), fromFrame) << what;
        const auto loudest = std::max_element(ear->peaks.begin() + static_cast<std::ptrdiff_t>(fromFrame), ear->peaks.end());
        EXPECT_EQ(*loudest, 0.0f) << what << ": heard at frame " << (loudest - ear->peaks.begin());
    }

    // The fighters' and their effects' own sounds.
    bool FighterClip(const engine::ClipPtr& clip) {
        for (const char* name : {"Swing", "Cast", "Release", "Hit", "Critical", "Roar", "Coins"})
            if (clip == Clip(std::string("Audio/Fighters/") + name)) return true;
        return false;
    }
    // Their voices from `fromVoice` on (only those that started with a gain above 0, when asked).
    int FighterVoices(std::size_t fromVoice, bool audibleOnly) {
        int n = 0;
        for (std::size_t i = fromVoice; i < ear->voices.size(); ++i)
            n += FighterClip(ear->voices[i].clip) && (!audibleOnly || ear->voices[i].gain > 0) ? 1 : 0;
        return n;
    }

    // Opens the settings, flips the sound switch and closes them again, with taps.
    void SwitchSoundInTheSettings() {
        ASSERT_NO_FATAL_FAILURE(Tap("Canvas/TopBar/BtnSetting"));
        auto* popups = PopupController::Instance();
        ASSERT_TRUE(popups && popups->settingPopup && popups->settingPopup->activeInHierarchy());
        ASSERT_NO_FATAL_FAILURE(Tap("Canvas/Popups/SettingPopup/Panel/Sound/Toggle"));
        ASSERT_NO_FATAL_FAILURE(Tap("Canvas/Popups/SettingPopup/Panel/BtnClose"));
        ASSERT_FALSE(popups->settingPopup->activeInHierarchy());
    }

    static engine::GameObject* Control(const std::string& path) {
        auto* ui = engine::FindObjectOfType<UIController>();
        engine::Transform* t = ui ? ui->transform()->Find(path) : nullptr;
        return t ? t->gameObject() : nullptr;
    }
    static void Tap(const std::string& path) {
        engine::GameObject* go = Control(path);
        ASSERT_NE(go, nullptr) << path;
        ASSERT_TRUE(app::Tap(go)) << path;
        app::StepFrames(20);
    }

    std::string SaveFileText() const {
        std::ifstream in(dir / kAudioSaveFile);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// ---- every sound of a level ----

// Levels played one after another, and the clips each stretch makes heard at least once.
struct Stretch {
    int levels;    // played by the scripted player
    double after;  // seconds listened to once they are played
    std::vector<std::string> clips;
};
struct LevelCase {
    const char* name;
    const char* board;  // stored board; null for a first launch
    int level;          // stored level index
    std::vector<Stretch> stretches;
};

void PrintTo(const LevelCase& c, std::ostream* os) { *os << c.name; }

class LevelSounds : public ShippedGameSounds, public ::testing::WithParamInterface<LevelCase> {
protected:
    // The case's stored progress, and the sound switch stored off when asked, as the settings
    // popup stores it.
    void SeedCase(const LevelCase& c, bool soundOff) {
        if (!c.board && !soundOff) return;
        Seed([&] {
            if (c.board) {
                engine::PlayerPrefs::SetString(GameParam::kBoardKey, c.board);
                engine::PlayerPrefs::SetInt("Tutorial", 6);
                engine::PlayerPrefs::SetInt("Level", c.level);
            }
            if (soundOff) engine::PlayerPrefs::SetString(SettingController::kSoundKey, "False");
        });
    }

    // Plays the stretches: each clip of each is heard, the keyed ones through the audio service.
    void ExpectStretchesHeard(const LevelCase& c) {
        for (std::size_t n = 0; n < c.stretches.size(); ++n) {
            const Stretch& s = c.stretches[n];
            const std::size_t mark = ear->voices.size();
            const std::size_t playedBefore = ServicePlayed().size();
            ASSERT_NO_FATAL_FAILURE(Play(s.levels));
            app::StepFrames(static_cast<int>(s.after * 60));
            for (const std::string& path : s.clips) {
                const Hearing h = Heard(path, mark);
                EXPECT_GT(h.audibleVoices, 0) << "stretch " << n << ": " << path << " never reached the mixer audibly ("
                                              << h.voices << " voices)";
                EXPECT_GT(h.loudest, kAudible) << "stretch " << n << ": " << path << " was not heard";
            }
            // The keyed sounds came through the audio service's one source.
            std::vector<std::string> played = ServicePlayed();
            played.erase(played.begin(), played.begin() + static_cast<std::ptrdiff_t>(std::min(playedBefore, played.size())));
            for (const std::string& path : s.clips) {
                const std::string name = path.substr(path.rfind('/') + 1);
                const bool keyed = name == "ButtonClick" || name == "MoveHero" || name == "Win" || name == "Lose" ||
                                   name == "GetReward" || name == "Warning";
                if (!keyed) continue;
                EXPECT_TRUE(std::find(played.begin(), played.end(), name) != played.end())
                    << "stretch " << n << ": " << name << " was not played by the audio service";
            }
        }
    }
};

TEST_P(LevelSounds, EverySoundOfTheLevelIsHeard) {
    const LevelCase& c = GetParam();
    SeedCase(c, false);
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(ExpectStretchesHeard(c));
    EXPECT_FALSE(log.Contains("not initialised"));
    // Quitting writes the service's switches to their save file.
    Stop();
    EXPECT_EQ(SaveFileText(), R"({"enableMusic":true,"enableSound":true})");
}

// With the sound switch stored off, every moment of the same play is silence: each of its sounds
// still reaches the mixer, muted.
TEST_P(LevelSounds, WithTheSoundSwitchOffEveryMomentIsSilent) {
    const LevelCase& c = GetParam();
    SeedCase(c, true);
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NE(Tavo::Audio::soundEffect(), nullptr);
    EXPECT_TRUE(Tavo::Audio::soundEffect()->mute());
    for (std::size_t n = 0; n < c.stretches.size(); ++n) {
        SCOPED_TRACE("stretch " + std::to_string(n));
        const Stretch& s = c.stretches[n];
        const std::size_t mark = ear->voices.size(), frame = ear->peaks.size();
        ASSERT_NO_FATAL_FAILURE(Play(s.levels));
        app::StepFrames(static_cast<int>(s.after * 60));
        for (const std::string& path : s.clips) ExpectSilent(path, mark);
        ExpectSilenceSince(frame, "the stretch");
    }
    Stop();
    EXPECT_EQ(SaveFileText(), R"({"enableMusic":true,"enableSound":false})");
}

// Stored off, then switched back on in the settings popup: every sound of the play is heard.
TEST_P(LevelSounds, SwitchedBackOnEverySoundOfTheLevelIsHeard) {
    const LevelCase& c = GetParam();
    SeedCase(c, true);
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::size_t mark = ear->voices.size();
    ASSERT_NO_FATAL_FAILURE(SwitchSoundInTheSettings());
    EXPECT_TRUE(GameParam::soundSetting);
    // The popup's own clicks: the gear's went unheard, the close button's was heard.
    std::vector<float> clicks;
    for (std::size_t i = mark; i < ear->voices.size(); ++i)
        if (ear->voices[i].clip == Clip("Audio/ButtonClick")) clicks.push_back(ear->voices[i].gain);
    ASSERT_GE(clicks.size(), 2u);
    EXPECT_EQ(clicks.front(), 0.0f);
    EXPECT_GT(clicks.back(), 0.0f);
    EXPECT_GT(Heard("Audio/ButtonClick", mark).loudest, kAudible);
    ASSERT_NO_FATAL_FAILURE(ExpectStretchesHeard(c));
    Stop();
    EXPECT_EQ(SaveFileText(), R"({"enableMusic":true,"enableSound":true})");
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, LevelSounds,
    ::testing::Values(
        // A first launch: the tutorial's two levels (buys, a move, a merge, two fights and their
        // summaries), then an ordinary level with the preparation screen's buttons.
        // The fighters' swings, spells and hits sound in their fights.
        LevelCase{"TutorialThenAnOrdinaryLevel", nullptr, 0,
                  {{2, 0,
                    {"Audio/ButtonClick", "Audio/BuyHero", "Audio/MoveHero", "Audio/MergeHero", "Audio/Win",
                     "Audio/WheelSpin", "Audio/GetReward", "Audio/Fighters/Swing", "Audio/Fighters/Cast",
                     "Audio/Fighters/Release", "Audio/Fighters/Hit"}},
                   {1, 0,
                    {"Audio/ButtonClick", "Audio/BuyHero", "Audio/Win", "Audio/WheelSpin", "Audio/GetReward",
                     "Audio/Fighters/Swing", "Audio/Fighters/Cast", "Audio/Fighters/Release", "Audio/Fighters/Hit"}}}},
        // A win into a boss level: the boss warning sounds a second after the level is up.
        LevelCase{"AWinIntoABossLevel", "21,21,21,21,21,10,10,10,10,10,0,0,0,0,0", 3,
                  {{1, 2.5, {"Audio/Win", "Audio/Warning", "Audio/Fighters/Cast", "Audio/Fighters/Release"}}}},
        // A lone weak hero far into the game loses; no reward, so the summary only goes on.
        LevelCase{"ALostLevel", "0,0,0,0,0,0,0,1,0,0,0,0,0,0,0", 40, {{1, 0, {"Audio/Lose", "Audio/ButtonClick"}}}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// ---- the switches ----

// The settings popup's sound switch silences every sound, as the audio service's own switch: off,
// a level is silence from the click that closes the popup on, the fighters included; the off
// state is saved with the service and applied at the next start before anything sounds; on
// again, the level is heard. The music switch stays as it was.
TEST_F(ShippedGameSounds, TheSettingsSwitchSilencesEverySoundAndOffSurvivesARestart) {
    Seed([] {
        engine::PlayerPrefs::SetString(GameParam::kBoardKey, "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
        engine::PlayerPrefs::SetInt("Tutorial", 6);
    });
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* popups = PopupController::Instance();
    ASSERT_NE(popups, nullptr);
    const std::vector<std::string> levelClips = {"Audio/ButtonClick", "Audio/BuyHero", "Audio/Win", "Audio/WheelSpin",
                                                 "Audio/GetReward"};

    std::size_t mark = ear->voices.size();
    ASSERT_NO_FATAL_FAILURE(Tap("Canvas/TopBar/BtnSetting"));
    EXPECT_GT(Heard("Audio/ButtonClick", mark).loudest, kAudible);
    ASSERT_TRUE(popups->settingPopup && popups->settingPopup->activeInHierarchy());
    ASSERT_NO_FATAL_FAILURE(Tap("Canvas/Popups/SettingPopup/Panel/Sound/Toggle"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("Sound", ""), "False");
    EXPECT_FALSE(GameParam::soundSetting);
    EXPECT_FALSE(Tavo::Audio::Data::instance().enableSound);
    auto* settings = popups->settingPopup->GetComponent<SettingController>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->offSound->activeInHierarchy());
    EXPECT_FALSE(settings->onSound->activeInHierarchy());
    mark = ear->voices.size();
    std::size_t frame = ear->peaks.size();
    ASSERT_NO_FATAL_FAILURE(Tap("Canvas/Popups/SettingPopup/Panel/BtnClose"));
    ASSERT_NO_FATAL_FAILURE(Play(1));
    for (const std::string& path : levelClips) ExpectSilent(path, mark);
    EXPECT_GT(FighterVoices(mark, false), 0);
    EXPECT_EQ(FighterVoices(mark, true), 0);
    ExpectSilenceSince(frame, "the level after switching off");
    EXPECT_TRUE(Tavo::Audio::Data::instance().enableMusic);
    EXPECT_FALSE(Tavo::Audio::backgroundMusic()->mute());
    Stop();
    EXPECT_EQ(SaveFileText(), R"({"enableMusic":true,"enableSound":false})");

    // A restart: off from the first frame on.
    ASSERT_NO_FATAL_FAILURE(Start());
    EXPECT_FALSE(GameParam::soundSetting);
    EXPECT_FALSE(Tavo::Audio::Data::instance().enableSound);
    ASSERT_NO_FATAL_FAILURE(Play(1));
    for (const std::string& path : levelClips) ExpectSilent(path, 0);
    ExpectSilenceSince(0, "the level after the restart");

    // On again, through the popup.
    mark = ear->voices.size();
    ASSERT_NO_FATAL_FAILURE(SwitchSoundInTheSettings());
    EXPECT_EQ(engine::PlayerPrefs::GetString("Sound", ""), "True");
    EXPECT_TRUE(Tavo::Audio::Data::instance().enableSound);
    ASSERT_NO_FATAL_FAILURE(Play(1));
    for (const std::string& path : levelClips) EXPECT_GT(Heard(path, mark).loudest, kAudible) << path;
    EXPECT_GT(FighterVoices(mark, true), 0);
    Stop();
    EXPECT_EQ(SaveFileText(), R"({"enableMusic":true,"enableSound":true})");
}

// Switched during a fight, the switch acts on what is already sounding: switched off, a sound in
// the middle of playing falls silent at once and plays on unheard; switched on, one still playing
// is heard again from where it has got to, and the fight's new sounds with it.
TEST_F(ShippedGameSounds, TheSwitchDuringAFightActsOnTheSoundsAlreadyPlaying) {
    Seed([] {
        engine::PlayerPrefs::SetString(GameParam::kBoardKey, "12,12,12,12,12,1,1,1,1,1,0,0,0,0,0");
        engine::PlayerPrefs::SetInt("Tutorial", 6);
        engine::PlayerPrefs::SetInt("Level", 8);
    });
    ASSERT_NO_FATAL_FAILURE(Start());
    ASSERT_NO_FATAL_FAILURE(Tap("Canvas/PrepareCanvas/BtnFight"));
    ASSERT_EQ(GameParam::gameState, COMBAT);
    ASSERT_NO_FATAL_FAILURE(Tap("Canvas/TopBar/BtnSetting"));
    engine::GameObject* toggle = Control("Canvas/Popups/SettingPopup/Panel/Sound/Toggle");
    ASSERT_NE(toggle, nullptr);

    // A fighter's sound in the middle of playing, with a few frames of it still to come.
    auto sounding = [&](bool audible) -> Mixer::VoiceId {
        for (int i = 0; i < 600 && GameParam::gameState == COMBAT; ++i) {
            for (const Mixer::VoiceState& v : output.mixer().Voices())
                if (FighterClip(v.clip) && (v.gain > 0) == audible && v.time > 0 && v.clip->length() - v.time > 0.1)
                    return v.id;
            app::StepFrames();
        }
        return 0;
    };
    auto gainOf = [&](Mixer::VoiceId id) -> std::optional<float> {
        for (const Mixer::VoiceState& v : output.mixer().Voices())
            if (v.id == id) return v.gain;
        return std::nullopt;
    };
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        const Mixer::VoiceId voice = sounding(!on);
        ASSERT_NE(voice, 0u) << "no fighter's sound was playing";
        ASSERT_TRUE(app::Tap(toggle));
        // From the frame the tap ended in, the one the switch flipped in.
        const std::size_t mark = ear->voices.size(), frame = ear->peaks.size() - 1;
        EXPECT_EQ(GameParam::soundSetting, on);
        const std::optional<float> gain = gainOf(voice);
        ASSERT_TRUE(gain) << "the sound stopped instead";
        if (on) {
            EXPECT_GT(*gain, 0.0f);
            EXPECT_GT(ear->peaks.back(), 0.0f);
        } else {
            EXPECT_EQ(*gain, 0.0f);
            EXPECT_EQ(ear->peaks.back(), 0.0f);
        }
        app::StepFrames(60);
        ASSERT_EQ(GameParam::gameState, COMBAT) << "the fight ended too soon to listen to";
        EXPECT_GT(FighterVoices(mark, false), 0);
        if (on) {
            EXPECT_GT(FighterVoices(mark, true), 0);
        } else {
            EXPECT_EQ(FighterVoices(mark, true), 0);
            ExpectSilenceSince(frame, "the fight after switching off");
        }
    }
}

// The music switch mutes the music source; stored off, the boot scene applies it at the next start.
TEST_F(ShippedGameSounds, TheStoredMusicSwitchIsAppliedAtStart) {
    ASSERT_NO_FATAL_FAILURE(Start());
    Tavo::Audio::instance()->ChangeMusic(false);
    Stop();
    ASSERT_EQ(SaveFileText(), R"({"enableMusic":false,"enableSound":true})");

    ASSERT_NO_FATAL_FAILURE(Start());
    engine::AudioSource* music = Tavo::Audio::backgroundMusic();
    ASSERT_NE(music, nullptr);
    EXPECT_TRUE(music->mute());
    // Nothing in the game starts the music; played here, it reaches the mixer unheard.
    ASSERT_NE(music->clip(), nullptr);
    std::size_t mark = ear->voices.size();
    music->Play();
    app::StepFrames(30);
    ExpectSilent("Audio/Music", mark);
    Tavo::Audio::instance()->ChangeMusic(true);
    app::StepFrames(30);
    EXPECT_GT(*std::max_element(ear->peaks.end() - 20, ear->peaks.end()), kAudible);
}

}  // namespace
