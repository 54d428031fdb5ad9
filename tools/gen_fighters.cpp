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
// The templates and the tuning live in content/fighter_templates.cpp, so the content tests run the
// same check. Tuning, in short (the full rule heads that file):
//   - heroes: the card texts of health and attack; "nK" texts become the previous hero's value
//     times the kind's last exact growth ratio, kept inside the card's range;
//   - enemies: enemy n is hero n's shape times a factor, fitted so that on the ordinary levels where
//     n stands the enemy side's strength (sum of health x sum of damage per second) is 0.45 of a
//     model player's who buys the cheaper hero with all its money and merges at once;
//   - bosses: stronger multiplier ids go to themes that meet a relatively stronger player, and each
//     boss's attackCD makes it as strong as the model player at its first level.
#include "content/fighter_templates.h"
#include "content/generated_files.h"

int main(int argc, char** argv) {
    return GeneratedContent::Main(argc, argv, "gen_fighters", "fighter templates", FighterContent::Generate,
                                  FighterContent::TuningSummary);
}
