/*
 * Walks the transform tree under each root canvas depth first, handing the enabled graphics it
 * meets a context with the screen height and the group alpha accumulated on the way down.
 */
#include "engine/ui/ui_drawer.h"

#include "engine/core/application.h"
#include "engine/render/canvas.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

void DrawTree(Renderer& r, Transform* t, float screenHeight, float parentAlpha) {
    GameObject* go = t->gameObject();
    // An inactive object cuts off its whole subtree here.
    if (!go->activeSelf()) return;
    float alpha = parentAlpha;
    bool ignoreParents = false;
    float own = 1;
    for (CanvasGroup* g : go->GetComponents<CanvasGroup>()) {
        if (!g->enabled()) continue;
        own *= g->alpha;
        ignoreParents = ignoreParents || g->ignoreParentGroups;
    }
    // With a parent alpha of 0.5 and own groups of 0.5 and 0.8, the object draws at 0.2; if one of
    // those groups ignores its parents, at 0.4.
    alpha = (ignoreParents ? 1.0f : parentAlpha) * own;
    if (alpha > 0) {  // children may still show through a group that ignores its parents
        GraphicDrawContext ctx{screenHeight, alpha};
        for (auto& c : go->components())
            if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->enabled()) g->Draw(r, ctx);
    }
    for (Transform* child : t->children()) DrawTree(r, child, screenHeight, alpha);
}

}  // namespace

void DrawCanvases(Renderer& renderer) {
    Canvas::SyncAll();
    const float h = static_cast<float>(Screen::height());
    for (Canvas* c : Canvas::RootCanvasesInDrawOrder()) DrawTree(renderer, c->transform(), h, 1);
}

}  // namespace engine
