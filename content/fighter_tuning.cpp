// The shipped tuning of the enemies and bosses, written by tools/tune_fighters from real play
// of the scripted player; run that tool to change it (the rule that turns it into templates
// heads content/fighter_templates.cpp).
#include "content/fighter_templates.h"

namespace FighterContent {

const Tuning& ShippedTuning() {
    static const Tuning tuning = {
        // enemy number -> factor on the hero of that number's health and attack
        {{1, 0.5}, {2, 1.561}, {3, 0.2767}, {4, 0.03686}, {5, 0.499}, {6, 0.2675}, {7, 0.1207}, {8, 0.06365}, {9, 0.15},
         {12, 0.9267}, {13, 0.4809}, {14, 0.4986}, {15, 0.3838}, {16, 0.2886}, {17, 0.09193}, {18, 0.131}, {19, 0.04747}, {20, 0.15}},
        // boss template k -> {multiplier id, attackCD}
        {{{0, 1.19}, {1, 5.23}, {3, 2.38}, {4, 7.42}, {2, 6}, {5, 7.56},
          {8, 9.52}, {10, 7.42}, {9, 7.56}, {11, 2.5}, {7, 20}, {6, 20}}}};
    return tuning;
}

}  // namespace FighterContent
