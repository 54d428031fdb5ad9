#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "engine/core/json_codec.h"

namespace engine {

// Component types by name, so templates and scenes can create them and fill their fields.
struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, const Json&, RefScope*)> read;
    std::function<void(Component&, OrderedJson&, RefScope*)> write;
};

class Types {
public:
    template <class T>
    static void Register(std::string name) {
        TypeInfo info;
        info.name = std::move(name);
        info.type = typeid(T);
        info.create = [] { return MakeComponent<T>(); };
        info.read = [](Component& c, const Json& j, RefScope* s) {
            JsonReader r{j, s};
            static_cast<T&>(c).Reflect(r);
        };
        info.write = [](Component& c, OrderedJson& j, RefScope* s) {
            JsonWriter w{j, s};
            static_cast<T&>(c).Reflect(w);
        };
        Add(std::move(info));
    }
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Of(const Component& c);

private:
    static void Add(TypeInfo info);
};

// The engine's own component types; the framework and the game register theirs likewise.
void RegisterEngineTypes();

}  // namespace engine
