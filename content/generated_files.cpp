/*
 * Compares generated files with the copies on disk, or writes them out, as the shared command line
 * of the generator tools. Main parses its arguments before it calls generate, so a bad option
 * touches no file. With --check it hands the list to Differences and writes nothing.
 */
#include "content/generated_files.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace GeneratedContent {

std::vector<std::string> Differences(const std::filesystem::path& root, const std::vector<File>& files) {
    std::vector<std::string> out;
    for (const File& f : files) {
        // Binary mode here and in Main keeps line endings untranslated, so the comparison is byte
        // for byte on every platform.
        std::ifstream in(root / f.path, std::ios::binary);
        std::ostringstream text;
        if (in) text << in.rdbuf();
        // A file that can't be opened counts as different, even when its expected text is empty.
        if (!in || text.str() != f.text) out.push_back(f.path);
    }
    return out;
}

int Main(int argc, char** argv, const char* tool, const char* what, const std::function<std::vector<File>()>& generate,
         const std::function<std::string()>& afterWriting) {
    bool check = false;
    std::string root = std::string(CELLBOUND_CONTENT_DIR) + "/..";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "usage: " << tool << " [--check] [REPO_ROOT]\n";
            return 2;
        } else {
            // The last path given wins.
            root = a;
        }
    }
    const std::vector<File> files = generate();
    if (check) {
        const auto diff = Differences(root, files);
        for (const auto& p : diff) std::cout << "differs: " << p << "\n";
        std::cout << what << (diff.empty() ? " up to date\n" : " differ from the generator's\n");
        // Exit status: 0 up to date, 1 differing or unwritable, 2 bad usage.
        return diff.empty() ? 0 : 1;
    }
    int written = 0;
    for (const File& f : files) {
        const std::filesystem::path p = std::filesystem::path(root) / f.path;
        std::error_code ec;
        // The error code is ignored because a missing directory makes the open below fail.
        std::filesystem::create_directories(p.parent_path(), ec);
        std::ofstream out(p, std::ios::binary);
        out << f.text;
        if (!out) {
            std::cerr << tool << ": cannot write " << p << "\n";
            return 1;
        }
        ++written;
    }
    std::cout << "wrote " << written << " files under " << root << "\n";
    if (afterWriting) std::cout << afterWriting();
    return 0;
}

}  // namespace GeneratedContent
