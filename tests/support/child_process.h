#pragma once
// Outside programs for the tests: found on PATH, started with their own environment and
// their output in a file, waited for with a bound, and always ended when their handle goes.
#include <fcntl.h>
#include <sys/prctl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

// The first executable `name` on PATH; empty when there is none.
inline std::string FindOnPath(const std::string& name) {
    const char* path = std::getenv("PATH");
    const std::string p = path ? path : "/usr/bin:/usr/local/bin";
    std::size_t start = 0;
    while (start <= p.size()) {
        std::size_t end = p.find(':', start);
        if (end == std::string::npos) end = p.size();
        const std::filesystem::path candidate = std::filesystem::path(p.substr(start, end - start)) / name;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

class ChildProcess {
public:
    ChildProcess() = default;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess() { Kill(); }

    // Starts `args` (args[0] a path) with the environment changed by `env` (an empty value
    // removes the variable), standard output and error into `output`, or the error into `errors`
    // when that is given. `keepFd`, when not -1, stays open in the child. False when it could not
    // be started.
    bool Start(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
               const std::filesystem::path& output, int keepFd = -1, const std::filesystem::path& errors = {}) {
        if (args.empty()) return false;
        output_ = output;
        errors_ = errors;
        // Everything the child needs is made before the fork: between fork and exec only
        // async-signal-safe calls are allowed, as other threads may hold the allocator's lock.
        std::vector<std::string> environment;
        for (char** e = environ; *e; ++e) {
            const std::string entry = *e;
            if (!env.contains(entry.substr(0, entry.find('=')))) environment.push_back(entry);
        }
        for (const auto& [key, value] : env)
            if (!value.empty()) environment.push_back(key + "=" + value);
        std::vector<std::string> argCopy = args;
        std::vector<char*> argv, envp;
        for (auto& a : argCopy) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : environment) envp.push_back(e.data());
        envp.push_back(nullptr);
        const std::string outPath = output.string();
        const std::string errPath = errors.string();

        pid_ = ::fork();
        if (pid_ < 0) return false;
        if (pid_ == 0) {
            // Ends with the test, however the test ends.
            ::prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            if (out >= 0) {
                ::dup2(out, 1);
                ::dup2(out, 2);
            }
            if (!errPath.empty()) {
                const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
                if (err >= 0) ::dup2(err, 2);
            }
            const int devnull = ::open("/dev/null", O_RDONLY);
            if (devnull >= 0) ::dup2(devnull, 0);
            // Only the standard three and the one asked for are inherited.
            for (int fd = 3; fd < 1024; ++fd)
                if (fd != keepFd) ::close(fd);
            ::execve(argv[0], argv.data(), envp.data());
            ::_exit(127);
        }
        return true;
    }

    bool running() {
        if (pid_ <= 0) return false;
        int status = 0;
        const pid_t r = ::waitpid(pid_, &status, WNOHANG);
        if (r == 0) return true;
        if (r == pid_) Reap(status);
        return false;
    }

    // The exit code once the process has ended within `limit`; nullopt while it still runs. A
    // process ended by a signal gives 128 + the signal.
    std::optional<int> Wait(std::chrono::milliseconds limit) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (running()) {
            if (std::chrono::steady_clock::now() >= deadline) return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return code_;
    }

    // Asks it to end, then makes it; waits until it has.
    void Kill() {
        if (!running()) return;
        ::kill(pid_, SIGTERM);
        if (Wait(std::chrono::seconds(5))) return;
        ::kill(pid_, SIGKILL);
        int status = 0;
        if (::waitpid(pid_, &status, 0) == pid_) Reap(status);
    }

    std::string Output() const { return ReadAll(output_); }
    // The standard error, when it was kept apart from the output.
    std::string Errors() const { return errors_.empty() ? std::string() : ReadAll(errors_); }

private:
    static std::string ReadAll(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    void Reap(int status) {
        code_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        pid_ = -1;
    }

    pid_t pid_ = -1;
    std::optional<int> code_;
    std::filesystem::path output_, errors_;
};

// Runs a program to its end within `limit` and gives its exit code and output; a program still
// running then is ended and counts as failed (nullopt). Kept apart, the standard error goes to
// `errors` (a file beside `scratch`) and the output holds the standard output alone.
struct RunResult {
    std::optional<int> code;
    std::string output;
    std::string errors;
    bool ok() const { return code && *code == 0; }
};
enum class ErrorStream { Merged, Apart };
inline RunResult RunProgram(const std::vector<std::string>& args, const std::map<std::string, std::string>& env,
                            const std::filesystem::path& scratch, std::chrono::milliseconds limit,
                            ErrorStream errorStream = ErrorStream::Merged) {
    ChildProcess child;
    RunResult result;
    const std::filesystem::path errors =
        errorStream == ErrorStream::Apart ? std::filesystem::path(scratch.string() + ".err") : std::filesystem::path();
    if (!child.Start(args, env, scratch, -1, errors)) return result;
    result.code = child.Wait(limit);
    child.Kill();
    result.output = child.Output();
    result.errors = child.Errors();
    return result;
}

}  // namespace testing_support
