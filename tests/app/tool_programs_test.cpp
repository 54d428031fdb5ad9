// The programs built beside the game, run as a person or a script runs them: the tools' --help,
// and the benchmarks' machine-readable output.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "support/child_process.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ErrorStream;
using testing_support::RunProgram;

// The build folder's programs stand beside this test program.
fs::path Built(const std::string& name) { return fs::read_symlink("/proc/self/exe").parent_path() / name; }

class ToolPrograms : public ::testing::Test {
protected:
    testing_support::TempDir dir{"cellbound_tool_programs"};
};

TEST_F(ToolPrograms, HelpPrintsTheUsageAndSucceeds) {
    for (const char* tool : {"curve", "tune_fighters"}) {
        for (const char* flag : {"--help", "-h"}) {
            const auto run = RunProgram({Built(tool).string(), flag}, {}, dir / "help.out", std::chrono::seconds(60),
                                        ErrorStream::Apart);
            ASSERT_TRUE(run.code.has_value()) << tool << " " << flag << " did not end";
            EXPECT_EQ(*run.code, 0) << tool << " " << flag << ": " << run.output << run.errors;
            EXPECT_EQ(run.output.rfind(std::string("usage: ") + tool, 0), 0u) << tool << " " << flag << ": " << run.output;
            EXPECT_EQ(run.errors, "") << tool << " " << flag;
        }
    }
}

TEST_F(ToolPrograms, TheBenchmarksJsonFormatIsJsonOnStandardOutput) {
#ifndef CELLBOUND_BENCH_BUILT
    GTEST_SKIP() << "the benchmarks are built only with CELLBOUND_BENCH=ON";
#else
    const auto run = RunProgram({Built("cellbound_bench").string(), "--benchmark_format=json",
                                 "--benchmark_filter=^BM_TweenCreateAndFinish$", "--benchmark_min_time=0.01"},
                                {}, dir / "bench.out", std::chrono::seconds(120), ErrorStream::Apart);
    ASSERT_TRUE(run.ok()) << run.output << run.errors;
    nlohmann::json report;
    ASSERT_NO_THROW(report = nlohmann::json::parse(run.output)) << run.output;
    ASSERT_TRUE(report.contains("benchmarks"));
    ASSERT_EQ(report["benchmarks"].size(), 1u) << run.output;
    EXPECT_EQ(report["benchmarks"][0]["name"], "BM_TweenCreateAndFinish");
    // The goals are still there for a person to read, apart from the machine's output.
    EXPECT_NE(run.errors.find("figure"), std::string::npos) << run.errors;
#endif
}

}  // namespace
