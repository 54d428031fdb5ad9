// tune_fighters: finds the enemy factors and the bosses' cool-downs by real play and ships them:
// content/fighter_tuning.cpp and the templates they make (as gen_fighters would write them).
//
//   tune_fighters [--seeds LIST] [--levels N] [--late-seeds LIST --late-levels M] [--rounds K]
//                 [--wide-seeds LIST] [--jobs J] [--dry-run] [REPO_ROOT]
//
// The late seeds play on to level M, where the climb is held only to having no wall (step 6).
// The wide seeds (default 1-64) set each boss's pace (step 5).
//
// A round:
//   1. The climb: the scripted player (buy the cheaper hero while the money allows, merge, fight,
//      never claim an ad) plays every seed from a fresh folder up to level N on the candidate's
//      templates, in the real game (the runs of tools/curve). When every run meets every target,
//      the candidate ships.
//   2. The headroom of every fight: each level's first fight of each run is played again from the
//      state it started in (the same board, money and prices), with the enemies' health and attack
//      (or the boss's pace) scaled up or down in steps of 2^(1/6), searching by halving for the
//      largest scale the heroes still beat. That scale, as the log of the enemy side's strength
//      (summed health times summed damage per second), is the level's headroom for that run.
//      An ordinary level is also played from its start with the money of one and of two more
//      purchases, as earlier losses could have brought: the board then merges otherwise, and the
//      weakest of the three boards decides the level's headroom.
//   3. The step: an enemy's factor m changes the log strength of every level it stands on by its
//      share there, so the change of log m is fitted by least squares to leave every level's first
//      fight a margin M below its headroom, fights left with less than 0.4 M weighing twenty
//      times and fights it would lose by more than 0.2 four hundred times (a wall, which the
//      money of a loss does not make up for); no log m moves by more than 0.5 a round. M itself is found by halving so that the fit would lose the aimed share of first
//      fights (7 % to start with). A boss's pace goes straight into its strength; each boss takes
//      the pace at which about half its first fights are lost, but never more than its reach past
//      its easiest headroom, so a first loss is won back soon. Within a kind, neighbouring
//      numbers' factors are held alike unless the fights ask otherwise, and after the step no
//      number is left stronger (in health or attack) than the next: a number that would be is
//      brought down to it.
//      The step is then checked: every ordinary first fight is played again on the stepped
//      templates; while it would lose more than half as many again as aimed for, or lose a fight
//      even against enemies two grid steps weaker (a wall), the step is halved (twice at most,
//      then only the bosses move).
//   4. The aims follow the climb: the share of ordinary first fights to lose shrinks while
//      ordinary levels are won on under 87 % of attempts or four losses come in a row, and grows
//      above 95 %; a boss that took four tries reaches less far, one beaten within three further.
// The best round is shipped, after
//   5. The bosses on many seeds: the few seeds of the rounds cannot tell how often a boss falls at
//      the first attempt, so the wide seeds climb, and every boss beaten at the first attempt on
//      more than kBossShareHi of its levels attacks kBossStep faster, on fewer than kBossShareLo
//      slower; again while any boss is outside (eight passes at most). The paces of the pass with
//      the most wide climbs meeting every target are kept.
//   6. The late numbers: an enemy number that first stands past level N has no fight of the
//      targets' range to fit it. With late seeds, while a late climb misses a late target every
//      such number steps down together; then each, in the order it first stands, is raised by
//      grid steps while every late climb keeps every late target, and ships one step below the
//      highest that keeps them (a margin for the seeds not played; 32 late seeds). Late
//      levels are fitted no other way: a purchase adds little to a late board, so the money of
//      losses cannot carry the player past a stronger row, and the late rows bring back numbers
//      the first hundred levels hold.
#include <unistd.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "app/curve.h"
#include "content/fighter_templates.h"
#include "gameplay/game_param.h"
#include "gameplay/level_data.h"

namespace {

namespace fs = std::filesystem;
using namespace app::curve;
using FighterContent::Tuning;

constexpr float kChannel = 2.1f;  // a ranged attack blocks the next one this long
constexpr int kGridMin = -24, kGridMax = 18;
const double kGridStep = std::log(2.0) / 6;  // in log scale of health and attack
constexpr double kEdgeWeight = 20, kWallWeight = 400, kWallDeficit = 0.2, kMaxStep = 0.5;
constexpr double kBossLostShare = 0.55;
constexpr double kSmooth = 0.1;
constexpr double kBossStep = 0.95, kBossShareLo = 0.45, kBossShareHi = 0.65;

// Seconds between two hits of an enemy: ranged ones wait out their channel.
double Period(const FighterContent::EnemyStat& s) {
    return s.ranged ? s.attackCD * std::ceil(kChannel / s.attackCD + 1e-6) : s.attackCD;
}

// The enemy numbers on a level's board cells, 0 for an empty cell; past the table its last row.
std::span<const std::int32_t> EnemyRow(int shownLevel) {
    const auto& row = LevelData::ListEnemyIdx[static_cast<std::size_t>(
        std::clamp(shownLevel - 1, 0, static_cast<int>(LevelData::kRowCount) - 1))];
    return row.first(std::min(row.size(), static_cast<std::size_t>(GameParam::kCells)));
}

// The strength of level L's enemies: their summed health times their summed damage per second.
double LogStrength(int shownLevel, const Tuning& t) {
    double hp = 0, dps = 0;
    for (const std::int32_t n : EnemyRow(shownLevel)) {
        if (n == 0) continue;
        const auto s = FighterContent::EnemyStatistics(n, t);
        hp += s.hp;
        dps += s.atk / Period(s);
    }
    return std::log(hp) + std::log(dps);
}

// d log(strength of level L's enemies) / d log m(n) for the enemies standing there, taken
// through the template rule (rounding and floors included) by a small step.
std::map<int, double> Sensitivity(int shownLevel, const Tuning& t) {
    // Wide enough to see past the rounding of small statistics.
    constexpr double kStep = 0.15;
    std::map<int, double> out;
    for (const std::int32_t n : EnemyRow(shownLevel)) {
        if (n == 0 || out.count(n)) continue;
        Tuning up = t, down = t;
        up.enemyFactor[n] *= std::exp(kStep);
        down.enemyFactor[n] *= std::exp(-kStep);
        const double lo = LogStrength(shownLevel, down), mid = LogStrength(shownLevel, t);
        // At a floor only the step up tells.
        out[n] = lo == mid ? (LogStrength(shownLevel, up) - mid) / kStep
                           : (LogStrength(shownLevel, up) - lo) / (2 * kStep);
    }
    return out;
}

// Every enemy's health and attack times e^(k * kGridStep); every boss as much stronger by pace.
Tuning Scaled(const Tuning& t, int k) {
    Tuning out = t;
    const double s = std::exp(k * kGridStep);
    for (auto& [n, m] : out.enemyFactor) m *= s;
    for (auto& b : out.bosses) b.attackCD /= s * s;
    return out;
}

// Solves A x = b (A symmetric positive definite) by Gaussian elimination.
std::vector<double> Solve(std::vector<std::vector<double>> A, std::vector<double> b) {
    const std::size_t n = b.size();
    for (std::size_t i = 0; i < n; ++i) {
        std::size_t p = i;
        for (std::size_t r = i + 1; r < n; ++r)
            if (std::fabs(A[r][i]) > std::fabs(A[p][i])) p = r;
        std::swap(A[i], A[p]);
        std::swap(b[i], b[p]);
        for (std::size_t r = i + 1; r < n; ++r) {
            const double f = A[r][i] / A[i][i];
            for (std::size_t c = i; c < n; ++c) A[r][c] -= f * A[i][c];
            b[r] -= f * b[i];
        }
    }
    std::vector<double> x(n);
    for (std::size_t i = n; i-- > 0;) {
        double s = b[i];
        for (std::size_t c = i + 1; c < n; ++c) s -= A[i][c] * x[c];
        x[i] = s / A[i][i];
    }
    return x;
}

// No lower than where the template's floors of health and attack are reached (below, a factor
// changes nothing), rounded as it ships.
Tuning Shipped(const Tuning& t) {
    Tuning out = t;
    Tuning plain;
    for (auto& [n, m] : out.enemyFactor) {
        plain.enemyFactor[n] = 1;
        const auto hero = FighterContent::EnemyStatistics(n, plain);
        const double floor = std::max(4.0 / hero.hp, 2.0 / hero.atk);
        m = FighterContent::Rounded(std::clamp(m, floor, 100.0));
    }
    for (auto& b : out.bosses) b.attackCD = FighterContent::Rounded(std::clamp(b.attackCD, 0.25, 20.0));
    return out;
}

void WriteFiles(const fs::path& where, const std::vector<FighterContent::File>& files) {
    for (const auto& f : files) {
        const fs::path p = where / f.path;
        fs::create_directories(p.parent_path());
        fs::remove(p);  // may be a hard link into the shared copy
        std::ofstream(p, std::ios::binary) << f.text;
    }
}

// Content folders of the candidate scaled by grid step k, made when first asked for.
class Grid {
public:
    Grid(fs::path scratch, fs::path base) : scratch_(std::move(scratch)), base_(std::move(base)) {}
    void Reset(const Tuning& t) {
        tuning_ = t;
        made_.clear();
        ++generation_;
    }
    std::string Dir(int k) {
        const fs::path content = scratch_ / ("g" + std::to_string(generation_)) / std::to_string(k) / "content";
        if (made_.insert(k).second) {
            std::error_code ec;
            fs::create_directories(content, ec);
            fs::copy(base_, content / "resources", fs::copy_options::recursive | fs::copy_options::create_hard_links, ec);
            if (ec) fs::copy(base_, content / "resources", fs::copy_options::recursive, ec);
            WriteFiles(content.parent_path(), FighterContent::Generate(Scaled(tuning_, k)));
            // The previous round's folders are no longer read.
            fs::remove_all(scratch_ / ("g" + std::to_string(generation_ - 1)), ec);
        }
        return content.string();
    }

private:
    fs::path scratch_, base_;
    Tuning tuning_;
    std::set<int> made_;
    int generation_ = 0;
};

struct Round {
    Tuning tuning;
    std::vector<Run> runs;
    int failing = 0, misses = 0;
    double ordinaryWin = 0, bossFirst = 0;
    int ordinaryStreak = 0, bossStreak = 0;  // losses in a row (a loss is retried at once)
    // Lower is better: runs missing a target, then misses, then the boss rate's distance from 55 %.
    double Score() const { return failing * 1000.0 + misses * 10.0 + std::fabs(bossFirst - 0.55); }
};

// Past the targets' range, runs that go on are held to `late` there (no wall).
void Assess(Round& r, const Targets& targets, const Targets& late) {
    int ordinaryAttempts = 0, ordinaryWins = 0, bossLevels = 0, bossWins = 0;
    for (const Run& run : r.runs) {
        const Summary s = Summarize(run, targets);
        auto m = Misses(s, targets);
        if (run.spec.untilLevel > targets.to) {
            const auto more = Misses(Summarize(run, late), late);
            m.insert(m.end(), more.begin(), more.end());
        }
        r.failing += !m.empty();
        r.misses += static_cast<int>(m.size());
        ordinaryAttempts += s.ordinaryAttempts;
        ordinaryWins += s.ordinaryWins;
        bossLevels += s.bossLevels;
        bossWins += s.bossFirstWins;
        for (const Level& l : Levels(run)) {
            int& streak = IsBoss(l.level) ? r.bossStreak : r.ordinaryStreak;
            streak = std::max(streak, l.attempts - (l.won ? 1 : 0));
        }
    }
    r.ordinaryWin = ordinaryAttempts ? double(ordinaryWins) / ordinaryAttempts : 0;
    r.bossFirst = bossLevels ? double(bossWins) / bossLevels : 0;
}

// One level's first fight of one run, and the search for its headroom.
// The level's fight as the run played it (`played`), or the same level from its start with the
// money of one or two more purchases, as earlier losses could have brought (the board then
// merges otherwise; a curve must hold for those boards too).
struct Probe {
    std::uint32_t seed = 0;
    app::LevelRecord fight;  // the run's first fight at the level
    StartState start;
    bool played = false;
    int group = 0;           // probes of one level of one run share it
    int lo = INT_MIN, hi = INT_MAX;  // grid steps known to be won / lost
    int step = 3;
    int next = 0;
    bool done = false;
};

void Advance(Probe& p) {
    if (p.lo != INT_MIN && p.hi != INT_MAX) {
        if (p.hi - p.lo <= 1) p.done = true;
        else p.next = (p.lo + p.hi) / 2;
        return;
    }
    if (p.lo != INT_MIN) {
        if (p.lo >= kGridMax) p.done = true;
        else p.next = std::min(kGridMax, p.lo + p.step);
    } else {
        if (p.hi <= kGridMin) p.done = true;
        else p.next = std::max(kGridMin, p.hi - p.step);
    }
    p.step *= 2;
}

// Level `a` from its start (the board and prices `before`'s fight left) with the money of `extra`
// more of the purchases the scripted player would make next.
StartState LevelStart(const app::LevelRecord& before, const app::LevelRecord& a, int extra) {
    StartState s = StateAtFight(before);
    s.level = a.level;
    s.money = a.moneyBefore;
    int meleeBought = a.meleeBought, rangedBought = a.rangedBought;
    for (int i = 0; i < extra; ++i) {
        const std::int64_t melee = GameParam::Price(meleeBought), ranger = GameParam::Price(rangedBought);
        s.money += std::min(melee, ranger);
        ++(ranger <= melee ? rangedBought : meleeBought);
    }
    return s;
}

// The probe's fight once, from its start, on the templates of grid step `k`.
RunSpec ProbeRun(const Probe& p, Grid& grid, int k) {
    RunSpec s;
    s.seed = p.seed;
    s.fromState = true;
    s.start = p.start;
    s.untilLevel = p.fight.level;
    s.maxAttempts = 1;
    s.contentDir = grid.Dir(k);
    return s;
}

// Plays the probes again until each knows its headroom to one grid step.
void Search(std::vector<Probe>& probes, Grid& grid, int jobs) {
    for (Probe& p : probes)
        if (p.played) {
            (p.fight.won ? p.lo : p.hi) = 0;  // the climb already played step 0
            Advance(p);
        }
    for (;;) {
        std::vector<Probe*> open;
        std::vector<RunSpec> specs;
        for (Probe& p : probes) {
            if (p.done) continue;
            open.push_back(&p);
            specs.push_back(ProbeRun(p, grid, p.next));
        }
        if (open.empty()) return;
        const std::vector<Run> runs = Play(specs, jobs);
        for (std::size_t i = 0; i < open.size(); ++i) {
            Probe& p = *open[i];
            const bool won = !runs[i].attempts.empty() && runs[i].attempts.front().won;
            (won ? p.lo : p.hi) = p.next;
            Advance(p);
        }
    }
}

// The probe's headroom in log strength of the enemy side.
double Headroom(const Probe& p, const Tuning& t) {
    const int k = p.lo == INT_MIN ? kGridMin - 3 : p.lo;
    if (IsBoss(p.fight.level)) return 2 * k * kGridStep;
    return LogStrength(p.fight.level, Scaled(t, k)) - LogStrength(p.fight.level, t);
}

struct Point {
    std::vector<double> a;  // d log strength / d log m, by enemy number's index
    double h;               // headroom in log strength
};

// Least squares of the change in log m towards leaving every point a margin `m`, reweighted
// where a point keeps less than 0.4 m, and far more where it would lose by more than a little.
double Change(const Point& pt, const std::vector<double>& delta) {
    double c = 0;
    for (std::size_t i = 0; i < delta.size(); ++i) c += pt.a[i] * delta[i];
    return c;
}

std::vector<double> Fit(const std::vector<Point>& points, const std::vector<double>& logFactor, double m) {
    const std::size_t n = logFactor.size();
    std::vector<double> delta(n, 0), weight(points.size(), 1);
    for (int pass = 0; pass < 10; ++pass) {
        std::vector<std::vector<double>> A(n, std::vector<double>(n, 0));
        std::vector<double> b(n, 0);
        double total = 0;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const Point& pt = points[k];
            const double w = weight[k];
            total += w;
            for (std::size_t i = 0; i < n; ++i) {
                b[i] += w * pt.a[i] * (pt.h - m);
                for (std::size_t j = 0; j < n; ++j) A[i][j] += w * pt.a[i] * pt.a[j];
            }
        }
        const double lambda = 0.01 * total / static_cast<double>(n) + 1e-9;
        for (std::size_t i = 0; i < n; ++i) A[i][i] += lambda;
        // Neighbours within a kind keep alike factors unless the fights ask otherwise, so enemy
        // strength follows the heroes' shape from number to number.
        const double mu = kSmooth * total / static_cast<double>(n);
        const std::vector<int>& numbers = FighterContent::EnemyNumbers();
        for (std::size_t i = 0; i + 1 < n; ++i) {
            if (numbers[i + 1] != numbers[i] + 1) continue;
            const std::size_t j = i + 1;
            const double c = logFactor[i] - logFactor[j];
            A[i][i] += mu;
            A[j][j] += mu;
            A[i][j] -= mu;
            A[j][i] -= mu;
            b[i] -= mu * c;
            b[j] += mu * c;
        }
        delta = Solve(A, b);
        for (double& d : delta) d = std::clamp(d, -kMaxStep, kMaxStep);
        for (std::size_t k = 0; k < points.size(); ++k) {
            const double c = Change(points[k], delta);
            // A fight lost by more than a little is a wall: the money a loss pays does not make up
            // for it.
            weight[k] = c > points[k].h + kWallDeficit ? kWallWeight : c > points[k].h - 0.4 * m ? kEdgeWeight : 1;
        }
    }
    return delta;
}

// The share of points whose change would use up their headroom: fights that would be lost.
double LostShare(const std::vector<Point>& points, const std::vector<double>& delta) {
    int lost = 0;
    for (const Point& pt : points) lost += Change(pt, delta) > pt.h;
    return points.empty() ? 0 : double(lost) / static_cast<double>(points.size());
}

// What the climb asks of the next step: the share of ordinary first fights to lose, and for
// each boss how far past its easiest headroom it may go.
struct Aims {
    double ordinaryLost = 0.07;
    std::array<double, 12> bossReach{};
    Aims() { bossReach.fill(0.5); }
};

// A step: the change of every enemy's log factor, and the bosses' new paces.
struct Move {
    std::map<int, double> enemy;
    std::array<double, 12> bossCD{};
};

// The enemy numbers standing on the first `levels` levels.
std::set<int> NumbersMet(int levels) {
    std::set<int> met;
    for (int level = 1; level <= levels && level <= static_cast<int>(LevelData::kRowCount); ++level)
        for (const std::int32_t n : EnemyRow(level))
            if (n > 0) met.insert(n);
    return met;
}

// Within a kind no enemy is stronger than the next number's, in health or attack: from the top
// down, a number that would be is brought down to the next one's statistics. A number the tuned
// levels never meet has nothing to fit it, so it takes the factor of the number below (the
// strength of the shape it carries, never a wall of untried numbers where it first stands).
void KeepOrder(Tuning& t, const std::set<int>& met) {
    const std::vector<int>& numbers = FighterContent::EnemyNumbers();
    for (std::size_t i = 1; i < numbers.size(); ++i)
        if (!met.count(numbers[i]) && numbers[i - 1] == numbers[i] - 1)
            t.enemyFactor[numbers[i]] = t.enemyFactor[numbers[i - 1]];
    Tuning plain;
    for (int n : numbers) plain.enemyFactor[n] = 1;
    for (std::size_t i = numbers.size() - 1; i-- > 0;) {
        const int n = numbers[i], up = numbers[i + 1];
        if (up != n + 1) continue;
        const auto a = FighterContent::EnemyStatistics(n, plain), b = FighterContent::EnemyStatistics(up, plain);
        const double ratio = std::min(static_cast<double>(b.hp) / a.hp, static_cast<double>(b.atk) / a.atk);
        t.enemyFactor[n] = std::min(t.enemyFactor[n], t.enemyFactor[up] * ratio);
    }
}

Tuning Apply(const Tuning& t, const Move& move, double fraction, const std::set<int>& met) {
    Tuning next = t;
    for (const auto& [num, d] : move.enemy) next.enemyFactor[num] *= std::exp(d * fraction);
    KeepOrder(next, met);
    for (std::size_t k = 0; k < 12; ++k) next.bosses[k].attackCD = move.bossCD[k];
    return Shipped(next);
}

Move Step(const Tuning& t, const std::vector<Probe>& probes, const Aims& aims) {
    Move move;
    for (std::size_t k = 0; k < 12; ++k) move.bossCD[k] = t.bosses[k].attackCD;
    const std::vector<int>& numbers = FighterContent::EnemyNumbers();
    const std::size_t n = numbers.size();
    std::map<int, std::size_t> index;
    for (std::size_t i = 0; i < n; ++i) index[numbers[i]] = i;
    std::map<int, Point> byGroup;
    std::map<int, std::vector<double>> boss;
    for (const Probe& p : probes) {
        const double h = Headroom(p, t);
        if (IsBoss(p.fight.level)) {
            if (p.played) boss[ThemeOf(p.fight.level)].push_back(h);
            continue;
        }
        auto [it, fresh] = byGroup.try_emplace(p.group, Point{std::vector<double>(n, 0), h});
        if (fresh) {
            for (const auto& [num, d] : Sensitivity(p.fight.level, t)) it->second.a[index[num]] = d;
        }
        // The weakest board the level meets decides.
        it->second.h = std::min(it->second.h, h);
    }
    std::vector<Point> points;
    for (auto& [g, pt] : byGroup) points.push_back(std::move(pt));
    std::vector<double> logFactor(n);
    for (std::size_t i = 0; i < n; ++i) logFactor[i] = std::log(t.enemyFactor.at(numbers[i]));
    // The margin whose fit would lose the aimed share of first fights, by halving.
    double lo = -1, hi = 4;
    for (int i = 0; i < 24; ++i) {
        const double mid = (lo + hi) / 2;
        (LostShare(points, Fit(points, logFactor, mid)) > aims.ordinaryLost ? lo : hi) = mid;
    }
    const std::vector<double> delta = Fit(points, logFactor, hi);
    std::cout << "  step: margin " << std::setprecision(3) << hi << ", fights it would lose "
              << 100 * LostShare(points, delta) << " %\n";
    for (std::size_t i = 0; i < n; ++i) move.enemy[numbers[i]] = delta[i];
    // Bosses: lose about half the first fights, never too far past the easiest.
    for (auto& [k, hs] : boss) {
        std::sort(hs.begin(), hs.end());
        const double q = hs[std::min(hs.size() - 1, static_cast<std::size_t>(kBossLostShare * static_cast<double>(hs.size())))];
        const double change = std::min(q, hs.front() + aims.bossReach[static_cast<std::size_t>(k)]);
        move.bossCD[static_cast<std::size_t>(k)] *= std::exp(-change);
    }
    return move;
}

// The step checked where it counts: every ordinary first fight played again on the stepped
// templates from the state it started in. A fight lost there is played once more with the
// enemies two grid steps weaker; lost again, it is a wall.
struct Check {
    double lost = 0;
    int walls = 0;
};

Check Verify(const std::vector<Probe>& probes, const Tuning& t, Grid& grid, int jobs) {
    grid.Reset(t);
    std::vector<const Probe*> fights;
    std::vector<RunSpec> specs;
    for (const Probe& p : probes) {
        if (IsBoss(p.fight.level)) continue;
        fights.push_back(&p);
        specs.push_back(ProbeRun(p, grid, 0));
    }
    const std::vector<Run> first = Play(specs, jobs);
    std::vector<RunSpec> again;
    int played = 0, lost = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        const bool won = !first[i].attempts.empty() && first[i].attempts.front().won;
        if (fights[i]->played) {
            ++played;
            lost += !won;
        }
        if (!won) again.push_back(ProbeRun(*fights[i], grid, -2));
    }
    Check c;
    c.lost = played ? double(lost) / played : 0;
    for (const Run& r : Play(again, jobs)) c.walls += r.attempts.empty() || !r.attempts.front().won;
    return c;
}

// Fresh climbs of `seeds` to level `until`, ended by a wall of six losses.
std::vector<RunSpec> Climbs(const std::vector<std::uint32_t>& seeds, int until) {
    std::vector<RunSpec> specs;
    for (const std::uint32_t s : seeds) {
        RunSpec spec;
        spec.seed = s;
        spec.untilLevel = until;
        spec.wallLosses = 6;
        specs.push_back(spec);
    }
    return specs;
}

// The climbs `specs` played on the templates of `t`.
std::vector<Run> PlayOn(const Tuning& t, std::vector<RunSpec> specs, Grid& grid, int jobs) {
    grid.Reset(t);
    for (RunSpec& s : specs) s.contentDir = grid.Dir(0);
    return Play(specs, jobs);
}

// Step 5: the wide climbs on `t`: how many meet every target, and each boss's share of first
// attempts won.
struct Wide {
    int met = 0;
    std::array<int, 12> levels{}, firstWins{};
};

Wide PlayWide(const Tuning& t, const std::vector<RunSpec>& specs, const Targets& targets, Grid& grid, int jobs) {
    Wide w;
    for (const Run& run : PlayOn(t, specs, grid, jobs)) {
        w.met += Misses(Summarize(run, targets), targets).empty();
        for (const Level& l : Levels(run)) {
            if (!IsBoss(l.level) || l.level > targets.to) continue;
            const auto k = static_cast<std::size_t>(ThemeOf(l.level));
            ++w.levels[k];
            w.firstWins[k] += l.firstWon;
        }
    }
    return w;
}

Tuning PaceBosses(const Tuning& tuned, const std::vector<RunSpec>& specs, const Targets& targets, Grid& grid, int jobs) {
    Wide w = PlayWide(tuned, specs, targets, grid, jobs);
    std::cout << "bosses on the wide seeds: " << w.met << " of " << specs.size() << " climbs meet every target\n";
    Tuning t = tuned, best = tuned;
    int bestMet = w.met;
    for (int pass = 0; pass < 8; ++pass) {
        Tuning next = t;
        for (std::size_t k = 0; k < 12; ++k) {
            if (w.levels[k] == 0) continue;
            const double share = double(w.firstWins[k]) / w.levels[k];
            if (share > kBossShareHi) next.bosses[k].attackCD *= kBossStep;
            else if (share < kBossShareLo) next.bosses[k].attackCD /= kBossStep;
        }
        next = Shipped(next);
        bool moved = false;  // a pace already at its bound does not count
        for (std::size_t k = 0; k < 12; ++k) moved |= next.bosses[k].attackCD != t.bosses[k].attackCD;
        if (!moved) break;
        t = next;
        w = PlayWide(t, specs, targets, grid, jobs);
        std::cout << "  pass " << pass + 1 << ": " << w.met << " of " << specs.size() << " meet every target; paces";
        for (const auto& b : t.bosses) std::cout << " " << std::setprecision(4) << b.attackCD;
        std::cout << "\n" << std::flush;
        if (w.met > bestMet) {
            bestMet = w.met;
            best = t;
        }
    }
    return best;
}

// Step 6: the numbers first standing past the targets' range (`late`) on the late climbs `specs`.
// While those miss a late target, every late number steps down a grid step together; then each,
// in turn, goes up to the highest step at which the climbs keep every late target and ships one
// step below it: a margin for the seeds not played, which many played seeds make small but not
// nil. Only the late range is judged: these numbers stand nowhere else.
Tuning RaiseLate(Tuning t, const std::vector<int>& late, const std::vector<RunSpec>& specs, const Targets& lateTargets,
                 Grid& grid, int jobs) {
    auto holds = [&](const Tuning& candidate) {
        int failing = 0, attempts = 0, wins = 0, streak = 0;
        for (const Run& run : PlayOn(candidate, specs, grid, jobs)) {
            const Summary s = Summarize(run, lateTargets);
            failing += !Misses(s, lateTargets).empty();
            attempts += s.ordinaryAttempts;
            wins += s.ordinaryWins;
            streak = std::max(streak, s.longestStreak);
        }
        std::cout << "late numbers";
        for (const int n : late) std::cout << " " << n << ":" << std::setprecision(4) << candidate.enemyFactor.at(n);
        std::cout << ": " << failing << " of " << specs.size() << " late climbs missing a target; ordinary won "
                  << std::setprecision(3) << (attempts ? 100.0 * wins / attempts : 100) << " %, longest losing run "
                  << streak << " past level " << lateTargets.from - 1 << "\n" << std::flush;
        return failing == 0;
    };
    auto moved = [&](Tuning from, const std::vector<int>& numbers, int steps) {
        for (const int n : numbers) from.enemyFactor[n] *= std::exp(steps * kGridStep);
        return Shipped(from);
    };
    for (int k = 0; k > kGridMin && !holds(t); --k) t = moved(t, late, -1);
    for (const int n : late) {
        int k = 0;
        while (k < kGridMax && holds(moved(t, {n}, k + 1))) ++k;
        t = moved(t, {n}, k - 1);
    }
    return t;
}

void Print(const Round& r, int round, const Aims& aims) {
    std::cout << "round " << round << ": aiming to lose " << std::setprecision(3) << 100 * aims.ordinaryLost
              << " % of ordinary first fights; ordinary won " << std::fixed << std::setprecision(1) << 100 * r.ordinaryWin << " %, boss first "
              << 100 * r.bossFirst << " %, longest losing runs " << r.ordinaryStreak << " (ordinary) " << r.bossStreak
              << " (boss), runs missing a target " << r.failing << "/" << r.runs.size() << std::defaultfloat
              << "\n  reached:";
    for (const Run& run : r.runs) {
        int last = 0;
        for (const auto& a : run.attempts)
            if (a.won) last = std::max(last, a.level);
        std::cout << " " << last;
    }
    std::cout << "\n  factors:";
    for (const auto& [n, m] : r.tuning.enemyFactor) std::cout << " " << n << ":" << std::setprecision(4) << m;
    std::cout << "\n  bosses (id/cd):";
    for (const auto& b : r.tuning.bosses) std::cout << " " << b.id << "/" << std::setprecision(3) << b.attackCD;
    std::cout << "\n" << std::flush;
}

constexpr const char* kUsage =
    "usage: tune_fighters [--seeds LIST] [--levels N] [--late-seeds LIST --late-levels M] [--rounds K]"
    " [--wide-seeds LIST] [--jobs J] [--dry-run] [REPO_ROOT]\n";

int Usage() {
    std::cerr << kUsage;
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::uint32_t> seeds = {1, 2, 3, 4}, lateSeeds, wideSeeds;
    for (std::uint32_t s = 1; s <= 64; ++s) wideSeeds.push_back(s);
    int levels = 100, rounds = 8, jobs = 4, lateLevels = 0;
    bool dryRun = false;
    fs::path root = fs::path(CELLBOUND_CONTENT_DIR) / "..";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto number = [&](int& out) {
            if (i + 1 >= argc) return false;
            out = std::atoi(argv[++i]);
            return out > 0;
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--seeds") {
            if (i + 1 >= argc || !ParseSeeds(argv[++i], seeds)) return Usage();
        } else if (a == "--levels") {
            if (!number(levels)) return Usage();
        } else if (a == "--late-seeds") {
            if (i + 1 >= argc || !ParseSeeds(argv[++i], lateSeeds)) return Usage();
        } else if (a == "--late-levels") {
            if (!number(lateLevels)) return Usage();
        } else if (a == "--wide-seeds") {
            if (i + 1 >= argc || !ParseSeeds(argv[++i], wideSeeds)) return Usage();
        } else if (a == "--rounds") {
            if (!number(rounds)) return Usage();
        } else if (a == "--jobs") {
            if (!number(jobs)) return Usage();
        } else if (a == "--dry-run") {
            dryRun = true;
        } else if (!a.empty() && a[0] == '-') {
            return Usage();
        } else {
            root = a;
        }
    }

    if (lateLevels > 0 && lateLevels <= levels) return Usage();
    std::string pattern = (fs::temp_directory_path() / "cellbound_tune_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        std::cerr << "tune_fighters: cannot make a scratch folder\n";
        return 1;
    }
    const fs::path scratch = pattern;
    Grid grid(scratch / "search", root / "content" / "resources");
    Grid checks(scratch / "check", root / "content" / "resources");

    for (std::uint32_t s : lateSeeds)
        if (std::find(seeds.begin(), seeds.end(), s) == seeds.end()) seeds.push_back(s);
    Targets targets;
    targets.to = levels;
    const Targets late = LateTargets(levels + 1, lateLevels);
    const std::set<int> met = NumbersMet(levels);
    Aims aims;
    Tuning tuning = Shipped(FighterContent::ShippedTuning());
    Round best;
    bool haveBest = false;
    for (int round = 1; round <= rounds; ++round) {
        std::vector<RunSpec> specs = Climbs(seeds, levels);
        for (RunSpec& s : specs)
            if (lateLevels > 0 && std::find(lateSeeds.begin(), lateSeeds.end(), s.seed) != lateSeeds.end())
                s.untilLevel = lateLevels;
        Round r;
        r.tuning = tuning;
        r.runs = PlayOn(tuning, specs, grid, jobs);
        Assess(r, targets, late);
        Print(r, round, aims);
        if (!haveBest || r.Score() < best.Score()) {
            best = r;
            haveBest = true;
        }
        if (r.failing == 0 || round == rounds) break;
        // The aims follow the climb: more ordinary losses while they are rare, fewer while they
        // cost more than an attempt in eight; a boss that took four tries may go less far.
        if (r.ordinaryWin < 0.87 || r.ordinaryStreak > 3) aims.ordinaryLost *= 0.7;
        else if (r.ordinaryWin > 0.95) aims.ordinaryLost = std::min(0.15, aims.ordinaryLost * 1.3);
        for (int k = 0; k < 12; ++k) {
            int streak = 0;
            for (const Run& run : r.runs)
                for (const Level& l : Levels(run))
                    if (IsBoss(l.level) && ThemeOf(l.level) == k) streak = std::max(streak, l.attempts - (l.won ? 1 : 0));
            double& reach = aims.bossReach[static_cast<std::size_t>(k)];
            if (streak >= 4) reach = std::max(0.0, reach - 0.2);
            else if (streak <= 2) reach = std::min(1.0, reach + 0.1);
        }
        std::vector<Probe> probes;
        int group = 0;
        for (const Run& run : r.runs) {
            const auto& attempts = run.attempts;
            for (std::size_t j = 0; j < attempts.size(); ++j) {
                const app::LevelRecord& a = attempts[j];
                if (a.level > levels) break;  // past the range only step 6 tunes
                if (j > 0 && attempts[j - 1].level == a.level) continue;
                Probe p;
                p.seed = run.spec.seed;
                p.fight = a;
                p.group = group;
                p.start = StateAtFight(a);
                p.played = true;
                probes.push_back(p);
                // The same level from its start with more money: ordinary levels past the
                // tutorial's.
                if (j > 0 && a.level >= 3 && !IsBoss(a.level))
                    for (int extra = 1; extra <= 2; ++extra) {
                        Probe v = p;
                        v.played = false;
                        v.start = LevelStart(attempts[j - 1], a, extra);
                        probes.push_back(v);
                    }
                ++group;
            }
        }
        Search(probes, grid, jobs);
        // The least headroom over the runs, by level, in grid steps ('-' below the grid).
        std::map<int, int> least;
        for (const Probe& p : probes) {
            auto [it, fresh] = least.emplace(p.fight.level, p.lo);
            if (!fresh) it->second = std::min(it->second, p.lo);
        }
        std::cout << "  headroom:";
        for (const auto& [level, lo] : least) {
            std::cout << " " << level << (IsBoss(level) ? "B" : "") << ":";
            if (lo == INT_MIN) std::cout << "-";
            else std::cout << lo;
        }
        std::cout << "\n" << std::flush;
        // Half the step, and half again, while the whole would lose too much or build a wall.
        const Move move = Step(tuning, probes, aims);
        Tuning next = tuning;
        for (double fraction = 1; fraction > 0.2; fraction /= 2) {
            next = Apply(tuning, move, fraction, met);
            const Check c = Verify(probes, next, checks, jobs);
            std::cout << "  check at " << fraction << " of the step: loses " << std::setprecision(3) << 100 * c.lost
                      << " % of the first fights, " << c.walls << " by far\n" << std::flush;
            if (c.walls == 0 && c.lost <= std::max(1.5 * aims.ordinaryLost, aims.ordinaryLost + 0.03)) break;
            if (fraction < 0.3) next = Apply(tuning, move, 0, met);  // the bosses' paces alone
        }
        tuning = next;
    }
    std::cout << "\nbest round: " << best.failing << " of " << best.runs.size() << " runs missing a target\n"
              << BandTable(best.runs, 1, levels, 10) << "\n" << TargetReport(best.runs, targets) << "\n";
    best.tuning = PaceBosses(best.tuning, Climbs(wideSeeds, levels), targets, checks, jobs);
    if (lateLevels > 0) {
        std::vector<int> lateNumbers;
        for (int level = levels + 1; level <= std::min(lateLevels, static_cast<int>(LevelData::kRowCount)); ++level)
            for (const std::int32_t n : EnemyRow(level))
                if (n > 0 && !met.count(n) &&
                    std::find(lateNumbers.begin(), lateNumbers.end(), n) == lateNumbers.end())
                    lateNumbers.push_back(n);
        std::cout << "\n";
        best.tuning = RaiseLate(best.tuning, lateNumbers, Climbs(lateSeeds, lateLevels), late, checks, jobs);
    }
    std::error_code ec;
    if (!std::getenv("TUNE_KEEP")) fs::remove_all(scratch, ec);
    if (dryRun) return best.failing == 0 ? 0 : 1;
    std::vector<FighterContent::File> files = FighterContent::Generate(best.tuning);
    files.push_back(FighterContent::TuningSource(best.tuning));
    WriteFiles(root, files);
    std::cout << "wrote content/fighter_tuning.cpp and " << files.size() - 1 << " template files under " << root.string()
              << "; rebuild, then tools/curve shows the climb\n";
    return best.failing == 0 ? 0 : 1;
}
