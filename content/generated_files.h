#pragma once
// Content written by a program kept in the repository: one shape for every generator, so each tool
// is only its own content, and the tests compare committed files with what it would write.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace GeneratedContent {

struct File {
    std::string path;  // relative to the repository root
    std::string text;
};

// Paths whose committed text under `root` differs from `files`, missing files included.
std::vector<std::string> Differences(const std::filesystem::path& root, const std::vector<File>& files);

// The command line every generator shares: `tool [--check] [REPO_ROOT]`. REPO_ROOT defaults to the
// folder above the content folder; with --check nothing is written and the exit code is 1 when a
// committed file differs. `what` names the content in messages ("fighter templates").
int Main(int argc, char** argv, const char* tool, const char* what, const std::function<std::vector<File>()>& generate,
         const std::function<std::string()>& afterWriting = {});

}  // namespace GeneratedContent
