/*
 * Shows health in two separate ways. HealthManager copies its Source bar under a given transform,
 * loads the value, fits the scale and lists the bar; setHealth then writes the fill, and a bar
 * that is disabled takes itself off the list. HealthBarHandler instead keeps one image in a static
 * slot that its Start fills, so the static calls that set or read the bar work only after that
 * Start has run.
 */
#include "framework/health.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/reset.h"
#include "engine/log/log.h"

namespace Tavo {

engine::SpriteRenderer* Health::spriteRenderer() {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    return _spriteRenderer.get();
}

void Health::setHealth(int value) {
    _health = value;
    if (engine::SpriteRenderer* r = spriteRenderer()) {
        // A bar with no full value has no fill to show; 0 keeps NaN and infinities out of the material.
        const float fill = startHealth != 0 ? static_cast<float>(value) / static_cast<float>(startHealth) : 0.0f;
        r->material()->SetFloat(property, fill);
        // Only the renderer is switched, not this component, so OnDisable does not run and the bar
        // stays listed. Out of 100, the values 100 and 0 hide it, while 25 shows it with a fill of
        // 0.25.
        r->setEnabled(1 <= value && value < startHealth);
    } else {
        engine::Log::Error("Tavo.Health on \"" + gameObject()->name() + "\" has no sprite renderer to show its value");
    }
    if (onValueChanged) onValueChanged(value);
}

void Health::LoadHealth(int value) {
    // Must come first, because setHealth divides by startHealth and compares with it.
    startHealth = value;
    setHealth(value);
}

void Health::OnDisable() {
    if (HealthManager* m = HealthManager::instance()) m->Remove(this);
}

Health* HealthManager::CreateHealth(int health, engine::Vector3 offset, engine::Transform* handler) {
    Health* source = Source.get();
    if (!source) {
        engine::Log::Error("Tavo.HealthManager has no Source bar to copy");
        return nullptr;
    }
    Health* bar = engine::Instantiate(source, handler, false);
    if (!bar) return nullptr;
    bar->LoadHealth(health);
    engine::Transform* t = bar->transform();
    t->setLocalPosition(offset + position);
    // With a local scale of one, lossyScale reads the scale that comes from above. A Source at 2
    // under a handler at 4 then gets 2 / 4 = 0.5, which is 2 again in the world.
    t->setLocalScale(engine::Vector3::one());
    const engine::Vector3 want = source->transform()->localScale();
    const engine::Vector3 world = t->lossyScale();
    // A handler flattened to 0 on an axis leaves that axis at the template's own scale.
    auto fit = [](float w, float l) { return l != 0 ? w / l : w; };
    t->setLocalScale({fit(want.x, world.x), fit(want.y, world.y), fit(want.z, world.z)});
    healths_.emplace_back(bar);
    return bar;
}

Health* HealthManager::CreateHealth(int health, engine::Vector3 offset, engine::Quaternion rotation,
                                    engine::Transform* handler) {
    Health* bar = CreateHealth(health, offset, handler);
    if (bar) bar->transform()->setRotation(rotation);
    return bar;
}

void HealthManager::Remove(Health* bar) {
    auto it = std::find_if(healths_.begin(), healths_.end(), [bar](const engine::Ref<Health>& h) { return h.get() == bar; });
    if (it != healths_.end()) healths_.erase(it);
}

void HealthManager::Start() { euler = engine::Quaternion::Euler(rotationConstraint); }

void HealthManager::Update() {
    if (!lockRotation) return;
    const std::size_t n = healths_.size();
    // Stops at the shorter of the starting and the present length, so the index stays valid if the
    // list shrinks during the loop.
    for (std::size_t i = 0; i < n && i < healths_.size(); ++i)
        if (Health* h = healths_[i].get()) h->transform()->setRotation(euler);
}

}  // namespace Tavo

namespace {
engine::Ref<engine::Image>& Slot() {
    static engine::Ref<engine::Image> image;
    static const engine::ResetHook reset([] { image = nullptr; });
    return image;
}
engine::Image& Required() {
    engine::Image* image = Slot().get();
    if (!image) throw std::logic_error("HealthBarHandler: no handler with an image has started");
    return *image;
}
}  // namespace

engine::Image* HealthBarHandler::HealthBarImage() { return Slot().get(); }

void HealthBarHandler::Start() { Slot() = GetComponent<engine::Image>(); }

void HealthBarHandler::SetHealthBarValue(float value) {
    engine::Image& image = Required();
    image.setFillAmount(value);
    // Read back after the image has limited it, so 1.5 is judged as 1. The tests are strict:
    // exactly 0.2 is yellow.
    const float fill = image.fillAmount();
    image.color = fill < 0.2f ? Red() : fill < 0.4f ? Yellow() : Green();
}

float HealthBarHandler::GetHealthBarValue() { return Required().fillAmount(); }

void HealthBarHandler::SetHealthBarColor(const engine::Color& color) { Required().color = color; }

void TestBehaviour::Start() { HealthBarHandler::SetHealthBarValue(1); }

void TestBehaviour::Update() { HealthBarHandler::SetHealthBarValue(HealthBarHandler::GetHealthBarValue() - 0.01f); }
