#pragma once
// The scripted player behind --autoplay: plays levels of a started game through the same input
// path as a person (taps on buttons, drags between cells), one printed line per level.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <vector>

namespace app {

class Gallery;

// Game time a level may take, from its preparation to the next one, before the run gives up.
inline constexpr double kLevelTimeLimit = 180.0;

// What the player does with the summary's reward wheel: go on, or claim the multiplied reward
// through a rewarded ad whenever there is a reward (and an ad to show).
enum class AdPolicy { Never, ClaimWheel };

// One level played, as the player saw it.
struct LevelRecord {
    int level = 0;                  // as shown, from 1
    bool won = false;
    std::int64_t moneyBefore = 0;   // when the level was ready, before buying
    std::int64_t moneyAfter = 0;    // when the next level was ready
    std::vector<int> heroes;        // the ids on the board when the fight started, cell order, 0 = empty
    std::int64_t moneyAtFight = 0;  // what was left after buying
    int meleeBought = 0, rangedBought = 0;  // the purchase counters then (they set the prices)
    double heroHealthLeft = 0;      // the heroes' health at the end over their full health, 0 to 1
    double enemyHealthLeft = 0;     // the same for the enemies
    double fightSeconds = 0;        // game time from the fight button to the fight's end

    bool operator==(const LevelRecord&) const = default;
};

struct AutoplayOptions {
    int levels = 0;          // levels played at most (a loss and its retry are two)
    int stopAfterLevel = 0;  // when above 0: stop once this level (as shown) is won
    AdPolicy ads = AdPolicy::Never;
    // Once per level played, after its line is printed; false ends the run there.
    std::function<bool(const LevelRecord&)> onLevel;
    // With a gallery, the player lets it picture each screen before acting and takes the
    // detours it asks for.
    Gallery* gallery = nullptr;
};

// Plays as `options` say: each preparation buys the cheaper hero while the money allows, merges
// equal heroes until none is left, fights, and moves on past the summary (claiming the wheel's
// reward only under AdPolicy::ClaimWheel); the first-run tutorial is tapped through as it asks.
// Prints "level L: WIN|LOSE money M heroes H" to `out` once the next level is ready. Returns 0
// when all were played, 1 (with the reason on `err`) when a level did not end in time or the
// player found nothing to do.
int Autoplay(const AutoplayOptions& options, std::ostream& out, std::ostream& err);
int Autoplay(int levels, std::ostream& out, std::ostream& err);

}  // namespace app
