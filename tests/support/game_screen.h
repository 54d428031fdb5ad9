#pragma once
// The shipped game started off-screen at 540 x 960 (as `cellbound --screenshot` runs it) and taken
// to the screens the drawing tests and benchmarks look at.
#include <filesystem>
#include <string>

#include "app/game_app.h"
#include "app/scripted_input.h"
#include "engine/core/scene_manager.h"
#include "engine/store/prefs.h"
#include "flow/level_loop.h"
#include "gameplay/game_param.h"

namespace testing_support {

inline constexpr int kScreenW = 540, kScreenH = 960;

inline AppOptions ScreenOptions(const std::filesystem::path& dataDir) {
    AppOptions options;
    // Off-screen, so the game reads the seed's local time, not the wall clock: the same picture
    // every run.
    options.mode = RunMode::Screenshot;
    options.dataDir = dataDir;
    options.width = kScreenW;
    options.height = kScreenH;
    return options;
}

// A first run, `frames` fixed frames after the start: the tutorial's first step.
inline bool StartGame(GameApp& app, const std::filesystem::path& dataDir, int frames) {
    if (!app.Start(ScreenOptions(dataDir))) return false;
    app::StepFrames(frames);
    return engine::SceneManager::ActiveSceneName() == "GameplayScene";
}

// Level 4 with the tutorial done and a board of melee and ranged heroes, `frames` fixed frames
// after the fight button was tapped.
inline bool StartFight(GameApp& app, const std::filesystem::path& dataDir, int frames) {
    engine::PlayerPrefs::Open(dataDir / "prefs.db");
    engine::PlayerPrefs::SetInt("Tutorial", 6);
    engine::PlayerPrefs::SetInt("Level", 3);
    engine::PlayerPrefs::SetString(GameParam::kBoardKey, "0,0,0,0,0,1,0,2,0,1,12,13,0,14,12");
    engine::PlayerPrefs::Close();
    if (!StartGame(app, dataDir, 40)) return false;
    auto* ui = engine::FindObjectOfType<UIController>();
    if (ui == nullptr || !ui->prepareCanvas || !ui->prepareCanvas->activeInHierarchy()) return false;
    engine::Transform* fight = ui->prepareCanvas->transform()->Find("BtnFight");
    if (fight == nullptr || !app::Tap(fight->gameObject())) return false;
    app::StepFrames(frames);
    return GameParam::gameState == COMBAT;
}

}  // namespace testing_support
