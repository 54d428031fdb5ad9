// The benchmarks' entry point: Google Benchmark's own output in the format its flags ask for
// (console, JSON or CSV, on standard output), then, on standard error so a machine-readable report
// stays whole, every figure that has a goal beside its goal: `make bench` says at a glance where
// the game stands.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

struct Goal {
    const char* benchmark;  // the benchmark's function name and arguments, as "BM_FightFrames/0"
    const char* what;
    const char* counter;  // nullptr: the real time per iteration, in milliseconds
    bool atLeast;         // the figure must reach the goal (else stay at or below it)
    double goal;
    const char* unit;
};

// Milliseconds for times; counters in their own units.
constexpr Goal kGoals[] = {
    {"BM_FightFrames/0", "headless fight, 15 melee v 13", "frames_per_s", true, 200000, "frames/s"},
    {"BM_FightFrames/1", "same with a third ranged", "frames_per_s", true, 150000, "frames/s"},
    {"BM_DrawCrowdedScene", "crowded fight drawn, 540x960", nullptr, false, 4.0, "ms"},
    {"BM_DrawTestScene", "board scene drawn, 540x960", nullptr, false, 1.5, "ms"},
    {"BM_DrawGameScreen", "the real game screen (tutorial, frame 120)", nullptr, false, 4.0, "ms"},
    {"BM_Autoplay/20", "scripted play, 20 levels", "game_s_per_wall_s", true, 150, "game-s per wall-s"},
    {"BM_PrefsSetInt", "a preference set (median)", nullptr, false, 0.03, "ms"},
};

double ToMilliseconds(double t, benchmark::TimeUnit unit) { return t * 1e3 / benchmark::GetTimeUnitMultiplier(unit); }

// Reports through the reporter the flags choose and keeps each run's figures for the goal table.
class GoalReporter : public benchmark::BenchmarkReporter {
public:
    // The library's reporter for --benchmark_format; the library keeps it.
    GoalReporter() : shown_(benchmark::CreateDefaultDisplayReporter()) {}

    bool ReportContext(const Context& context) override { return shown_->ReportContext(context); }
    void Finalize() override { shown_->Finalize(); }
    void ReportRuns(const std::vector<Run>& runs) override {
        shown_->ReportRuns(runs);
        for (const Run& r : runs) {
            // A repeated benchmark is judged by its median.
            if (r.error_occurred || (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median")) continue;
            const std::string key = r.run_name.function_name + (r.run_name.args.empty() ? "" : "/" + r.run_name.args);
            Figures& f = figures_[key];
            f.ms = ToMilliseconds(r.GetAdjustedRealTime(), r.time_unit);
            for (const auto& [name, counter] : r.counters) f.counters[name] = counter.value;
        }
    }

    void PrintGoals() const {
        // After the report, also where both streams end up in one terminal or file.
        std::fflush(stdout);
        std::fprintf(stderr, "\n%-44s %16s %16s  %s\n", "figure", "measured", "goal", "");
        for (const Goal& g : kGoals) {
            const auto it = figures_.find(g.benchmark);
            double value = 0;
            bool measured = it != figures_.end();
            if (measured && g.counter) {
                const auto c = it->second.counters.find(g.counter);
                measured = c != it->second.counters.end();
                if (measured) value = c->second;
            } else if (measured) {
                value = it->second.ms;
            }
            const std::string goal = std::string(g.atLeast ? ">= " : "<= ") + Format(g.goal);
            if (!measured) {
                std::fprintf(stderr, "%-44s %16s %16s  %s (not run)\n", g.what, "-", goal.c_str(), g.unit);
                continue;
            }
            const bool met = g.atLeast ? value >= g.goal : value <= g.goal;
            std::fprintf(stderr, "%-44s %16s %16s  %s %s\n", g.what, Format(value).c_str(), goal.c_str(), g.unit,
                         met ? "met" : "NOT MET");
        }
    }

private:
    struct Figures {
        double ms = 0;
        std::map<std::string, double> counters;
    };
    static std::string Format(double v) {
        char buf[32];
        std::snprintf(buf, sizeof buf, v >= 100 ? "%.0f" : v >= 1 ? "%.2f" : "%.4f", v);
        return buf;
    }
    BenchmarkReporter* shown_;
    std::map<std::string, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    GoalReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintGoals();
    benchmark::Shutdown();
    return 0;
}
