#include "engine/render/scene_drawer.h"

#include "engine/render/text_mesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/reset.h"
#include "engine/core/resources.h"
#include "engine/core/application.h"
#include "engine/healthbar/health_bar.h"
#include "engine/log/log.h"
#include "engine/math/matrix.h"
#include "engine/render/camera.h"
#include "engine/render/outline.h"
#include "engine/render/particle_system.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_recipe.h"
#include "engine/ui/sprite.h"

namespace engine {

namespace {

// ---- sprites by path ----

// What Sprite::Load gave for each path asked, failures included, so a missing sprite is reported
// once and not on every frame. Cleared with the sprites themselves at a world reset.
std::map<std::string, const Sprite*, std::less<>>& SpriteCache() {
    static std::map<std::string, const Sprite*, std::less<>> cache;
    return cache;
}
const ResetHook resetSprites([] { SpriteCache().clear(); });

// ---- shapes ----

// Faces of a unit shape (the size's box spans -0.5..0.5 on every axis); convex, so a face's
// outward side is the one away from the centre.
using Face = std::vector<Vector3>;

void AddBox(std::vector<Face>& out) {
    const float h = 0.5f;
    const Vector3 c[8] = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                          {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
    const int f[6][4] = {{0, 1, 2, 3}, {5, 4, 7, 6}, {4, 0, 3, 7}, {1, 5, 6, 2}, {3, 2, 6, 7}, {4, 5, 1, 0}};
    for (const auto& q : f) out.push_back({c[q[0]], c[q[1]], c[q[2]], c[q[3]]});
}

// A solid of revolution about y from a profile of (radius, y) points, bottom to top; a profile
// end with a radius above zero is closed by a flat cap.
void AddRevolved(std::vector<Face>& out, const std::vector<Vector2>& profile, int slices) {
    auto ring = [&](const Vector2& p, int i) {
        const float a = 2 * Mathf::PI * static_cast<float>(i) / static_cast<float>(slices);
        return Vector3(p.x * std::cos(a), p.y, p.x * std::sin(a));
    };
    for (std::size_t k = 0; k + 1 < profile.size(); ++k) {
        for (int i = 0; i < slices; ++i) {
            Face f;
            const Vector3 pts[4] = {ring(profile[k], i), ring(profile[k], i + 1), ring(profile[k + 1], i + 1),
                                    ring(profile[k + 1], i)};
            for (const Vector3& p : pts)
                if (f.empty() || (p - f.back()).sqrMagnitude() > 1e-12f) f.push_back(p);
            if (f.size() > 3 && (f.front() - f.back()).sqrMagnitude() <= 1e-12f) f.pop_back();
            if (f.size() >= 3) out.push_back(std::move(f));
        }
    }
    for (const Vector2& end : {profile.front(), profile.back()}) {
        if (end.x <= 1e-6f) continue;
        Face cap;
        for (int i = 0; i < slices; ++i) cap.push_back(ring(end, i));
        out.push_back(std::move(cap));
    }
}

const std::vector<Face>& UnitShape(MeshShape shape) {
    static std::map<MeshShape, std::vector<Face>> shapes = [] {
        std::map<MeshShape, std::vector<Face>> m;
        AddBox(m[MeshShape::Box]);
        m[MeshShape::Quad].push_back({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, {-0.5f, 0.5f, 0}});
        constexpr int kSlices = 14;
        std::vector<Vector2> sphere;
        for (int k = 0; k <= 8; ++k) {
            const float a = -Mathf::PI / 2 + Mathf::PI * static_cast<float>(k) / 8;
            sphere.push_back({0.5f * std::cos(a), 0.5f * std::sin(a)});
        }
        AddRevolved(m[MeshShape::Sphere], sphere, kSlices);
        // A capsule of height 2 and radius 0.5 as its size's box sees it: hemispheres of a quarter height.
        std::vector<Vector2> capsule;
        for (int k = 0; k <= 4; ++k) {
            const float a = -Mathf::PI / 2 + Mathf::PI / 2 * static_cast<float>(k) / 4;
            capsule.push_back({0.5f * std::cos(a), -0.25f + 0.25f * std::sin(a)});
        }
        for (int k = 0; k <= 4; ++k) {
            const float a = Mathf::PI / 2 * static_cast<float>(k) / 4;
            capsule.push_back({0.5f * std::cos(a), 0.25f + 0.25f * std::sin(a)});
        }
        AddRevolved(m[MeshShape::Capsule], capsule, kSlices);
        AddRevolved(m[MeshShape::Cylinder], {{0.5f, -0.5f}, {0.5f, 0.5f}}, kSlices);
        AddRevolved(m[MeshShape::Cone], {{0.5f, -0.5f}, {0, 0.5f}}, kSlices);
        return m;
    }();
    return shapes.at(shape);
}

// Faces larger than this (world units) are cut into tiles, so painter's order works locally.
constexpr float kTile = 1.6f;
// Towards the light: from above, a little left and in front of the usual camera.
const Vector3 kLight = Vector3(-0.35f, 1.0f, -0.55f).normalized();
constexpr float kAmbient = 0.42f;
// Sprites and effects sit in front of a mesh at the same depth (bars over bodies, sparks on hits).
constexpr float kOverlayBias = 0.3f;
// The narrowest segment of an animated bar that is drawn with separators, in pixels.
constexpr float kMinSegmentPx = 3;
// A mesh no thicker than kGroundThickness whose top is at most kGroundTop is a floor piece
// (board cells, map ground).
constexpr float kGroundTop = 0.05f;
constexpr float kGroundThickness = 0.5f;

Color Shade(Color c, float lambert) {
    const float k = kAmbient + (1 - kAmbient) * std::max(0.0f, lambert);
    return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}
bool HasAny(const std::string& s, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (s.find(w) != std::string::npos) return true;
    return false;
}

// ---- projection ----

struct Projector {
    Matrix4x4 view, proj;
    float nearPlane = 0.3f, farPlane = 1000;
    bool ortho = false;
    float width = 0, height = 0;
    float pixelsPerUnitAt1 = 1;  // perspective: pixels per world unit at depth 1; ortho: at any depth
    Vector3 eye, forward;

    // View space (looking down -z) of a world point.
    Vector3 ToView(const Vector3& w) const { return view.MultiplyPoint3x4(w); }
    static float DepthOf(const Vector3& v) { return -v.z; }
    Vector2 ToScreen(const Vector3& v) const {
        const Vector4 c = proj * Vector4(v.x, v.y, v.z, 1);
        const float iw = c.w != 0 ? 1 / c.w : 0;
        return {(c.x * iw + 1) * 0.5f * width, (1 - c.y * iw) * 0.5f * height};
    }
    float PixelsPerUnit(float depth) const {
        return ortho ? pixelsPerUnitAt1 : pixelsPerUnitAt1 / std::max(depth, 1e-4f);
    }
    bool Visible(float depth) const { return depth >= nearPlane && depth <= farPlane; }
    // Keeps the part of a view-space polygon in front of the near plane.
    std::vector<Vector3> ClipNear(const std::vector<Vector3>& poly) const {
        std::vector<Vector3> out;
        const float zc = -nearPlane;
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const Vector3& a = poly[i];
            const Vector3& b = poly[(i + 1) % poly.size()];
            const bool ina = a.z <= zc, inb = b.z <= zc;
            if (ina) out.push_back(a);
            if (ina != inb) out.push_back(Vector3::LerpUnclamped(a, b, (zc - a.z) / (b.z - a.z)));
        }
        return out;
    }
};

struct Item {
    float depth = 0;
    // Floor pieces (see kGroundTop) are drawn before everything else, lowest first: whatever
    // stands on a floor is above it, and the camera looks down, so a floor never covers it.
    bool ground = false;
    float groundTop = 0;
    int sequence = 0;  // ties keep the order of creation
    enum class Kind { Polygon, Circle, Line, Sprite, Text } kind = Kind::Polygon;
    bool mesh = false;  // a face or outline of a mesh; everything else is drawn over it
    // Sprite and line renderers: their sorting order (see FollowSortingOrder).
    bool sorted = false;
    int order = 0;
    std::vector<Vector2> points;
    Color color;
    float size = 0;
    Rect rect;
    const SpriteRecipe* recipe = nullptr;
    std::string text;
    bool richText = true;
};

class Collector {
public:
    Collector(const Projector& p, SceneDrawStats& stats) : p_(p), stats_(stats) {}

    void Mesh(const MeshRenderer& mr) {
        const Transform* t = mr.transform();
        const Vector3 size = mr.size;
        const Material* mat = mr.sharedMaterial();
        const Color base = mat ? mat->color() : Color::white();
        if (base.a <= 0) return;

        // The pose of the nearest animator above shows around that animator's position.
        AnimatorPose pose;
        Vector3 pivot;
        if (const Animator* anim = mr.GetComponentInParent<Animator>(); anim && anim->isActiveAndEnabled()) {
            pose = PoseOf(*anim);
            pivot = anim->transform()->position();
        }
        auto toWorld = [&](const Vector3& local) {
            const Vector3 w = t->TransformPoint(Vector3::Scale(local, size));
            return pivot + pose.rotation * (w - pivot) + pose.offset;
        };
        const Vector3 centre = toWorld(Vector3::zero());
        const bool twoSided = mr.shape == MeshShape::Quad;

        struct Shown {
            std::vector<Vector2> screen;
            float depth;
            Color color;
        };
        std::vector<Shown> shown;
        Vector2 screenCentre;
        float farDepth = -1e30f;
        float minY = 1e30f, maxY = -1e30f;
        for (const Face& face : UnitShape(mr.shape)) {
            std::vector<Vector3> world;
            world.reserve(face.size());
            for (const Vector3& v : face) {
                world.push_back(toWorld(v));
                minY = std::min(minY, world.back().y);
                maxY = std::max(maxY, world.back().y);
            }
            Vector3 normal = Vector3::Cross(world[1] - world[0], world[2] - world[0]);
            for (std::size_t i = 3; i < world.size() && normal.sqrMagnitude() < 1e-12f; ++i)
                normal = Vector3::Cross(world[2] - world[0], world[i] - world[0]);
            if (normal.sqrMagnitude() < 1e-12f) continue;
            normal = normal.normalized();
            Vector3 fc;
            for (const Vector3& v : world) fc += v;
            fc /= static_cast<float>(world.size());
            if (!twoSided && Vector3::Dot(normal, fc - centre) < 0) normal = -normal;
            const Vector3 toEye = p_.ortho ? -p_.forward : p_.eye - fc;
            if (Vector3::Dot(normal, toEye) <= 0) {
                if (!twoSided) continue;
                normal = -normal;
            }
            const Color color = Shade(base, Vector3::Dot(normal, kLight));
            for (const std::vector<Vector3>& tile : Tiles(world)) {
                std::vector<Vector3> v;
                v.reserve(tile.size());
                float depth = 0;
                for (const Vector3& w : tile) {
                    v.push_back(p_.ToView(w));
                    depth += Projector::DepthOf(v.back());
                }
                depth /= static_cast<float>(tile.size());
                v = p_.ClipNear(v);
                if (v.size() < 3 || depth > p_.farPlane) continue;
                Shown s{{}, depth, color};
                for (const Vector3& q : v) s.screen.push_back(p_.ToScreen(q));
                farDepth = std::max(farDepth, depth);
                shown.push_back(std::move(s));
            }
        }
        if (shown.empty()) return;
        const bool ground = maxY <= kGroundTop && maxY - minY <= kGroundThickness;
        auto next = [&](float depth) {
            Item it = Next(depth);
            it.mesh = true;
            it.ground = ground;
            it.groundTop = maxY;
            return it;
        };

        const Outline* outline = mr.GetComponentInParent<Outline>();
        if (outline && outline->isActiveAndEnabled() && outline->OutlineColor.a > 0 &&
            outline->OutlineMode != Outline::Mode::OutlineHidden) {
            // Every face scaled about the mesh's screen centre by the outline width: their union is
            // a silhouette a little larger than the mesh, drawn just behind it.
            const Vector3 vc = p_.ToView(centre);
            if (p_.Visible(Projector::DepthOf(vc))) {
                screenCentre = p_.ToScreen(vc);
                float radius = 1;
                for (const Shown& s : shown)
                    for (const Vector2& q : s.screen) radius = std::max(radius, (q - screenCentre).magnitude());
                const float width = Mathf::Clamp(outline->OutlineWidth, 0.0f, 10.0f);
                const float k = 1 + width / radius;
                for (const Shown& s : shown) {
                    Item it = next(farDepth + 1e-3f);
                    it.color = outline->OutlineColor;
                    for (const Vector2& q : s.screen) it.points.push_back(screenCentre + (q - screenCentre) * k);
                    items_.push_back(std::move(it));
                    ++stats_.outlines;
                }
            }
        }
        for (Shown& s : shown) {
            Item it = next(s.depth);
            it.color = s.color;
            it.points = std::move(s.screen);
            items_.push_back(std::move(it));
            ++stats_.faces;
        }
    }

    void Sprite(const SpriteRenderer& sr) {
        if (sr.color.a <= 0) return;
        const Transform* t = sr.transform();
        const SpriteRecipe* recipe = sr.sprite.empty() ? nullptr : LoadSpriteRecipe(sr.sprite);
        const Rect rect = Facing(t, recipe ? recipe->size : Vector2(1, 1), recipe ? recipe->pivot : Vector2(0.5f, 0.5f));
        if (rect.width < 0.5f || rect.height < 0.5f) return;
        Item it = Next(depth_ - kOverlayBias);
        it.kind = Item::Kind::Sprite;
        it.rect = rect;
        it.color = sr.color;
        if (const Material* m = sr.sharedMaterial()) it.color = it.color * m->color();
        it.recipe = recipe;
        it.sorted = true;
        it.order = sr.sortingOrder;
        items_.push_back(std::move(it));
        ++stats_.sprites;
    }

    // An animated bar facing the camera: background, the settled fill, the part catching up, the
    // separators between segments and the label, in that order at one depth.
    void Bar(const AnimatedBar& bar) {
        const Rect r = Facing(bar.transform(), bar.size, {0.5f, 0.5f});
        if (r.width < 1 || r.height < 0.5f) return;
        const float depth = depth_ - kOverlayBias;
        auto rect = [&](float from, float to, Color c) {
            if (to <= from || c.a <= 0) return;
            Item it = Next(depth);
            it.kind = Item::Kind::Sprite;
            it.rect = Rect(r.x + r.width * from, r.y, r.width * (to - from), r.height);
            it.color = c;
            items_.push_back(std::move(it));
        };
        const BarColorSet& colors = bar.colors;
        const float shown = Mathf::Clamp01(bar.shownFill()), target = Mathf::Clamp01(bar.targetFill());
        rect(0, 1, colors.background);
        rect(0, std::min(shown, target), colors.fill);
        rect(std::min(shown, target), std::max(shown, target), bar.filling() ? colors.filling : colors.draining);
        const int segments = bar.quantity() ? bar.quantity()->segments() : 1;
        // Separators closer than a few pixels would only darken the bar.
        if (segments > 1 && r.width / static_cast<float>(segments) >= kMinSegmentPx && colors.separator.a > 0) {
            const float width = std::max(1.0f, r.height * 0.15f);
            for (int k = 1; k < segments; ++k) {
                const float x = r.x + r.width * static_cast<float>(k) / static_cast<float>(segments);
                Item it = Next(depth);
                it.kind = Item::Kind::Line;
                it.points = {{x, r.y}, {x, r.yMax()}};
                it.color = colors.separator;
                it.size = width;
                items_.push_back(std::move(it));
            }
        }
        if (const std::string label = bar.labelText(); !label.empty() && r.height * 0.8f >= 3) {
            Item it = Next(depth);
            it.kind = Item::Kind::Text;
            it.points = {r.center()};
            it.size = r.height * 0.8f;
            it.color = Color::white();
            it.text = label;
            it.richText = false;
            items_.push_back(std::move(it));
        }
        ++stats_.bars;
    }

    // World text faces the camera; its height is 0.05 world units per font-size point.
    void Text(const TextMesh& tm) {
        if (tm.text.empty() || tm.color.a <= 0) return;
        const Transform* t = tm.transform();
        const Vector3 v = p_.ToView(t->position());
        const float depth = Projector::DepthOf(v);
        if (!p_.Visible(depth)) return;
        const float px = tm.fontSize * 0.05f * std::abs(t->lossyScale().y) * p_.PixelsPerUnit(depth);
        if (px < 3) return;
        Item it = Next(depth - 2 * kOverlayBias);
        it.kind = Item::Kind::Text;
        it.points = {p_.ToScreen(v)};
        it.size = px;
        it.color = tm.color;
        it.text = tm.text;
        it.richText = tm.richText;
        items_.push_back(std::move(it));
    }

    void Line(const LineRenderer& lr) {
        const int n = lr.positionCount();
        if (n < 2) return;
        const int segments = lr.loop ? n : n - 1;
        for (int i = 0; i < segments; ++i) {
            Vector3 a = lr.GetPosition(i), b = lr.GetPosition((i + 1) % n);
            if (!lr.useWorldSpace) {
                a = lr.transform()->TransformPoint(a);
                b = lr.transform()->TransformPoint(b);
            }
            std::vector<Vector3> seg = p_.ClipNear({p_.ToView(a), p_.ToView(b)});
            if (seg.size() < 2) continue;
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
            const float depth = (Projector::DepthOf(seg[0]) + Projector::DepthOf(seg[1])) / 2;
            if (depth > p_.farPlane) continue;
            Item it = Next(depth - kOverlayBias);
            it.kind = Item::Kind::Line;
            it.points = {p_.ToScreen(seg[0]), p_.ToScreen(seg[1])};
            it.color = Color::Lerp(lr.startColor, lr.endColor, t);
            it.size = std::max(1.0f, Mathf::Lerp(lr.startWidth, lr.endWidth, t) * p_.PixelsPerUnit(depth));
            it.sorted = true;
            it.order = lr.sortingOrder;
            items_.push_back(std::move(it));
            ++stats_.lines;
        }
    }

    void Particles(const ParticleSystem& ps) {
        const bool local = ps.main.simulationSpace == ParticleSystem::SimulationSpace::Local;
        for (const ParticleSystem::Particle& p : ps.particles()) {
            const Vector3 w = local ? ps.transform()->TransformPoint(p.position) : p.position;
            const Vector3 v = p_.ToView(w);
            const float depth = Projector::DepthOf(v);
            if (!p_.Visible(depth)) continue;
            const float life = p.lifetime > 0 ? Mathf::Clamp01(p.age / p.lifetime) : 1;
            Item it = Next(depth - kOverlayBias);
            it.kind = Item::Kind::Circle;
            it.points = {p_.ToScreen(v)};
            it.size = std::max(1.5f, p.size * p_.PixelsPerUnit(depth) * 0.5f);
            // Bright: halfway to white, fading over the particle's life.
            it.color = Color::Lerp(p.color, Color::white(), 0.45f);
            it.color.a = p.color.a * (1 - 0.6f * life);
            if (it.color.a <= 0) continue;
            items_.push_back(std::move(it));
            ++stats_.particles;
        }
    }

    void Draw(Renderer& r) {
        std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
            if (a.ground != b.ground) return a.ground;
            if (a.ground && a.groundTop != b.groundTop) return a.groundTop < b.groundTop;
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.sequence < b.sequence;
        });
        FollowSortingOrder();
        for (const Item& it : items_) {
            switch (it.kind) {
                case Item::Kind::Polygon: r.FillPolygon(it.points, it.color); break;
                case Item::Kind::Circle: r.FillCircle(it.points[0], it.size, it.color); break;
                case Item::Kind::Line: r.Line(it.points[0], it.points[1], it.size, it.color); break;
                case Item::Kind::Text: {
                    TextStyle style;
                    style.font.sizePx = it.size;
                    style.font.bold = true;
                    style.color = it.color;
                    style.horizontal = HAlign::Center;
                    style.vertical = VAlign::Middle;
                    style.richText = it.richText;
                    r.Text(it.text, Rect(it.points[0].x - 200, it.points[0].y - it.size, 400, 2 * it.size), style);
                    break;
                }
                case Item::Kind::Sprite:
                    if (it.recipe)
                        DrawSprite(r, *it.recipe, it.rect, it.color);
                    else
                        r.FillRect(it.rect, it.color);
                    break;
            }
        }
    }

private:
    // Engines draw sprites and lines after the solid meshes, by sorting order first and distance
    // second. Painter's order keeps the distance against meshes; between two meshes, the sprites
    // and lines of that stretch take the places they hold among themselves by sorting order
    // (distance order within one order), so a hand drawn over its arrow stays over it.
    void FollowSortingOrder() {
        for (std::size_t begin = 0; begin < items_.size();) {
            std::size_t end = begin;
            while (end < items_.size() && !items_[end].mesh) ++end;
            std::vector<std::size_t> slots;
            for (std::size_t i = begin; i < end; ++i)
                if (items_[i].sorted) slots.push_back(i);
            std::vector<Item> run;
            run.reserve(slots.size());
            for (std::size_t i : slots) run.push_back(std::move(items_[i]));
            std::stable_sort(run.begin(), run.end(), [](const Item& a, const Item& b) { return a.order < b.order; });
            for (std::size_t k = 0; k < slots.size(); ++k) items_[slots[k]] = std::move(run[k]);
            begin = end == begin ? end + 1 : end;
        }
    }

    // The screen rect of a camera-facing quad of `size` world units times the object's scale,
    // whose `pivot` (fractions, y down) sits where the object is; a negative scale turns it over
    // about the pivot. Its depth goes to depth_; empty when out of view.
    Rect Facing(const Transform* t, Vector2 size, Vector2 pivot) {
        const Vector3 v = p_.ToView(t->position());
        depth_ = Projector::DepthOf(v);
        if (!p_.Visible(depth_)) return {};
        const Vector3 scale = t->lossyScale();
        const float ppu = p_.PixelsPerUnit(depth_);
        const float w = scale.x * size.x * ppu, h = scale.y * size.y * ppu;
        const Vector2 at = p_.ToScreen(v);
        const float left = at.x - pivot.x * w, top = at.y - pivot.y * h;
        return Rect::MinMaxRect(std::min(left, left + w), std::min(top, top + h), std::max(left, left + w),
                                std::max(top, top + h));
    }

    Item Next(float depth) {
        Item it;
        it.depth = depth;
        it.sequence = sequence_++;
        return it;
    }

    // A face cut into a grid of tiles no larger than kTile when it is a big parallelogram (box and
    // quad sides); other faces stay whole.
    static std::vector<std::vector<Vector3>> Tiles(const std::vector<Vector3>& f) {
        if (f.size() != 4) return {f};
        const Vector3 u = f[1] - f[0], v = f[3] - f[0];
        if ((f[2] - (f[0] + u + v)).sqrMagnitude() > 1e-6f * (u.sqrMagnitude() + v.sqrMagnitude() + 1e-12f))
            return {f};
        const int nu = std::clamp(static_cast<int>(std::ceil(u.magnitude() / kTile)), 1, 32);
        const int nv = std::clamp(static_cast<int>(std::ceil(v.magnitude() / kTile)), 1, 32);
        if (nu == 1 && nv == 1) return {f};
        std::vector<std::vector<Vector3>> out;
        out.reserve(static_cast<std::size_t>(nu * nv));
        for (int i = 0; i < nu; ++i) {
            for (int j = 0; j < nv; ++j) {
                const float u0 = static_cast<float>(i) / nu, u1 = static_cast<float>(i + 1) / nu;
                const float v0 = static_cast<float>(j) / nv, v1 = static_cast<float>(j + 1) / nv;
                out.push_back({f[0] + u * u0 + v * v0, f[0] + u * u1 + v * v0, f[0] + u * u1 + v * v1,
                               f[0] + u * u0 + v * v1});
            }
        }
        return out;
    }

    const Projector& p_;
    SceneDrawStats& stats_;
    std::vector<Item> items_;
    int sequence_ = 0;
    float depth_ = 0;  // of the last quad placed by Facing
};

bool Drawable(const GameObject* go) { return go->activeInHierarchy() && !go->destroyRequested(); }

}  // namespace

const SpriteRecipe* LoadSpriteRecipe(std::string_view path) {
    auto& cache = SpriteCache();
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(std::string(path), Sprite::Load(path)).first;
    return it->second ? &it->second->recipe() : nullptr;
}

AnimatorPose PoseFor(std::string_view stateName, float normalizedTime, const Quaternion& objectRotation) {
    AnimatorPose pose;
    const std::string name = Lower(stateName);
    const float t = normalizedTime;
    const float cycle = t - std::floor(t);
    const Vector3 forward = objectRotation * Vector3::forward();
    const Vector3 right = objectRotation * Vector3::right();
    if (HasAny(name, {"die", "death", "dead"})) {
        // Falls backwards over the first half of the state and stays down.
        const float k = Mathf::Clamp01(t * 2);
        pose.rotation = Quaternion::AngleAxis(-85 * k * (2 - k), right);
    } else if (HasAny(name, {"attack", "hit", "skill", "cast", "shoot"})) {
        const float k = std::sin(Mathf::PI * Mathf::Clamp01(t));
        pose.offset = forward * (0.45f * k);
        pose.rotation = Quaternion::AngleAxis(12 * k, right);
    } else if (HasAny(name, {"win", "victory", "cheer", "dance", "celebrat"})) {
        pose.offset = Vector3::up() * (0.35f * std::abs(std::sin(2 * Mathf::PI * cycle)));
    } else if (HasAny(name, {"run", "walk", "move"})) {
        pose.offset = Vector3::up() * (0.12f * std::abs(std::sin(2 * Mathf::PI * cycle)));
        pose.rotation = Quaternion::AngleAxis(8 + 4 * std::sin(4 * Mathf::PI * cycle), right);
    } else if (HasAny(name, {"idle", "stand"})) {
        pose.offset = Vector3::up() * (0.04f * (1 + std::sin(2 * Mathf::PI * cycle)));
    }
    return pose;
}

AnimatorPose PoseOf(const Animator& animator) {
    const AnimatorStateInfo info = animator.GetCurrentAnimatorStateInfo();
    return PoseFor(info.name, info.normalizedTime, animator.transform()->rotation());
}

SceneDrawStats DrawScene(Renderer& r) {
    SceneDrawStats stats;
    const Camera* cam = Camera::main();
    if (cam == nullptr) {
        r.Clear(Color::black());
        return stats;
    }
    Color bg = cam->backgroundColor();
    bg.a = 1;
    r.Clear(bg);
    if (r.width() <= 0 || r.height() <= 0) return stats;
    stats.camera = true;

    Projector p;
    p.width = static_cast<float>(r.width());
    p.height = static_cast<float>(r.height());
    p.view = cam->worldToCameraMatrix();
    p.nearPlane = std::max(cam->nearClipPlane(), 1e-3f);
    p.farPlane = cam->farClipPlane();
    p.ortho = cam->orthographic();
    p.eye = cam->transform()->position();
    p.forward = cam->transform()->forward();
    // The camera's aspect is the screen's; when the target differs (a resize not yet seen by the
    // game) the target's own shape is the one to keep undistorted.
    const bool screenMatches = Screen::width() == r.width() && Screen::height() == r.height();
    const float aspect = screenMatches ? cam->aspect() : p.width / p.height;
    if (p.ortho) {
        const float h = cam->orthographicSize(), w = h * aspect;
        p.proj = Matrix4x4::Ortho(-w, w, -h, h, p.nearPlane, p.farPlane);
        p.pixelsPerUnitAt1 = p.height / (2 * std::max(h, 1e-6f));
    } else {
        p.proj = Matrix4x4::Perspective(cam->fieldOfView(), aspect, p.nearPlane, p.farPlane);
        p.pixelsPerUnitAt1 = p.height / (2 * std::tan(cam->fieldOfView() * Mathf::Deg2Rad * 0.5f));
    }

    Collector c(p, stats);
    for (GameObject* go : AllSceneObjects()) {
        if (!Drawable(go)) continue;
        for (const MeshRenderer* m : go->GetComponents<MeshRenderer>())
            if (m->enabled()) c.Mesh(*m);
        for (const SpriteRenderer* s : go->GetComponents<SpriteRenderer>())
            if (s->enabled()) c.Sprite(*s);
        for (const LineRenderer* l : go->GetComponents<LineRenderer>())
            if (l->enabled()) c.Line(*l);
        for (const ParticleSystem* ps : go->GetComponents<ParticleSystem>())
            if (ps->enabled()) c.Particles(*ps);
        for (const TextMesh* tm : go->GetComponents<TextMesh>())
            if (tm->enabled()) c.Text(*tm);
        for (const AnimatedBar* bar : go->GetComponents<AnimatedBar>())
            if (bar->enabled()) c.Bar(*bar);
    }
    c.Draw(r);
    return stats;
}

}  // namespace engine
