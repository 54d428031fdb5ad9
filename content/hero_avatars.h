#pragma once
// The heroes' portraits for the hero card and the collection, "HeroAvatar/<id>" and their locked
// silhouettes "HeroAvatar/<id>lock", drawn as sprite recipes in each hero's model colours.
// tools/gen_avatars writes the files; a flow test compares the committed files with them.
#include <filesystem>

#include "content/generated_files.h"
#include <string>
#include <vector>

namespace HeroAvatarContent {

using File = GeneratedContent::File;

// The 44 files, heroes 1 to 22, each portrait followed by its locked variant.
std::vector<File> Generate();

// Paths whose committed text under `root` differs from Generate(), missing files included.
std::vector<std::string> Differences(const std::filesystem::path& root);

}  // namespace HeroAvatarContent
