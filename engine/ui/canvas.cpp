/*
 * Works out how many screen pixels a canvas unit takes, lists the root canvases in drawing order,
 * and folds canvas groups into one effect. Canvases join a shared enabled set on enable and leave
 * it on disable, and the draw order is rebuilt from that set on every call. The scale is read from
 * the topmost canvas, so nested canvases follow their root's scaler.
 */
#include "engine/ui/canvas.h"

#include "engine/core/enabled_set.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"

namespace engine {

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1;
    // A zero or negative size has no usable logarithm, so the scale falls back to 1 before log2 is
    // reached.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    const float logW = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    if (screenMatchMode == ScreenMatchMode::Expand) return std::exp2(std::min(logW, logH));
    const float m = Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms gives a geometric mean: a 2160 x 1920 screen against 1080 x 1920 has
    // logW 1 and logH 0, so a match of 0.5 yields exp2(0.5), about 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

float CanvasScaler::ScreenScale() const { return enabled() ? ScaleFor(Screen::width(), Screen::height()) : 1.0f; }

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (!root) return 1;
    const auto* scaler = root->GetComponent<CanvasScaler>();
    return scaler ? scaler->ScreenScale() : 1.0f;
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    // The search starts at the parent, or the canvas would find itself and never count as a root.
    return !RectTransform::CanvasAtOrAbove(p);
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    // The walk does not stop at the first canvas it meets; each higher one replaces the last.
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform* Canvas::rectTransform() const { return RectTransform::Of(transform()); }

void Canvas::OnEnable() { EnabledSet<Canvas>::Add(this); }
void Canvas::OnDisable() { EnabledSet<Canvas>::Remove(this); }

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    std::vector<Canvas*> out;
    for (Canvas* c : EnabledSet<Canvas>::Snapshot())
        if (c->isActiveAndEnabled() && c->isRootCanvas() && c->rectTransform()) out.push_back(c);
    // Equal sorting orders go by scene order (creation), later on top.
    std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->GetInstanceID() < b->GetInstanceID();
    });
    return out;
}

void Canvas::SyncAll() {
    for (Canvas* c : RootCanvasesInDrawOrder()) c->rectTransform()->SyncHierarchy();
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* go) {
    Effect e;
    // A group that ignores its parents still counts itself. Alpha 0.5 below alpha 0.8 gives 0.4,
    // or 0.5 if the lower group ignores its parents.
    for (const Transform* t = go ? go->transform() : nullptr; t; t = t->parent())
        if (Combine(e, t)) break;
    return e;
}

bool CanvasGroup::Combine(Effect& e, const Transform* t) {
    bool stop = false;
    auto add = [&](const CanvasGroup* g) {
        if (!g->enabled()) return;
        e.alpha *= g->alpha;
        e.interactable = e.interactable && g->interactable;
        e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
        stop = stop || g->ignoreParentGroups;
    };
    if (const RectTransform* rt = RectTransform::Of(t)) {
        for (const CanvasGroup* g : rt->parts().groups) add(g);
    } else {
        for (const auto& c : t->gameObject()->components())
            if (typeid(*c) == typeid(CanvasGroup)) add(static_cast<const CanvasGroup*>(c.get()));
    }
    return stop;
}

}  // namespace engine
