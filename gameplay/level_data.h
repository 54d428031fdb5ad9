#pragma once
#include <array>
#include <cstdint>
#include <span>

// The fixed table of enemy layouts, one row per level index 0 to 300. Within a row, index i is
// the board cell (row * 5 + column); 0 leaves the cell empty and n > 0 names the enemy template
// "Prefabs/Characters/Enemy" + n. Rows are normally 15 long; a few boss rows, which the board never
// reads, hold a single 0, and row 298 carries a 16th value that nobody reads.
//
// The table ships as content/levels.csv (one line per row, values separated by commas) and is
// compiled in from gameplay/level_data_table.cpp; tools/gen_levels writes both from one fixed seed.
// The table is constant-initialised, so it is complete before any other static is built and
// nothing can change it at run time.
class LevelData {
public:
    static constexpr std::size_t kRowCount = 301;

    LevelData();

    static const std::array<std::span<const std::int32_t>, kRowCount> ListEnemyIdx;
};
