#pragma once
// The difficulty curve as the scripted player meets it: runs of the real game from fresh data
// folders (several at once in child processes), the per-level story of each run, and the figures
// and targets a climbable curve is held to. Used by tools/curve, tools/tune_fighters, `make bench`
// and the curve test.
#include <cstdint>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "gameplay/game_param.h"

namespace app::curve {

// Where a run starts instead of a fresh game: stored progress as the game keeps it, tutorial done.
struct StartState {
    int level = 1;  // as shown
    std::int64_t money = 0;
    int meleeBought = 1, rangedBought = 0;
    std::vector<int> board;  // 15 ids
};

struct RunSpec {
    std::uint32_t seed = 1;
    AdPolicy ads = AdPolicy::Never;
    int untilLevel = 100;   // the run stops once this level (as shown) is won
    int maxAttempts = 0;    // 0: 4 per level plus 50, so a wall ends the run
    int wallLosses = 0;     // when above 0: the run ends after this many losses in a row
    std::string contentDir;  // when set: the content the run loads (CELLBOUND_CONTENT_DIR)
    bool fromState = false;  // start from `start` instead of a fresh game
    StartState start;
};

// The state a record's fight started from, to play that fight again.
StartState StateAtFight(const LevelRecord& r);

// One run from a fresh data folder.
struct Run {
    RunSpec spec;
    std::vector<LevelRecord> attempts;
    int code = 0;       // the scripted player's exit code (or the child's)
    std::string error;  // why it stopped early
    // Filled by ProbeTwoHeroBoards: the levels fought again with two heroes, and those they won.
    std::vector<int> twoHeroProbed, twoHeroWins;
};

// Plays every spec, each from its own new data folder that is removed afterwards; with jobs > 1
// up to that many at once, each in a child process (the game's state is process-wide), else one
// after another in this process. The game's own output is dropped. Results in the order of
// `specs`.
std::vector<Run> Play(const std::vector<RunSpec>& specs, int jobs);

// Each run's ordinary levels in [from, to] fought again from the start of their first fight with
// only the board's two strongest heroes and no money; the levels that board still wins go into
// the run's `twoHeroWins`. A board of two heroes or fewer is the player's whole army merged (this
// player never sells), so its levels are left out. A figure for the report, not a target: the
// tuned first hundred levels are mostly won that way too, as a board's two highest tiers carry
// most of its strength.
void ProbeTwoHeroBoards(std::vector<Run>& runs, int from, int to, int jobs);

// One level of a run: every attempt at it.
struct Level {
    int level = 0;
    int attempts = 0;
    bool won = false;       // at the last attempt
    bool firstWon = false;
    std::int64_t moneyBefore = 0;  // before the first attempt
    std::int64_t moneyAfter = 0;   // after the last
    std::vector<int> heroes;       // at the last attempt, cell order
};
std::vector<Level> Levels(const Run& run);

// Levels as shown, from 1.
inline bool IsBoss(int level) { return GameParam::IsBossLevel(level - 1); }
inline int ThemeOf(int level) { return GameParam::Theme(level - 1); }

struct Targets {
    int from = 1, to = 100;
    double ordinaryWinMin = 0.8;          // of the attempts at ordinary levels
    double bossFirstMin = 0.4, bossFirstMax = 0.7;  // of the boss levels, won at the first attempt
    int streakMax = 4;                    // losses in a row
    int themesBy = 60;                    // every map theme seen by this level
};

// Past the first hundred levels the climb is held to having no wall: every level reached, ordinary
// levels won on at least 80 % of attempts, no more than four losses in a row.
Targets LateTargets(int from, int to);

// What one run shows over the levels [from, to] of `targets`.
struct Summary {
    int levels = 0;            // of the range, reached and won
    int lastWon = 0;
    int attempts = 0;
    int ordinaryAttempts = 0, ordinaryWins = 0;
    int bossLevels = 0, bossFirstWins = 0;
    int longestStreak = 0;
    int themesSeen = 0;        // of the 12, at levels up to themesBy
    int topRanged = 0, topMelee = 0;               // highest tier on the board, 1 to 11
    int affordableRanged = 0, affordableMelee = 0; // the tier the heroes bought of each kind add up to
    int fewestHeroesInAWin = 0;
    int twoHeroProbed = 0, twoHeroWins = 0;  // levels of the range (ProbeTwoHeroBoards)
    double ordinaryWinRate() const { return ordinaryAttempts ? double(ordinaryWins) / ordinaryAttempts : 1; }
    double bossFirstRate() const { return bossLevels ? double(bossFirstWins) / bossLevels : 0; }
};
Summary Summarize(const Run& run, const Targets& targets);

// The targets the summary misses, one line each; empty when it meets them all.
std::vector<std::string> Misses(const Summary& s, const Targets& targets);

// Text for people: one line per level of a run; a table by bands of levels over several runs (the
// mean per run, and the spread where it matters); the targets of each run.
std::string LevelTable(const Run& run, int from, int to);
std::string BandTable(const std::vector<Run>& runs, int from, int to, int band);
std::string TargetReport(const std::vector<Run>& runs, const Targets& targets);

// "1,2,3" or "1-4"; false on anything else.
bool ParseSeeds(const std::string& text, std::vector<std::uint32_t>& seeds);

}  // namespace app::curve
