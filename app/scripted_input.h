#pragma once
// Taps and drags fed through engine::InputFeed at the screen points of controls and board cells,
// exactly as the SDL input feeds a person's finger. Shared by the scripted player and the
// integration tests. Each helper steps the world on fixed 1/60 s frames.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/vector.h"

class MergeController;

namespace app {

inline constexpr double kScriptFrame = 1.0 / 60.0;

// Runs `frames` frames of kScriptFrame.
void StepFrames(int frames = 1);
// Called after every frame the helpers run (the gallery looks at the screens through it); an
// empty function for none. Returns the observer it replaces, so a caller can chain it.
std::function<void()> SetFrameObserver(std::function<void()> observer);

// On screen: there and active in the hierarchy.
inline bool Shown(const engine::GameObject* go) { return go && go->activeInHierarchy(); }
// Shown, and an interface object whose rect lies wholly on the screen (to within a pixel).
bool ShownWhole(const engine::GameObject* go);
// The interface's buttons and labels (with text) that show but not wholly on the screen, by
// their paths from their canvas; what a canvas group makes transparent does not count.
std::vector<std::string> ShownOffScreen();

// The middle of a control's screen rect (y up); false when it has no rect transform.
bool ControlCenter(const engine::GameObject* control, engine::Vector2& out);
// Where a world point shows through the main camera (the origin when there is no camera).
engine::Vector2 ScreenOf(const engine::Vector3& world);
// Where board cell `index` shows on the screen.
engine::Vector2 CellPoint(const MergeController& board, int index);

// The finger down at `p` (one frame), moved to `p` (one frame), lifted (one frame).
void Press(engine::Vector2 p);
void MoveTo(engine::Vector2 p);
void Release();

// Press and release over `p`.
void TapAt(engine::Vector2 p);
// Press and release over the middle of a control; false (nothing fed) when the control is
// missing, inactive in the hierarchy or not an interface object.
bool Tap(const engine::GameObject* control);
// Press on `from`, slide to `to` over `moveFrames` frames, let go.
void Drag(engine::Vector2 from, engine::Vector2 to, int moveFrames = 1);

}  // namespace app
