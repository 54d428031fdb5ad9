// gen_avatars: writes the heroes' portraits "HeroAvatar/1" to "22" and their locked variants
// "HeroAvatar/<id>lock" as sprite recipes in each hero's model colours.
//
//   gen_avatars [--check] [REPO_ROOT]
//
// REPO_ROOT defaults to the folder above CELLBOUND_CONTENT_DIR. With --check nothing is written;
// the program exits non-zero when a committed file differs from what it would write.
#include <fstream>
#include <iostream>
#include <string>

#include "content/hero_avatars.h"

int main(int argc, char** argv) {
    bool check = false;
    std::string root = std::string(CELLBOUND_CONTENT_DIR) + "/..";
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--check") {
            check = true;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "usage: gen_avatars [--check] [REPO_ROOT]\n";
            return 2;
        } else {
            root = a;
        }
    }
    if (check) {
        const auto diff = HeroAvatarContent::Differences(root);
        for (const auto& p : diff) std::cout << "differs: " << p << "\n";
        std::cout << (diff.empty() ? "hero avatars up to date\n" : "hero avatars differ from the generator's\n");
        return diff.empty() ? 0 : 1;
    }
    int written = 0;
    for (const auto& f : HeroAvatarContent::Generate()) {
        const std::filesystem::path p = std::filesystem::path(root) / f.path;
        std::error_code ec;
        std::filesystem::create_directories(p.parent_path(), ec);
        std::ofstream out(p, std::ios::binary);
        out << f.text;
        if (!out) {
            std::cerr << "gen_avatars: cannot write " << p << "\n";
            return 1;
        }
        ++written;
    }
    std::cout << "wrote " << written << " files under " << root << "\n";
    return 0;
}
