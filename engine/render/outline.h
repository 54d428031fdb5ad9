#pragma once
#include "engine/core/game_object.h"
#include "engine/math/color.h"

namespace engine {

// An outline drawn around the meshes of this object and its children while enabled.
class Outline : public Behaviour {
public:
    enum class Mode { OutlineAll, OutlineVisible, OutlineHidden, OutlineAndSilhouette, SilhouetteOnly };

    Mode OutlineMode = Mode::OutlineAll;
    Color OutlineColor = Color::white();
    // In pixels; the drawer clamps it to [0, 10].
    float OutlineWidth = 2;

    ENGINE_FIELDS_WITH_BASE(Behaviour, OutlineMode, OutlineColor, OutlineWidth)
};

}  // namespace engine
