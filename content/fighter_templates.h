#pragma once
// The fighter templates as a program: every hero, enemy and boss template the board loads, their
// effect templates, materials, sounds and panel sprites, and the tuning of their statistics.
// tools/gen_fighters writes the files; the content tests compare the committed files with them.
#include <array>
#include <filesystem>

#include "content/generated_files.h"
#include <string>
#include <vector>

namespace FighterContent {

using File = GeneratedContent::File;

// Every file the generator owns, in a fixed order; the same every run.
std::vector<File> Generate();

// Paths (as in File::path) whose committed text under `root` differs from Generate(), missing
// files included. Empty when the repository is up to date.
std::vector<std::string> Differences(const std::filesystem::path& root);

// A few lines on how the tuned level table plays under the tuning model (printed by the tool).
std::string TuningSummary();

// Boss template k (0 to 11) -> the `id` it carries.
int BossId(int k);

// A hero's model colours (red, green, blue in 0..1), for art drawn to match the model.
struct HeroPalette {
    std::array<double, 3> main, trim, skin, accent;
};
HeroPalette HeroColours(int id);

}  // namespace FighterContent
