#pragma once
// A text label placed in the world (not on a canvas): overhead level numbers, floating reward
// texts. The text may carry the rich-text tags of engine/render/rich_text.h.
#include <string>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/tween/shortcuts.h"

namespace engine {

class TextMesh : public Behaviour, public Fadeable {
public:
    std::string text;
    float fontSize = 36;
    Color color = Color::white();
    bool richText = true;

    float fadeAlpha() const override { return color.a; }
    void setFadeAlpha(float alpha) override { color.a = alpha; }

    ENGINE_FIELDS_WITH_BASE(Behaviour, text, fontSize, color, richText)
};

}  // namespace engine
