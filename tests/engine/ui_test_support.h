/*
 * Sets up a world with a portrait screen and gives interface tests static helpers that build
 * canvases and drive one pointer. The Make helpers stack: a button is an image with one more
 * component, and an image is a rect with one more component, so they share the placement done in
 * MakeRect. The pointer helpers write to the shared InputFeed and then run a frame, so a test can
 * check the outcome as soon as they return.
 */
#pragma once
// Small builders for interface tests: a canvas with a scaler and rect children placed in code.
#include "engine/core/application.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/selectable.h"
#include "support/world_fixture.h"

namespace ui_test {

using namespace engine;

class UiTest : public testing_support::WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Screen::SetSize(1080, 1920);
    }
    // The screen size is shared between tests, so a size that a test has changed is put back here.
    void TearDown() override {
        Screen::SetSize(1080, 1920);
        WorldTest::TearDown();
    }

    static Canvas* MakeCanvas(int sortingOrder = 0, const char* name = "Canvas") {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<RectTransform>();
        auto* canvas = go->AddComponent<Canvas>();
        canvas->sortingOrder = sortingOrder;
        go->AddComponent<CanvasScaler>();
        return canvas;
    }
    // With the default anchors and pivot the rect is centred on its parent, and anchoredPosition
    // is the offset between the two centres.
    static RectTransform* MakeRect(Transform* parent, const char* name, Vector2 anchoredPosition, Vector2 size,
                                   Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                                   Vector2 pivot = {0.5f, 0.5f}) {
        GameObject* go = GameObject::Create(name);
        auto* rt = go->AddComponent<RectTransform>();
        rt->SetParent(parent, false);
        rt->setAnchorMin(anchorMin);
        rt->setAnchorMax(anchorMax);
        rt->setPivot(pivot);
        rt->setSizeDelta(size);
        rt->setAnchoredPosition(anchoredPosition);
        return rt;
    }
    static Image* MakeImage(Transform* parent, const char* name, Vector2 anchoredPosition, Vector2 size,
                            Color color = Color::white()) {
        auto* img = MakeRect(parent, name, anchoredPosition, size)->gameObject()->AddComponent<Image>();
        img->color = color;
        return img;
    }
    template <class B = Button>
    static B* MakeButton(Transform* parent, const char* name, Vector2 anchoredPosition, Vector2 size) {
        Image* img = MakeImage(parent, name, anchoredPosition, size);
        return img->gameObject()->AddComponent<B>();
    }

    // Pointer in screen pixels (y up), fed and then one frame run.
    static void PointerTo(Vector2 p) {
        InputFeed::SetPointerPosition(p);
        Step();
    }
    // The button stays down until Release, so Press, PointerTo and Release in turn make a drag.
    static void Press(Vector2 p) {
        InputFeed::SetPointerPosition(p);
        InputFeed::SetMouseButton(0, true);
        Step();
    }
    static void Release(Vector2 p) {
        InputFeed::SetPointerPosition(p);
        InputFeed::SetMouseButton(0, false);
        Step();
    }
};

}  // namespace ui_test
