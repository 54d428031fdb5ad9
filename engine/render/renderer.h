#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/render/material.h"

namespace engine {

// What makes an object visible (the base of the mesh, sprite and line renderers; the drawing
// backend is engine::Renderer in canvas.h). The renderer refers to shared materials (assets); material() gives
// this renderer its own copy on first use, so changing it changes only this object.
class RendererComponent : public Component {
public:
    RendererComponent() = default;
    // A copy refers to the same materials; it makes its own copies when it needs them.
    RendererComponent(const RendererComponent& other);
    ~RendererComponent() override;

    bool enabled() const { return enabled_; }
    void setEnabled(bool value) { enabled_ = value; }

    // The first material slot as it is, possibly shared with other renderers; null when empty.
    Material* sharedMaterial() const;
    void setSharedMaterial(Material* m);
    std::vector<Material*> sharedMaterials() const;
    void setSharedMaterials(const std::vector<Material*>& list);

    // This renderer's own copy of the first material, made on first use (of a plain default
    // material when the slot is empty). Later calls return the same copy.
    Material* material();
    // Same as setSharedMaterial: the next material() call copies `m` again.
    void setMaterial(Material* m) { setSharedMaterial(m); }
    // Own copies of every slot, made as material() makes the first.
    std::vector<Material*> materials();

    // True when `m` is a copy this renderer made for itself.
    bool OwnsMaterial(const Material* m) const;

    int sortingOrder = 0;

    template <class V_>
    void Reflect(V_& v_) {
        v_("enabled", enabled_);
        v_("materials", materials_);
        v_("sortingOrder", sortingOrder);
    }

private:
    Material* OwnCopy(std::size_t slot);

    bool enabled_ = true;
    std::vector<Ref<Material>> materials_;
    // Copies made by material(); kept while the renderer lives, since others may refer to them.
    std::vector<std::unique_ptr<Material>> instances_;
};

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Quad, Cone };

// A renderer of a simple built-in shape of the given size (in local units).
class MeshRenderer : public RendererComponent {
public:
    MeshShape shape = MeshShape::Box;
    Vector3 size = Vector3::one();

    ENGINE_FIELDS_WITH_BASE(RendererComponent, shape, size)
};

// A 2D image by resource path, tinted by `color`.
class SpriteRenderer : public RendererComponent {
public:
    std::string sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    ENGINE_FIELDS_WITH_BASE(RendererComponent, sprite, color, flipX, flipY)
};

// A polyline through its positions, with width and colour running from start to end.
class LineRenderer : public RendererComponent {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Keeps the existing points; new ones start at the origin. A negative count counts as 0.
    void setPositionCount(int count);
    // Logs an error and changes nothing for an index outside [0, positionCount).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    const std::vector<Vector3>& positions() const { return positions_; }

    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;
    bool loop = false;

    template <class V_>
    void Reflect(V_& v_) {
        RendererComponent::Reflect(v_);
        v_("positions", positions_);
        v_("startWidth", startWidth);
        v_("endWidth", endWidth);
        v_("startColor", startColor);
        v_("endColor", endColor);
        v_("useWorldSpace", useWorldSpace);
        v_("loop", loop);
    }

private:
    std::vector<Vector3> positions_;
};

}  // namespace engine
