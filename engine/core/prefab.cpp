// Building hierarchies from JSON (templates, scenes) and copying live ones (Instantiate).
#include <deque>

#include "engine/core/resources.h"
#include "engine/core/types.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

namespace {

// Where references inside a built hierarchy are resolved: a template root, or a scene's roots.
struct Scope {
    // At most one of the two is set. With both null, Builder::Node makes the object it creates the
    // root.
    GameObject* root = nullptr;
    const std::vector<GameObject*>* sceneRoots = nullptr;
};

Component* ComponentNamed(GameObject* go, std::string_view typeName) {
    for (auto& c : go->components()) {
        const TypeInfo* info = Types::Of(*c);
        if (info && info->name == typeName) return c.get();
    }
    return nullptr;
}

// Turns a JSON reference into a live object while fields are read. The shapes are tried in the
// order node, ref, prefab, ext, and the first that fits decides: a path that leads nowhere gives
// null and the later shapes are not tried.
class BuildScope : public RefScope {
public:
    explicit BuildScope(Scope s) : scope_(s) {}

    Object* Resolve(const Json& j) override {
        if (!j.is_object()) return nullptr;
        if (auto it = j.find("node"); it != j.end() && it->is_array()) {
            // Follows child indexes down from the scope's root: [1, 0] is the first child of the
            // second child, and an empty list is the root itself. In a scene scope root is null,
            // so such references give null.
            GameObject* go = scope_.root;
            for (auto& idx : *it) {
                if (!go || !idx.is_number_integer()) return nullptr;
                Transform* child = go->transform()->GetChild(idx.get<int>());
                go = child ? child->gameObject() : nullptr;
            }
            if (!go) return nullptr;
            int ci = j.value("ci", -1);
            if (ci < 0) return go;
            return ci < static_cast<int>(go->components().size()) ? go->components()[ci].get() : nullptr;
        }
        if (auto it = j.find("ref"); it != j.end() && it->is_string()) {
            GameObject* go = FindPath(it->get<std::string>());
            if (!go) {
                Log::Warning("Unresolved reference \"" + it->get<std::string>() + "\"");
                return nullptr;
            }
            if (auto c = j.find("component"); c != j.end() && c->is_string()) return ComponentNamed(go, c->get<std::string>());
            return go;
        }
        if (auto it = j.find("prefab"); it != j.end() && it->is_string()) {
            GameObject* go = Resources::LoadTemplate(it->get<std::string>());
            if (go) {
                if (auto c = j.find("component"); c != j.end() && c->is_string()) return ComponentNamed(go, c->get<std::string>());
            }
            return go;
        }
        // An instance id of an object outside the copied tree, as CopyScope writes it; it means
        // something only while that object exists in this run.
        if (auto it = j.find("ext"); it != j.end() && it->is_number_integer()) return FindObjectById(it->get<int>());
        return nullptr;
    }

    OrderedJson Encode(const Object*) override { return nullptr; }

private:
    GameObject* FindPath(const std::string& path) {
        // For "A/B/C" the first root named "A" is taken and "B/C" is looked up beneath it. If that
        // fails, no other root of the same name is tried.
        if (scope_.sceneRoots) {
            auto slash = path.find('/');
            std::string first = path.substr(0, slash);
            for (GameObject* r : *scope_.sceneRoots)
                if (r->name() == first) {
                    if (slash == std::string::npos) return r;
                    Transform* t = r->transform()->Find(std::string_view(path).substr(slash + 1));
                    return t ? t->gameObject() : nullptr;
                }
            return nullptr;
        }
        if (!scope_.root) return nullptr;
        if (path.empty() || path == ".") return scope_.root;
        Transform* t = scope_.root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    Scope scope_;
};

// The writing counterpart of BuildScope: it encodes references while a hierarchy is serialized, so
// that those within the copied tree will point into the copy and those leading out keep their
// target.
class CopyScope : public RefScope {
public:
    explicit CopyScope(const GameObject* root) : root_(root) {}
    Object* Resolve(const Json&) override { return nullptr; }
    OrderedJson Encode(const Object* target) override {
        const GameObject* go = dynamic_cast<const GameObject*>(target);
        int ci = -1;
        if (!go) {
            auto* c = dynamic_cast<const Component*>(target);
            if (!c) return OrderedJson{{"ext", target->GetInstanceID()}};
            go = c->gameObject();
            const auto& list = go->components();
            for (std::size_t i = 0; i < list.size(); ++i)
                if (list[i].get() == c) ci = static_cast<int>(i);
        }
        // Index path from the root, if the target lies inside the copied hierarchy.
        std::vector<int> path;
        // Climbs from the target until it meets root_, noting each sibling index. Running out of
        // parents, with t null, means the target lies outside the copied tree.
        const Transform* t = go->transform();
        while (t && t->gameObject() != root_) {
            path.push_back(t->GetSiblingIndex());
            t = t->parent();
        }
        if (!t) {
            std::string prefab = Resources::PathOf(go);
            if (!prefab.empty() && go->transform()->parent() == nullptr && ci < 0) return OrderedJson{{"prefab", prefab}};
            return OrderedJson{{"ext", target->GetInstanceID()}};
        }
        // The climb gathers indexes from the bottom up, while Resolve walks from the top down: the
        // first child of the second child is collected as [0, 1] and written as [1, 0].
        std::reverse(path.begin(), path.end());
        OrderedJson j{{"node", path}};
        if (ci >= 0) j["ci"] = ci;
        return j;
    }

private:
    const GameObject* root_;
};

// Writes one GameObject and, by recursion, its children, in the form Builder::Node reads. The
// transform goes under its own key since Node treats it apart from the other components.
OrderedJson SerializeNode(const GameObject* go, CopyScope& scope) {
    OrderedJson j;
    j["name"] = go->name();
    j["tag"] = go->tag();
    j["layer"] = go->layer();
    j["active"] = go->activeSelf();
    OrderedJson comps = OrderedJson::array();
    for (auto& c : go->components()) {
        const TypeInfo* info = Types::Of(*c);
        if (!info) {
            Log::Error("Cannot copy a component of an unregistered type on " + go->name());
            continue;
        }
        OrderedJson cj;
        cj["type"] = info->name;
        info->write(*c, cj, &scope);
        // A component's own field named "type" would overwrite its type name; it travels as "$type".
        if (!cj["type"].is_string() || cj["type"].get<std::string>() != info->name) {
            cj["$type"] = std::move(cj["type"]);
            cj["type"] = info->name;
        }
        if (c.get() == go->transform())
            j["transform"] = cj;
        else
            comps.push_back(std::move(cj));
    }
    j["components"] = std::move(comps);
    OrderedJson children = OrderedJson::array();
    for (Transform* t : go->transform()->children()) children.push_back(SerializeNode(t->gameObject(), scope));
    j["children"] = std::move(children);
    return j;
}

// A component waiting for its fields. json is a borrowed pointer into the source node, expanded or
// renamedFields, all of which must outlive ReadFields.
struct PendingRead {
    Component* component;
    const Json* json;
    const TypeInfo* info;
    Scope scope;
};

// Builds in two passes. Node creates the objects and attaches components, queueing each one's
// JSON; ReadFields then fills them in, when the whole tree exists, so that a reference can point
// to a node that comes later.
struct Builder {
    int scene;
    std::deque<Json> expanded;  // stable storage for template instances spliced into the tree
    std::vector<PendingRead> pending;
    const std::vector<GameObject*>* sceneRoots = nullptr;
    // Copies of component nodes whose field "type" came as "$type"; a deque keeps them in place.
    std::deque<Json> renamedFields;

    GameObject* Node(const Json& node, Transform* parent, Scope scope) {
        if (auto p = node.find("prefab"); p != node.end() && p->is_string()) {
            GameObject* asset = Resources::LoadTemplate(p->get<std::string>());
            if (!asset) {
                Log::Warning("Missing template \"" + p->get<std::string>() + "\"");
            } else {
                // The instance is the template's tree with this node's overrides on its root.
                Json inst = World::Serialize(asset);
                // Node applies position, rotation and scale after the serialized transform, so a
                // value given here wins over the template's.
                for (const char* key : {"name", "tag", "layer", "active", "position", "rotation", "scale"})
                    if (node.contains(key)) inst[key] = node[key];
                // Extras go at the end, which leaves the indexes in the template's own node and ci
                // references unchanged.
                if (auto extra = node.find("components"); extra != node.end() && extra->is_array())
                    for (auto& c : *extra) inst["components"].push_back(c);
                if (auto extra = node.find("children"); extra != node.end() && extra->is_array())
                    for (auto& c : *extra) inst["children"].push_back(c);
                // Makes the instance the root of its own scope: its node paths count from it, not
                // from the object that contains it. Added components and children resolve there
                // too.
                inst["$scope"] = true;
                expanded.push_back(std::move(inst));
                return Node(expanded.back(), parent, scope);
            }
        }
        GameObject* go = World::NewObject(node.value("name", std::string("GameObject")), scene);
        if (node.value("$scope", false) || (!scope.root && !scope.sceneRoots)) scope = Scope{go, nullptr};
        if (auto it = node.find("tag"); it != node.end() && it->is_string()) go->setTag(it->get<std::string>());
        if (auto it = node.find("layer"); it != node.end() && it->is_number_integer()) go->setLayer(it->get<int>());
        if (auto it = node.find("active"); it != node.end() && it->is_boolean() && !it->get<bool>()) {
            // Inactive before it is linked in, so no callbacks run for it.
            go->SetActive(false);
        }
        if (parent) go->transform()->SetParent(parent, false);
        if (auto it = node.find("transform"); it != node.end() && it->is_object()) {
            // A transform of another type (a rect transform) replaces the plain one.
            std::string type = it->value("type", std::string("Transform"));
            const TypeInfo* info = Types::Find(type);
            if (!info) {
                Log::Error("Unknown transform type \"" + type + "\" on " + go->name());
            } else {
                if (type != "Transform") World::AttachComponent(go, info->create());
                // Transform fields are read at once and with no scope, so read is given nothing to
                // resolve references with.
                info->read(*go->transform(), *it, nullptr);
            }
        }
        Transform* t = go->transform();
        if (auto it = node.find("position"); it != node.end()) t->setLocalPosition(detail::ReadVector3(*it, {}));
        if (auto it = node.find("rotation"); it != node.end())
            t->setLocalRotation(detail::ReadQuaternion(*it, Quaternion::identity()));
        if (auto it = node.find("scale"); it != node.end()) t->setLocalScale(detail::ReadVector3(*it, Vector3::one()));
        if (auto it = node.find("components"); it != node.end() && it->is_array()) {
            for (auto& cj : *it) {
                std::string type = cj.value("type", std::string());
                const TypeInfo* info = Types::Find(type);
                if (!info) {
                    Log::Error("Unknown component type \"" + type + "\" on " + go->name());
                    continue;
                }
                Component* c = World::AttachComponent(go, info->create());
                const Json* fields = &cj;
                if (auto field = cj.find("$type"); field != cj.end()) {
                    // {"type": "Light", "$type": 2} becomes a copy with type 2, the field's own
                    // value; "Light" has already served to find info. The source node is const and
                    // stays as it was.
                    Json& renamed = renamedFields.emplace_back(cj);
                    renamed["type"] = *field;
                    fields = &renamed;
                }
                pending.push_back({c, fields, info, scope});
            }
        }
        if (auto it = node.find("children"); it != node.end() && it->is_array())
            for (auto& child : *it) Node(child, t, scope);
        return go;
    }

    // Each read gets the scope its component was built in, so components from a nested template
    // and from the outer tree resolve against different roots.
    void ReadFields() {
        for (auto& p : pending) {
            BuildScope s(p.scope);
            p.info->read(*p.component, *p.json, &s);
        }
        pending.clear();
    }
};

}  // namespace

OrderedJson World::Serialize(const GameObject* root) {
    CopyScope scope(root);
    return SerializeNode(root, scope);
}

GameObject* World::Build(const Json& node, const BuildOptions& options) {
    Builder b{options.scene, {}, {}, nullptr, {}};
    GameObject* go = b.Node(node, options.parent, Scope{});
    b.ReadFields();
    if (options.callLifecycle && !go->isAsset()) Activate(go);
    return go;
}

std::vector<GameObject*> World::BuildScene(const Json& objects, int scene) {
    std::vector<GameObject*> roots;
    Builder b{scene, {}, {}, &roots, {}};
    // roots is still growing while nodes are built. The queued scopes hold its address and are
    // used only in ReadFields, so an object can refer to a root that comes after it.
    if (objects.is_array())
        for (auto& node : objects) roots.push_back(b.Node(node, nullptr, Scope{nullptr, &roots}));
    b.ReadFields();
    // Activation waits until every root is built and read, so callbacks in one root can find the
    // others complete.
    for (GameObject* go : roots) Activate(go);
    return roots;
}

// Copies by serializing and rebuilding, with activation held back until the parent, position and
// rotation are set, so start-up callbacks see the copy in its final place. A null original gives
// null.
GameObject* InstantiateObject(const GameObject* original, Transform* parent, bool worldPositionStays,
                              const Vector3* position, const Quaternion* rotation) {
    if (!original) return nullptr;
    Json j = World::Serialize(original);
    j["name"] = original->name() + "(Clone)";
    GameObject* go = World::Build(j, {World::ActiveScene(), nullptr, false});
    if (parent) go->transform()->SetParent(parent, worldPositionStays);
    if (position) go->transform()->setPosition(*position);
    if (rotation) go->transform()->setRotation(*rotation);
    World::ActivateObject(go);
    return go;
}

}  // namespace engine
