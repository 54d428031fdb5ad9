#include "flow/start_scene.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/core/application.h"
#include "engine/core/resources.h"
#include "engine/core/scene_manager.h"
#include "engine/log/log.h"
#include "engine/store/prefs.h"
#include "framework/csv_reader.h"
#include "gameplay/game_param.h"

namespace {
std::string Trim(const std::string& s) {
    auto b = std::find_if_not(s.begin(), s.end(), [](unsigned char c) { return std::isspace(c); });
    auto e = std::find_if_not(s.rbegin(), s.rend(), [](unsigned char c) { return std::isspace(c); }).base();
    return b < e ? std::string(b, e) : std::string();
}
}  // namespace

std::int64_t StartSceneController::ReadMoney(const std::string& key, std::int64_t fallback) {
    std::string text = Trim(engine::PlayerPrefs::GetString(key, std::to_string(fallback)));
    const char* first = text.data();
    if (!text.empty() && text.front() == '+') ++first;
    std::int64_t value = 0;
    auto [ptr, ec] = std::from_chars(first, text.data() + text.size(), value);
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

void StartSceneController::Start() {
    engine::Application::setTargetFrameRate(60);
    engine::Screen::setSleepTimeout(engine::NeverSleep);
    GameParam::Level = engine::PlayerPrefs::GetInt("Level", 0);
    GameParam::Money = ReadMoney("Money", 2);
    GameParam::Melee = engine::PlayerPrefs::GetInt("Melee", 1);
    GameParam::Ranger = engine::PlayerPrefs::GetInt("Ranger", 0);
    GameParam::ListNewHero.clear();
    GameParam::vibraSetting = ReadBool("Vibration", true);
    GameParam::soundSetting = ReadBool("Sound", true);
    GameParam::LoadListCharIdx();
    engine::TextAsset* desc = engine::Resources::LoadText("HeroDesc");
    GameParam::heroDesc = CSVReader::SplitCsvGrid(desc ? desc->text : std::string());
    StartCoroutine(LoadAsyncScene("GameplayScene"));
}

engine::Coroutine StartSceneController::LoadAsyncScene(std::string sceneName) {
    auto op = engine::SceneManager::LoadSceneAsync(sceneName);
    while (op && !op->isDone()) co_await engine::NextFrame{};
}
