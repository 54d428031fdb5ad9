#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"

namespace engine {

// Things that take damage or receive heals by amount, whatever carries the numbers.
class DamageTaker {
public:
    virtual ~DamageTaker() = default;
    virtual void TakeDamage(float damage) = 0;
};
class HealReceiver {
public:
    virtual ~HealReceiver() = default;
    virtual void ReceiveHeal(float heal) = 0;
};

enum class QuantityKind { Health, Mana, Energy, Experience, Custom };

// A bounded quantity shown by bars: every new amount is clamped into [minimum, maximum], and the
// bars bound to it hear of every change. Optionally drawn in segments of `segmentAmount` each.
class BarQuantity : public Behaviour {
public:
    static constexpr int kMaxSegments = 50;

    BarQuantity() = default;
    // A copy has the numbers, not the listeners (those belong to the original's bars).
    BarQuantity(const BarQuantity& other);

    QuantityKind kind = QuantityKind::Health;

    float minimum() const { return minimum_; }
    float maximum() const { return maximum_; }
    float amount() const { return amount_; }
    // The amount's place between minimum and maximum, in [0, 1] (0 when the range is empty).
    float fraction() const;

    // Bounds are kept ordered (a maximum below the minimum is raised to it) and the amount is
    // clamped into the new range.
    void setMinimum(float value);
    void setMaximum(float value);
    // Clamped into [minimum, maximum]; not-a-number is ignored.
    void setAmount(float value);

    bool segmented() const { return segmented_; }
    void setSegmented(bool value);
    float segmentAmount() const { return segmentAmount_; }
    void setSegmentAmount(float value);
    // How many segments the bar is drawn in: 1 when unsegmented, else the whole number of
    // segment amounts in the range, at least 1 and at most kMaxSegments.
    int segments() const;

    // Called after every change of bounds, amount or segmentation. Returns an id for RemoveListener.
    int AddListener(std::function<void(const BarQuantity&)> fn);
    void RemoveListener(int id);

    template <class V_>
    void Reflect(V_& v_) {
        Behaviour::Reflect(v_);
        v_("kind", kind);
        v_("minimum", minimum_);
        v_("maximum", maximum_);
        v_("amount", amount_);
        v_("segmented", segmented_);
        v_("segmentAmount", segmentAmount_);
    }
    // Template values are made consistent as a setter would.
    void Awake() override;

private:
    void Changed();

    float minimum_ = 0;
    float maximum_ = 100;
    float amount_ = 100;
    bool segmented_ = false;
    float segmentAmount_ = 100;
    struct Listener {
        int id;
        std::function<void(const BarQuantity&)> fn;
    };
    std::vector<Listener> listeners_;
    int nextListener_ = 1;
};

// Colours of an animated bar: the fill, the empty part, and the part that is catching up, shown
// in `filling` while the fill rises towards the amount and in `draining` while it falls.
struct BarColorSet {
    Color fill = Color::green();
    Color background = Color(0.1f, 0.1f, 0.1f, 0.8f);
    Color filling = Color::white();
    Color draining = Color::red();
    Color separator = Color::black();
    ENGINE_FIELDS(fill, background, filling, draining, separator)
};

// A bar bound to a quantity. Its shown fill follows the quantity's fraction in game time: a rise
// is caught up in `fillingCatchUpTime` seconds, a fall in `drainingCatchUpTime`, each counted from
// the latest change and at an even pace. The label shows the numbers through `labelFormat`
// ("{amount}", "{max}", "{min}", "{percent}"; amounts are rounded up so a living fighter never
// reads 0).
//
// The scene drawer shows it facing the camera, `size` world units (times the object's scale)
// centred on its object: the background, the fill up to whichever of shown and target fill is
// lower, the part still catching up in the filling or draining colour, separators between the
// quantity's segments, and the label.
class AnimatedBar : public Behaviour {
public:
    AnimatedBar() = default;
    // A copy has the settings and the quantity, and binds itself when it wakes.
    AnimatedBar(const AnimatedBar& other);

    BarColorSet colors;
    float fillingCatchUpTime = 0.5f;
    float drainingCatchUpTime = 1.0f;
    std::string labelFormat = "{amount}/{max}";
    Vector2 size{1, 0.1f};

    BarQuantity* quantity() const { return quantity_.get(); }
    // Binds to `q` (or unbinds with null); the shown fill jumps to the quantity's fraction.
    void setQuantity(BarQuantity* q);

    // Where the fill is heading: the quantity's fraction (0 with no quantity).
    float targetFill() const;
    // What the bar shows now.
    float shownFill() const { return shown_; }
    bool catchingUp() const { return shown_ != target_; }
    // True while the shown fill rises towards the target.
    bool filling() const { return shown_ < target_; }
    std::string labelText() const;

    // Moves the shown fill on by `deltaTime` seconds; the frame loop calls it with the game time.
    void Advance(float deltaTime);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    ~AnimatedBar() override;

    template <class V_>
    void Reflect(V_& v_) {
        Behaviour::Reflect(v_);
        v_("quantity", quantity_);
        v_("colors", colors);
        v_("fillingCatchUpTime", fillingCatchUpTime);
        v_("drainingCatchUpTime", drainingCatchUpTime);
        v_("labelFormat", labelFormat);
        v_("size", size);
    }

private:
    void Bind();
    void Unbind();
    void Retarget();

    Ref<BarQuantity> quantity_;
    Ref<BarQuantity> bound_;  // the quantity we listen to
    int listener_ = 0;
    float shown_ = 0;
    float target_ = 0;
    float from_ = 0;
    float elapsed_ = 0;
    float duration_ = 0;
};

}  // namespace engine
