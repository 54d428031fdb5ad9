#pragma once
// The scripted player behind --autoplay: plays levels of a started game through the same input
// path as a person (taps on buttons, drags between cells), one printed line per level.
#include <iosfwd>

namespace app {

class Gallery;

// Game time a level may take, from its preparation to the next one, before the run gives up.
inline constexpr double kLevelTimeLimit = 180.0;

// Plays `levels` levels: each preparation buys the cheaper hero while the money allows, merges
// equal heroes until none is left, fights, and moves on past the summary (the claim is skipped);
// the first-run tutorial is tapped through as it asks. Prints "level L: WIN|LOSE money M heroes
// H" to `out` once the next level is ready. Returns 0 when all were played, 1 (with the reason on
// `err`) when a level did not end in time or the player found nothing to do. With a gallery, the
// player lets it picture each screen before acting and takes the detours it asks for.
int Autoplay(int levels, std::ostream& out, std::ostream& err, Gallery* gallery = nullptr);

}  // namespace app
