#pragma once
// The gameplay scene as shipped, on a resources folder of the test's own: the scene, its
// materials, map themes, backgrounds, effects and interface sprites are copied from the content,
// and the fighters are small fixture templates (heroes "Prefabs/Characters/<id>", enemies
// "Enemy<n>", bosses "Boss<k>") written here, so the tests do not depend on fighter data.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/scripted_input.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/store/prefs.h"
#include "flow/level_loop.h"
#include "flow/popups.h"
#include "gameplay/board.h"
#include "gameplay/game_param.h"
#include "support/fight_fixture.h"

namespace testing_support {

class BoardTest : public FightTest {
protected:
    void SetUp() override {
        FightTest::SetUp();
        engine::Screen::SetSize(1080, 1920);
        const std::filesystem::path content = std::filesystem::path(CELLBOUND_CONTENT_DIR) / "resources";
        for (const char* dir : {"Scenes", "Materials", "Prefabs/Map", "Prefabs/Effects", "Background", "UI", "Frames",
                                "Stars", "Bars", "HeroAvatar", "Audio"}) {
            std::filesystem::create_directories(root_ / dir);
            std::filesystem::copy(content / dir, root_ / dir, std::filesystem::copy_options::recursive);
        }
        for (int id = 1; id <= 22; ++id) WriteHero(id);
        for (int n = 1; n <= 20; ++n) WriteFighter("Enemy" + std::to_string(n), {{"id", n}, {"MaxHp", 30}, {"atk", 15}});
        for (int k = 0; k <= 11; ++k)
            WriteFighter("Boss" + std::to_string(k), {{"id", k + 1}, {"MaxHp", 1}, {"atk", 1}, {"isBoss", true}});
    }
    void TearDown() override {
        engine::InputFeed::Reset();
        FightTest::TearDown();
    }

    void WriteFighter(const std::string& name, const engine::Json& fields) {
        engine::Json outline = engine::Json::object();
        outline["type"] = "Outline";
        outline["enabled"] = false;
        engine::Json extra = engine::Json::array();
        extra.push_back(outline);
        WriteTemplate("Prefabs/Characters/" + name, FighterJson(fields, extra));
    }
    void WriteHero(int id, int hp = 100, int atk = 10) {
        WriteFighter(std::to_string(id), {{"id", id}, {"MaxHp", hp}, {"atk", atk}});
    }

    // A fresh world on the same folder, for tables of cases that each need a scene of their own.
    void Restart() {
        engine::InputFeed::Reset();
        engine::World::Reset();
        engine::RegisterEngineTypes();
        RegisterGameTypes();
        engine::Resources::SetRoot(root_);
        engine::Screen::SetSize(1080, 1920);
    }

    // Stores a board (15 ids) and loads the gameplay scene at level index `level`.
    void LoadScene(const std::string& board, int level = 0) {
        engine::PlayerPrefs::SetString(GameParam::kBoardKey, board);
        GameParam::LoadListCharIdx();
        GameParam::Level = level;
        // The start-up scene reads the hero descriptions; the hero card needs them.
        if (GameParam::heroDesc.rows() == 0) {
            std::ifstream in(std::filesystem::path(CELLBOUND_CONTENT_DIR) / "resources" / "HeroDesc.csv");
            std::stringstream text;
            text << in.rdbuf();
            GameParam::heroDesc = CSVReader::SplitCsvGrid(text.str());
        }
        ASSERT_TRUE(engine::SceneManager::LoadNow("GameplayScene"));
        ui = engine::FindObjectOfType<UIController>();
        merge = engine::FindObjectOfType<MergeController>();
        popups = PopupController::Instance();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(merge, nullptr);
        Step();  // Start: the first level load
    }

    GridCellController* Cell(int i) const { return merge->cell(i); }
    BotController* Hero(int i) const { return merge->cell(i)->hero(); }
    int HeroId(int i) const { return Hero(i) ? Hero(i)->id : 0; }

    // Where a point of the world, or cell i, shows on the screen.
    static engine::Vector2 ScreenOf(const engine::Vector3& world) { return app::ScreenOf(world); }
    engine::Vector2 CellPoint(int i) const { return app::CellPoint(*merge, i); }
    // A point on the floor beside the board, off every cell.
    engine::Vector2 OffBoard() const { return ScreenOf({8.5f, 0, -5.2f}); }
    // A point of the sky, where the pointer ray hits nothing.
    static engine::Vector2 Sky() { return {540, 1900}; }

    // The finger, through the same helpers as the scripted player.
    static void PointerAt(engine::Vector2 p) { engine::InputFeed::SetPointerPosition(p); }
    static void Press(engine::Vector2 p) { app::Press(p); }
    static void MoveTo(engine::Vector2 p) { app::MoveTo(p); }
    static void Release() { app::Release(); }
    // Press on one cell, slide to another, let go, and let the heroes settle.
    void Drag(int from, int to) {
        Press(CellPoint(from));
        MoveTo(CellPoint(to));
        Release();
        Advance(0.3);
    }

    static engine::Outline* OutlineOf(BotController* b) { return b->GetComponent<engine::Outline>(); }
    static std::string StoredBoard() { return engine::PlayerPrefs::GetString(GameParam::kBoardKey, ""); }

    UIController* ui = nullptr;
    MergeController* merge = nullptr;
    PopupController* popups = nullptr;
};

}  // namespace testing_support
