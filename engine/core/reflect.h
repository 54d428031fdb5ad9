#pragma once
#include "engine/core/for_each.h"

// Declares the fields that templates, save files and copies carry, in declaration order:
//   struct Data { int level = 0; float speed = 1; ENGINE_FIELDS(level, speed) };
// A class with a reflected base lists the base first: ENGINE_FIELDS_WITH_BASE(Base, a, b).
#define ENGINE_FIELD_(f) v_(#f, f);
#define ENGINE_FIELDS(...) \
    template <class V_>    \
    void Reflect(V_& v_) { \
        ENGINE_FOR_EACH(ENGINE_FIELD_, __VA_ARGS__) \
    }
#define ENGINE_FIELDS_WITH_BASE(Base, ...) \
    template <class V_>                    \
    void Reflect(V_& v_) {                 \
        Base::Reflect(v_);                 \
        ENGINE_FOR_EACH(ENGINE_FIELD_, __VA_ARGS__) \
    }
// A derived class that adds no field of its own.
#define ENGINE_NO_FIELDS(Base) \
    template <class V_>        \
    void Reflect(V_& v_) {     \
        Base::Reflect(v_);     \
    }

namespace engine {

struct NullVisitor {
    template <class T>
    void operator()(const char*, T&) {}
};

template <class T>
concept Reflectable = requires(T& t, NullVisitor& v) { t.Reflect(v); };

}  // namespace engine
