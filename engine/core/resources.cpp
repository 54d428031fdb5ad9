/*
 * Loads templates, text files and settings assets by content path and caches them, so a second
 * request returns the same pointer. A request looks in its cache map first, then checks the path,
 * reads the file under Root() and stores the result. Reference fields in settings assets come back
 * into LoadTemplate through the scope from AssetRefs, so one load can start another. UnloadAll
 * ends the life of the cached objects.
 */
#include "engine/core/resources.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

namespace {
// Templates are raw pointers that UnloadAll passes to Destroy, while texts and assets belong to
// their maps. std::less<> lets find take a string_view without building a string.
struct Cache {
    std::filesystem::path root;
    std::map<std::string, GameObject*, std::less<>> templates;
    std::vector<std::string> building;  // templates being built, outermost first
    std::map<std::string, std::unique_ptr<TextAsset>, std::less<>> texts;
    std::map<std::string, std::unique_ptr<ScriptableObject>, std::less<>> assets;
};
Cache& C() {
    static Cache c;
    return c;
}

std::filesystem::path DefaultRoot() {
    // The environment variable wins over the build-time macro of the same name; set but empty
    // counts as unset.
    if (const char* env = std::getenv("CELLBOUND_CONTENT_DIR"); env && *env)
        return std::filesystem::path(env) / "resources";
    return std::filesystem::path(CELLBOUND_CONTENT_DIR) / "resources";
}

// Resource paths are content names, never file-system paths: no "..", no absolute paths.
bool SafePath(std::string_view path) {
    if (path.empty() || path.front() == '/' || path.find('\\') != std::string_view::npos) return false;
    std::size_t start = 0;
    // The <= lets a trailing slash be seen: for "a/" the second round starts at 2, the size, finds
    // an empty part and rejects the path.
    while (start <= path.size()) {
        auto end = path.find('/', start);
        std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part == ".." || part == "." || part.empty()) return false;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return true;
}

bool ReadFile(const std::filesystem::path& p, std::string& out) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}
}  // namespace

void RegisterObjectId(Object* o);
void UnregisterObjectId(Object* o);

ScriptableObject::ScriptableObject() { RegisterObjectId(this); }
// A copy is an object of its own, so it registers itself too, and its destructor has a
// registration to undo.
ScriptableObject::ScriptableObject(const ScriptableObject& other) : Object(other) { RegisterObjectId(this); }
ScriptableObject::~ScriptableObject() { UnregisterObjectId(this); }

void Resources::SetRoot(std::filesystem::path root) { C().root = std::move(root); }

const std::filesystem::path& Resources::Root() {
    if (C().root.empty()) C().root = DefaultRoot();
    return C().root;
}

bool Resources::ReadJson(std::string_view path, Json& out) {
    if (!SafePath(path)) {
        Log::Warning("Invalid resource path \"" + std::string(path) + "\"");
        return false;
    }
    std::string text;
    auto file = Root() / (std::string(path) + ".json");
    if (!ReadFile(file, text)) return false;
    std::string why;
    out = TryParseJson(text, &why, {.allowComments = true});
    if (out.is_discarded()) {
        Log::Error("Malformed JSON in resource \"" + std::string(path) + "\" (" + file.string() + "): " + why);
        return false;
    }
    return true;
}

GameObject* Resources::LoadTemplate(std::string_view path) {
    auto& c = C();
    if (auto it = c.templates.find(path); it != c.templates.end()) return it->second;
    // A template that names itself, directly or through others, would be built for ever.
    if (std::find(c.building.begin(), c.building.end(), path) != c.building.end()) {
        // With "A" building "B" and "B" naming "A", building holds A and B, and the chain reads
        // "A" -> "B" -> "A".
        std::string chain;
        for (const std::string& p : c.building) chain += "\"" + p + "\" -> ";
        Log::Error("Template refers to itself: " + chain + "\"" + std::string(path) + "\"; the reference is left empty");
        return nullptr;
    }
    Json j;
    if (!ReadJson(path, j)) {
        Log::Warning("Resource not found: \"" + std::string(path) + "\"");
        return nullptr;
    }
    c.building.emplace_back(path);
    GameObject* go = nullptr;
    try {
        go = World::Build(j, {World::kAssetScene, nullptr, false});
    } catch (...) {
        // Without this pop a failed build would leave the path in building, and the next request
        // for it would be reported as a self-reference.
        c.building.pop_back();
        throw;
    }
    c.building.pop_back();
    c.templates.emplace(std::string(path), go);
    return go;
}

TextAsset* Resources::LoadText(std::string_view path) {
    auto& c = C();
    if (auto it = c.texts.find(path); it != c.texts.end()) return it->second.get();
    if (!SafePath(path)) return nullptr;
    // The first extension that can be read wins: with both HeroDesc.txt and HeroDesc.csv present,
    // the .txt is returned.
    for (const char* ext : {".txt", ".csv", ".json", ".bytes"}) {
        std::string text;
        if (ReadFile(Root() / (std::string(path) + ext), text)) {
            auto asset = std::make_unique<TextAsset>();
            asset->setName(std::string(path));
            asset->text = std::move(text);
            TextAsset* raw = asset.get();
            c.texts.emplace(std::string(path), std::move(asset));
            return raw;
        }
    }
    Log::Warning("Text resource not found: \"" + std::string(path) + "\"");
    return nullptr;
}

std::string Resources::PathOf(const GameObject* asset) {
    for (auto& [path, go] : C().templates)
        if (go == asset) return path;
    return {};
}

ScriptableObject* Resources::Cached(std::string_view path) {
    auto it = C().assets.find(path);
    return it == C().assets.end() ? nullptr : it->second.get();
}

// Replaces, and so destroys, an asset already kept under this path; LoadAsset gets here only after
// Cached found none.
void Resources::Keep(std::string_view path, std::unique_ptr<ScriptableObject> asset) {
    C().assets[std::string(path)] = std::move(asset);
}

RefScope* Resources::AssetRefs() {
    class AssetScope final : public RefScope {
    public:
        // Returns the template's root, or with "component" the first root component whose
        // registered type name matches; a name that matches none gives null, not the root.
        Object* Resolve(const Json& j) override {
            if (!j.is_object()) return nullptr;
            auto it = j.find("prefab");
            if (it == j.end() || !it->is_string()) return nullptr;
            GameObject* go = Resources::LoadTemplate(it->get<std::string>());
            if (!go) return nullptr;
            auto c = j.find("component");
            if (c == j.end() || !c->is_string()) return go;
            for (auto& comp : go->components()) {
                const TypeInfo* info = Types::Of(*comp);
                if (info && info->name == c->get<std::string>()) return comp.get();
            }
            return nullptr;
        }
        OrderedJson Encode(const Object* target) override {
            const auto* go = dynamic_cast<const GameObject*>(target);
            std::string path = go ? Resources::PathOf(go) : std::string();
            if (!path.empty()) return OrderedJson{{"prefab", path}};
            return OrderedJson{{"instanceID", target->GetInstanceID()}};
        }
    };
    static AssetScope scope;
    return &scope;
}

void Resources::UnloadAll() {
    auto& c = C();
    for (auto& [path, go] : c.templates) Destroy(go);
    c.templates.clear();
    // Texts and assets are still alive while the queue is processed for the templates; pointers
    // from LoadText or LoadAsset dangle after the clears below.
    World::ProcessDestroyQueue();
    c.texts.clear();
    c.assets.clear();
    // An empty root makes the next Root() call work out the default again, so an earlier SetRoot
    // is forgotten.
    c.root.clear();
}

}  // namespace engine
