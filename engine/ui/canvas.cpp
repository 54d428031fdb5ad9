#include "engine/ui/canvas.h"

#include "engine/core/enabled_set.h"

#include <algorithm>
#include <cmath>

#include "engine/core/application.h"

namespace engine {

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize)
        return scaleFactor > 0 ? scaleFactor : 1;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    const float logW = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    const float m = Mathf::Clamp01(matchWidthOrHeight);
    return std::exp2(logW + (logH - logW) * m);
}

float Canvas::scaleFactor() const {
    const Canvas* root = rootCanvas();
    if (!root) return 1;
    auto* scaler = root->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->ScaleFor(Screen::width(), Screen::height());
}

bool Canvas::isRootCanvas() const {
    Transform* p = transform() ? transform()->parent() : nullptr;
    return !p || !p->gameObject()->GetComponentInParent<Canvas>();
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void Canvas::PlaceOnScreen(RectTransform& rt) const {
    const float s = scaleFactor();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    rt.setLocalPosition({w * 0.5f, h * 0.5f, 0});
    rt.setLocalRotation(Quaternion::identity());
    rt.setLocalScale({s, s, 1});
    rt.anchorMin_ = rt.anchorMax_ = Vector2::zero();
    rt.pivot_ = {0.5f, 0.5f};
    rt.sizeDelta_ = {w / s, h / s};
    rt.anchoredPosition_ = {w * 0.5f, h * 0.5f};
    rt.synced_ = rt.localPosition();
}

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

namespace {
void SyncTree(Transform* t) {
    if (auto* rt = dynamic_cast<RectTransform*>(t)) rt->Sync();
    for (Transform* child : t->children()) SyncTree(child);
}
}  // namespace

void Canvas::SyncAll() {
    for (Canvas* c : RootCanvasesInDrawOrder()) SyncTree(c->transform());
}

CanvasGroup::Effect CanvasGroup::EffectOn(const GameObject* go) {
    Effect e;
    for (Transform* t = go ? go->transform() : nullptr; t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace engine
