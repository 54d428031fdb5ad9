#pragma once
// Draws every active root canvas, bottom first (see Canvas), through the drawing backend. Inside a
// canvas, objects draw in hierarchy order (a parent before its children, earlier siblings first),
// each object's graphics in component order. The app calls this after drawing the scene.
//
// Images: the sprite recipe tinted by the image's colour (a plain rect of that colour without a
// sprite), partly drawn by fill amount when filled; rotated images turn the recipe about the rect's
// centre. Labels: rich text laid out in the label's rect, font size scaled to the screen. Canvas
// groups multiply the alpha of everything below them; nothing is drawn at zero alpha.
namespace engine {

class Renderer;

void DrawCanvases(Renderer& renderer);

}  // namespace engine
