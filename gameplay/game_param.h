#pragma once
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "framework/csv_reader.h"

enum GameState : std::int32_t { PREPARING = 0, COMBAT = 1, WIN = 2, LOSE = 3 };

// The game's shared state and economy: all static, reset to the start values with the world.
class GameParam {
public:
    static std::int32_t Level;
    static std::int32_t MaxMelee;
    static std::int32_t MaxRanger;
    static std::int32_t Melee;
    static std::int32_t Ranger;
    static std::int64_t Money;
    static std::vector<std::int32_t> ListCharIdx;  // empty until loaded, then 15 cells
    static GameState gameState;
    static std::vector<std::int32_t> ListNewHero;
    static bool vibraSetting;
    static bool soundSetting;
    static CSVReader::Grid heroDesc;

    static constexpr int kCells = 15;
    // The last level index the game plays: a won level there is played again. Beyond it the
    // enemies' statistics, which grow with the level, would come near the range of an int.
    static constexpr std::int32_t kMaxLevel = 999999;
    static constexpr const char* kBoardKey = "List Char Index";
    static constexpr const char* kDefaultBoard = "0,0,0,0,0,0,0,0,0,0,0,0,12,0,0";

    static void LoadListCharIdx();
    static void SaveListCharIdx();
    // Prices and the reward saturate at the largest 64-bit value.
    static std::int64_t GetCostMelee();
    static std::int64_t GetCostRanger();
    // The price of a kind's next hero after `count` of them were bought.
    static std::int64_t Price(std::int32_t count);
    static std::int64_t GetReward();
    static engine::Color GetBrickColorByLevel(int level);
    static std::string GetHpById(int id);
    static std::string GetAtkById(int id);
    static void Haptic();
    static void LightHaptic();

    // A level's place in its group of five (4: the boss level) and its map theme (0 to 11);
    // both are valid indexes for any int.
    static int GroupPosition(int level);
    static int Theme(int level);
    static bool IsBossLevel(int level) { return GroupPosition(level) == 4; }
    // Adds one to a level or purchase counter, staying at `most`.
    static void CountUp(std::int32_t& counter, std::int32_t most = std::numeric_limits<std::int32_t>::max());

    // The stored board as 15 ids, or false when the text is not 15 integers from 0 to 22.
    static bool ParseBoard(const std::string& text, std::vector<std::int32_t>& out);
    static void ResetToStartValues();
};
