#pragma once
// Flip-book animation of a list of sprites at a fixed rate in real time, apart from the game
// clock (a paused or slowed game does not slow it). The base decides when the frame changes;
// the subclasses show the current frame on a sprite renderer, an interface image or a mesh
// renderer's own material.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/sprite.h"

namespace Tavo {

class SimpleAnimation : public engine::Behaviour {
public:
    std::int32_t frameRate = 0;  // frames per second; 0 or less never changes the frame
    bool playOnEnable = true;
    bool Loop = false;
    bool Reverse = false;
    std::function<void()> onCompleteCallback;
    std::function<void()> onRestartCallback;
    bool isPlaying = false;
    std::int32_t currentFrame = 0;
    float lastFrame = 0;  // real time of the last frame change
    std::vector<engine::Ref<engine::Sprite>> Frames;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, frameRate, playOnEnable, Loop, Reverse, isPlaying, currentFrame,
                            lastFrame, Frames)

    void OnComplete(std::function<void()> action) { onCompleteCallback = std::move(action); }
    void OnRestart(std::function<void()> action) { onRestartCallback = std::move(action); }
    void Play() { isPlaying = true; }
    void Pause() { isPlaying = false; }
    void Stop();
    void Restart();
    // Rewinds to the strip's start (its last frame in reverse) without showing it.
    void ResetFrame();
    // The per-frame step: at most one frame change per engine frame, timed from the last one.
    void OnPlayMode();

    void OnEnable() override;
    void Update() override { OnPlayMode(); }

protected:
    // Shows Frames[currentFrame].
    virtual void OnFrameChange() {}
    // The frame shown now; null when the strip is empty or holds a missing sprite.
    engine::Sprite* CurrentSprite() const;

private:
    void FrameChange();
};

class SpriteAnimation : public SimpleAnimation {
public:
    ENGINE_NO_FIELDS(SimpleAnimation)
    // The sprite renderer of this object, looked up on first use.
    engine::SpriteRenderer* spriteRenderer();

protected:
    void OnFrameChange() override;

private:
    engine::Ref<engine::SpriteRenderer> _spriteRenderer;
};

class ImageAnimation : public SimpleAnimation {
public:
    ENGINE_NO_FIELDS(SimpleAnimation)
    engine::Image* Image();

protected:
    void OnFrameChange() override;

private:
    engine::Ref<engine::Image> _Image;
};

class MeshAnimation : public SimpleAnimation {
public:
    ENGINE_NO_FIELDS(SimpleAnimation)
    engine::MeshRenderer* meshRenderer();
    // The mesh renderer's own copy of its material, made on first use.
    engine::Material* Material();

protected:
    void OnFrameChange() override;

private:
    engine::Ref<engine::Material> _Material;
    engine::Ref<engine::MeshRenderer> _meshRenderer;
};

// What a renderer or material field names a sprite by: its resource path, or its name when it
// was made at run time.
std::string SpritePath(const engine::Sprite& sprite);

}  // namespace Tavo
