/*
 * Loads the stored progress into GameParam at boot, then starts the gameplay scene. Start reads
 * the keys through ReadInt, ReadMoney and ReadBool, which fall back to a default with a warning
 * when a stored value is unusable. The sound switch goes to the audio service and the hero table
 * is split into rows before the scene load begins, so the gameplay scene finds GameParam filled.
 */
#include "flow/start_scene.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <optional>

#include "engine/core/application.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/log/log.h"
#include "engine/store/prefs.h"
#include "flow/settings.h"
#include "framework/csv_reader.h"
#include "gameplay/game_param.h"

namespace {
std::string Trim(const std::string& s) {
    auto b = std::find_if_not(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
    auto e = std::find_if_not(s.rbegin(), s.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    // For a text of spaces alone, b lands on end() and e on begin(), so the test yields an empty
    // string instead of an invalid range.
    return b < e ? std::string(b, e) : std::string();
}
}  // namespace

std::int64_t StartSceneController::ReadMoney(const std::string& key, std::int64_t fallback) {
    std::string text = Trim(engine::PlayerPrefs::GetString(key, std::to_string(fallback)));
    const char* first = text.data();
    // std::from_chars accepts no leading plus sign, so it is stepped over: "+25" reads as 25.
    if (!text.empty() && text.front() == '+') ++first;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value);
    // The whole text must be consumed: "12a" stops at the "a" and gives the fallback, as does a
    // number too large for 64 bits.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        engine::Log::Warning("Stored \"" + key + "\" is not a whole number; using " + std::to_string(fallback));
        return fallback;
    }
    return value;
}

bool StartSceneController::ReadBool(const std::string& key, bool fallback) {
    std::string text = Trim(engine::PlayerPrefs::GetString(key, fallback ? "true" : "false"));
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    if (text == "true") return true;
    if (text == "false") return false;
    engine::Log::Warning("Stored \"" + key + "\" is neither true nor false; using " + (fallback ? "true" : "false"));
    return fallback;
}

std::int32_t StartSceneController::ReadInt(const std::string& key, std::int32_t fallback, std::int32_t lowest,
                                          std::int32_t highest) {
    // A key that was never stored is normal on a first run and gives the default without a
    // warning.
    if (!engine::PlayerPrefs::HasKey(key)) return fallback;
    const std::optional<int> value = engine::PlayerPrefs::TryGetInt(key);
    if (value && *value >= lowest && *value <= highest) return *value;
    engine::Log::Warning("Stored \"" + key + "\" is not a whole number from " + std::to_string(lowest) + " to " +
                         std::to_string(highest) + "; using " + std::to_string(fallback));
    return fallback;
}

void StartSceneController::Start() {
    constexpr std::int32_t kMost = std::numeric_limits<std::int32_t>::max();
    engine::Application::setTargetFrameRate(60);
    engine::Screen::setSleepTimeout(engine::NeverSleep);
    GameParam::Level = ReadInt("Level", 0, 0, GameParam::kMaxLevel);
    GameParam::Money = ReadMoney("Money", 2);
    GameParam::Melee = ReadInt("Melee", 1, 0, kMost);
    GameParam::Ranger = ReadInt("Ranger", 0, 0, kMost);
    // The screens read the step as they go: a bad one is replaced by the default for all of them.
    const std::int32_t step = ReadInt("Tutorial", 0, 0, 6);
    // An empty optional differs from step, so a stored text that is no whole number is
    // overwritten, just like a 9; a missing key stays missing.
    if (engine::PlayerPrefs::HasKey("Tutorial") && engine::PlayerPrefs::TryGetInt("Tutorial") != step)
        engine::PlayerPrefs::SetInt("Tutorial", step);
    GameParam::ListNewHero.clear();
    GameParam::vibraSetting = ReadBool("Vibration", true);
    GameParam::soundSetting = ReadBool("Sound", true);
    SettingController::ApplySound();
    GameParam::LoadListCharIdx();
    engine::TextAsset* desc = engine::Resources::LoadText("HeroDesc");
    GameParam::heroDesc = CSVReader::SplitCsvGrid(desc ? desc->text : std::string());
    StartCoroutine(LoadAsyncScene("GameplayScene"));
}

engine::Coroutine StartSceneController::LoadAsyncScene(std::string sceneName) {
    // The coroutine checks once per frame until the load is done; a null operation ends it at
    // once.
    auto op = engine::SceneManager::LoadSceneAsync(sceneName);
    while (op && !op->isDone()) co_await engine::NextFrame{};
}
