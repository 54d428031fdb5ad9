// gen_fighters: writes every fighter template the board loads (heroes "Prefabs/Characters/1" to
// "22", enemies "Enemy1" to "Enemy9" and "Enemy12" to "Enemy20", bosses "Boss0" to "Boss11"), their
// impact, death, win, coin-burst and block effects, their materials and sounds, and the overhead
// panel's sprites (stars, level frames "Frames/0" to "Frames/10", bars).
//
//   gen_fighters [--check] [REPO_ROOT]
//
// REPO_ROOT defaults to the folder above CELLBOUND_CONTENT_DIR. With --check nothing is written;
// the program exits non-zero when a committed file differs from what it would write.
//
// The templates and their rule live in content/fighter_templates.cpp, the shipped tuning in
// content/fighter_tuning.cpp (written by tools/tune_fighters from real play of the scripted
// player), so the content tests run the same check. In short:
//   - heroes: the card texts of health and attack; "nK" texts become the previous hero's value
//     times the kind's last exact growth ratio, kept inside the card's range;
//   - enemies: enemy n is hero n's shape times the tuning's factor for n;
//   - bosses: the tuning gives each boss template its multiplier id and attackCD.
#include "content/fighter_templates.h"
#include "content/generated_files.h"

int main(int argc, char** argv) {
    return GeneratedContent::Main(argc, argv, "gen_fighters", "fighter templates",
                                  [] { return FighterContent::Generate(); }, FighterContent::TuningSummary);
}
