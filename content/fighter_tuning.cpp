// The shipped tuning of the enemies and bosses, written by tools/tune_fighters from real play
// of the scripted player; run that tool to change it (the rule that turns it into templates
// heads content/fighter_templates.cpp).
#include "content/fighter_templates.h"

namespace FighterContent {

const Tuning& ShippedTuning() {
    static const Tuning tuning = {
        // enemy number -> factor on the hero of that number's health and attack
        {{1, 0.8549}, {2, 0.7811}, {3, 0.6314}, {4, 0.3664}, {5, 0.4192}, {6, 0.3122}, {7, 0.1338}, {8, 0.05729}, {9, 0.162},
         {12, 0.8055}, {13, 0.656}, {14, 0.6758}, {15, 0.39}, {16, 0.2569}, {17, 0.1202}, {18, 0.1077}, {19, 0.04609}, {20, 0.207}},
        // boss template k -> {multiplier id, attackCD}
        {{{0, 1.191}, {1, 1.644}, {3, 2.534}, {4, 6.721}, {2, 4.76}, {5, 6.13},
          {8, 8.238}, {10, 7.61}, {9, 8.04}, {11, 2.139}, {7, 20}, {6, 20}}}};
    return tuning;
}

}  // namespace FighterContent
