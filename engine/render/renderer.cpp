/*
 * Manages a renderer's material slots and a line's points. Slots refer to materials that may be
 * shared, and asking for an own material swaps the slot's entry for a copy held in instances_.
 * Every such request goes through OwnCopy, which uses OwnsMaterial to tell copies from shared
 * materials.
 */
#include "engine/render/renderer.h"

#include "engine/log/log.h"

namespace engine {

// instances_ is left out on purpose: the new object does not own the source's copies, so its first
// material() call makes one of its own.
RendererComponent::RendererComponent(const RendererComponent& other)
    : Component(other), sortingOrder(other.sortingOrder), enabled_(other.enabled_), materials_(other.materials_) {}

RendererComponent::~RendererComponent() = default;

Material* RendererComponent::sharedMaterial() const { return materials_.empty() ? nullptr : materials_.front().get(); }

void RendererComponent::setSharedMaterial(Material* m) {
    if (materials_.empty())
        materials_.emplace_back(m);
    else
        materials_.front() = m;
}

std::vector<Material*> RendererComponent::sharedMaterials() const {
    std::vector<Material*> out;
    out.reserve(materials_.size());
    for (auto& m : materials_) out.push_back(m.get());
    return out;
}

// Copies made earlier stay in instances_, so pointers already handed out by material() remain
// valid.
void RendererComponent::setSharedMaterials(const std::vector<Material*>& list) {
    materials_.assign(list.begin(), list.end());
}

bool RendererComponent::OwnsMaterial(const Material* m) const {
    if (!m) return false;
    for (auto& own : instances_)
        if (own.get() == m) return true;
    return false;
}

// `slot` must be an existing index. A material this renderer already owns is returned as it is,
// even if it was set again through a setter. Two slots sharing one material end up with two
// separate copies.
Material* RendererComponent::OwnCopy(std::size_t slot) {
    Material* current = materials_[slot].get();
    if (current && OwnsMaterial(current)) return current;
    std::unique_ptr<Material> copy;
    if (current) {
        copy = Material::InstanceOf(*current);
    } else {
        copy = std::make_unique<Material>();
        copy->setName("Default-Material (Instance)");
    }
    Material* raw = copy.get();
    // Growing this vector moves only the unique_ptrs, not the materials, so raw pointers given out
    // before stay good.
    instances_.push_back(std::move(copy));
    materials_[slot] = raw;
    return raw;
}

Material* RendererComponent::material() {
    // OwnCopy needs a slot to fill. materials() adds none, so it returns an empty list for a
    // renderer without slots.
    if (materials_.empty()) materials_.emplace_back(nullptr);
    return OwnCopy(0);
}

std::vector<Material*> RendererComponent::materials() {
    std::vector<Material*> out;
    out.reserve(materials_.size());
    for (std::size_t i = 0; i < materials_.size(); ++i) out.push_back(OwnCopy(i));
    return out;
}

void LineRenderer::setPositionCount(int count) { positions_.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index < 0 || index >= positionCount()) {
        Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " is outside 0.." +
                   std::to_string(positionCount() - 1) + " on " + (gameObject() ? gameObject()->name() : name()));
        return;
    }
    positions_[static_cast<std::size_t>(index)] = position;
}

// An index out of range quietly gives the origin, whereas SetPosition logs an error.
Vector3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vector3::zero();
    return positions_[static_cast<std::size_t>(index)];
}

}  // namespace engine
