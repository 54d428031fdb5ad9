/*
 * Drives a fighter's overhead panel and the health quantity behind its segmented bar. CharInfo
 * ties itself to the fighter above it in Awake, then turns with the camera every LateUpdate while
 * its show and set methods switch between star and bars. CharacterBhv routes damage, healing and
 * the maximum through Health(), which finds the quantity on first use and remembers it.
 */
#include "flow/char_info.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/render/camera.h"
#include "engine/tween/shortcuts.h"
#include "gameplay/bot_controller.h"

using namespace engine;

namespace {
// The level text as a whole number; anything else counts as 0.
int ParseLevel(const std::string& text) {
    int value = 0;
    const char* first = text.data();
    const char* last = first + text.size();
    while (first < last && *first == ' ') ++first;
    while (last > first && last[-1] == ' ') --last;
    // " 12 " gives 12. "12a" stops before the end and a number too large for int sets ec, so both
    // give 0.
    auto [end, ec] = std::from_chars(first, last, value);
    if (ec != std::errc() || end != last || first == last) return 0;
    return value;
}
}  // namespace

void CharInfo::Awake() {
    if (Camera* c = Camera::main()) cam = c->transform();
    parentShit = GetComponentInParent<BotController>();
    if (BotController* owner = parentShit.get()) {
        const float ownerScale = owner->transform()->localScale().x;
        // Evens out fighters of different size: an owner at scale 1.5 gets a panel scale of 1.25.
        const float f = 1.875f / ownerScale;
        transform()->setLocalScale(Vector3::one() * f);
    }
    if (TextMesh* label = charLevel.get()) {
        const int level = ParseLevel(label->text);
        // An empty frame list leaves the template's frame.
        if (level >= 1 && frame && !frames.empty()) {
            // Level 1 takes frame 0, and levels past the list share the last frame: with 5 frames,
            // level 9 takes index 4.
            const int idx = std::clamp(level - 1, 0, static_cast<int>(frames.size()) - 1);
            frame->sprite = frames[static_cast<std::size_t>(idx)];
        }
    }
    if (BotController* owner = parentShit.get()) transform()->SetParent(owner->transform(), true);
}

void CharInfo::LateUpdate() {
    Transform* c = cam.get();
    if (!c) return;
    // Looks along the camera's forward direction rather than at the camera, so the panel stays
    // parallel to the picture wherever it stands.
    transform()->LookAt(transform()->position() + c->forward(), c->up());
}

void CharInfo::ShowStar(bool show) {
    if (star) star->SetActive(show);
    if (healthBar) healthBar->SetActive(false);
}

void CharInfo::ShowHp() {
    if (star) star->SetActive(false);
    if (healthBar) healthBar->SetActive(true);
}

void CharInfo::SetHP(float scale) {
    if (hpBar) DOScaleX(hpBar->transform(), scale, 0);
    if (yellowHpBar) {
        // The yellow bar trails the main one by taking a second to arrive. A trail still running
        // from the previous hit would go on pulling towards its old value, so it ends first.
        DOTween::Kill(yellowHpBar->transform(), false);
        DOScaleX(yellowHpBar->transform(), scale, 1);
    }
    if (scale == 0) Destroy(gameObject());
}

void CharInfo::SetHpColor(Color color) {
    if (!hpBar) return;
    if (auto* sr = hpBar->GetComponent<SpriteRenderer>()) sr->color = color;
}

void CharInfoAutoText::Start() { StartCoroutine(Apply()); }

Coroutine CharInfoAutoText::Apply() {
    for (int i = 0; i < 3; ++i) {
        // The size is set at once, then again after about 0.1 and 0.2 seconds.
        if (i > 0) co_await WaitForSeconds{0.1f};
        if (auto* label = GetComponent<TextMesh>()) label->fontSize = static_cast<float>(fontSize);
    }
}

BarQuantity& CharacterBhv::Health() {
    if (!health) {
        for (BarQuantity* q : GetComponentsInChildren<BarQuantity>(false)) {
            if (q->kind == QuantityKind::Health && q->isActiveAndEnabled()) {
                health = q;
                break;
            }
        }
    }
    if (!health) throw std::runtime_error("Sequence contains no matching element: no health quantity on " + gameObject()->name());
    return *health;
}

void CharacterBhv::Start() { Health(); }

void CharacterBhv::SetMaxHP(int amount) {
    BarQuantity& q = Health();
    q.setMaximum(static_cast<float>(amount));
    q.setAmount(static_cast<float>(amount));
    q.setSegmented(false);
    // An amount of 1000 gives n = 5 and segments of 1000 / 6 = 166; 5000 is capped at n = 10 and
    // gives 454. Both divisions drop the remainder.
    const int n = std::min(amount / 200, 10);
    if (amount <= 200) return;
    q.setSegmented(true);
    q.setSegmentAmount(static_cast<float>(amount / (n + 1)));
    if (AnimatedBar* bar = hpBar.get()) {
        // For n = 1 the times are 0.5 and 1.0; for n = 5 they are 0.1 and 0.52, the draining time
        // being held at its floor from n = 2 on.
        const float div = static_cast<float>(std::max(n, 1));
        bar->fillingCatchUpTime = std::max(0.1f, 0.5f / div);
        bar->drainingCatchUpTime = std::max(0.52f, 1.0f / div);
    }
}

void CharacterBhv::TakeDamage(float damage) {
    BarQuantity& q = Health();
    q.setAmount(q.amount() - damage);
}

void CharacterBhv::ReceiveHeal(float heal) {
    BarQuantity& q = Health();
    q.setAmount(q.amount() + heal);
}
