/*
 * Owns loaded and run-time sprites in one shared store and hands out raw pointers, which hold
 * until the reset hook empties that store. Load returns the same sprite for a repeated path, while
 * Create makes a new one on every call.
 */
#include "engine/ui/sprite.h"

#include <map>
#include <memory>
#include <vector>

#include "engine/core/reset.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

namespace {
struct Sprites {
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> loaded;
    // Held by pointer so that addresses already given out survive growth of the vector.
    std::vector<std::unique_ptr<Sprite>> made;
};
Sprites& S() {
    static Sprites s;
    return s;
}
const ResetHook reset([] { S() = Sprites{}; });
}  // namespace

// Named by id in copies of objects that refer to run-time sprites, like scene objects.
Sprite::Sprite() { RegisterObjectId(this); }
Sprite::~Sprite() { UnregisterObjectId(this); }

Sprite* Sprite::Load(std::string_view path) {
    auto& s = S();
    if (auto it = s.loaded.find(path); it != s.loaded.end()) return it->second.get();
    Json j;
    // A failure is not cached, so the next Load of the path tries and warns again.
    if (!Resources::ReadJson(path, j)) {
        Log::Warning("Sprite not found: \"" + std::string(path) + "\"");
        return nullptr;
    }
    auto sprite = std::make_unique<Sprite>();
    try {
        sprite->recipe_ = SpriteRecipeFromJson(nlohmann::json::parse(j.dump()));
    } catch (const SpriteRecipeError& e) {
        Log::Warning("Sprite \"" + std::string(path) + "\": " + e.what());
        return nullptr;
    }
    sprite->path_ = std::string(path);
    // "HeroAvatar/3" is named "3"; a path without a slash is the whole name.
    const auto slash = path.rfind('/');
    sprite->setName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    Sprite* raw = sprite.get();
    s.loaded.emplace(std::string(path), std::move(sprite));
    return raw;
}

Sprite* Sprite::Create(std::string name, SpriteRecipe recipe) {
    auto sprite = std::make_unique<Sprite>();
    sprite->setName(std::move(name));
    sprite->recipe_ = std::move(recipe);
    S().made.push_back(std::move(sprite));
    return S().made.back().get();
}

}  // namespace engine
