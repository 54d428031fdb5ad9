// gen_levels: writes the level table, content/levels.csv, and its compiled form,
// gameplay/level_data_table.cpp.
//
//   gen_levels [--check] [REPO_ROOT]
//
// REPO_ROOT defaults to the folder above CELLBOUND_CONTENT_DIR. With --check nothing is written;
// the program exits non-zero when the committed files differ from what it would write.
//
// The table is searched for, not drawn once: the hand-made rows are pinned, every other row that
// the board reads starts as a random layout shaped like the progression (more enemies and newer
// enemy numbers as the level index grows, ranged enemies at the back, melee in the middle), and a
// hill climb then changes one row at a time until every aggregate the design asks for holds:
// the band means, the per-cell usage ranges, the ranged and melee totals, no two read rows alike.
// Rules that are never allowed to break (2 to 13 enemies, an enemy number never before its first
// row and always in it, the symmetric / asymmetric split) are kept by refusing moves that break them.
// The rows from 100 on are then drawn and climbed again, the earlier rows held as they are: there
// the numbers' weights fade with age, so late layouts gather the newest numbers, each layout keeps
// within one enemy of its band's mean, and the count of the late-met numbers (9 and 20) in a row
// grows along a ramp (see kFadeFrom and kNewestAtEnd).
// The random generator is our own (splitmix64), so the same seed gives the same table everywhere.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kRows = 301;
constexpr int kCells = 15;
constexpr std::uint64_t kSeed = 0x5EEDCE11B0117D00ULL;

using Row = std::array<int, kCells>;

// ---------------------------------------------------------------- design figures

bool IsBossRow(int r) { return (r + 1) % 5 == 0; }

// Boss rows that hold a single 0 instead of a layout.
constexpr std::array<int, 9> kShortRows = {249, 259, 269, 274, 279, 284, 289, 294, 299};

struct Pinned {
    int row;
    Row cells;
};

// Hand-made rows, kept exactly.
const std::vector<Pinned> kPinned = {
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
constexpr int kRow298Extra = 19;  // the 16th value of row 298

// First read row in which each enemy number occurs.
const std::map<int, int> kFirstRow = {
    {1, 0},   {12, 0},  {13, 2},  {14, 5},  {15, 7},  {3, 12},  {2, 13},   {4, 13},   {16, 21},
    {5, 25},  {6, 30},  {17, 32}, {18, 38}, {7, 57},  {19, 78}, {8, 81},   {9, 150},  {20, 200},
};

constexpr int kMinEnemies = 2;
constexpr int kMaxEnemies = 13;
// Rows from kFadeFrom on draw their numbers with weights that fade with age (see PickOfKind) and
// hold within kLateSpread enemies of their band's mean.
constexpr int kFadeFrom = 100;
constexpr double kFadeRows = 25, kRampRows = 20;
constexpr int kLateSpread = 1;
// The numbers first met from kFadeFrom on (9 and 20) are several times stronger than any before
// them, so how many a late row holds decides its strength: that count keeps within one of a ramp
// from one, at the first row of the first of them, to kNewestAtEnd at the last row.
constexpr double kNewestAtEnd = 3;
constexpr int kSymmetricRows = 143;
constexpr std::array<int, 5> kBandMeanTenths = {69, 88, 95, 92, 97};  // rows 0-59, 60-119, ...
constexpr int kFrontMin = 14, kFrontMax = 83;                         // cells 0 to 4
constexpr int kRearMin = 161, kRearMax = 223;                         // cells 5 to 14
constexpr int kRangedUses = 1016, kRangedInBack = 897;                // numbers 1 to 9, cells 10 to 14
constexpr int kMeleeUses = 1112, kMeleeInMiddle = 836;                // numbers 12 to 20, cells 5 to 9

bool IsRanged(int n) { return n >= 1 && n <= 9; }

// ---------------------------------------------------------------- random numbers

struct SplitMix64 {
    std::uint64_t state;
    std::uint64_t Next() {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }
    bool Percent(int p) { return Below(100) < p; }
};

// ---------------------------------------------------------------- table state

int Count(const Row& row) {
    return static_cast<int>(std::count_if(row.begin(), row.end(), [](int v) { return v != 0; }));
}

bool IsSymmetric(const Row& row) {
    for (int tr = 0; tr < 3; ++tr)
        for (int c = 0; c < 2; ++c)
            if (row[tr * 5 + c] != row[tr * 5 + 4 - c]) return false;
    return true;
}

// How many enemies of the numbers first met from kFadeFrom on a row holds, and the count the ramp
// asks of row r.
int Newest(const Row& row) {
    return static_cast<int>(std::count_if(row.begin(), row.end(), [](int v) { return v != 0 && kFirstRow.at(v) >= kFadeFrom; }));
}

double NewestRamp(int r) {
    static const int first = [] {
        int row = kRows;
        for (const auto& [v, at] : kFirstRow)
            if (at >= kFadeFrom) row = std::min(row, at);
        return row;
    }();
    if (r < first) return 0;
    return 1 + (kNewestAtEnd - 1) * (r - first) / double(kRows - 1 - first);
}

// A unit is what one move changes: a single cell, or a mirrored pair of cells in a symmetric row.
using Unit = std::vector<int>;
const std::vector<Unit> kSymUnits = {{2}, {7}, {12}, {0, 4}, {1, 3}, {5, 9}, {6, 8}, {10, 14}, {11, 13}};
std::vector<Unit> SingleUnits() {
    std::vector<Unit> units;
    for (int c = 0; c < kCells; ++c) units.push_back({c});
    return units;
}
const std::vector<Unit> kSingleUnits = SingleUnits();

struct Stats {
    std::array<int, 5> band{};
    std::array<int, kCells> cell{};
    int ranged = 0, rangedBack = 0, melee = 0, meleeMiddle = 0;
    int duplicates = 0;
};

struct BandRange {
    int lo, hi;
};

// Sums whose mean over n rows rounds to target/10 without sitting on a tie.
BandRange BandSumRange(int targetTenths, int n) {
    BandRange r{1 << 30, -1};
    for (int s = 0; s <= n * kCells; ++s) {
        if (std::abs(20 * s - 2 * targetTenths * n) < n) {
            r.lo = std::min(r.lo, s);
            r.hi = std::max(r.hi, s);
        }
    }
    return r;
}

int Outside(int v, int lo, int hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0); }

class Table {
public:
    std::array<Row, kRows> rows{};
    std::vector<int> readRows;
    std::array<bool, kRows> pinned{};
    std::array<bool, kRows> symmetric{};
    std::array<std::vector<int>, kRows> allowed;  // enemy numbers usable in each row
    std::array<std::vector<int>, kRows> required;
    std::array<BandRange, 5> bandRange{};
    int fadeFrom = kRows;  // rows from here draw their numbers with fading weights
    Stats stats;
    std::map<Row, int> seen;

    void Add(int r, int sign) {
        const Row& row = rows[r];
        if (r < 300) stats.band[r / 60] += sign * Count(row);
        for (int c = 0; c < kCells; ++c) {
            int v = row[c];
            if (v == 0) continue;
            stats.cell[c] += sign;
            if (IsRanged(v)) {
                stats.ranged += sign;
                if (c >= 10) stats.rangedBack += sign;
            } else {
                stats.melee += sign;
                if (c >= 5 && c < 10) stats.meleeMiddle += sign;
            }
        }
        int& n = seen[row];
        if (sign > 0) {
            if (n > 0) ++stats.duplicates;
            ++n;
        } else {
            --n;
            if (n > 0) --stats.duplicates;
        }
    }

    int Cost() const {
        int cost = 0;
        for (int b = 0; b < 5; ++b) cost += Outside(stats.band[b], bandRange[b].lo, bandRange[b].hi);
        auto group = [&](int from, int to, int lo, int hi) {
            int mn = 1 << 30, mx = -1;
            for (int c = from; c < to; ++c) {
                cost += Outside(stats.cell[c], lo, hi);
                mn = std::min(mn, stats.cell[c]);
                mx = std::max(mx, stats.cell[c]);
            }
            // The stated bounds are reached, not merely respected.
            cost += std::abs(mn - lo) + std::abs(mx - hi);
        };
        group(0, 5, kFrontMin, kFrontMax);
        group(5, 15, kRearMin, kRearMax);
        cost += std::abs(stats.ranged - kRangedUses) + std::abs(stats.rangedBack - kRangedInBack);
        cost += std::abs(stats.melee - kMeleeUses) + std::abs(stats.meleeMiddle - kMeleeInMiddle);
        cost += 4 * stats.duplicates;
        return cost;
    }

    bool RowValid(int r) const {
        const Row& row = rows[r];
        int n = Count(row);
        if (n < kMinEnemies || n > kMaxEnemies) return false;
        // Late layouts keep near their band's mean: there a purchase adds little to the heroes, so
        // the money of a loss cannot carry the player past a much stronger row than its neighbours.
        if (r >= fadeFrom && std::abs(10 * n - kBandMeanTenths[std::min(r / 60, 4)]) > 10 * kLateSpread) return false;
        if (r >= fadeFrom && std::abs(Newest(row) - NewestRamp(r)) > 1) return false;
        if (IsSymmetric(row) != symmetric[r]) return false;
        for (int v : required[r])
            if (std::find(row.begin(), row.end(), v) == row.end()) return false;
        return true;
    }
};

// Newer numbers come up more often, so later levels look harder. By default a number weighs its
// place in the order of first appearance. With `fade` (the rows from kFadeFrom, where the heroes
// keep growing while no number is new past row 200) a number's weight fades with its age instead,
// e^(-age / kFadeRows), after a ramp of kRampRows from its first row: late layouts gather the
// newest, strongest numbers and move on to the next as they come.
int PickOfKind(SplitMix64& rng, const std::vector<int>& allowed, int r, bool fade, bool ranged) {
    std::vector<int> pool;
    for (int v : allowed)
        if (IsRanged(v) == ranged) pool.push_back(v);
    if (pool.empty()) return 0;
    // allowed is in order of first appearance.
    std::vector<int> weight(pool.size());
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (!fade) {
            weight[i] = static_cast<int>(i + 1);
            continue;
        }
        const double age = r - kFirstRow.at(pool[i]);
        const double w = std::min(1.0, (age + 1) / kRampRows) * std::exp(-age / kFadeRows);
        weight[i] = std::max(1, static_cast<int>(std::lround(1000 * w)));
    }
    int x = rng.Below(std::accumulate(weight.begin(), weight.end(), 0));
    for (std::size_t i = 0; i < pool.size(); ++i) {
        x -= weight[i];
        if (x < 0) return pool[i];
    }
    return pool.back();
}

// Percent chance of a ranged enemy per table row (front, middle, back).
constexpr std::array<int, 3> kRangedPercent = {18, 11, 91};

int PickValue(SplitMix64& rng, const Table& t, int r, int cell) {
    bool ranged = rng.Percent(kRangedPercent[cell / 5]);
    const bool fade = r >= t.fadeFrom;
    int v = PickOfKind(rng, t.allowed[r], r, fade, ranged);
    return v != 0 ? v : PickOfKind(rng, t.allowed[r], r, fade, !ranged);
}

// Percent weight of a cell receiving an enemy in a fresh layout.
constexpr std::array<int, kCells> kCellWeight = {4, 5, 6, 5, 4, 18, 18, 20, 18, 18, 20, 20, 20, 20, 20};

void FreshRow(SplitMix64& rng, Table& t, int r) {
    const std::vector<Unit>& units = t.symmetric[r] ? kSymUnits : kSingleUnits;
    int band = std::min(r / 60, 4);
    for (int attempt = 0;; ++attempt) {
        Row& row = t.rows[r];
        row.fill(0);
        const int spread = r >= t.fadeFrom ? kLateSpread : 3;
        int target = kBandMeanTenths[band] / 10 + rng.Below(2 * spread + 1) - spread;
        target = std::clamp(target, kMinEnemies, kMaxEnemies);
        int guard = 0;
        while (Count(row) < target && guard++ < 200) {
            const Unit& u = units[rng.Below(static_cast<int>(units.size()))];
            if (row[u[0]] != 0) continue;
            if (rng.Below(20) >= kCellWeight[u[0]]) continue;
            if (Count(row) + static_cast<int>(u.size()) > kMaxEnemies) continue;
            int v = PickValue(rng, t, r, u[0]);
            for (int c : u) row[c] = v;
        }
        for (int v : t.required[r]) {
            if (std::find(row.begin(), row.end(), v) != row.end()) continue;
            // Put the newly met enemy where its kind stands: ranged at the back, melee in the middle.
            const Unit& u = t.symmetric[r] ? kSymUnits[IsRanged(v) ? 2 : 1] : Unit{IsRanged(v) ? 12 : 7};
            for (int c : u) row[c] = v;
        }
        if (t.RowValid(r)) return;
    }
}

// Changes one of `freeRows` at a time until every aggregate holds.
void Climb(SplitMix64& rng, Table& t, const std::vector<int>& freeRows) {
    int cost = t.Cost();
    std::cerr << "gen_levels: start cost " << cost << "\n";
    long iter = 0;
    while (cost > 0) {
        ++iter;
        if (iter % 200000 == 0) std::cerr << "gen_levels: step " << iter << " cost " << cost << "\n";
        if (iter > 50000000) {
            std::cerr << "gen_levels: no table found\n";
            std::exit(1);
        }
        int r = freeRows[rng.Below(static_cast<int>(freeRows.size()))];
        const std::vector<Unit>& units = t.symmetric[r] ? kSymUnits : kSingleUnits;
        Row before = t.rows[r];
        Row after = before;
        int kind = rng.Below(3);
        const Unit& u = units[rng.Below(static_cast<int>(units.size()))];
        if (kind == 0) {  // add or remove an enemy
            int v = after[u[0]] != 0 ? 0 : PickValue(rng, t, r, u[0]);
            for (int c : u) after[c] = v;
        } else if (kind == 1) {  // change an enemy's number
            if (after[u[0]] == 0) continue;
            int v = PickValue(rng, t, r, u[0]);
            for (int c : u) after[c] = v;
        } else {  // move an enemy to an empty unit of the same shape
            const Unit& w = units[rng.Below(static_cast<int>(units.size()))];
            if (w.size() != u.size() || after[u[0]] == 0 || after[w[0]] != 0) continue;
            int v = after[u[0]];
            for (int c : u) after[c] = 0;
            for (int c : w) after[c] = v;
        }
        if (after == before) continue;
        t.rows[r] = after;
        if (!t.RowValid(r)) {
            t.rows[r] = before;
            continue;
        }
        t.rows[r] = before;
        t.Add(r, -1);
        t.rows[r] = after;
        t.Add(r, +1);
        int next = t.Cost();
        // Sideways steps keep the climb moving across plateaus; rarely take a worse one.
        if (next <= cost || (next == cost + 1 && rng.Below(1000) == 0)) {
            cost = next;
        } else {
            t.Add(r, -1);
            t.rows[r] = before;
            t.Add(r, +1);
        }
    }
    std::cerr << "gen_levels: table found after " << iter << " steps\n";
}

Table Build() {
    SplitMix64 rng{kSeed};
    Table t;
    for (int b = 0; b < 5; ++b) {
        int n = 0;
        for (int r = b * 60; r < b * 60 + 60; ++r) n += IsBossRow(r) ? 0 : 1;
        t.bandRange[b] = BandSumRange(kBandMeanTenths[b], n);
    }
    std::vector<std::pair<int, int>> order(kFirstRow.begin(), kFirstRow.end());
    std::sort(order.begin(), order.end(), [](auto a, auto b) { return a.second != b.second ? a.second < b.second : a.first < b.first; });
    for (int r = 0; r < kRows; ++r) {
        for (auto [v, first] : order) {
            if (first <= r) t.allowed[r].push_back(v);
            if (first == r) t.required[r].push_back(v);
        }
        if (!IsBossRow(r)) t.readRows.push_back(r);
    }
    // Boss rows: never read; three carry a lone enemy, the rest are empty layouts.
    t.rows[9][12] = 16;
    t.rows[14][12] = 17;
    t.rows[19][7] = 17;

    int symLeft = kSymmetricRows;
    std::vector<int> freeRows;
    for (const Pinned& p : kPinned) {
        t.rows[p.row] = p.cells;
        t.pinned[p.row] = true;
        t.symmetric[p.row] = IsSymmetric(p.cells);
        if (t.symmetric[p.row]) --symLeft;
    }
    for (int r : t.readRows)
        if (!t.pinned[r]) freeRows.push_back(r);
    // Choose which free rows are mirror-symmetric: a partial shuffle.
    std::vector<int> shuffled = freeRows;
    for (int i = static_cast<int>(shuffled.size()) - 1; i > 0; --i) std::swap(shuffled[i], shuffled[rng.Below(i + 1)]);
    for (int i = 0; i < symLeft; ++i) t.symmetric[shuffled[i]] = true;

    for (int r : freeRows) FreshRow(rng, t, r);
    for (int r : t.readRows) t.Add(r, +1);
    Climb(rng, t, freeRows);
    // The late rows again, on fading weights, around the first hundred levels as they stand: those
    // levels were tuned and proven on their layouts, so they are kept exactly.
    t.fadeFrom = kFadeFrom;
    std::vector<int> lateRows;
    for (int r : freeRows)
        if (r >= kFadeFrom) lateRows.push_back(r);
    for (int r : lateRows) {
        t.Add(r, -1);
        FreshRow(rng, t, r);
        t.Add(r, +1);
    }
    Climb(rng, t, lateRows);
    return t;
}

// ---------------------------------------------------------------- output

std::vector<std::vector<int>> Shipped(const Table& t) {
    std::vector<std::vector<int>> out(kRows);
    for (int r = 0; r < kRows; ++r) {
        if (std::find(kShortRows.begin(), kShortRows.end(), r) != kShortRows.end()) {
            out[r] = {0};
            continue;
        }
        out[r].assign(t.rows[r].begin(), t.rows[r].end());
        if (r == 298) out[r].push_back(kRow298Extra);
    }
    return out;
}

std::string Csv(const std::vector<std::vector<int>>& rows) {
    std::ostringstream s;
    for (const auto& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) s << (i ? "," : "") << row[i];
        s << "\n";
    }
    return s.str();
}

std::string Cpp(const std::vector<std::vector<int>>& rows) {
    std::ostringstream s;
    s << "// Written by tools/gen_levels together with content/levels.csv; do not edit by hand.\n"
         "#include \"gameplay/level_data.h\"\n\nnamespace {\n\n";
    for (std::size_t r = 0; r < rows.size(); ++r) {
        s << "constexpr std::int32_t kRow" << r << "[] = {";
        for (std::size_t i = 0; i < rows[r].size(); ++i) s << (i ? ", " : "") << rows[r][i];
        s << "};\n";
    }
    s << "\n}  // namespace\n\n"
         "constinit const std::array<std::span<const std::int32_t>, LevelData::kRowCount> LevelData::ListEnemyIdx = {{\n";
    for (std::size_t r = 0; r < rows.size(); ++r) s << "    std::span<const std::int32_t>(kRow" << r << "),\n";
    s << "}};\n";
    return s.str();
}

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool WriteAll(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    bool check = false;
    std::string root = std::string(CELLBOUND_CONTENT_DIR) + "/..";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "usage: gen_levels [--check] [REPO_ROOT]\n";
            return 2;
        } else {
            root = a;
        }
    }
    Table t = Build();
    auto rows = Shipped(t);
    const std::string csvPath = root + "/content/levels.csv";
    const std::string cppPath = root + "/gameplay/level_data_table.cpp";
    const std::string csv = Csv(rows), cpp = Cpp(rows);
    if (check) {
        bool same = ReadAll(csvPath) == csv && ReadAll(cppPath) == cpp;
        std::cout << (same ? "level table up to date\n" : "level table differs from the generator's\n");
        return same ? 0 : 1;
    }
    if (!WriteAll(csvPath, csv) || !WriteAll(cppPath, cpp)) {
        std::cerr << "gen_levels: cannot write " << csvPath << " or " << cppPath << "\n";
        return 1;
    }
    std::cout << "wrote " << csvPath << " and " << cppPath << "\n";
    return 0;
}
