// gen_avatars: writes the heroes' portraits "HeroAvatar/1" to "22" and their locked variants
// "HeroAvatar/<id>lock" as sprite recipes in each hero's model colours.
//
//   gen_avatars [--check] [REPO_ROOT]
//
// REPO_ROOT defaults to the folder above CELLBOUND_CONTENT_DIR. With --check nothing is written;
// the program exits non-zero when a committed file differs from what it would write.
#include "content/generated_files.h"
#include "content/hero_avatars.h"

int main(int argc, char** argv) {
    return GeneratedContent::Main(argc, argv, "gen_avatars", "hero avatars", HeroAvatarContent::Generate);
}
