/*
 * Keeps bounded quantities and eases the fill of the bars that show them. A BarQuantity setter
 * corrects its values and then calls its listeners at once, through Changed. The listener an
 * AnimatedBar adds in Bind runs Retarget, which notes the new goal and starting point, and
 * Advance, run from Update, moves the shown fill there. A bar keeps bound_ beside quantity_, so it
 * can take its listener back from the object it was added to even after quantity_ points
 * elsewhere.
 */
#include "engine/healthbar/health_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/math/mathf.h"

namespace engine {

// ---- BarQuantity ----

BarQuantity::BarQuantity(const BarQuantity& other)
    : Behaviour(other),
      kind(other.kind),
      minimum_(other.minimum_),
      maximum_(other.maximum_),
      amount_(other.amount_),
      segmented_(other.segmented_),
      segmentAmount_(other.segmentAmount_) {}

float BarQuantity::fraction() const {
    const float range = maximum_ - minimum_;
    return range > 0 ? Mathf::Clamp01((amount_ - minimum_) / range) : 0.0f;
}

// The amount is clamped last because it needs both final bounds: with 0 to 100 and an amount of
// 40, a minimum of 150 leaves all three at 150.
void BarQuantity::setMinimum(float value) {
    if (std::isnan(value)) return;
    minimum_ = value;
    if (maximum_ < minimum_) maximum_ = minimum_;
    amount_ = Mathf::Clamp(amount_, minimum_, maximum_);
    Changed();
}

void BarQuantity::setMaximum(float value) {
    if (std::isnan(value)) return;
    maximum_ = std::max(value, minimum_);
    amount_ = Mathf::Clamp(amount_, minimum_, maximum_);
    Changed();
}

void BarQuantity::setAmount(float value) {
    if (std::isnan(value)) return;
    amount_ = Mathf::Clamp(value, minimum_, maximum_);
    Changed();
}

void BarQuantity::setSegmented(bool value) {
    segmented_ = value;
    Changed();
}

void BarQuantity::setSegmentAmount(float value) {
    if (std::isnan(value)) return;
    segmentAmount_ = value;
    Changed();
}

int BarQuantity::segments() const {
    const float range = maximum_ - minimum_;
    if (!segmented_ || segmentAmount_ <= 0 || range <= 0) return 1;
    // A hair of tolerance, so 0.3 in segments of 0.1 makes three.
    const double whole = std::floor(static_cast<double>(range) / segmentAmount_ + 1e-6);
    // Clamped while still a double, as converting one too large for an int is undefined. A range
    // of 100 in segments of 0.5 gives 200, cut to 50; a range shorter than one segment gives 0,
    // raised to 1.
    return static_cast<int>(std::clamp(whole, 1.0, static_cast<double>(kMaxSegments)));
}

int BarQuantity::AddListener(std::function<void(const BarQuantity&)> fn) {
    // Ids start at 1 and count up, so AnimatedBar can use 0 for "no listener".
    const int id = nextListener_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

void BarQuantity::RemoveListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; }),
                     listeners_.end());
}

void BarQuantity::Changed() {
    // By id, so a listener removed during the dispatch is not called after its removal.
    std::vector<int> ids;
    // A listener added during the dispatch is not in this list and first hears of the next change.
    ids.reserve(listeners_.size());
    for (auto& l : listeners_) ids.push_back(l.id);
    for (int id : ids) {
        auto it = std::find_if(listeners_.begin(), listeners_.end(), [id](const Listener& l) { return l.id == id; });
        if (it == listeners_.end()) continue;
        // Called through a copy, since a listener that removes itself or adds another would
        // destroy or move the stored function while it runs.
        auto fn = it->fn;
        fn(*this);
    }
}

// The bounds are settled before the amount is clamped to them; an amount that is not a number
// becomes a full bar.
void BarQuantity::Awake() {
    if (std::isnan(minimum_)) minimum_ = 0;
    if (std::isnan(maximum_) || maximum_ < minimum_) maximum_ = minimum_;
    if (std::isnan(amount_)) amount_ = maximum_;
    amount_ = Mathf::Clamp(amount_, minimum_, maximum_);
}

// ---- AnimatedBar ----

AnimatedBar::AnimatedBar(const AnimatedBar& other)
    : Behaviour(other),
      colors(other.colors),
      fillingCatchUpTime(other.fillingCatchUpTime),
      drainingCatchUpTime(other.drainingCatchUpTime),
      labelFormat(other.labelFormat),
      size(other.size),
      quantity_(other.quantity_) {}

float AnimatedBar::targetFill() const {
    BarQuantity* q = quantity_.get();
    return q ? q->fraction() : 0.0f;
}

void AnimatedBar::setQuantity(BarQuantity* q) {
    quantity_ = q;
    Bind();
}

void AnimatedBar::Bind() {
    Unbind();
    BarQuantity* q = quantity_.get();
    bound_ = q;
    // The callback holds a plain pointer to this bar, so it must be removed before the bar is
    // gone; both OnDestroy and the destructor see to that.
    if (q) listener_ = q->AddListener([this](const BarQuantity&) { Retarget(); });
    target_ = shown_ = targetFill();
    elapsed_ = duration_ = 0;
}

void AnimatedBar::Unbind() {
    if (BarQuantity* q = bound_.get()) q->RemoveListener(listener_);
    // Cleared so that a second Unbind, as when the destructor follows OnDestroy, does nothing.
    bound_ = nullptr;
    listener_ = 0;
}

void AnimatedBar::Retarget() {
    const float target = targetFill();
    // A change that leaves the fraction alone, such as new segmentation, must not restart the
    // clock.
    if (target == target_) return;
    target_ = target;
    // Starts from what is shown now. Falling from 1 to 0.5 over 1 s, the bar shows 0.8 after 0.4
    // s; a new target of 0.2 then takes a full second from 0.8.
    from_ = shown_;
    elapsed_ = 0;
    duration_ = target_ > shown_ ? fillingCatchUpTime : drainingCatchUpTime;
    if (duration_ <= 0) shown_ = target_;
}

void AnimatedBar::Advance(float deltaTime) {
    // A quantity assigned to the field directly, or one that is gone.
    if (quantity_.get() != bound_.get() || (!quantity_ && listener_ != 0)) Bind();
    if (shown_ == target_) return;
    elapsed_ += std::max(0.0f, deltaTime);
    // Frame times summed in single precision fall a hair short of a whole catch-up time; a tenth
    // of a millisecond counts as arrived.
    constexpr float kArrived = 1e-4f;
    if (duration_ <= 0 || elapsed_ >= duration_ - kArrived) {
        shown_ = target_;
        return;
    }
    shown_ = Mathf::LerpUnclamped(from_, target_, elapsed_ / duration_);
}

std::string AnimatedBar::labelText() const {
    BarQuantity* q = quantity_.get();
    if (!q) return {};
    auto number = [](float v) { return std::to_string(Mathf::CeilToInt(v)); };
    const std::pair<const char*, std::string> fields[] = {
        {"{amount}", number(q->amount())},
        {"{max}", number(q->maximum())},
        {"{min}", number(q->minimum())},
        {"{percent}", std::to_string(Mathf::RoundToInt(q->fraction() * 100))},
    };
    // One pass over the format: inserted values are not searched again, and unknown braces are
    // copied as they are. An amount of 0.4 in 0 to 100 gives 1 for {amount} but 0 for {percent},
    // which rounds to the nearest.
    std::string out;
    for (std::size_t i = 0; i < labelFormat.size();) {
        bool replaced = false;
        for (auto& [key, value] : fields) {
            const std::string_view k(key);
            if (labelFormat.compare(i, k.size(), k) == 0) {
                out += value;
                i += k.size();
                replaced = true;
                break;
            }
        }
        if (!replaced) out += labelFormat[i++];
    }
    return out;
}

void AnimatedBar::Awake() { Bind(); }
void AnimatedBar::Update() { Advance(Time::deltaTime()); }
void AnimatedBar::OnDestroy() { Unbind(); }
AnimatedBar::~AnimatedBar() { Unbind(); }

}  // namespace engine
