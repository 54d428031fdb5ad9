/*
 * Checks the compiled level table against pinned facts: row lengths, exact rows, enemy counts and
 * positions, and finally the data file it must equal. Most statistics are taken over ReadRows,
 * which leaves out boss rows and cuts the others to 15 cells, so 241 of the 301 rows count. The
 * tests only read the table and share no changing state, so they can run in any order. Editing one
 * level means changing the table and the data file together, and it can shift several of the
 * pinned totals.
 */
#include "gameplay/level_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Layout = std::array<int, 15>;

const auto& Table() { return LevelData::ListEnemyIdx; }

// Rows count from zero, so rows 4, 9, 14 and so on up to 299 are boss levels; row 300 is not,
// since 301 % 5 is 1.
bool IsBossLevel(int level) { return (level + 1) % 5 == 0; }

// The rows the board reads, cut to the 15 cells it reads.
std::vector<std::pair<int, Layout>> ReadRows() {
    // Each layout keeps its table row number, because skipping boss rows makes the position in
    // this list differ from it.
    std::vector<std::pair<int, Layout>> rows;
    for (int r = 0; r < static_cast<int>(Table().size()); ++r) {
        if (IsBossLevel(r)) continue;
        Layout layout{};
        // Needs at least 15 cells, which holds because the one-cell rows are all boss rows and
        // were skipped above. The sixteenth cell of row 298 is dropped here.
        std::copy_n(Table()[r].begin(), 15, layout.begin());
        rows.emplace_back(r, layout);
    }
    return rows;
}

// A zero is an empty cell; any other value is one enemy.
int EnemyCount(const Layout& l) {
    return static_cast<int>(std::count_if(l.begin(), l.end(), [](int v) { return v != 0; }));
}

bool IsMirrored(const Layout& l) {
    // The 15 cells are three rows of five. Column 0 is compared with 4 and column 1 with 3, while
    // the middle column is its own mirror. Level row 0 fails on cells 6 and 8, which hold 1 and
    // 12.
    for (int tr = 0; tr < 3; ++tr)
        for (int c = 0; c < 2; ++c)
            if (l[tr * 5 + c] != l[tr * 5 + 4 - c]) return false;
    return true;
}

TEST(LevelDataShape, RowLengthsAndIrregularBossRows) {
    ASSERT_EQ(Table().size(), 301u);
    // These boss rows hold a single zero in place of a layout. With the 51 full ones they make up
    // the 60 boss rows.
    const std::set<int> shortRows = {249, 259, 269, 274, 279, 284, 289, 294, 299};
    int bossRows = 0, fullBossRows = 0;
    for (int r = 0; r < 301; ++r) {
        const auto row = Table()[r];
        if (IsBossLevel(r)) ++bossRows;
        if (shortRows.count(r)) {
            EXPECT_TRUE(IsBossLevel(r)) << r;
            ASSERT_EQ(row.size(), 1u) << r;
            EXPECT_EQ(row[0], 0) << r;
        } else if (r == 298) {
            ASSERT_EQ(row.size(), 16u);
            EXPECT_EQ(row[15], 19);
        } else {
            EXPECT_EQ(row.size(), 15u) << r;
            if (IsBossLevel(r)) ++fullBossRows;
        }
        // 10 and 11 are not valid enemy numbers, so the two ranges must not be merged into one.
        for (int v : row) EXPECT_TRUE(v == 0 || (v >= 1 && v <= 9) || (v >= 12 && v <= 20)) << "row " << r;
    }
    EXPECT_EQ(bossRows, 60);
    EXPECT_EQ(fullBossRows, 51);
}

TEST(LevelDataShape, BossRowsWithALoneEnemy) {
    struct Case {
        int row, cell, enemy;
    };
    // Cells 12 and 7 are the middle column of the third and second row of five.
    for (Case c : {Case{9, 12, 16}, Case{14, 12, 17}, Case{19, 7, 17}}) {
        const auto row = Table()[c.row];
        ASSERT_EQ(row.size(), 15u);
        for (int i = 0; i < 15; ++i) EXPECT_EQ(row[i], i == c.cell ? c.enemy : 0) << "row " << c.row << " cell " << i;
    }
}

TEST(LevelDataRows, HandMadeRowsAreExact) {
    const std::map<int, Layout> expected = {
        {0, {0, 0, 0, 0, 0, 0, 1, 0, 12, 0, 0, 0, 0, 0, 0}},
        {1, {0, 0, 0, 0, 0, 0, 12, 0, 12, 0, 0, 0, 1, 0, 0}},
        {2, {0, 0, 0, 0, 0, 0, 0, 13, 0, 0, 0, 1, 12, 1, 0}},
        {3, {0, 0, 0, 0, 0, 0, 13, 0, 13, 0, 0, 1, 1, 1, 0}},
        {8, {0, 0, 0, 0, 0, 12, 12, 15, 12, 12, 0, 1, 12, 1, 0}},
        {42, {0, 14, 14, 14, 0, 16, 16, 3, 16, 16, 2, 2, 6, 2, 2}},
        {100, {0, 0, 0, 0, 0, 1, 4, 17, 4, 1, 7, 5, 19, 5, 7}},
        {200, {0, 0, 0, 0, 0, 3, 0, 20, 0, 3, 5, 4, 9, 4, 5}},
        {298, {0, 0, 14, 13, 14, 0, 17, 0, 17, 0, 17, 19, 9, 0, 9}},
        {300, {0, 0, 0, 0, 0, 19, 14, 14, 14, 19, 9, 17, 17, 17, 9}},
    };
    for (const auto& [r, layout] : expected) {
        const auto row = Table()[r];
        // At least 15 and not exactly 15, because row 298 has one more cell, which this test does
        // not compare.
        ASSERT_GE(row.size(), 15u) << r;
        for (int i = 0; i < 15; ++i) EXPECT_EQ(row[i], layout[i]) << "row " << r << " cell " << i;
    }
}

TEST(LevelDataRows, ReadRowsAreDistinctWithTwoToThirteenEnemies) {
    const auto rows = ReadRows();
    // 301 rows less the 60 boss rows.
    ASSERT_EQ(rows.size(), 241u);
    std::set<Layout> distinct;
    // Both start outside the possible range of 0 to 15, so the first row replaces them.
    int fewest = 99, most = -1;
    for (const auto& [r, layout] : rows) {
        ASSERT_GE(Table()[r].size(), 15u) << "a read row must hold every cell: " << r;
        distinct.insert(layout);
        fewest = std::min(fewest, EnemyCount(layout));
        most = std::max(most, EnemyCount(layout));
    }
    EXPECT_EQ(distinct.size(), 241u);
    EXPECT_EQ(fewest, 2);
    EXPECT_EQ(most, 13);
    EXPECT_EQ(EnemyCount(rows.back().second), 10);  // row 300
    EXPECT_EQ(rows.back().first, 300);
}

TEST(LevelDataRows, BandMeansRoundToTheirTargets) {
    // Target means times ten, one for each band of 60 rows: 69 stands for 6.9 enemies per read
    // row.
    const std::array<int, 5> tenths = {69, 88, 95, 92, 97};
    std::array<int, 5> sum{}, n{};
    for (const auto& [r, layout] : ReadRows()) {
        // Row 300 would give band 5, past the end of the arrays.
        if (r >= 300) continue;
        sum[r / 60] += EnemyCount(layout);
        ++n[r / 60];
    }
    for (int b = 0; b < 5; ++b) {
        ASSERT_GT(n[b], 0);
        // A band has 48 read rows, 60 less 12 boss rows. For the first band, sums from 329 to 333
        // pass.
        double mean10 = 10.0 * sum[b] / n[b];
        // Within half a tenth, and not on the tie, so any rounding gives the target.
        EXPECT_LT(std::abs(mean10 - tenths[b]), 0.5) << "band " << b << " mean " << mean10 / 10;
    }
}

TEST(LevelDataRows, MirroredLayoutCount) {
    int mirrored = 0;
    for (const auto& [r, layout] : ReadRows()) mirrored += IsMirrored(layout) ? 1 : 0;
    EXPECT_EQ(mirrored, 143);
}

TEST(LevelDataRows, PerCellUsage) {
    std::array<int, 15> uses{};
    for (const auto& [r, layout] : ReadRows())
        for (int c = 0; c < 15; ++c) uses[c] += layout[c] != 0 ? 1 : 0;
    // Takes the cells from `from` up to but not including `to`. The bounds must be reached as well
    // as kept, so a range that is too wide fails too.
    auto check = [&](int from, int to, int lo, int hi) {
        int mn = 1 << 30, mx = -1;
        for (int c = from; c < to; ++c) {
            EXPECT_GE(uses[c], lo) << "cell " << c;
            EXPECT_LE(uses[c], hi) << "cell " << c;
            mn = std::min(mn, uses[c]);
            mx = std::max(mx, uses[c]);
        }
        // The stated range is the one the cells span.
        EXPECT_EQ(mn, lo);
        EXPECT_EQ(mx, hi);
    };
    // The first row of five is used far less than the other two, so it has its own range.
    check(0, 5, 14, 83);
    check(5, 15, 161, 223);
}

TEST(LevelDataRows, RangedAndMeleeNumbersByTableRow) {
    int ranged = 0, rangedBack = 0, melee = 0, meleeMiddle = 0;
    for (const auto& [r, layout] : ReadRows()) {
        for (int c = 0; c < 15; ++c) {
            int v = layout[c];
            // Numbers 1 to 9 count as ranged and 12 to 20 as melee. Cells 10 to 14 are the back
            // row and 5 to 9 the middle one.
            if (v >= 1 && v <= 9) {
                ++ranged;
                rangedBack += c >= 10 ? 1 : 0;
            } else if (v >= 12 && v <= 20) {
                ++melee;
                meleeMiddle += (c >= 5 && c < 10) ? 1 : 0;
            } else {
                EXPECT_EQ(v, 0) << "row " << r << " cell " << c;
            }
        }
    }
    EXPECT_EQ(ranged, 1016);
    EXPECT_EQ(rangedBack, 897);
    EXPECT_EQ(melee, 1112);
    EXPECT_EQ(meleeMiddle, 836);
}

TEST(LevelDataRows, FirstRowOfEachEnemyNumber) {
    const std::map<int, int> expected = {
        {1, 0},  {12, 0}, {13, 2},  {14, 5},  {15, 7},  {3, 12},  {2, 13}, {4, 13},  {16, 21},
        {5, 25}, {6, 30}, {17, 32}, {18, 38}, {7, 57},  {19, 78}, {8, 81}, {9, 150}, {20, 200},
    };
    // emplace leaves an existing entry alone and ReadRows goes upwards, so each number keeps its
    // earliest row.
    std::map<int, int> first;
    for (const auto& [r, layout] : ReadRows())
        for (int v : layout)
            if (v != 0) first.emplace(v, r);
    // Comparing whole maps also catches an enemy number that is missing or new.
    EXPECT_EQ(first, expected);
}

// The compiled table must be the shipped data file, value for value.
TEST(LevelDataContent, CompiledTableMatchesDataFile) {
    // The environment variable, when set, takes precedence over the directory built in at compile
    // time.
    const char* env = std::getenv("CELLBOUND_CONTENT_DIR");
    const std::string dir = env != nullptr ? env : CELLBOUND_CONTENT_DIR;
    std::ifstream in(dir + "/levels.csv");
    ASSERT_TRUE(in) << "cannot open " << dir << "/levels.csv";
    std::vector<std::vector<int>> csv;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<int> row;
        std::stringstream cells(line);
        std::string cell;
        while (std::getline(cells, cell, ',')) {
            std::size_t used = 0;
            int v = std::stoi(cell, &used);
            // stoi stops at the first character it cannot use, so a cell such as "12x" would pass
            // as 12 without this check. The current row is not stored yet, hence the + 1 for the
            // line number.
            ASSERT_EQ(used, cell.size()) << "bad value '" << cell << "' on line " << csv.size() + 1;
            row.push_back(v);
        }
        csv.push_back(row);
    }
    // Must stop the test on a mismatch, since the loop below indexes the table with the file's row
    // numbers.
    ASSERT_EQ(csv.size(), Table().size());
    for (std::size_t r = 0; r < csv.size(); ++r)
        EXPECT_EQ(csv[r], std::vector<int>(Table()[r].begin(), Table()[r].end())) << "row " << r;
}

}  // namespace
