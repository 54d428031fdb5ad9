#pragma once
// A sprite: a sprite recipe (engine/render/sprite_recipe.h) loaded by resource path, so image and
// renderer fields can name it as "HeroAvatar/3" (content/resources/HeroAvatar/3.json).
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/render/sprite_recipe.h"

namespace engine {

class Sprite : public Object {
public:
    Sprite();
    ~Sprite() override;

    const SpriteRecipe& recipe() const { return recipe_; }
    // Empty for sprites made at run time.
    const std::string& resourcePath() const { return path_; }

    // Loaded once and kept until the world is reset. A missing or malformed file gives null and a
    // warning (the caller's image then shows no sprite).
    static Sprite* Load(std::string_view path);
    // Made at run time (tests, generated art); kept until the world is reset.
    static Sprite* Create(std::string name, SpriteRecipe recipe);

private:
    SpriteRecipe recipe_;
    std::string path_;
};

}  // namespace engine
