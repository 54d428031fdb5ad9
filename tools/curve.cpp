// curve: the difficulty curve as the scripted player meets it in the real game. Plays from fresh
// data folders on the shipped templates (or those under CELLBOUND_CONTENT_DIR), fights simulated
// for real, and reports per level the attempts, the money before and after and the heroes on the
// board, then a table by bands of levels and the targets of every run.
//
//   curve [--levels N] [--seeds LIST] [--ads never|claim|both] [--jobs J] [--band B]
//         [--per-level] [--sample-to M [--sample-seeds LIST]] [--check]
//
//   --levels N       play each run until level N is won (default 100)
//   --seeds LIST     "1,2,3" or "1-4" (default 1-4)
//   --ads            never claim the wheel's reward (default), always claim it through an ad, or both
//   --jobs J         runs at once, each in its own process (default 4)
//   --per-level      the per-level lines of every run (default: of the first run only)
//   --sample-to M    also play the sample seeds on to level M and report levels N+1 to M, with
//                    how many of their ordinary levels the board's two strongest heroes win alone
//   --check          exit 1 unless every run of the never-claiming player meets every target
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/curve.h"

namespace {

using namespace app::curve;

constexpr const char* kUsage =
    "usage: curve [--levels N] [--seeds LIST] [--ads never|claim|both] [--jobs J] [--band B]"
    " [--per-level] [--sample-to M [--sample-seeds LIST]] [--check]\n";

int Usage(const std::string& why) {
    std::cerr << "curve: " << why << "\n" << kUsage;
    return 2;
}

const char* PolicyName(app::AdPolicy p) { return p == app::AdPolicy::Never ? "never claims" : "always claims"; }

double TotalAttempts(const std::vector<Run>& runs, int to) {
    double sum = 0;
    for (const Run& r : runs) {
        Targets t;
        t.to = to;
        sum += Summarize(r, t).attempts;
    }
    return runs.empty() ? 0 : sum / static_cast<double>(runs.size());
}

}  // namespace

int main(int argc, char** argv) {
    int levels = 100, jobs = 4, band = 10, sampleTo = 0;
    std::vector<std::uint32_t> seeds = {1, 2, 3, 4}, sampleSeeds = {1, 2};
    bool perLevel = false, check = false;
    std::vector<app::AdPolicy> policies = {app::AdPolicy::Never};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string { return i + 1 < argc ? argv[++i] : std::string(); };
        auto count = [&](int& out, int lo, int hi) {
            const std::string v = value();
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (v.empty() || *end || n < lo || n > hi) return false;
            out = static_cast<int>(n);
            return true;
        };
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--levels") {
            if (!count(levels, 1, 100000)) return Usage("--levels needs a number of levels");
        } else if (a == "--jobs") {
            if (!count(jobs, 1, 64)) return Usage("--jobs needs 1 to 64");
        } else if (a == "--band") {
            if (!count(band, 1, 1000)) return Usage("--band needs a number of levels");
        } else if (a == "--sample-to") {
            if (!count(sampleTo, 1, 100000)) return Usage("--sample-to needs a level");
        } else if (a == "--seeds") {
            if (!ParseSeeds(value(), seeds)) return Usage("--seeds needs a list such as 1,2,3 or 1-4");
        } else if (a == "--sample-seeds") {
            if (!ParseSeeds(value(), sampleSeeds)) return Usage("--sample-seeds needs a list");
        } else if (a == "--ads") {
            const std::string v = value();
            if (v == "never") policies = {app::AdPolicy::Never};
            else if (v == "claim") policies = {app::AdPolicy::ClaimWheel};
            else if (v == "both") policies = {app::AdPolicy::Never, app::AdPolicy::ClaimWheel};
            else return Usage("--ads needs never, claim or both");
        } else if (a == "--per-level") {
            perLevel = true;
        } else if (a == "--check") {
            check = true;
        } else {
            return Usage("unknown option \"" + a + "\"");
        }
    }
    if (sampleTo > 0 && sampleTo <= levels) return Usage("--sample-to must lie past --levels");

    // Every run at once, so the jobs stay busy: the policies' runs, then the longer samples.
    std::vector<RunSpec> specs;
    auto spec = [](std::uint32_t seed, app::AdPolicy ads, int until) {
        RunSpec s;
        s.seed = seed;
        s.ads = ads;
        s.untilLevel = until;
        return s;
    };
    for (app::AdPolicy p : policies)
        for (std::uint32_t s : seeds) specs.push_back(spec(s, p, levels));
    const std::size_t sampleStart = specs.size();
    if (sampleTo > 0)
        for (std::uint32_t s : sampleSeeds) specs.push_back(spec(s, app::AdPolicy::Never, sampleTo));
    const std::vector<Run> all = Play(specs, jobs);

    Targets targets;
    targets.to = levels;
    bool allMet = true;
    std::vector<double> attempts;
    for (std::size_t pi = 0; pi < policies.size(); ++pi) {
        const std::vector<Run> runs(all.begin() + static_cast<std::ptrdiff_t>(pi * seeds.size()),
                                    all.begin() + static_cast<std::ptrdiff_t>((pi + 1) * seeds.size()));
        std::cout << "== the scripted player that " << PolicyName(policies[pi]) << " the wheel's ad reward, levels 1-"
                  << levels << ", seeds";
        for (std::uint32_t s : seeds) std::cout << ' ' << s;
        std::cout << "\n\n";
        for (std::size_t r = 0; r < runs.size() && (perLevel || r == 0); ++r) {
            std::cout << "seed " << runs[r].spec.seed << ":\n" << LevelTable(runs[r], 1, levels) << "\n";
        }
        std::cout << BandTable(runs, 1, levels, band) << "\n" << TargetReport(runs, targets) << "\n";
        attempts.push_back(TotalAttempts(runs, levels));
        if (policies[pi] == app::AdPolicy::Never)
            for (const Run& r : runs) allMet = allMet && Misses(Summarize(r, targets), targets).empty();
    }
    if (attempts.size() == 2 && attempts[1] > 0)
        std::cout << "attempts to win levels 1-" << levels << ": " << attempts[0] << " never claiming, " << attempts[1]
                  << " always claiming (" << attempts[0] / attempts[1] << "x as many without the ads)\n\n";

    if (sampleTo > 0) {
        std::vector<Run> sample(all.begin() + static_cast<std::ptrdiff_t>(sampleStart), all.end());
        const Targets late = LateTargets(levels + 1, sampleTo);
        ProbeTwoHeroBoards(sample, late.from, late.to, jobs);
        std::cout << "== levels " << late.from << "-" << sampleTo << ", never claiming, seeds";
        for (std::uint32_t s : sampleSeeds) std::cout << ' ' << s;
        std::cout << "\n\n" << BandTable(sample, late.from, sampleTo, 20) << "\n" << TargetReport(sample, late) << "\n";
        for (const Run& r : sample) allMet = allMet && Misses(Summarize(r, late), late).empty();
    }
    return check && !allMet ? 1 : 0;
}
