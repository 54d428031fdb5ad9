#pragma once
// Canvases, their scaler and canvas groups.
//
// A root canvas (one with no canvas above it) covers the screen (overlay mode): its rect is the
// screen size divided by the scale factor, so content is laid out in reference units (1080 x 1920
// by default) and scaled to the screen. Canvases draw and take the pointer in sortingOrder (higher
// on top); equal orders go by scene order, later on top. A canvas below another canvas is part of
// that canvas's drawing.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/shortcuts.h"
#include "engine/ui/rect_transform.h"

namespace engine {

enum class RenderMode { ScreenSpaceOverlay = 0 };

class Canvas final : public Behaviour {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    // Screen pixels per canvas unit (from a CanvasScaler on the same object; 1 without one).
    float scaleFactor() const;
    bool isRootCanvas() const;
    // The root canvas this one belongs to (itself when it is a root).
    Canvas* rootCanvas() const;
    RectTransform* rectTransform() const;

    // Active root canvases, bottom first (the order they draw in).
    static std::vector<Canvas*> RootCanvasesInDrawOrder();
    // Puts every active root canvas and its tree in step with the screen.
    static void SyncAll();

    ENGINE_FIELDS_WITH_BASE(Behaviour, renderMode, sortingOrder)

    void OnEnable() override;
    void OnDisable() override;
};

// Scales a canvas with the screen: ScaleWithScreenSize compares the screen with the reference
// resolution, matching its width (0), its height (1) or a log-space blend between, or in Expand
// taking whichever of the two scales is smaller, so the whole reference rect stays on a screen of
// any shape; ConstantPixelSize uses scaleFactor as given.
class CanvasScaler final : public Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1 };
    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    Vector2 referenceResolution{1080, 1920};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;
    float scaleFactor = 1;

    // Pixels per unit for a screen of this size.
    float ScaleFor(int screenWidth, int screenHeight) const;
    // The scale for the current screen; 1 while the scaler is disabled.
    float ScreenScale() const;

    ENGINE_FIELDS_WITH_BASE(Behaviour, uiScaleMode, referenceResolution, screenMatchMode, matchWidthOrHeight,
                            scaleFactor)
};

// Alpha, interactability and raycast blocking for a subtree. Nested groups multiply their alpha and
// AND their flags, up to a group that ignores its parents. A disabled group has no effect.
class CanvasGroup final : public Behaviour, public Fadeable {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float fadeAlpha() const override { return alpha; }
    void setFadeAlpha(float a) override { alpha = a; }

    struct Effect {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    // The combined effect of every group on `go` and above it.
    static Effect EffectOn(const GameObject* go);
    // Adds the groups on `t` alone to `e`; true when one of them ignores the groups above.
    static bool Combine(Effect& e, const Transform* t);

    ENGINE_FIELDS_WITH_BASE(Behaviour, alpha, interactable, blocksRaycasts, ignoreParentGroups)
};

}  // namespace engine
