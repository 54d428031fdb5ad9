/*
 * Steps through a list of sprites by real time and shows the current one on the target its
 * subclass holds. Each engine update runs OnPlayMode, which calls FrameChange once the frame's
 * time is up; that moves currentFrame and then calls the virtual OnFrameChange. Rewinding only
 * sets the index, so the picture stays as it is until the next step.
 */
#include "framework/frame_animation.h"

#include <algorithm>

#include "engine/core/application.h"
#include "engine/core/time.h"

namespace Tavo {

std::string SpritePath(const engine::Sprite& sprite) {
    return sprite.resourcePath().empty() ? sprite.name() : sprite.resourcePath();
}

void SimpleAnimation::OnEnable() {
    isPlaying = playOnEnable;
    // Counts from now, so the first change comes a full frame time after enabling, however long
    // the object was disabled.
    lastFrame = engine::Time::realtimeSinceStartup();
    ResetFrame();
}

void SimpleAnimation::Stop() {
    isPlaying = false;
    ResetFrame();
}

void SimpleAnimation::Restart() {
    ResetFrame();
    if (onRestartCallback) onRestartCallback();
    isPlaying = true;
}

void SimpleAnimation::ResetFrame() {
    const int count = static_cast<int>(Frames.size());
    currentFrame = Reverse ? std::max(count - 1, 0) : 0;
}

void SimpleAnimation::OnPlayMode() {
    if (!isPlaying || frameRate <= 0) return;
    const float now = engine::Time::realtimeSinceStartup();
    // At 10 frames a second a change is due once 0.1 s has passed. lastFrame takes the present
    // time instead of moving on by 0.1, so a long stall gives one change and no burst of catching
    // up.
    if (now - 1.0f / static_cast<float>(frameRate) >= lastFrame) {
        lastFrame = now;
        FrameChange();
    }
}

void SimpleAnimation::FrameChange() {
    const int count = static_cast<int>(Frames.size());
    if (count == 0) return;  // nothing to show: the strip neither moves nor completes
    int n;
    if (Reverse) {
        n = currentFrame - 1;
        if (n < 0) n = count - 1;
    } else {
        n = currentFrame + 1;
        if (n >= count) n = 0;
    }
    currentFrame = n;
    if (n == 0 || n == count - 1) {
        if (onCompleteCallback) onCompleteCallback();
        if (!Loop) isPlaying = false;
    }
    OnFrameChange();
}

engine::Sprite* SimpleAnimation::CurrentSprite() const {
    // currentFrame and Frames are public and can change apart, so the index is checked on each
    // read.
    if (currentFrame < 0 || currentFrame >= static_cast<int>(Frames.size())) return nullptr;
    return Frames[static_cast<std::size_t>(currentFrame)].get();
}

engine::SpriteRenderer* SpriteAnimation::spriteRenderer() {
    if (!_spriteRenderer) _spriteRenderer = GetComponent<engine::SpriteRenderer>();
    return _spriteRenderer.get();
}

void SpriteAnimation::OnFrameChange() {
    engine::SpriteRenderer* r = spriteRenderer();
    if (!r) return;
    engine::Sprite* s = CurrentSprite();
    r->sprite = s ? SpritePath(*s) : std::string();
}

engine::Image* ImageAnimation::Image() {
    if (!_Image) _Image = GetComponent<engine::Image>();
    return _Image.get();
}

void ImageAnimation::OnFrameChange() {
    if (engine::Image* image = Image()) image->sprite = CurrentSprite();
}

engine::MeshRenderer* MeshAnimation::meshRenderer() {
    if (!_meshRenderer) _meshRenderer = GetComponent<engine::MeshRenderer>();
    return _meshRenderer.get();
}

engine::Material* MeshAnimation::Material() {
    if (!_Material)
        if (engine::MeshRenderer* r = meshRenderer()) _Material = r->material();
    return _Material.get();
}

void MeshAnimation::OnFrameChange() {
    // Returns before Material() is called, which would give the renderer its own material copy
    // outside play mode.
    if (!engine::Application::isPlaying()) return;
    engine::Material* m = Material();
    if (!m) return;
    engine::Sprite* s = CurrentSprite();
    m->setMainTexture(s ? SpritePath(*s) : std::string());
}

}  // namespace Tavo
