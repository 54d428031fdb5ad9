#pragma once
// The summary screen shown after a fight. Only its showing is here so far; the reward, the wheel
// and the next-level routine come with the screen itself.
#include "engine/core/game_object.h"

class SumupCanvasController : public engine::Behaviour {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)

    // Shows the screen and lets it take taps.
    void Show();
};
