/*
 * Plays batches of scripted runs through the real game and turns their records into statistics,
 * tables and target checks. Play yields one Run per RunSpec in the same order, in this process or
 * in forked children that report over pipes; the environment and the open preferences are
 * process-wide, so parallel runs need processes of their own. ProbeTwoHeroBoards goes back over
 * finished runs and replays chosen fights from a reduced board. On the reporting side, Levels
 * folds attempts into levels, Summarize reduces a run to figures for a level range, and Misses,
 * BandTable and TargetReport work from those figures.
 */
#include "app/curve.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <map>
#include <optional>
#include <set>
#include <sstream>

#include "app/game_app.h"
#include "engine/log/log.h"
#include "engine/store/prefs.h"
#include "flow/money.h"
#include "flow/tutorial_canvas.h"

namespace app::curve {
namespace {

namespace fs = std::filesystem;

// Folds both kinds of hero onto one tier scale: ids up to 11 are their own tier, later ids start
// again from 1, so 3 and 14 are both tier 3.
int TierOf(int id) { return id <= 11 ? id : id - 11; }

// Without an explicit limit the allowance grows with the goal: reaching level 100 gives 4 * 100 +
// 50 = 450 attempts, retries included.
int MaxAttempts(const RunSpec& s) { return s.maxAttempts > 0 ? s.maxAttempts : 4 * s.untilLevel + 50; }

// A new empty folder under the system's temporary folder.
fs::path FreshFolder() {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a modifiable string.
    // An empty path tells the caller that no folder was made.
    std::string pattern = (fs::temp_directory_path() / "cellbound_curve_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) return {};
    return pattern;
}

// A run's records travel from a child as text lines: "R" and the record's fields, then "E" with
// the exit code and the reason.
std::string Encode(const LevelRecord& r) {
    // 17 significant digits let a double survive the trip through text unchanged. The hero count
    // goes before the ids so that Decode knows how many to read, and the closing newline is what
    // TakeLines splits on.
    std::ostringstream os;
    os << std::setprecision(17) << "R " << r.level << ' ' << r.won << ' ' << r.moneyBefore << ' ' << r.moneyAfter
       << ' ' << r.heroHealthLeft << ' ' << r.enemyHealthLeft << ' ' << r.fightSeconds << ' '
       << r.moneyAtFight << ' ' << r.meleeBought << ' ' << r.rangedBought << ' ' << r.heroes.size();
    for (int id : r.heroes) os << ' ' << id;
    os << '\n';
    return os.str();
}

// Reads the fields in exactly the order Encode writes them; a change to one needs the same change
// in the other.
bool Decode(const std::string& line, LevelRecord& r) {
    std::istringstream in(line);
    std::string tag;
    std::size_t n = 0;
    in >> tag >> r.level >> r.won >> r.moneyBefore >> r.moneyAfter >> r.heroHealthLeft >>
        r.enemyHealthLeft >> r.fightSeconds >> r.moneyAtFight >> r.meleeBought >> r.rangedBought >> n;
    // The count is checked before it sizes the vector, so a damaged line cannot ask for a huge
    // one.
    if (!in || tag != "R" || n > 15) return false;
    r.heroes.assign(n, 0);
    for (int& id : r.heroes) in >> id;
    // Fails when the line ended before the announced number of ids was read.
    return static_cast<bool>(in);
}

// Stored progress as the start-up scene reads it.
void Store(const fs::path& dir, const StartState& s) {
    engine::PlayerPrefs::Open(dir / "prefs.db");
    // The stored level counts from 0 while StartState holds the level as shown, so level 12 is
    // stored as 11.
    engine::PlayerPrefs::SetInt("Level", s.level - 1);
    engine::PlayerPrefs::SetString(MoneyController::kMoneyKey, std::to_string(s.money));
    engine::PlayerPrefs::SetInt("Melee", s.meleeBought);
    engine::PlayerPrefs::SetInt("Ranger", s.rangedBought);
    // Writes exactly kCells comma-separated ids: a shorter board is filled up with 0 for empty
    // cells, and entries past kCells are dropped.
    std::string board;
    for (std::size_t i = 0; i < GameParam::kCells; ++i)
        board += (i ? "," : "") + std::to_string(i < s.board.size() ? s.board[i] : 0);
    engine::PlayerPrefs::SetString(GameParam::kBoardKey, board);
    // A run from a stored state starts with the tutorial marked as finished, so its steps do not
    // take the place of the normal preparation.
    engine::PlayerPrefs::SetInt(TutorialCanvas::kStepKey, TutorialCanvas::kDone);
    engine::PlayerPrefs::Close();
}

// Plays one run in this process; `onLevel` sees every record.
int PlayHere(const RunSpec& spec, const std::function<void(const LevelRecord&)>& onLevel, std::string& error) {
    // Losses since the last win, kept across levels; the onLevel callback below updates it and
    // compares it with wallLosses.
    int losses = 0;
    const fs::path dir = FreshFolder();
    if (dir.empty()) {
        error = "cannot make a data folder";
        return 1;
    }
    // Has to come before the game starts, because the game is given this same folder as its data
    // folder. Without it the run begins from an empty folder.
    if (spec.fromState) Store(dir, spec.start);
    // The run loads its own content, and what was set before comes back after it.
    const char* env = std::getenv("CELLBOUND_CONTENT_DIR");
    // Copied into a string because the setenv below may invalidate the pointer getenv returned. An
    // empty optional records that the variable was not set, so it can be unset again afterwards.
    const std::optional<std::string> content = env ? std::optional<std::string>(env) : std::nullopt;
    if (!spec.contentDir.empty()) ::setenv("CELLBOUND_CONTENT_DIR", spec.contentDir.c_str(), 1);
    AppOptions options;
    options.dataDir = dir;
    options.mode = RunMode::Autoplay;
    options.seed = spec.seed;
    // Stays 1 when the game fails to start; otherwise Autoplay's result replaces it.
    int code = 1;
    std::ostringstream out, err;
    {
        // The inner scope destroys the game before the environment is put back and its data folder
        // is deleted.
        GameApp app;
        if (app.Start(options)) {
            AutoplayOptions play;
            play.levels = MaxAttempts(spec);
            play.stopAfterLevel = spec.untilLevel;
            play.ads = spec.ads;
            play.onLevel = [&](const LevelRecord& r) {
                // The record is handed on before the wall is checked, so the loss that ends the
                // run is still reported.
                onLevel(r);
                losses = r.won ? 0 : losses + 1;
                // With wallLosses at 3, the results L L W L L L end the run at the sixth attempt,
                // since the win resets the count. A value of 0 or less switches the wall off.
                // Ending here is not an error: Autoplay then returns 0.
                return spec.wallLosses <= 0 || losses < spec.wallLosses;
            };
            code = Autoplay(play, out, err);
        } else {
            err << "the game could not start";
        }
        app.Stop();
    }
    if (content) ::setenv("CELLBOUND_CONTENT_DIR", content->c_str(), 1);
    else ::unsetenv("CELLBOUND_CONTENT_DIR");
    error = err.str();
    std::error_code ec;
    // The error_code overload keeps a failed clean-up from throwing; the run's result stands
    // either way.
    fs::remove_all(dir, ec);
    return code;
}

// The parent's view of one running child: the read end of its pipe, the slot in `runs` its records
// belong to, and bytes received that do not yet form a whole line.
struct Child {
    pid_t pid = -1;
    int fd = -1;
    std::size_t index = 0;
    std::string pending;
};

// A single write may take only part of the text, so it loops from where the last one stopped. An
// interrupted call is repeated; any other failure gives up without a report, as the pipe is the
// only channel to the parent.
void WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// Forks a child that plays `spec` and writes its records to a pipe.
bool Spawn(const RunSpec& spec, std::size_t index, Child& child) {
    int fds[2];
    if (::pipe(fds) != 0) return false;
    const pid_t pid = ::fork();
    if (pid < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return false;
    }
    // The child never leaves this block, so it cannot return into the parent's scheduling loop in
    // Play.
    if (pid == 0) {
        ::close(fds[0]);
        // The game's own output is of no use here.
        if (FILE* null = std::fopen("/dev/null", "w")) {
            ::dup2(fileno(null), 1);
            ::dup2(fileno(null), 2);
        }
        const int out = fds[1];
        std::string error;
        const int code = PlayHere(spec, [out](const LevelRecord& r) { WriteAll(out, Encode(r)); }, error);
        // The reason must stay on one line, because TakeLines treats each newline as the end of a
        // record.
        std::replace(error.begin(), error.end(), '\n', ' ');
        WriteAll(out, "E " + std::to_string(code) + " " + error + "\n");
        ::close(out);
        // _Exit skips exit handlers, static destructors and the flushing of stdio buffers, which
        // the child inherited as copies from the parent. The status is 0 even for a failed run;
        // the run's own code travels in the "E" line.
        std::_Exit(0);
    }
    ::close(fds[1]);
    // The parent has dropped its write end by now, before any later fork can copy it. The child is
    // then the only writer, and its exit shows up as end of file in Play.
    child = {pid, fds[0], index, {}};
    return true;
}

// Consumes the complete lines and keeps the rest for the next read. If `pending` holds one whole
// record and the first half of another, the first is stored and the half stays until its newline
// arrives.
void TakeLines(Child& c, std::vector<Run>& runs) {
    std::size_t start = 0;
    for (std::size_t nl; (nl = c.pending.find('\n', start)) != std::string::npos; start = nl + 1) {
        const std::string line = c.pending.substr(start, nl - start);
        Run& run = runs[c.index];
        LevelRecord r;
        if (line.rfind("R ", 0) == 0 && Decode(line, r)) {
            run.attempts.push_back(std::move(r));
        } else if (line.rfind("E ", 0) == 0) {
            std::istringstream in(line.substr(2));
            in >> run.code;
            // Reading the code stops at the space after it, so the rest of the line begins with
            // that space: "E 1 no board" gives code 1 and " no board", and the next step trims it.
            std::getline(in, run.error);
            if (!run.error.empty() && run.error.front() == ' ') run.error.erase(0, 1);
        }
    }
    c.pending.erase(0, start);
}

}  // namespace

// Results sit at the index of their spec, whatever order the children finish in. At most `jobs`
// children run at once, and a finished one makes room for the next.
std::vector<Run> Play(const std::vector<RunSpec>& specs, int jobs) {
    std::vector<Run> runs(specs.size());
    for (std::size_t i = 0; i < specs.size(); ++i) runs[i].spec = specs[i];
    if (jobs <= 1) {
        // In-process runs share this process's standard error, so the engine's log is silenced
        // while they play; a child redirects its own output instead.
        engine::Log::SetStderrEnabled(false);
        for (Run& run : runs)
            run.code = PlayHere(run.spec, [&run](const LevelRecord& r) { run.attempts.push_back(r); }, run.error);
        engine::Log::SetStderrEnabled(true);
        return runs;
    }
    std::vector<Child> active;
    std::size_t next = 0;
    while (next < specs.size() || !active.empty()) {
        while (next < specs.size() && static_cast<int>(active.size()) < jobs) {
            Child c;
            // Assume failure until the "E" line brings the real code, so a child that ends without
            // one is not taken for a success.
            runs[next].code = 1;
            if (Spawn(specs[next], next, c))
                active.push_back(c);
            else
                runs[next].error = "cannot start a child process";
            // Advances even when the fork failed, so each spec gets one try and the loop ends if
            // no child can be started.
            ++next;
        }
        if (active.empty()) continue;
        std::vector<pollfd> polls;
        // Built afresh each round in the order of `active`, so polls[i] and active[i] describe the
        // same child.
        for (const Child& c : active) polls.push_back({c.fd, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        // Runs backwards because finished children are erased on the way: removing entry i shifts
        // only later entries, which have been handled, and the indices still to come keep matching
        // `polls`.
        for (std::size_t i = active.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            Child& c = active[i];
            char buf[4096];
            // One read per child and round; what does not fit the buffer makes the next poll
            // return at once. A hang-up is read too, since data may remain in the pipe before the
            // end of file.
            const ssize_t n = ::read(c.fd, buf, sizeof buf);
            if (n > 0) {
                c.pending.append(buf, static_cast<std::size_t>(n));
                TakeLines(c, runs);
                continue;
            }
            if (n < 0 && errno == EINTR) continue;
            ::close(c.fd);
            // Reached at end of file or on a read error. Waiting collects the child's exit status
            // and keeps it from lingering as a zombie.
            int status = 0;
            ::waitpid(c.pid, &status, 0);
            // A child killed by a signal is marked as failed here, while the attempts it had
            // already sent stay in the run.
            if (!WIFEXITED(status)) {
                runs[c.index].code = 1;
                runs[c.index].error = "the run's process died";
            }
            active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    return runs;
}

// Takes the money left after buying, not the money before, because the bought heroes are already
// on the recorded board.
StartState StateAtFight(const LevelRecord& r) {
    StartState s;
    s.level = r.level;
    s.money = r.moneyAtFight;
    s.meleeBought = r.meleeBought;
    s.rangedBought = r.rangedBought;
    s.board = r.heroes;
    return s;
}

// Asks whether the two highest-tier heroes would have won alone. For the first attempt at each
// ordinary level in range it replays the fight with just those two, then notes the probed levels
// and the wins in the run.
void ProbeTwoHeroBoards(std::vector<Run>& runs, int from, int to, int jobs) {
    std::vector<RunSpec> specs;
    std::vector<std::pair<std::size_t, int>> where;  // run, level
    for (std::size_t i = 0; i < runs.size(); ++i) {
        int last = 0;
        for (const LevelRecord& r : runs[i].attempts) {
            // A retry directly follows the attempt it repeats, so comparing with the previous
            // level is enough to spot it.
            if (r.level == last) continue;  // the first attempt only
            last = r.level;
            if (r.level < from || r.level > to || IsBoss(r.level)) continue;
            std::vector<std::size_t> cells;
            for (std::size_t c = 0; c < r.heroes.size(); ++c)
                if (r.heroes[c] > 0) cells.push_back(c);
            // A board of two heroes or fewer would lose nothing in the reduction, so it is not
            // probed.
            if (cells.size() <= 2) continue;
            // Sorts cell indices, not ids, so the chosen heroes keep their places. Equal tiers
            // stay in cell order: ids 3, 14, 5 have tiers 3, 3, 5, so the 5 and then the 3 are
            // kept.
            std::stable_sort(cells.begin(), cells.end(), [&](std::size_t a, std::size_t b) {
                return TierOf(r.heroes[a]) > TierOf(r.heroes[b]);
            });
            RunSpec s = runs[i].spec;
            s.fromState = true;
            s.start = StateAtFight(r);
            // No money, so the player cannot add heroes to the reduced board before the fight.
            s.start.money = 0;
            s.start.board.assign(r.heroes.size(), 0);
            for (std::size_t k = 0; k < 2; ++k) s.start.board[cells[k]] = r.heroes[cells[k]];
            s.untilLevel = r.level;
            s.maxAttempts = 1;
            specs.push_back(s);
            where.emplace_back(i, r.level);
        }
    }
    // Earlier probe results are dropped, so calling this again replaces them instead of adding to
    // them.
    for (Run& run : runs) {
        run.twoHeroProbed.clear();
        run.twoHeroWins.clear();
    }
    for (const auto& [run, level] : where) runs[run].twoHeroProbed.push_back(level);
    // Play keeps the order of `specs`, so probe k belongs to where[k].
    const std::vector<Run> probes = Play(specs, jobs);
    for (std::size_t k = 0; k < probes.size(); ++k)
        if (!probes[k].attempts.empty() && probes[k].attempts.front().won)
            runs[where[k].first].twoHeroWins.push_back(where[k].second);
}

// Groups consecutive attempts at the same level. Level 4 lost, lost, won and then 5 won gives two
// entries; the first has 3 attempts, firstWon false and won true, the money from before its first
// attempt and the heroes of its last.
std::vector<Level> Levels(const Run& run) {
    std::vector<Level> out;
    for (const LevelRecord& r : run.attempts) {
        if (out.empty() || out.back().level != r.level) {
            Level l;
            l.level = r.level;
            l.moneyBefore = r.moneyBefore;
            l.firstWon = r.won;
            out.push_back(l);
        }
        // Taken after the push_back, which may move the vector's elements.
        Level& l = out.back();
        ++l.attempts;
        l.won = r.won;
        l.moneyAfter = r.moneyAfter;
        l.heroes = r.heroes;
    }
    return out;
}

namespace {

// The highest tier that `units` tier-1 heroes make when every pair is merged, up to the board's
// last merge (tier 10 of either kind).
int TierFromUnits(long long units) {
    // Counts the binary digits of `units`: 5 goes 5, 2, 1, 0 and gives tier 3, as four tier-1
    // heroes make one of tier 3 and the fifth is left over. Zero units give tier 0.
    int tier = 0;
    while (units > 0) {
        ++tier;
        units >>= 1;
    }
    return std::min(tier, 10);
}

}  // namespace

Summary Summarize(const Run& run, const Targets& t) {
    Summary s;
    int streak = 0;
    std::set<int> themes;
    for (const Level& l : Levels(run)) {
        if (l.level < t.from || l.level > t.to) continue;
        if (l.won) {
            ++s.levels;
            s.lastWon = std::max(s.lastWon, l.level);
        }
        if (l.level <= t.themesBy) themes.insert(ThemeOf(l.level));
        if (IsBoss(l.level)) {
            ++s.bossLevels;
            s.bossFirstWins += l.firstWon;
        }
    }
    for (const LevelRecord& r : run.attempts) {
        if (r.level < t.from || r.level > t.to) continue;
        ++s.attempts;
        if (!IsBoss(r.level)) {
            ++s.ordinaryAttempts;
            s.ordinaryWins += r.won;
        }
        // Counted over boss and ordinary attempts alike, and carried from one level to the next
        // until a win.
        streak = r.won ? 0 : streak + 1;
        s.longestStreak = std::max(s.longestStreak, streak);
        // Values each kind in tier-1 heroes, a tier t hero being worth 2^(t-1). Two of tier 2 and
        // one of tier 1 make 2 + 2 + 1 = 5 units, enough for tier 3; Misses compares that with the
        // top tier actually seen.
        long long units[2] = {0, 0};
        int heroes = 0;
        for (int id : r.heroes) {
            if (id <= 0) continue;
            ++heroes;
            const bool ranged = id <= 11;
            (ranged ? s.topRanged : s.topMelee) = std::max(ranged ? s.topRanged : s.topMelee, TierOf(id));
            units[ranged ? 0 : 1] += 1LL << (TierOf(id) - 1);
        }
        s.affordableRanged = std::max(s.affordableRanged, TierFromUnits(units[0]));
        s.affordableMelee = std::max(s.affordableMelee, TierFromUnits(units[1]));
        // 0 stands for no win so far, so the first win sets the value.
        if (r.won && (s.fewestHeroesInAWin == 0 || heroes < s.fewestHeroesInAWin)) s.fewestHeroesInAWin = heroes;
    }
    s.themesSeen = static_cast<int>(themes.size());
    const auto inRange = [&](int level) { return level >= t.from && level <= t.to; };
    s.twoHeroProbed = static_cast<int>(std::count_if(run.twoHeroProbed.begin(), run.twoHeroProbed.end(), inRange));
    s.twoHeroWins = static_cast<int>(std::count_if(run.twoHeroWins.begin(), run.twoHeroWins.end(), inRange));
    return s;
}

Targets LateTargets(int from, int to) {
    Targets t;
    t.from = from;
    t.to = to;
    // A rate always lies between 0 and 1, so these bounds switch the boss check off for late
    // ranges.
    t.bossFirstMin = 0;
    t.bossFirstMax = 1;
    return t;
}

// One phrase per missed target; an empty result means the run met them.
std::vector<std::string> Misses(const Summary& s, const Targets& t) {
    std::vector<std::string> out;
    auto pct = [](double v) {
        std::ostringstream os;
        os << std::fixed << std::setprecision(0) << v * 100 << " %";
        return os.str();
    };
    // Both ends count: levels 1 to 100 are 100 levels, each of which has to be won.
    const int range = t.to - t.from + 1;
    if (s.levels < range)
        out.push_back("reached level " + std::to_string(s.lastWon) + " of " + std::to_string(t.to));
    if (s.ordinaryWinRate() < t.ordinaryWinMin)
        out.push_back("ordinary levels won on " + pct(s.ordinaryWinRate()) + " of attempts");
    if (s.bossLevels > 0 && (s.bossFirstRate() < t.bossFirstMin || s.bossFirstRate() > t.bossFirstMax))
        out.push_back("boss levels won at the first attempt: " + pct(s.bossFirstRate()));
    if (s.longestStreak > t.streakMax) out.push_back(std::to_string(s.longestStreak) + " losses in a row");
    // Themes are only demanded when the range covers everything from level 1 to themesBy; a later
    // or shorter range could not have shown them.
    const int themesWanted = t.from <= 1 && t.to >= t.themesBy ? 12 : 0;
    if (s.themesSeen < themesWanted)
        out.push_back(std::to_string(s.themesSeen) + " map themes seen by level " + std::to_string(t.themesBy));
    if (s.topRanged < s.affordableRanged || s.topMelee < s.affordableMelee)
        out.push_back("top tiers " + std::to_string(s.topRanged) + "/" + std::to_string(s.topMelee) +
                      " below the bought " + std::to_string(s.affordableRanged) + "/" +
                      std::to_string(s.affordableMelee));
    return out;
}

std::string LevelTable(const Run& run, int from, int to) {
    std::ostringstream os;
    os << "level  attempts  money before -> after  heroes on the board\n";
    for (const Level& l : Levels(run)) {
        if (l.level < from || l.level > to) continue;
        // Left alignment stays on until changed, unlike setw, so it is turned back to right for
        // the columns of the next row.
        os << std::setw(5) << l.level << (IsBoss(l.level) ? "B" : " ") << std::setw(9) << l.attempts << "  "
           << std::setw(12) << l.moneyBefore << " -> " << std::setw(6) << std::left << l.moneyAfter << std::right
           << "  ";
        bool first = true;
        std::vector<int> ids;
        for (int id : l.heroes)
            if (id > 0) ids.push_back(id);
        // Sorted by id for easier reading, so the table does not show which cell a hero stood in.
        std::sort(ids.begin(), ids.end());
        for (int id : ids) {
            os << (first ? "" : " ") << id;
            first = false;
        }
        if (!l.won) os << "  (not won)";
        os << "\n";
    }
    return os.str();
}

namespace {

std::string Fixed(double v, int digits) {
    std::ostringstream os;
    os << std::fixed << std::setprecision(digits) << v;
    return os.str();
}

// "mean (min-max)" over the runs, or just the value when they agree.
std::string Spread(const std::vector<double>& v, int digits) {
    if (v.empty()) return "-";
    double sum = 0, lo = v.front(), hi = v.front();
    for (double x : v) {
        sum += x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
    }
    const std::string mean = Fixed(sum / static_cast<double>(v.size()), digits);
    // Compares the rounded texts, so values that differ only below the shown precision print as
    // one: 49.9 and 50.2 with 0 digits give "50", while 40, 50 and 60 give "50 (40-60)".
    if (Fixed(lo, digits) == Fixed(hi, digits)) return mean;
    return mean + " (" + Fixed(lo, digits) + "-" + Fixed(hi, digits) + ")";
}

}  // namespace

std::string BandTable(const std::vector<Run>& runs, int from, int to, int band) {
    std::ostringstream os;
    os << std::left << std::setw(10) << "levels" << std::setw(20) << "attempts" << std::setw(20) << "ordinary won"
       << std::setw(20) << "boss first won" << std::setw(14) << "losing run" << "top tiers R/M\n";
    // The last band is cut at `to`: 1 to 25 in bands of 10 gives 1-10, 11-20 and 21-25. `band`
    // must be at least 1 for the loop to advance.
    for (int a = from; a <= to; a += band) {
        const int b = std::min(to, a + band - 1);
        Targets t;
        t.from = a;
        t.to = b;
        std::vector<double> attempts, ordinary, boss, streak;
        std::vector<std::string> tiers;
        for (const Run& run : runs) {
            const Summary s = Summarize(run, t);
            // A run that never got to this band is left out, so the averages cover only the runs
            // that played in it.
            if (s.attempts == 0) continue;
            attempts.push_back(s.attempts);
            ordinary.push_back(100 * s.ordinaryWinRate());
            if (s.bossLevels) boss.push_back(100 * s.bossFirstRate());
            streak.push_back(s.longestStreak);
            tiers.push_back(std::to_string(s.topRanged) + "/" + std::to_string(s.topMelee));
        }
        std::sort(tiers.begin(), tiers.end());
        tiers.erase(std::unique(tiers.begin(), tiers.end()), tiers.end());
        std::string tierText;
        for (const std::string& x : tiers) tierText += (tierText.empty() ? "" : " ") + x;
        const std::string range = std::to_string(a) + "-" + std::to_string(b);
        // The worst losing run among the runs, not an average.
        const double maxStreak = streak.empty() ? 0 : *std::max_element(streak.begin(), streak.end());
        os << std::setw(10) << range << std::setw(20) << Spread(attempts, 1) << std::setw(20)
           << (ordinary.empty() ? "-" : Spread(ordinary, 0) + " %") << std::setw(20)
           << (boss.empty() ? "-" : Spread(boss, 0) + " %") << std::setw(14) << Fixed(maxStreak, 0)
           << (tierText.empty() ? "-" : tierText) << "\n";
    }
    return os.str();
}

std::string TargetReport(const std::vector<Run>& runs, const Targets& t) {
    std::ostringstream os;
    int met = 0;
    for (const Run& run : runs) {
        const Summary s = Summarize(run, t);
        const auto misses = Misses(s, t);
        // Adds 1 for a run with no misses.
        met += misses.empty();
        os << "seed " << run.spec.seed << ": levels " << t.from << "-" << t.to << " in " << s.attempts
           << " attempts; ordinary won " << Fixed(100 * s.ordinaryWinRate(), 1) << " %, boss first "
           << s.bossFirstWins << "/" << s.bossLevels << ", longest losing run " << s.longestStreak
           << ", top tiers " << s.topRanged << "/" << s.topMelee << ", fewest heroes in a win "
           << s.fewestHeroesInAWin;
        if (s.twoHeroProbed > 0)
            os << ", its two strongest heroes alone won " << s.twoHeroWins << " of " << s.twoHeroProbed << " ordinary levels";
        if (!run.error.empty()) os << "; stopped: " << run.error;
        os << (misses.empty() ? "; targets met" : "; MISSED:");
        for (const auto& m : misses) os << " [" << m << "]";
        os << "\n";
    }
    os << met << " of " << runs.size() << " runs meet every target\n";
    return os.str();
}

// Reads lists such as "1-3,7", which gives 1, 2, 3, 7. An empty part before a comma fails, while a
// single trailing comma is accepted. On failure `seeds` may already hold the parts read before the
// bad one.
bool ParseSeeds(const std::string& text, std::vector<std::uint32_t>& seeds) {
    seeds.clear();
    auto number = [](std::string_view s, std::uint32_t& v) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // from_chars stops at the first character that is not a digit, so the end is checked too;
        // otherwise "7x" would pass as 7.
        return ec == std::errc() && p == s.data() + s.size();
    };
    std::string_view rest = text;
    while (!rest.empty()) {
        const std::size_t comma = rest.find(',');
        const std::string_view part = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        const std::size_t dash = part.find('-');
        std::uint32_t a = 0, b = 0;
        if (dash == std::string_view::npos) {
            if (!number(part, a)) return false;
            seeds.push_back(a);
        } else {
            // b < a is tested before the subtraction, which would wrap around in unsigned
            // arithmetic. The limit allows at most 10001 seeds from one range.
            if (!number(part.substr(0, dash), a) || !number(part.substr(dash + 1), b) || b < a || b - a > 10000)
                return false;
            for (std::uint32_t s = a; s <= b; ++s) seeds.push_back(s);
        }
    }
    return !seeds.empty();
}

}  // namespace app::curve
