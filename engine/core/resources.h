#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/game_object.h"
#include "engine/core/json_codec.h"

namespace engine {

class TextAsset : public Object {
public:
    std::string text;
};

// A settings asset: plain reflected fields, loaded from "<path>.json" under the resources folder.
// Assets are registered by instance id like scene objects, so copies of objects that refer to them
// (Instantiate) keep the reference.
class ScriptableObject : public Object {
public:
    ScriptableObject();
    ScriptableObject(const ScriptableObject& other);
    ~ScriptableObject() override;

    template <class V_>
    void Reflect(V_&) {}
};

// Content by resource path under content/resources: templates ("Prefabs/Characters/12" from
// Prefabs/Characters/12.json), text ("HeroDesc" from HeroDesc.txt or .csv) and settings assets.
// Loaded once and kept until the world is reset.
class Resources {
public:
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();

    static GameObject* LoadTemplate(std::string_view path);
    static TextAsset* LoadText(std::string_view path);
    template <class T>
    static T* LoadAsset(std::string_view path);

    template <class T>
    static T* Load(std::string_view path) {
        if constexpr (std::is_same_v<T, GameObject>) {
            return LoadTemplate(path);
        } else if constexpr (std::is_same_v<T, TextAsset>) {
            return LoadText(path);
        } else if constexpr (std::is_base_of_v<ScriptableObject, T>) {
            return LoadAsset<T>(path);
        } else {
            // A component of a template, as in Load<BotController>("Prefabs/...").
            GameObject* go = LoadTemplate(path);
            return go ? go->GetComponent<T>() : nullptr;
        }
    }

    // Lets reference fields of type Ref<T> name an asset by path: {"asset": "Materials/Red"}.
    template <class T>
    static void RegisterAssetType() {
        RegisterAssetLoader(typeid(T), [](std::string_view path) -> Object* { return Load<T>(path); });
    }

    // Path of a template object loaded by LoadTemplate, or empty.
    static std::string PathOf(const GameObject* asset);
    static void UnloadAll();

    // Parsed JSON of "<path>.json", or null (with a warning) when missing or malformed.
    static bool ReadJson(std::string_view path, Json& out);

    // How a settings asset's reference fields are read: {"prefab": path} names a template,
    // with "component": type name for one of its root's components.
    static RefScope* AssetRefs();

private:
    static ScriptableObject* Cached(std::string_view path);
    static void Keep(std::string_view path, std::unique_ptr<ScriptableObject> asset);
};

template <class T>
T* Resources::LoadAsset(std::string_view path) {
    if (auto* cached = Cached(path)) return dynamic_cast<T*>(cached);
    Json j;
    if (!ReadJson(path, j)) return nullptr;
    auto asset = std::make_unique<T>();
    asset->setName(std::string(path.substr(path.rfind('/') == std::string_view::npos ? 0 : path.rfind('/') + 1)));
    ReadValue(j, *asset, AssetRefs());
    T* raw = asset.get();
    Keep(path, std::move(asset));
    return raw;
}

}  // namespace engine
