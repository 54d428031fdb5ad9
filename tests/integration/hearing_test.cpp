// The shipped game from its boot scene with the mixer's own output listened to, frame by frame:
// every sound a level makes reaches the mixer and is heard, and the switches do what they say.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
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

class LevelSounds : public ShippedGameSounds, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(LevelSounds, EverySoundOfTheLevelIsHeard) {
    const LevelCase& c = GetParam();
    if (c.board) {
        Seed([&] {
            engine::PlayerPrefs::SetString(GameParam::kBoardKey, c.board);
            engine::PlayerPrefs::SetInt("Tutorial", 6);
            engine::PlayerPrefs::SetInt("Level", c.level);
        });
    }
    engine::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(Start());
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
    EXPECT_FALSE(log.Contains("not initialised"));
    // Quitting writes the service's switches to their save file.
    Stop();
    EXPECT_EQ(SaveFileText(), R"({"enableMusic":true,"enableSound":true})");
}

INSTANTIATE_TEST_SUITE_P(
    Shipped, LevelSounds,
    ::testing::Values(
        // A first launch: the tutorial's two levels (buys, a move, a merge, two fights and their
        // summaries), then an ordinary level with the preparation screen's buttons.
        LevelCase{"TutorialThenAnOrdinaryLevel", nullptr, 0,
                  {{2, 0,
                    {"Audio/ButtonClick", "Audio/BuyHero", "Audio/MoveHero", "Audio/MergeHero", "Audio/Win",
                     "Audio/WheelSpin", "Audio/GetReward"}},
                   {1, 0, {"Audio/ButtonClick", "Audio/BuyHero", "Audio/Win", "Audio/WheelSpin", "Audio/GetReward"}}}},
        // A win into a boss level: the boss warning sounds a second after the level is up.
        LevelCase{"AWinIntoABossLevel", "21,21,21,21,21,10,10,10,10,10,0,0,0,0,0", 3, {{1, 2.5, {"Audio/Win", "Audio/Warning"}}}},
        // A lone weak hero far into the game loses; no reward, so the summary only goes on.
        LevelCase{"ALostLevel", "0,0,0,0,0,0,0,1,0,0,0,0,0,0,0", 40, {{1, 0, {"Audio/Lose", "Audio/ButtonClick"}}}}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.name); });

// ---- the switches ----

// The settings popup's sound switch is stored and shown and silences nothing (the game's design
// keeps the audio service's own switch apart from it); the service's switch silences its source.
TEST_F(ShippedGameSounds, TheSettingsSwitchIsStoredAndTheServiceSwitchSilences) {
    Seed([] {
        engine::PlayerPrefs::SetString(GameParam::kBoardKey, "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0");
        engine::PlayerPrefs::SetInt("Tutorial", 6);
    });
    ASSERT_NO_FATAL_FAILURE(Start());
    auto* popups = PopupController::Instance();
    ASSERT_NE(popups, nullptr);

    ASSERT_NO_FATAL_FAILURE(Tap("Canvas/TopBar/BtnSetting"));
    ASSERT_TRUE(popups->settingPopup && popups->settingPopup->activeInHierarchy());
    ASSERT_NO_FATAL_FAILURE(Tap("Canvas/Popups/SettingPopup/Panel/Sound/Toggle"));
    EXPECT_EQ(engine::PlayerPrefs::GetString("Sound", ""), "False");
    EXPECT_FALSE(GameParam::soundSetting);
    auto* settings = popups->settingPopup->GetComponent<SettingController>();
    ASSERT_NE(settings, nullptr);
    EXPECT_TRUE(settings->offSound->activeInHierarchy());
    EXPECT_FALSE(settings->onSound->activeInHierarchy());
    std::size_t mark = ear->voices.size();
    ASSERT_NO_FATAL_FAILURE(Tap("Canvas/Popups/SettingPopup/Panel/BtnClose"));
    EXPECT_GT(Heard("Audio/ButtonClick", mark).loudest, kAudible) << "the settings switch silenced a click";
    EXPECT_TRUE(Tavo::Audio::Data::instance().enableSound);

    // The service's own switch, as a control bound to it would flip it.
    Tavo::Audio* audio = Tavo::Audio::instance();
    ASSERT_NE(audio, nullptr);
    audio->ChangeSound(false);
    mark = ear->voices.size();
    ASSERT_NO_FATAL_FAILURE(Tap("Canvas/TopBar/BtnSetting"));
    ExpectSilent("Audio/ButtonClick", mark);
    audio->ChangeSound(true);
    mark = ear->voices.size();
    ASSERT_NO_FATAL_FAILURE(Tap("Canvas/Popups/SettingPopup/Panel/BtnClose"));
    EXPECT_GT(Heard("Audio/ButtonClick", mark).loudest, kAudible);
    audio->ChangeSound(false);
    Stop();
    EXPECT_EQ(SaveFileText(), R"({"enableMusic":true,"enableSound":false})");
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
