// The game itself under a limit on the size of the files it writes (ulimit -f): a write past the
// limit must fail as on a full disk, not end the game by SIGXFSZ. It runs the built executable,
// with the signal's default action: this process's own handling (an ignored signal stays ignored
// through exec) must not hide what the game does.
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

struct Finished {
    int status = 0;
    std::string output;  // standard output and error together
};

// Runs `args` with RLIMIT_FSIZE at `limit` bytes and SIGXFSZ at its default action, its output
// into a pipe (which the limit does not touch). Nothing when it did not end within `bound`.
std::optional<Finished> RunUnderFileSizeLimit(std::vector<std::string> args, rlim_t limit,
                                              std::chrono::seconds bound) {
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    const pid_t child = ::fork();
    if (child < 0) return std::nullopt;
    if (child == 0) {
        // Only async-signal-safe calls until exec.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::dup2(out[1], 1);
        ::dup2(out[1], 2);
        for (int fd = 3; fd < 1024; ++fd) ::close(fd);
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit fileSize{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &fileSize) != 0) ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    Finished done;
    const auto deadline = std::chrono::steady_clock::now() + bound;
    bool ended = false;
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd p{out[0], POLLIN, 0};
        if (::poll(&p, 1, 200) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(out[0], buffer, sizeof buffer);
        if (n <= 0) {
            ended = true;
            break;
        }
        done.output.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (!ended) ::kill(child, SIGKILL);
    ::waitpid(child, &done.status, 0);
    if (!ended) return std::nullopt;
    return done;
}

TEST(FileSizeLimit, TheGamePlaysOnAndSaysProgressCouldNotBeStored) {
    const fs::path game = fs::read_symlink("/proc/self/exe").parent_path() / "cellbound";
    ASSERT_TRUE(fs::exists(game)) << game;
    testing_support::TempDir dir{"cellbound_fsize"};
    // 16 KiB, as `ulimit -f 16`: less than the store's first journal pages.
    const auto run = RunUnderFileSizeLimit(
        {game.string(), "--autoplay", "2", "--data-dir", (dir / "data").string(), "--seed", "3"}, 16 * 1024,
        std::chrono::seconds(300));
    ASSERT_TRUE(run) << "the game did not end";
    ASSERT_FALSE(WIFSIGNALED(run->status)) << "ended by signal " << WTERMSIG(run->status) << "\n" << run->output;
    ASSERT_TRUE(WIFEXITED(run->status));
    EXPECT_EQ(WEXITSTATUS(run->status), 2) << run->output;
    EXPECT_NE(run->output.find("level 1: "), std::string::npos) << run->output;
    EXPECT_NE(run->output.find("level 2: "), std::string::npos) << run->output;
    EXPECT_NE(run->output.find("Progress could not be stored"), std::string::npos) << run->output;
}

}  // namespace
