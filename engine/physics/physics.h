#pragma once
// Ray casts against the colliders of active objects, and the physics step that moves bodies.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace engine {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// Object layers 0..31 by name. The built-in names are "Default" (0), "TransparentFX" (1),
// "Ignore Raycast" (2), "Water" (4) and "UI" (5); a project names others with SetLayerName.
class LayerMask {
  public:
    // -1 for an unknown name.
    static int NameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    static void SetLayerName(int layer, std::string name);
};

class Physics {
  public:
    static constexpr int IgnoreRaycastLayer = 1 << 2;
    static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr int AllLayers = ~0;

    // Default (0, -9.81, 0).
    static Vector3 gravity();
    static void setGravity(const Vector3& g);
    // Whether casts find trigger colliders when asked with UseGlobal; default true.
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool value);

    // The nearest collider the ray enters within maxDistance, on a layer in layerMask. Rays that
    // start inside a collider do not hit that collider. Ties go to the collider created first.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every collider the ray enters, nearest first.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // One physics step of `step` seconds; the frame loop runs it after each step's FixedUpdate.
    static void Simulate(float step);
};

}  // namespace engine
