#include "engine/render/scene_drawer.h"

#include "engine/render/text_mesh.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <span>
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

// A unit shape as its corners, each once, and faces that list their corners' indices: a corner
// shared by several faces is moved and projected once per mesh.
struct Shape {
    std::vector<Vector3> corners;
    std::vector<int> indices;
    std::vector<int> faceStart{0};  // face f is indices[faceStart[f], faceStart[f + 1])
    int faceCount() const { return static_cast<int>(faceStart.size()) - 1; }
    std::span<const int> face(int f) const {
        return std::span<const int>(indices).subspan(static_cast<std::size_t>(faceStart[f]),
                                                     static_cast<std::size_t>(faceStart[f + 1] - faceStart[f]));
    }
};

// Corners are the same only when bit for bit the same, so every face keeps its exact points.
Shape Indexed(const std::vector<Face>& faces) {
    Shape s;
    for (const Face& f : faces) {
        for (const Vector3& v : f) {
            auto same = [&v](const Vector3& c) { return std::memcmp(&c, &v, sizeof v) == 0; };
            auto it = std::find_if(s.corners.begin(), s.corners.end(), same);
            if (it == s.corners.end()) it = s.corners.insert(s.corners.end(), v);
            s.indices.push_back(static_cast<int>(it - s.corners.begin()));
        }
        s.faceStart.push_back(static_cast<int>(s.indices.size()));
    }
    return s;
}

const Shape& UnitShape(MeshShape shape) {
    static const std::map<MeshShape, Shape> shapes = [] {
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
        std::map<MeshShape, Shape> indexed;
        for (const auto& [kind, faces] : m) indexed.emplace(kind, Indexed(faces));
        return indexed;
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
    // The part of a view-space polygon in front of the near plane: the polygon itself when all of
    // it is, else written into `out`.
    const std::vector<Vector3>& ClipNear(const std::vector<Vector3>& poly, std::vector<Vector3>& out) const {
        const float zc = -nearPlane;
        if (std::all_of(poly.begin(), poly.end(), [zc](const Vector3& v) { return v.z <= zc; })) return poly;
        out.clear();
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
    int first = 0, count = 0;  // its points in the collector's pool
    Color color;
    float size = 0;
    Rect rect;
    const SpriteRecipe* recipe = nullptr;
    std::string text;
    bool richText = true;
};

// An item's place in the drawing order as two integers, so sorting compares and moves little:
// floor pieces first, lowest top first; then far to near; then the order of creation. A mesh face
// wholly off the target has a key and no item (-1): it is not drawn, but it still parts the
// sprites and lines before it from those after it (see FollowSortingOrder).
struct SortKey {
    std::uint64_t high, low;
    int item;
    bool mesh;

    // Bits of a float that order as the float does (-0 and 0 alike).
    static std::uint32_t Ascending(float f) {
        if (f == 0) f = 0;
        std::uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return (u & 0x80000000u) ? ~u : (u | 0x80000000u);
    }
    static SortKey Of(const Item& it, int item) {
        const std::uint64_t high = it.ground ? Ascending(it.groundTop) : std::uint64_t{1} << 32;
        const std::uint64_t low = (std::uint64_t{~Ascending(it.depth)} << 32) | static_cast<std::uint32_t>(it.sequence);
        return {high, low, item, it.mesh};
    }
    bool operator<(const SortKey& o) const { return high != o.high ? high < o.high : low < o.low; }
};

// Every frame's items and points, kept between frames so a frame allocates nothing once warm.
struct Scratch {
    std::vector<Item> items;
    std::vector<Vector2> points;
    std::vector<SortKey> keys, run;
    std::vector<std::size_t> slots;
    // per mesh: its corners moved, seen from the camera and on screen (projected when first needed)
    std::vector<Vector3> world, view;
    std::vector<Vector2> screen;
    std::vector<char> projected;
    std::vector<Vector3> face, polygon, clipped, grid;
    struct Shown {
        int first, count;
        float depth;
        Color color;
        bool onTarget;
    };
    std::vector<Shown> shown;  // their points are in `points` already

    void Clear() {
        items.clear();
        points.clear();
        keys.clear();
    }
};

class Collector {
public:
    Collector(const Projector& p, SceneDrawStats& stats, Scratch& scratch) : p_(p), stats_(stats), s_(scratch) {
        s_.Clear();
    }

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

        const Shape& shape = UnitShape(mr.shape);
        const std::size_t corners = shape.corners.size();
        s_.world.resize(corners);
        s_.view.resize(corners);
        s_.screen.resize(corners);
        s_.projected.assign(corners, 0);
        float minY = 1e30f, maxY = -1e30f;
        for (std::size_t i = 0; i < corners; ++i) {
            s_.world[i] = toWorld(shape.corners[i]);
            minY = std::min(minY, s_.world[i].y);
            maxY = std::max(maxY, s_.world[i].y);
        }

        s_.shown.clear();
        const std::size_t meshFirst = s_.points.size();
        float farDepth = -1e30f;
        for (int f = 0; f < shape.faceCount(); ++f) {
            const std::span<const int> corner = shape.face(f);
            std::vector<Vector3>& world = s_.face;
            world.clear();
            for (const int i : corner) world.push_back(s_.world[static_cast<std::size_t>(i)]);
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
            int nu = 1, nv = 1;
            if (Tiled(world, nu, nv)) {
                // The tiles' corners on a grid, each seen from the camera once.
                const Vector3 u = world[1] - world[0], v = world[3] - world[0];
                s_.grid.clear();
                for (int i = 0; i <= nu; ++i)
                    for (int j = 0; j <= nv; ++j)
                        s_.grid.push_back(p_.ToView(world[0] + u * (static_cast<float>(i) / nu) +
                                                    v * (static_cast<float>(j) / nv)));
                auto at = [&](int i, int j) { return s_.grid[static_cast<std::size_t>(i * (nv + 1) + j)]; };
                for (int i = 0; i < nu; ++i)
                    for (int j = 0; j < nv; ++j) {
                        s_.polygon.assign({at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)});
                        Show(s_.polygon, nullptr, color, farDepth);
                    }
            } else {
                s_.polygon.clear();
                for (const int i : corner) s_.polygon.push_back(View(i));
                Show(s_.polygon, &corner, color, farDepth);
            }
        }
        if (s_.shown.empty()) return;
        const bool ground = maxY <= kGroundTop && maxY - minY <= kGroundThickness;
        auto next = [&](float depth) {
            Item it = Next(depth);
            it.mesh = true;
            it.ground = ground;
            it.groundTop = maxY;
            return it;
        };
        // What is off the target keeps its place in the order, with nothing to draw.
        auto offTarget = [&](float depth) {
            s_.keys.push_back(SortKey::Of(next(depth), -1));
            ++stats_.culled;
        };

        const Outline* outline = mr.GetComponentInParent<Outline>();
        if (outline && outline->isActiveAndEnabled() && outline->OutlineColor.a > 0 &&
            outline->OutlineMode != Outline::Mode::OutlineHidden) {
            // Every face scaled about the mesh's screen centre by the outline width: their union is
            // a silhouette a little larger than the mesh, drawn just behind it.
            const Vector3 vc = p_.ToView(centre);
            if (p_.Visible(Projector::DepthOf(vc))) {
                const Vector2 screenCentre = p_.ToScreen(vc);
                float radius = 1;
                for (std::size_t q = meshFirst, end = s_.points.size(); q < end; ++q)
                    radius = std::max(radius, (s_.points[q] - screenCentre).magnitude());
                const float width = Mathf::Clamp(outline->OutlineWidth, 0.0f, 10.0f);
                const float k = 1 + width / radius;
                for (const Scratch::Shown& shown : s_.shown) {
                    const int first = static_cast<int>(s_.points.size());
                    for (int i = 0; i < shown.count; ++i)
                        s_.points.push_back(screenCentre +
                                            (s_.points[static_cast<std::size_t>(shown.first + i)] - screenCentre) * k);
                    if (!OnTarget(first)) {
                        offTarget(farDepth + 1e-3f);
                        continue;
                    }
                    Item it = next(farDepth + 1e-3f);
                    it.color = outline->OutlineColor;
                    it.first = first;
                    it.count = shown.count;
                    s_.items.push_back(std::move(it));
                    ++stats_.outlines;
                }
            }
        }
        for (const Scratch::Shown& shown : s_.shown) {
            if (!shown.onTarget) {
                offTarget(shown.depth);
                continue;
            }
            Item it = next(shown.depth);
            it.color = shown.color;
            it.first = shown.first;
            it.count = shown.count;
            s_.items.push_back(std::move(it));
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
        s_.items.push_back(std::move(it));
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
            s_.items.push_back(std::move(it));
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
                it.first = AddPoints({{x, r.y}, {x, r.yMax()}});
                it.color = colors.separator;
                it.size = width;
                s_.items.push_back(std::move(it));
            }
        }
        if (const std::string label = bar.labelText(); !label.empty() && r.height * 0.8f >= 3) {
            Item it = Next(depth);
            it.kind = Item::Kind::Text;
            it.first = AddPoints({r.center()});
            it.size = r.height * 0.8f;
            it.color = Color::white();
            it.text = label;
            it.richText = false;
            s_.items.push_back(std::move(it));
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
        it.first = AddPoints({p_.ToScreen(v)});
        it.size = px;
        it.color = tm.color;
        it.text = tm.text;
        it.richText = tm.richText;
        s_.items.push_back(std::move(it));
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
            s_.polygon.assign({p_.ToView(a), p_.ToView(b)});
            const std::vector<Vector3>& seg = p_.ClipNear(s_.polygon, s_.clipped);
            if (seg.size() < 2) continue;
            const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(segments);
            const float depth = (Projector::DepthOf(seg[0]) + Projector::DepthOf(seg[1])) / 2;
            if (depth > p_.farPlane) continue;
            Item it = Next(depth - kOverlayBias);
            it.kind = Item::Kind::Line;
            it.first = AddPoints({p_.ToScreen(seg[0]), p_.ToScreen(seg[1])});
            it.color = Color::Lerp(lr.startColor, lr.endColor, t);
            it.size = std::max(1.0f, Mathf::Lerp(lr.startWidth, lr.endWidth, t) * p_.PixelsPerUnit(depth));
            it.sorted = true;
            it.order = lr.sortingOrder;
            s_.items.push_back(std::move(it));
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
            it.size = std::max(1.5f, p.size * p_.PixelsPerUnit(depth) * 0.5f);
            // Bright: halfway to white, fading over the particle's life.
            it.color = Color::Lerp(p.color, Color::white(), 0.45f);
            it.color.a = p.color.a * (1 - 0.6f * life);
            if (it.color.a <= 0) continue;
            it.first = AddPoints({p_.ToScreen(v)});
            s_.items.push_back(std::move(it));
            ++stats_.particles;
        }
    }

    void Draw(Renderer& r) {
        std::vector<SortKey>& keys = s_.keys;
        keys.reserve(keys.size() + s_.items.size());
        for (std::size_t i = 0; i < s_.items.size(); ++i) keys.push_back(SortKey::Of(s_.items[i], static_cast<int>(i)));
        // Sequences are unique, so this order is total: the one a stable sort by the rest would give.
        std::sort(keys.begin(), keys.end());
        FollowSortingOrder();
        for (const SortKey& key : keys) {
            if (key.item < 0) continue;
            const Item& it = s_.items[static_cast<std::size_t>(key.item)];
            const Vector2* pts = s_.points.data() + it.first;
            switch (it.kind) {
                case Item::Kind::Polygon:
                    r.FillPolygon(std::span<const Vector2>(pts, static_cast<std::size_t>(it.count)), it.color);
                    break;
                case Item::Kind::Circle: r.FillCircle(pts[0], it.size, it.color); break;
                case Item::Kind::Line: r.Line(pts[0], pts[1], it.size, it.color); break;
                case Item::Kind::Text: {
                    TextStyle style;
                    style.font.sizePx = it.size;
                    style.font.bold = true;
                    style.color = it.color;
                    style.horizontal = HAlign::Center;
                    style.vertical = VAlign::Middle;
                    style.richText = it.richText;
                    r.Text(it.text, Rect(pts[0].x - 200, pts[0].y - it.size, 400, 2 * it.size), style);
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
        std::vector<SortKey>& keys = s_.keys;
        auto sorted = [&](const SortKey& k) { return k.item >= 0 && s_.items[static_cast<std::size_t>(k.item)].sorted; };
        auto order = [&](const SortKey& k) { return s_.items[static_cast<std::size_t>(k.item)].order; };
        for (std::size_t begin = 0; begin < keys.size();) {
            std::size_t end = begin;
            while (end < keys.size() && !keys[end].mesh) ++end;
            s_.slots.clear();
            s_.run.clear();
            for (std::size_t i = begin; i < end; ++i)
                if (sorted(keys[i])) {
                    s_.slots.push_back(i);
                    s_.run.push_back(keys[i]);
                }
            if (s_.run.size() > 1) {
                std::stable_sort(s_.run.begin(), s_.run.end(),
                                 [&](const SortKey& a, const SortKey& b) { return order(a) < order(b); });
                for (std::size_t k = 0; k < s_.slots.size(); ++k) keys[s_.slots[k]] = s_.run[k];
            }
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

    int AddPoints(std::initializer_list<Vector2> pts) {
        const int first = static_cast<int>(s_.points.size());
        s_.points.insert(s_.points.end(), pts);
        return first;
    }

    // Corner i of the current mesh seen from the camera, projected on first use.
    const Vector3& View(int i) {
        const auto k = static_cast<std::size_t>(i);
        if (!(s_.projected[k] & 1)) {
            s_.view[k] = p_.ToView(s_.world[k]);
            s_.projected[k] |= 1;
        }
        return s_.view[k];
    }
    Vector2 Screen(int i) {
        const auto k = static_cast<std::size_t>(i);
        if (!(s_.projected[k] & 2)) {
            s_.screen[k] = p_.ToScreen(View(i));
            s_.projected[k] |= 2;
        }
        return s_.screen[k];
    }

    // A face (or tile) seen from the camera, kept for drawing when in front of the near plane and
    // not beyond the far one. `corners` are its mesh corners when it is a whole face, whose
    // screen points are then shared with the faces next to it.
    void Show(const std::vector<Vector3>& view, const std::span<const int>* corners, Color color, float& farDepth) {
        float depth = 0;
        for (const Vector3& q : view) depth += Projector::DepthOf(q);
        depth /= static_cast<float>(view.size());
        const std::vector<Vector3>& kept = p_.ClipNear(view, s_.clipped);
        if (kept.size() < 3 || depth > p_.farPlane) return;
        const int first = static_cast<int>(s_.points.size());
        if (corners && &kept == &view) {
            for (const int i : *corners) s_.points.push_back(Screen(i));
        } else {
            for (const Vector3& q : kept) s_.points.push_back(p_.ToScreen(q));
        }
        farDepth = std::max(farDepth, depth);
        const int count = static_cast<int>(kept.size());
        s_.shown.push_back({first, count, depth, color, OnTarget(s_.points, first, count)});
    }

    // False when the points lie wholly beyond one side of the target: nothing of them could be
    // drawn (corners are truncated toward zero, so beyond the left or top means below -1).
    bool OnTarget(const std::vector<Vector2>& pts, int first, int count) const {
        float x0 = pts[static_cast<std::size_t>(first)].x, x1 = x0;
        float y0 = pts[static_cast<std::size_t>(first)].y, y1 = y0;
        for (int i = 1; i < count; ++i) {
            const Vector2& q = pts[static_cast<std::size_t>(first + i)];
            x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
        }
        return !(x1 <= -1 || y1 <= -1 || x0 >= p_.width || y0 >= p_.height);
    }
    // The points added to the pool from `first` on; those of an item off the target are taken back.
    bool OnTarget(int first) {
        const int count = static_cast<int>(s_.points.size()) - first;
        if (OnTarget(s_.points, first, count)) return true;
        s_.points.resize(static_cast<std::size_t>(first));
        return false;
    }

    // A big parallelogram face (box and quad sides) is cut into a grid of nu x nv tiles no larger
    // than kTile; other faces stay whole.
    static bool Tiled(const std::vector<Vector3>& f, int& nu, int& nv) {
        if (f.size() != 4) return false;
        const Vector3 u = f[1] - f[0], v = f[3] - f[0];
        if ((f[2] - (f[0] + u + v)).sqrMagnitude() > 1e-6f * (u.sqrMagnitude() + v.sqrMagnitude() + 1e-12f))
            return false;
        nu = std::clamp(static_cast<int>(std::ceil(u.magnitude() / kTile)), 1, 32);
        nv = std::clamp(static_cast<int>(std::ceil(v.magnitude() / kTile)), 1, 32);
        return nu > 1 || nv > 1;
    }

    const Projector& p_;
    SceneDrawStats& stats_;
    Scratch& s_;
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

    static Scratch scratch;  // drawing is on the main thread only
    Collector c(p, stats, scratch);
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
