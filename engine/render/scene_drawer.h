#pragma once
// Draws the world as the main camera sees it, through any engine::Renderer: meshes as flat-shaded
// faces (one fixed light, back faces culled), sprites (sized and pivoted by their recipes) and
// animated bars as camera-facing quads, line renderers,
// particles as small bright discs and outlines as a slightly larger silhouette behind their mesh.
// There is no depth buffer: everything is sorted far to near (painter's order), with large faces
// split into tiles so a floor never covers what stands on it.
#include <string>
#include <string_view>

#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "engine/render/canvas.h"

namespace engine {

class Animator;
struct SpriteRecipe;

struct SceneDrawStats {
    bool camera = false;  // false: no main camera, only the background was drawn
    int faces = 0, outlines = 0, sprites = 0, lines = 0, particles = 0, bars = 0;
    int culled = 0;  // faces and outlines wholly off the target, not drawn
};

// Clears with the main camera's background and draws the active scene objects in front of it.
// The projection uses the camera's field of view (or orthographic size) at the renderer's size.
SceneDrawStats DrawScene(Renderer& r);

// How an animator's current state shows on its object: a visual offset only, drawn around the
// animator's position; the transform is never moved. Known states by name (any letter case):
// idle (bob), run / walk / move (stride), attack / hit / skill (lunge along the object's forward),
// die / death / dead (fall over), win / victory / cheer / dance (hop).
struct AnimatorPose {
    Vector3 offset = Vector3::zero();
    Quaternion rotation = Quaternion::identity();
};
AnimatorPose PoseOf(const Animator& animator);
AnimatorPose PoseFor(std::string_view stateName, float normalizedTime, const Quaternion& objectRotation);

// The recipe of the sprite at a resource path (engine::Sprite::Load), asked once per path until the
// world is reset; null (reported once) when it is missing or malformed.
const SpriteRecipe* LoadSpriteRecipe(std::string_view path);

}  // namespace engine
