/*
 * Keeps the game's shared state and derives prices, rewards and themes from its counters. The
 * board is stored as comma-separated text: loading checks it, falls back to a default and fills
 * ListCharIdx, which starts empty, so it must be filled before saving indexes its cells. Loading
 * and saving both raise the highest hero ids seen. Purchase counts drive the prices, while Level
 * drives the reward and the brick colour. A reset hook returns the state to its start values.
 */
#include "gameplay/game_param.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/core/reset.h"
#include "engine/log/log.h"
#include "engine/math/mathf.h"
#include "engine/sdk/haptics.h"
#include "engine/store/prefs.h"

std::int32_t GameParam::Level = 0;
std::int32_t GameParam::MaxMelee = 12;
std::int32_t GameParam::MaxRanger = 1;
std::int32_t GameParam::Melee = 0;
std::int32_t GameParam::Ranger = 0;
std::int64_t GameParam::Money = 0;
std::vector<std::int32_t> GameParam::ListCharIdx;
GameState GameParam::gameState = PREPARING;
std::vector<std::int32_t> GameParam::ListNewHero;
bool GameParam::vibraSetting = true;
bool GameParam::soundSetting = true;
CSVReader::Grid GameParam::heroDesc;

namespace {
const engine::ResetHook reset([] { GameParam::ResetToStartValues(); });

// Ids up to 11 count toward MaxRanger, higher ones toward MaxMelee. The maxima only rise here, and
// the empty cell's id 0 never lifts MaxRanger from its start value of 1.
void Raise(std::int32_t id) {
    if (id <= 11) {
        if (id > GameParam::MaxRanger) GameParam::MaxRanger = id;
    } else if (id > GameParam::MaxMelee) {
        GameParam::MaxMelee = id;
    }
}

// A single-precision power as the game computes it: the double power of the float operands.
float PowF(float base, float exponent) {
    return static_cast<float>(std::pow(static_cast<double>(base), static_cast<double>(exponent)));
}

}  // namespace

// Grows by 11 percent per purchase from a base of 2.5. After 10 purchases: 1.11^10 is about 2.84,
// times 2.5 is about 7.10, so the price is 7.
std::int64_t GameParam::Price(std::int32_t count) {
    float p = PowF(1.11f, static_cast<float>(count));
    p = p * 2.5f;
    return engine::Mathf::RoundToInt64(p);
}

// Repeats the initial values given at the definitions above. A new field needs both, or it keeps
// its old value through a reset.
void GameParam::ResetToStartValues() {
    Level = 0;
    MaxMelee = 12;
    MaxRanger = 1;
    Melee = 0;
    Ranger = 0;
    Money = 0;
    ListCharIdx.clear();
    gameState = PREPARING;
    ListNewHero.clear();
    vibraSetting = true;
    soundSetting = true;
    heroDesc = CSVReader::Grid();
}

bool GameParam::ParseBoard(const std::string& text, std::vector<std::int32_t>& out) {
    std::vector<std::int32_t> cells;
    std::size_t start = 0;
    while (true) {
        std::size_t comma = text.find(',', start);
        std::string_view field(text.data() + start, (comma == std::string::npos ? text.size() : comma) - start);
        std::int32_t id = 0;
        auto [ptr, ec] = std::from_chars(field.data(), field.data() + field.size(), id);
        // from_chars stops at the first character it can't use, so the end pointer must be
        // compared to reject "12x". It skips no spaces either, so "1, 2" fails, as does an empty
        // field from a doubled or trailing comma.
        if (field.empty() || ec != std::errc() || ptr != field.data() + field.size() || id < 0 || id > 22) return false;
        cells.push_back(id);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (cells.size() != static_cast<std::size_t>(kCells)) return false;
    // Written only after every check has passed, so a failed parse leaves the caller's vector as
    // it was.
    out = std::move(cells);
    return true;
}

void GameParam::LoadListCharIdx() {
    // Gives the vector its full size, which the indexed writes below rely on.
    ListCharIdx.assign(kCells, 0);
    std::string text = engine::PlayerPrefs::GetString(kBoardKey, kDefaultBoard);
    std::vector<std::int32_t> cells;
    if (!ParseBoard(text, cells)) {
        // Written by hand or by another program: start from the default board rather than fail.
        engine::Log::Warning("Stored \"List Char Index\" is not 15 hero ids from 0 to 22; using the default board");
        ParseBoard(kDefaultBoard, cells);
    } else if (std::all_of(cells.begin(), cells.end(), [](std::int32_t id) { return id == 0; })) {
        // Play never empties the board (a merge leaves one hero, nothing sells); an empty one would
        // leave no hero to move in the tutorial and a fight that can never end.
        engine::Log::Warning("Stored \"List Char Index\" holds no hero; using the default board");
        ParseBoard(kDefaultBoard, cells);
    }
    for (int i = 0; i < kCells; ++i) {
        ListCharIdx[i] = cells[i];
        Raise(cells[i]);
    }
}

void GameParam::SaveListCharIdx() {
    std::string text;
    for (int i = 0; i < kCells - 1; ++i) text += std::to_string(ListCharIdx[i]) + ",";
    // The last cell is added without a comma, because ParseBoard would reject the empty field
    // after it.
    text += std::to_string(ListCharIdx[kCells - 1]);
    for (int i = 0; i < kCells; ++i) Raise(ListCharIdx[i]);
    engine::PlayerPrefs::SetString(kBoardKey, text);
}

// The remainder of a negative number is negative or zero in C++, so 5 is added and the remainder
// taken again: -1 gives 4, and 7 gives 2.
int GameParam::GroupPosition(int level) { return (level % 5 + 5) % 5; }

int GameParam::Theme(int level) {
    // Levels below 0 count down through the themes as they would count up.
    const int group = level / 5 - (level % 5 < 0 ? 1 : 0);
    return (group % 12 + 12) % 12;
}

void GameParam::CountUp(std::int32_t& counter, std::int32_t most) {
    // Tested before adding, so a counter at the largest value can't overflow.
    if (counter < most) ++counter;
}

std::int64_t GameParam::GetCostMelee() { return Price(Melee); }
std::int64_t GameParam::GetCostRanger() { return Price(Ranger); }

std::int64_t GameParam::GetReward() {
    float p = PowF(1.07f, static_cast<float>(Level));
    p = p + p;
    const std::int64_t reward = engine::Mathf::RoundToInt64(p);
    // A boss level doubles the rounded value: at level 4, 2 * 1.07^4 is about 2.62, rounds to 3
    // and pays 6.
    return IsBossLevel(Level) ? engine::Mathf::SaturatingMul(reward, 2) : reward;
}

engine::Color GameParam::GetBrickColorByLevel(int /*level*/) {
    static constexpr float kColors[12][3] = {
        {0.55f, 0.78f, 0.5f}, {0.77f, 0.77f, 0.77f}, {0.4f, 0.68f, 0.34f}, {0.4f, 0.37f, 0.35f},
        {0.35f, 0.51f, 0.3f}, {0.39f, 0.37f, 0.33f}, {0.6f, 0.52f, 0.44f}, {0.66f, 0.47f, 0.3f},
        {0.44f, 0.6f, 0.62f}, {1.0f, 0.65f, 0.4f},   {0.7f, 0.59f, 0.52f}, {0.7f, 0.53f, 0.42f}};
    // The theme follows the current level, whatever the caller passes.
    const int k = Theme(Level);
    return {kColors[k][0], kColors[k][1], kColors[k][2], 1.0f};
}

namespace {
// Indexed by hero id, with slot 0 for the empty cell. The entries are display text, some of it
// abbreviated, so they can't serve as exact figures.
constexpr const char* kHp[23] = {"",   "8",   "20",  "48",  "112", "262", "612", "1K",   "3K",   "8K",   "18K", "42K",
                                 "20", "47",  "114", "267", "627", "1K",  "3K",  "8K",   "19K",  "44K",  "102K"};
constexpr const char* kAtk[23] = {"",  "4",  "15", "24",  "56",  "131", "306", "714", "2K", "4K", "9K", "21K",
                                  "3", "7",  "17", "40",  "94",  "220", "514", "1K",  "3K", "7K", "15K"};
}  // namespace

// The range test keeps an id outside the table from reading past its ends.
std::string GameParam::GetHpById(int id) { return id >= 1 && id <= 22 ? kHp[id] : ""; }
std::string GameParam::GetAtkById(int id) { return id >= 1 && id <= 22 ? kAtk[id] : ""; }

void GameParam::Haptic() {
    if (vibraSetting) engine::Haptics::Play(engine::HapticImpact::Soft);
}

void GameParam::LightHaptic() {
    if (vibraSetting) engine::Haptics::Play(engine::HapticImpact::Light);
}
