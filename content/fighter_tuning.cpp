// The shipped tuning of the enemies and bosses, written by tools/tune_fighters from real play
// of the scripted player; run that tool to change it (the rule that turns it into templates
// heads content/fighter_templates.cpp).
#include "content/fighter_templates.h"

namespace FighterContent {

const Tuning& ShippedTuning() {
    static const Tuning tuning = {
        // enemy number -> factor on the hero of that number's health and attack
        {{1, 0.5}, {2, 3.217}, {3, 0.2518}, {4, 0.03571}, {5, 0.5734}, {6, 0.2314}, {7, 0.1301}, {8, 0.05507}, {9, 0.1236},
         {12, 1.038}, {13, 0.6767}, {14, 0.5676}, {15, 0.4467}, {16, 0.4275}, {17, 0.04473}, {18, 0.2054}, {19, 0.05892}, {20, 0.105}},
        // boss template k -> {multiplier id, attackCD}
        {{{0, 0.945}, {1, 2.61}, {3, 3}, {4, 6.42}, {2, 4.76}, {5, 6},
          {8, 7.56}, {10, 7.42}, {9, 7.56}, {11, 1.98}, {7, 20}, {6, 20}}}};
    return tuning;
}

}  // namespace FighterContent
