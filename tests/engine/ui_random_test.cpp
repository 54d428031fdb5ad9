// Seeded random operations on the interface toolkit, each step checked against recomputation: every
// rect against a layout worked out here from scratch and against a forced full re-layout, every
// cached component lookup against a fresh one, and hit tests at random points against a brute-force
// search over every graphic. A failure names its seed and step.
//
// By default a few seeds run, in seconds. CELLBOUND_RANDOM_SEEDS=N runs N seeds for a longer search;
// CELLBOUND_RANDOM_SEED=S replays seed S alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/types.h"
#include "engine/core/world.h"
#include "ui_test_support.h"

namespace ui_test {
namespace {

constexpr unsigned kDefaultSeeds = 20;
constexpr int kSteps = 300;
// The count is taken over live roots and rects together, and the test against it is strict. At 71
// objects Operate stops creating and copying, and its creation slots destroy instead. The limit is
// soft, because a copy can bring in a whole subtree at once.
constexpr std::size_t kMaxObjects = 70;
// Screen pixels, and a little more far out (scales multiply down deep trees); a stale layout is off
// by whole units.
float Tolerance(float want) { return 0.05f + 1e-5f * std::fabs(want); }

// A single seed takes precedence over a count. The count is raised to at least 1, so text that
// does not parse still runs seed 1, and a count of 3 gives seeds 1, 2 and 3.
std::vector<unsigned> Seeds() {
    if (const char* one = std::getenv("CELLBOUND_RANDOM_SEED")) return {static_cast<unsigned>(std::strtoul(one, nullptr, 10))};
    unsigned n = kDefaultSeeds;
    if (const char* many = std::getenv("CELLBOUND_RANDOM_SEEDS")) n = std::max(1u, static_cast<unsigned>(std::strtoul(many, nullptr, 10)));
    std::vector<unsigned> out;
    for (unsigned i = 0; i < n; ++i) out.push_back(i + 1);
    return out;
}

const Vector2 kScreens[] = {{1080, 1920}, {540, 960}, {720, 1280}, {1080, 2400}, {1600, 1200}};
// Used for anchors and pivots alike. Minimum and maximum anchors are picked independently, so a
// pair may be reversed, and the reference arithmetic has to hold for that too.
const Vector2 kAnchors[] = {{0, 0}, {0.5f, 0.5f}, {1, 1}, {0, 1}, {1, 0}, {0.25f, 0.75f}};

// Where a rect should be, worked out from its own fields and the screen alone.
struct Placed {
    // In the rect's own units with the pivot at the origin: a size of 100 by 40 with pivot (0.5,
    // 0.5) gives x -50 and y -20.
    Rect rect;
    Vector3 position;  // of the pivot, screen pixels
    Vector3 scale;     // lossy
};

class UiRandomTest : public UiTest {
protected:
    // The one source of randomness for operations, pointer input and the hit points in Check.
    // Adding, removing or reordering a draw anywhere changes what a seed does from there on, so a
    // seed noted earlier no longer replays the same run.
    std::mt19937 rng;
    // Keyed by the transform's instance ID. FromScratch reads it with at(), which throws on a
    // missing key, so whatever creates a rect below a root must add its entry before the next
    // Check. Roots have no entry.
    std::map<int, Vector2> anchored;                // what each rect's anchoredPosition must be
    // Owned here until Operate moves one into an object.
    std::vector<std::unique_ptr<Component>> loose;  // made and not yet attached

    int Int(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }
    // Chance(30) holds for the draws 0 to 29 out of 0 to 99. Even Chance(0) or Chance(100) would
    // use up a draw.
    bool Chance(int percent) { return Int(0, 99) < percent; }
    template <class T, std::size_t N>
    const T& Pick(const T (&a)[N]) {
        return a[static_cast<std::size_t>(Int(0, static_cast<int>(N) - 1))];
    }
    template <class T>
    T* Pick(const std::vector<T*>& v) {
        // An empty list gives null and consumes no draw, so callers must either handle null or
        // know that the list has something in it.
        return v.empty() ? nullptr : v[static_cast<std::size_t>(Int(0, static_cast<int>(v.size()) - 1))];
    }

    // Live interface objects (their destruction not asked for), roots and the rest.
    static std::vector<GameObject*> Objects(bool roots) {
        // Only an object's own destroy request is looked at, not those of its ancestors. Inactive
        // objects are not filtered out.
        std::vector<GameObject*> out;
        for (GameObject* go : AllSceneObjects())
            if (!go->destroyRequested() && RectTransform::Of(go->transform()) &&
                (go->transform()->parent() == nullptr) == roots)
                out.push_back(go);
        return out;
    }
    // One doomed object anywhere below is enough for false. Copy asks this before it duplicates a
    // tree.
    static bool SubtreeLive(const Transform* t) {
        if (t->gameObject()->destroyRequested()) return false;
        return std::all_of(t->children().begin(), t->children().end(), SubtreeLive);
    }

    // ---- operations ----

    void MakeRoot() {
        Canvas* canvas = MakeCanvas(Int(0, 2), "Root");
        // The result is used unchecked, so MakeCanvas has to supply a scaler along with the
        // canvas.
        auto* scaler = canvas->GetComponent<CanvasScaler>();
        const float match[] = {0, 1, 0.5f};
        scaler->matchWidthOrHeight = Pick(match);
        if (Chance(25)) {
            const float factors[] = {1, 2, 0.5f};
            scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
            scaler->scaleFactor = Pick(factors);
        }
    }

    void MakeChild(Transform* parent) {
        // Half of the rects get both anchors at one point, where the parent's size drops out and
        // sizeDelta alone is the size. The others may stretch or be reversed: anchors from x 1 to
        // x 0 in a parent 400 wide contribute -400 to the width.
        const Vector2 anchorMin = Pick(kAnchors), anchorMax = Chance(50) ? anchorMin : Pick(kAnchors);
        const Vector2 pivot = Pick(kAnchors);
        // The lower bound lets sizes go negative even when the anchors coincide.
        const Vector2 size(static_cast<float>(Int(-40, 600)), static_cast<float>(Int(-40, 600)));
        const Vector2 pos(static_cast<float>(Int(-200, 200)), static_cast<float>(Int(-200, 200)));
        RectTransform* rt = MakeRect(parent, "R", pos, size, anchorMin, anchorMax, pivot);
        // The model takes the position that was passed in, not one read back, so a wrong value
        // kept by the engine shows up in Check.
        anchored[rt->GetInstanceID()] = pos;
        GameObject* go = rt->gameObject();
        switch (Int(0, 3)) {
            case 0: break;
            case 1: go->AddComponent<Image>(); break;
            case 2:
                go->AddComponent<Image>();
                go->AddComponent<Button>();
                break;
            default: go->AddComponent<TextLabel>()->text = "x"; break;
        }
        // Hidden objects stay in the tree and are still checked for layout; they also feed the
        // hidden list in NewParentFor.
        if (Chance(20)) go->SetActive(false);
    }

    // The caller owns the result, which belongs to no object yet. It can wait through several
    // frames before Operate attaches it, so attaching is tested apart from construction.
    std::unique_ptr<Component> MakeLoose() {
        switch (Int(0, 3)) {
            case 0: return std::unique_ptr<Component>(new Image());
            case 1: {
                auto label = std::make_unique<TextLabel>();
                label->text = "y";
                return label;
            }
            case 2: {
                auto group = std::make_unique<CanvasGroup>();
                group->blocksRaycasts = Chance(85);
                group->ignoreParentGroups = Chance(30);
                return group;
            }
            default: return std::make_unique<Canvas>();
        }
    }

    // Another parent for `rt`: anywhere in a canvas but below itself, hidden parts half the time.
    Transform* NewParentFor(RectTransform* rt) {
        // Hidden objects go into both lists. When there are any, half the picks come from them
        // alone and the other half can still land on one. Roots are candidates too, so a move can
        // cross from one canvas to another.
        std::vector<GameObject*> candidates, hidden;
        for (bool roots : {true, false})
            for (GameObject* go : Objects(roots))
                if (!go->transform()->IsChildOf(rt)) {
                    candidates.push_back(go);
                    if (!go->activeInHierarchy()) hidden.push_back(go);
                }
        GameObject* go = Pick(!hidden.empty() && Chance(50) ? hidden : candidates);
        return go ? go->transform() : nullptr;
    }

    void Reparent(RectTransform* rt) {
        Transform* parent = NewParentFor(rt);
        if (!parent || parent == rt->parent()) return;  // the same parent: nothing moves
        // Without keeping the world position, anchoredPosition must survive the move as it is, so
        // the model entry stays untouched and the next Check confirms it.
        if (Chance(50)) {
            rt->SetParent(parent, false);
            return;
        }
        // The world position stays; anchoredPosition follows from it at the next sync.
        rt->SetParent(parent, true);
        // Moves between canvases of other scales multiply the local scale; kept in bounds, so
        // positions stay where floats are fine-grained.
        if (const float scale = rt->localScale().x; scale < 0.3f || scale > 3) rt->setLocalScale(Vector3::one());
        // The parent is already the new one here, so the reference point is measured in the new
        // parent's rect. If that point lies at x -100 and the local x is 30, anchoredPosition.x
        // must be 130.
        const Vector3 local = rt->localPosition();
        const Vector2 got = rt->anchoredPosition();
        const Vector2 reference = Reference(*rt), want(local.x - reference.x, local.y - reference.y);
        EXPECT_NEAR(got.x, want.x, Tolerance(want.x)) << "anchoredPosition after a move keeping world position";
        EXPECT_NEAR(got.y, want.y, Tolerance(want.y)) << "anchoredPosition after a move keeping world position";
        // From here on the value the engine reported is the model, once it has been compared with
        // the computed one. Later checks then measure drift from this value and not the rounding
        // of the move itself.
        anchored[rt->GetInstanceID()] = got;
    }

    void Copy(RectTransform* rt) {
        // The new parent is never inside the tree being copied, since NewParentFor leaves out
        // everything below the rect.
        Transform* parent = NewParentFor(rt);
        if (!parent || !SubtreeLive(rt)) return;
        GameObject* copy = Instantiate(rt->gameObject(), parent, false);
        // The copy's tree has the original's shape; each copy keeps its original's anchoredPosition.
        std::vector<std::pair<const Transform*, const Transform*>> todo{{rt, copy->transform()}};
        while (!todo.empty()) {
            // Original and copy are walked in parallel, children paired by index, so the two must
            // have the same child order. The copies have instance IDs of their own and each needs
            // its own model entry.
            auto [from, to] = todo.back();
            todo.pop_back();
            anchored[to->GetInstanceID()] = anchored.at(from->GetInstanceID());
            for (int i = 0; i < from->childCount(); ++i) todo.emplace_back(from->GetChild(i), to->GetChild(i));
        }
    }

    void Reshape(RectTransform* rt) {
        // Anchors, pivot and size change where the rect lies but not its anchoredPosition, so only
        // the last case writes to the model.
        switch (Int(0, 4)) {
            case 0: rt->setAnchorMin(Pick(kAnchors)); break;
            case 1: rt->setAnchorMax(Pick(kAnchors)); break;
            case 2: rt->setPivot(Pick(kAnchors)); break;
            case 3: rt->setSizeDelta({static_cast<float>(Int(-40, 300)), static_cast<float>(Int(-40, 300))}); break;
            default: {
                const Vector2 pos(static_cast<float>(Int(-200, 200)), static_cast<float>(Int(-200, 200)));
                rt->setAnchoredPosition(pos);
                anchored[rt->GetInstanceID()] = pos;
            }
        }
    }

    // Flips a flag that hit tests read: a graphic's or group's, or a scaler's.
    void Toggle(GameObject* go) {
        std::vector<Component*> parts;
        for (const auto& c : go->components())
            if (dynamic_cast<Graphic*>(c.get()) || dynamic_cast<CanvasGroup*>(c.get()) || dynamic_cast<CanvasScaler*>(c.get()))
                parts.push_back(c.get());
        // With no matching component this is null, each cast below then yields null as well, and
        // nothing happens.
        Component* c = Pick(parts);
        if (auto* g = dynamic_cast<Graphic*>(c)) {
            if (Chance(50)) g->setEnabled(!g->enabled());
            else g->raycastTarget = !g->raycastTarget;
        } else if (auto* group = dynamic_cast<CanvasGroup*>(c)) {
            switch (Int(0, 2)) {
                case 0: group->setEnabled(!group->enabled()); break;
                case 1: group->blocksRaycasts = !group->blocksRaycasts; break;
                default: group->ignoreParentGroups = !group->ignoreParentGroups;
            }
        } else if (auto* scaler = dynamic_cast<CanvasScaler*>(c)) {
            scaler->setEnabled(!scaler->enabled());
        }
    }

    // Destroys a graphic, a group or a canvas below the root.
    void DestroyPart(GameObject* go) {
        // Components already asked to go are left out, so the same one is not destroyed twice.
        std::vector<Component*> parts;
        for (const auto& c : go->components())
            if (!c->destroyRequested() && (dynamic_cast<Graphic*>(c.get()) || dynamic_cast<CanvasGroup*>(c.get()) ||
                                           dynamic_cast<Canvas*>(c.get())))
                parts.push_back(c.get());
        if (Component* c = Pick(parts)) Destroy(c);
    }

    void Operate() {
        // Both lists are snapshots without objects already due for destruction, so no operation
        // starts from one of those.
        const std::vector<GameObject*> roots = Objects(true), rects = Objects(false);
        std::vector<GameObject*> all = roots;
        all.insert(all.end(), rects.begin(), rects.end());
        // Past this point there is at least one root, so picking from all cannot give null. There
        // may still be no rects, which is why the cases below test someRect or rt.
        if (roots.empty()) return MakeRoot();
        GameObject* someRect = Pick(rects);
        RectTransform* rt = someRect ? RectTransform::Of(someRect->transform()) : nullptr;
        const bool crowded = all.size() > kMaxObjects;
        // There are 17 equally likely outcomes. Creating, moving and reshaping each own two of
        // them and so come up twice as often as the rest.
        switch (Int(0, 16)) {
            case 0:
            case 1:
                if (!crowded) MakeChild(Pick(all)->transform());
                else if (someRect) Destroy(someRect);
                break;
            case 2:
                // No more than three live roots exist at a time. With three in place, one draw in
                // five removes one, which takes its whole tree along.
                if (roots.size() < 3) MakeRoot();
                else if (Chance(20)) Destroy(Pick(roots));
                break;
            case 3:
                // Some requests carry a delay, so destruction is also tested when it is not due at
                // the moment of the call.
                if (someRect) Destroy(someRect, Chance(30) ? 0.02f : 0.0f);
                break;
            case 4: {
                GameObject* go = Pick(all);
                go->SetActive(!go->activeSelf());
                break;
            }
            case 5:
            case 6:
                if (rt) Reparent(rt);
                break;
            case 7:
                if (loose.size() < 4) loose.push_back(MakeLoose());
                break;
            case 8:
                // A component made earlier attached now; a second canvas stays off objects with one.
                if (someRect && !loose.empty()) {
                    // The component leaves the list before the test below. A canvas that is
                    // refused is destroyed with c at the end of this block and is not offered
                    // again.
                    auto c = std::move(loose.back());
                    loose.pop_back();
                    if (!dynamic_cast<Canvas*>(c.get()) || !someRect->GetComponent<Canvas>())
                        someRect->AddComponent(std::move(c));
                }
                break;
            case 9:
            case 10:
                if (rt) Reshape(rt);
                break;
            case 11: {
                // The model needs no update: a new screen size changes the roots' rects and
                // scales, and everything below must follow with its anchoredPosition unchanged.
                const Vector2 s = Pick(kScreens);
                Screen::SetSize(static_cast<int>(s.x), static_cast<int>(s.y));
                break;
            }
            case 12:
                if (someRect) DestroyPart(someRect);
                break;
            case 13:
                if (someRect) {
                    // Nothing checks for an existing group, so an object can gather several. The
                    // cached group list and the hit test must take all of them into account.
                    auto* group = someRect->AddComponent<CanvasGroup>();
                    group->blocksRaycasts = Chance(85);
                }
                break;
            case 14:
                Toggle(Pick(all));
                break;
            case 15:
                // The limit is tested before the copy, not against the size of the tree about to
                // be added.
                if (rt && !crowded) Copy(rt);
                break;
            default:
                // Sibling order decides which graphic is hit first but has no part in the layout
                // reference. A rect from this list has a parent, so the index range is never
                // empty.
                if (rt) rt->SetSiblingIndex(Int(0, rt->parent()->childCount() - 1));
        }
    }

    // ---- the reference ----

    Placed FromScratch(const Transform& t) const {
        const auto& rt = *RectTransform::Of(&t);
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        // A root's own transform fields are ignored; the screen and the scaler decide. At 1080 by
        // 1920 and scale 2 the rect is (-270, -480, 540, 960) and the position is (540, 960).
        if (!t.parent()) {
            const auto* scaler = t.gameObject()->GetComponent<CanvasScaler>();
            // The scale comes from the engine's own scaler, so this reference checks how a scale
            // is applied, not how the scaler arrives at it.
            const float s = scaler ? scaler->ScreenScale() : 1.0f;
            return {Rect(-w / s * 0.5f, -h / s * 0.5f, w / s, h / s), {w * 0.5f, h * 0.5f, 0}, {s, s, 1}};
        }
        const Placed parent = FromScratch(*t.parent());
        // Anchors spanning 0 to 1 in a parent 400 wide with a sizeDelta.x of -40 give a width of
        // 360.
        const Vector2 size = Vector2::Scale(rt.anchorMax() - rt.anchorMin(), parent.rect.size()) + rt.sizeDelta();
        const Vector2 reference = ReferenceIn(rt, parent.rect);
        // Taken from the model and not from the rect, so an anchoredPosition the engine has
        // altered by mistake cannot hide in the expected layout.
        const Vector2 anchor = anchored.at(t.GetInstanceID());
        const Vector3 local(reference.x + anchor.x, reference.y + anchor.y, t.localPosition().z);
        // Offsets are only scaled and added, so this holds as long as no operation rotates
        // anything. With the parent at x 540 and scale 2, a reference of -100 and an anchored x of
        // 30 give 540 + 2 * -70 = 400.
        return {Rect(-Vector2::Scale(rt.pivot(), size), size), parent.position + Vector3::Scale(parent.scale, local),
                Vector3::Scale(parent.scale, t.localScale())};
    }
    // The point anchoredPosition is measured from: the pivot's share of the way between the two
    // anchors. For a parent from x -200 to 200, anchors 0 and 1 and pivot 0.25, it is -100.
    // Reversed anchors need no special case.
    static Vector2 ReferenceIn(const RectTransform& rt, const Rect& parentRect) {
        const Vector2 lo = parentRect.min() + Vector2::Scale(rt.anchorMin(), parentRect.size());
        const Vector2 hi = parentRect.min() + Vector2::Scale(rt.anchorMax(), parentRect.size());
        return {lo.x + (hi.x - lo.x) * rt.pivot().x, lo.y + (hi.y - lo.y) * rt.pivot().y};
    }
    Vector2 Reference(const RectTransform& rt) const { return ReferenceIn(rt, FromScratch(*rt.parent()).rect); }

    // Only the canvas at the top of the tree counts. A hidden object under a shown root still
    // passes, since its layout must be kept in step too.
    static bool Shown(const GameObject* go) {
        const GameObject* root = go->transform()->root()->gameObject();
        const auto* canvas = root->GetComponent<Canvas>();
        return canvas && canvas->isActiveAndEnabled();
    }

    // Returns the hits front to back, the order UIRaycastAll is compared with.
    static std::vector<Graphic*> BruteHits(Vector2 p) {
        struct Hit {
            int order, rootId;
            std::vector<int> path;  // sibling indices from the root, then the component's place
            Graphic* graphic;
        };
        std::vector<Hit> hits;
        for (GameObject* go : AllSceneObjects()) {
            if (!go->activeInHierarchy()) continue;
            Canvas* root = nullptr;
            // The loop goes on to the top and overwrites as it climbs, so the outermost canvas
            // wins over nested ones.
            for (Transform* t = go->transform(); t; t = t->parent())
                if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
            if (!root || !root->isActiveAndEnabled() || !root->rectTransform()) continue;
            bool blocks = true;
            // Groups count from the object upwards. One that ignores its parents ends the climb,
            // but only after all groups on the same object have been counted. A blocking group
            // with that flag therefore keeps its graphics hittable under an outer group that does
            // not block. Disabled groups affect neither result.
            for (Transform* t = go->transform(); t; t = t->parent()) {
                bool stop = false;
                for (CanvasGroup* g : t->gameObject()->GetComponents<CanvasGroup>())
                    if (g->enabled()) {
                        blocks = blocks && g->blocksRaycasts;
                        stop = stop || g->ignoreParentGroups;
                    }
                if (stop) break;
            }
            if (!blocks) continue;
            std::vector<int> path;
            // The climb ends because the root canvas was found on this same chain of parents.
            for (Transform* t = go->transform(); t != root->transform(); t = t->parent()) path.push_back(t->GetSiblingIndex());
            std::reverse(path.begin(), path.end());
            const auto& components = go->components();
            for (std::size_t i = 0; i < components.size(); ++i) {
                auto* g = dynamic_cast<Graphic*>(components[i].get());
                if (!g || !g->enabled() || !g->raycastTarget || !g->Raycast(p)) continue;
                Hit hit{root->sortingOrder, root->GetInstanceID(), path, g};
                // Sibling indices start at 0, so the negative tail ranks an object's own graphics
                // behind its children's. For an object at index 2, its second component gets {2,
                // -999}, while a graphic on its first child gets {2, 0, -1000}, which is greater
                // and so comes first. This holds below 1000 components per object.
                hit.path.push_back(-1000 + static_cast<int>(i));  // before any child
                hits.push_back(std::move(hit));
            }
        }
        // Descending throughout, as what is drawn last is hit first. Equal sorting orders are
        // settled by the higher root ID, the reverse of the draw order in BruteRoots.
        std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
            if (a.order != b.order) return a.order > b.order;
            if (a.rootId != b.rootId) return a.rootId > b.rootId;
            return a.path > b.path;
        });
        std::vector<Graphic*> out;
        for (const Hit& h : hits) out.push_back(h.graphic);
        return out;
    }

    static std::vector<Canvas*> BruteRoots() {
        std::vector<Canvas*> out;
        for (GameObject* go : AllSceneObjects())
            for (Canvas* c : go->GetComponents<Canvas>()) {
                // Any canvas on a strict ancestor, even a disabled one, rules this one out as a
                // root. Two canvases on the same object would both be listed, a state Operate
                // avoids when attaching.
                bool above = false;
                for (Transform* t = go->transform()->parent(); t; t = t->parent()) above = above || t->gameObject()->GetComponent<Canvas>();
                if (c->isActiveAndEnabled() && !above && c->rectTransform()) out.push_back(c);
            }
        std::sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) {
            if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
            return a->GetInstanceID() < b->GetInstanceID();
        });
        return out;
    }

    static std::string Name(const Transform* t) {
        std::string s;
        // Climbs from the object and prepends, giving a path such as /Root#12/R#30. The IDs are
        // needed because all rects made here share one name.
        for (; t; t = t->parent()) s = "/" + t->gameObject()->name() + "#" + std::to_string(t->GetInstanceID()) + s;
        return s;
    }

    void ExpectPlaced(const RectTransform& rt, const Vector3& position, const Placed& want, const char* what) {
        EXPECT_NEAR(position.x, want.position.x, Tolerance(want.position.x)) << what << " of " << Name(&rt);
        EXPECT_NEAR(position.y, want.position.y, Tolerance(want.position.y)) << what << " of " << Name(&rt);
    }

    // The order of the parts matters. Plain positions must be read first, because asking for rects
    // brings the layout up to date and would hide a frame that failed to do so.
    void Check() {
        // Unlike Objects, this keeps objects whose destruction is pending; while they exist their
        // layout and caches must still be right.
        std::vector<RectTransform*> rects;
        for (GameObject* go : AllSceneObjects())
            if (auto* rt = RectTransform::Of(go->transform())) rects.push_back(rt);
        // Positions as plain transforms, before anything is asked that syncs: in step under every
        // shown canvas, hidden parts included.
        std::vector<Vector3> before;
        // Every rect gets an entry in before, shown or not, so that its indices match those of
        // rects in the re-layout pass.
        for (RectTransform* rt : rects) {
            before.push_back(rt->position());
            if (Shown(rt->gameObject())) ExpectPlaced(*rt, before.back(), FromScratch(*rt), "position after the frame");
        }
        // Rects as asked for, anywhere.
        for (RectTransform* rt : rects) {
            // Rects under a hidden canvas are included this time, since asking for a rect must
            // give the current one even where the frame did no layout.
            const Placed want = FromScratch(*rt);
            const Rect got = rt->rect();
            EXPECT_NEAR(got.x, want.rect.x, Tolerance(want.rect.x)) << "rect of " << Name(rt);
            EXPECT_NEAR(got.y, want.rect.y, Tolerance(want.rect.y)) << "rect of " << Name(rt);
            EXPECT_NEAR(got.width, want.rect.width, Tolerance(want.rect.width)) << "rect of " << Name(rt);
            EXPECT_NEAR(got.height, want.rect.height, Tolerance(want.rect.height)) << "rect of " << Name(rt);
            ExpectPlaced(*rt, rt->position(), want, "position once asked for");
            if (rt->parent()) {
                const Vector2 kept = rt->anchoredPosition(), model = anchored.at(rt->GetInstanceID());
                EXPECT_NEAR(kept.x, model.x, Tolerance(model.x)) << "anchoredPosition of " << Name(rt);
                EXPECT_NEAR(kept.y, model.y, Tolerance(model.y)) << "anchoredPosition of " << Name(rt);
            }
        }
        // Everything told to change, then laid out again: the same as what the frame kept.
        for (RectTransform* rt : rects) rt->setSizeDelta(rt->sizeDelta());
        // This pass depends on the size setter marking a rect as changed even when the value is
        // the same. If it skipped equal values, nothing would be laid out again and the comparison
        // would be of kept positions with themselves.
        Canvas::SyncAll();
        for (std::size_t i = 0; i < rects.size(); ++i)
            if (Shown(rects[i]->gameObject())) {
                const Vector3 again = rects[i]->position();
                EXPECT_NEAR(again.x, before[i].x, Tolerance(before[i].x)) << "full re-layout of " << Name(rects[i]);
                EXPECT_NEAR(again.y, before[i].y, Tolerance(before[i].y)) << "full re-layout of " << Name(rects[i]);
            }
        // Cached component lookups against a fresh look at the components.
        for (RectTransform* rt : rects) {
            // Graphics and groups are collected in component order and compared in that order; for
            // canvas and scaler the first one found counts.
            RectTransform::Parts fresh;
            for (const auto& c : rt->gameObject()->components()) {
                if (auto* g = dynamic_cast<Graphic*>(c.get())) fresh.graphics.push_back(g);
                if (auto* g = dynamic_cast<CanvasGroup*>(c.get())) fresh.groups.push_back(g);
                if (auto* canvas = dynamic_cast<Canvas*>(c.get()); canvas && !fresh.canvas) fresh.canvas = canvas;
                if (auto* s = dynamic_cast<CanvasScaler*>(c.get()); s && !fresh.scaler) fresh.scaler = s;
            }
            const auto& kept = rt->parts();
            EXPECT_EQ(kept.graphics, fresh.graphics) << "graphics of " << Name(rt);
            EXPECT_EQ(kept.groups, fresh.groups) << "groups of " << Name(rt);
            EXPECT_EQ(kept.canvas, fresh.canvas) << "canvas of " << Name(rt);
            EXPECT_EQ(kept.scaler, fresh.scaler) << "scaler of " << Name(rt);
        }
        EXPECT_EQ(Canvas::RootCanvasesInDrawOrder(), BruteRoots());
        // Hit tests at random points against every graphic tried in turn.
        std::vector<RectTransform*> drawn;
        for (RectTransform* rt : rects)
            if (rt->gameObject()->activeInHierarchy() && Shown(rt->gameObject()) && !rt->parts().graphics.empty())
                drawn.push_back(rt);
        for (int i = 0; i < 8; ++i) {
            // Most of them on some shown graphic, where hits are to be found.
            Rect area(0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
            // With nothing drawn, the point falls anywhere on the screen. The graphics list used
            // to build drawn has just been compared with a fresh one above.
            if (!drawn.empty() && Chance(75)) area = Pick(drawn)->WorldRect();
            const Vector2 p(std::uniform_real_distribution<float>(area.xMin(), area.xMax())(rng),
                            std::uniform_real_distribution<float>(area.yMin(), area.yMax())(rng));
            std::vector<Graphic*> got;
            for (const RaycastResult& r : UIRaycastAll(p)) got.push_back(r.graphic);
            const std::vector<Graphic*> want = BruteHits(p);
            EXPECT_EQ(got.size(), want.size()) << "hits at " << p.x << ", " << p.y;
            // A difference in count is reported but does not stop the function, so the loop stays
            // within the shorter list.
            for (std::size_t k = 0; k < std::min(got.size(), want.size()); ++k)
                EXPECT_EQ(got[k], want[k]) << "hit " << k << " at " << p.x << ", " << p.y << ": " << Name(got[k]->transform())
                                           << " where " << Name(want[k]->transform());
        }
    }

    // One seed: true when every step held.
    bool Run(unsigned seed) {
        // World, screen size, generator and model all start afresh, so a seed replayed alone goes
        // through the same steps as it did after other seeds.
        World::Reset();
        RegisterEngineTypes();
        Screen::SetSize(1080, 1920);
        rng.seed(seed);
        anchored.clear();
        loose.clear();
        for (int step = 0; step < kSteps; ++step) {
            SCOPED_TRACE("seed " + std::to_string(seed) + " step " + std::to_string(step));
            // Up to four operations run before a single frame, so changes that interact, such as a
            // move followed by a destruction, meet in one sync.
            for (int k = Int(1, 4); k > 0; --k) Operate();
            // Uses the current screen size, which an operation may just have changed. Both ends
            // are included, so the pointer can sit exactly on an edge.
            InputFeed::SetPointerPosition({static_cast<float>(Int(0, Screen::width())), static_cast<float>(Int(0, Screen::height()))});
            InputFeed::SetMouseButton(0, Chance(30));
            // The frame runs after the operations and the input, and Check then judges what that
            // frame left behind.
            Step();
            Check();
            // The expectations do not stop Check, so all mismatches of a step are reported
            // together. The run ends here because later steps would only repeat the consequences.
            if (HasFailure()) {
                ADD_FAILURE() << "replay with CELLBOUND_RANDOM_SEED=" << seed << " (first failure at step " << step << ")";
                return false;
            }
        }
        loose.clear();
        return true;
    }
};

TEST_F(UiRandomTest, RandomOperationsKeepLayoutLookupsAndHitsEqualToTheirRecomputation) {
    // The first failing seed ends the test. HasFailure stays true for the rest of the test, so any
    // later seed would be reported as failing at its step 0.
    for (unsigned seed : Seeds())
        if (!Run(seed)) break;
}

}  // namespace
}  // namespace ui_test
