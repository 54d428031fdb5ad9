/*
 * Runs the popups: the hero card, the collection with its cards, the boss warning and the
 * controller that opens them. A click on a collection card goes through PopupController, which
 * refreshes the badges and then asks NewHeroPopupController to fill and show the hero card.
 * GameParam::ListNewHero is the shared state: the badges are worked out from it, and opening a
 * card removes its hero. Popup and widget references may be empty, so they are tested before use,
 * and a missing popup is logged.
 */
#include "flow/popups.h"

#include <algorithm>
#include <charconv>

#include "engine/core/reset.h"
#include "engine/log/log.h"
#include "engine/tween/tween.h"
#include "engine/ui/rect_transform.h"
#include "framework/audio.h"
#include "gameplay/game_param.h"

using engine::GameObject;
using engine::Ref;

Ref<PopupController> PopupController::instance_;

namespace {
// Forgets the controller when the engine's reset hooks run, so that Instance() does not hand out
// one from before the reset.
const engine::ResetHook resetInstance([] { PopupController::SetInstance(nullptr); });

bool IsOpen(const Ref<GameObject>& popup) { return popup && popup->activeSelf(); }

void SetShown(const Ref<GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void SetLabel(const Ref<engine::TextLabel>& label, std::string text) {
    if (label) label->SetText(std::move(text));
}

// A missing sprite leaves the image without one (Sprite::Load warns).
void SetSprite(const Ref<engine::Image>& image, const std::string& path) {
    if (image) image->sprite = engine::Sprite::Load(path);
}

// The text of a cell, or empty when the cell is absent.
std::string Cell(int row, int col) {
    const auto& cell = GameParam::heroDesc(static_cast<std::size_t>(row), static_cast<std::size_t>(col));
    return cell ? *cell : std::string();
}

// The first `count` slots stand evenly about the middle of their row, as far apart as the first two
// slots stand; every slot keeps that spacing, so the next card finds the same step.
void CentreStars(const std::vector<Ref<engine::Image>>& slots, int count) {
    if (slots.size() < 2 || !slots[0] || !slots[1]) return;
    // The step is read before any slot moves. With a step of 60, three stars stand at -60, 0 and
    // 60, and four at -90, -30, 30 and 90; slots beyond the count continue the row at the same
    // spacing.
    const float step =
        slots[1]->rectTransform()->anchoredPosition().x - slots[0]->rectTransform()->anchoredPosition().x;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        engine::RectTransform* rt = slots[i] ? slots[i]->rectTransform() : nullptr;
        if (!rt) continue;
        engine::Vector2 p = rt->anchoredPosition();
        p.x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * step;
        rt->setAnchoredPosition(p);
    }
}

bool HasDescRow(int id) {
    // Five columns are needed because the card reads the name from column 0, skills from 1 to 3
    // and the description from 4.
    return id >= 0 && static_cast<std::size_t>(id) < GameParam::heroDesc.rows() && GameParam::heroDesc.cols() >= 5;
}

// A whole number in C#'s integer reading: surrounding blanks and a sign allowed, nothing else.
bool ParseWholeNumber(const std::string& text, int& out) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    std::size_t b = 0, e = text.size();
    while (b < e && blank(text[b])) ++b;
    while (e > b && blank(text[e - 1])) --e;
    // from_chars takes a minus sign but no plus, so the plus is stepped over by hand. Without the
    // check after it, "+-5" would pass as -5.
    if (b < e && text[b] == '+') {
        ++b;
        if (b < e && text[b] == '-') return false;
    }
    if (b == e) return false;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    const auto [ptr, ec] = std::from_chars(first, last, out);
    // Text left over, as in "12a", and values out of int's range both fail.
    return ec == std::errc() && ptr == last;
}
}  // namespace

// ---- PopupController ----

PopupController* PopupController::Instance() {
    // Makes a controller on demand when none has registered. Nothing here fills its popup
    // references, which is one reason the methods below test them.
    if (!instance_) {
        GameObject* go = GameObject::Create("PopupController");
        go->AddComponent<PopupController>();  // registers itself in Awake
    }
    return instance_.get();
}

void PopupController::SetInstance(PopupController* controller) { instance_ = controller; }

void PopupController::Awake() { instance_ = this; }

bool PopupController::CanMergeCheck() const {
    // The warning popup is not in this list, so merging stays possible while it shows.
    return !IsOpen(settingPopup) && !IsOpen(collectionPopup) && !IsOpen(heroInfoPopup) && !IsOpen(noVideosPopup);
}

void PopupController::ShowHeroInfoPopup(int id, bool newHero) {
    NewHeroPopupController* card = heroInfoPopup ? heroInfoPopup->GetComponent<NewHeroPopupController>() : nullptr;
    if (!card) {
        engine::Log::Warning("PopupController: no hero card to show hero " + std::to_string(id));
        return;
    }
    // The badge lights only when the card really opened and the hero is new; looking up a known
    // hero leaves it alone.
    if (card->Show(id, newHero) && newHero) SetShown(newHeroNoti, true);
}

void PopupController::ShowNoVideosPopup() {
    if (!noVideosPopup) {
        engine::Log::Warning("PopupController: no no-videos popup to show");
        return;
    }
    noVideosPopup->SetActive(true);
}

void PopupController::ShowWarningPopup() {
    WarningPopup* popup = warningPopup ? warningPopup->GetComponent<WarningPopup>() : nullptr;
    if (!popup) {
        engine::Log::Warning("PopupController: no warning popup to show");
        return;
    }
    popup->Show();
}

void PopupController::CheckNewHero() {
    CollectionPopupController* c =
        collectionPopup ? collectionPopup->GetComponent<CollectionPopupController>() : nullptr;
    if (!c) {
        engine::Log::Warning("PopupController: no collection popup to check");
        return;
    }
    c->CheckNewHeroNoti();
}

void PopupController::ClearListNewHero() { GameParam::ListNewHero.clear(); }

// ---- NewHeroPopupController ----

std::string NewHeroPopupController::SkillText(int id) {
    // Joins the non-empty skill cells, one per line, then turns each backslash followed by n in
    // the text into a real line break. A backslash before any other character is kept.
    std::string skills;
    for (int col = 1; col <= 3; ++col) {
        const std::string cell = Cell(id, col);
        if (!cell.empty()) skills += cell + "\n";
    }
    std::string out;
    out.reserve(skills.size());
    for (std::size_t i = 0; i < skills.size(); ++i) {
        if (skills[i] == '\\' && i + 1 < skills.size() && skills[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += skills[i];
        }
    }
    return out;
}

int NewHeroPopupController::StarCount(int id) {
    // Adding 11 before the second remainder keeps m within 0 to 10 for negative ids too. Hero 7
    // gets 2 stars, hero 10 gets 5, and hero 11 has m = 0 and gets 1.
    const int m = ((id % 11) + 11) % 11;
    if (m == 0) return 1;
    const int c = m % 5;
    return c == 0 ? 5 : c;
}

bool NewHeroPopupController::Show(int id, bool newHero) {
    // Checked before anything is touched, so an unknown id leaves the card as it was and tells the
    // caller that nothing was shown.
    if (!HasDescRow(id)) {
        engine::Log::Error("NewHeroPopupController: no description row for hero " + std::to_string(id));
        return false;
    }
    SetShown(txtNewHero, newHero);
    SetShown(btnOkCollection, !newHero);
    SetShown(background, true);
    SetShown(btnOk, true);

    // Undo the previous card's flight into the collection button.
    fly_.Kill();
    if (engine::Transform* panel = newHeroPopup.get()) {
        // Tweens on the panel must be gone before its scale and place are reset, or they would
        // move it away again.
        engine::DOTween::Kill(panel, false);
        panel->setLocalScale(engine::Vector3::one());
        panel->setLocalPosition({0, 150, 0});
    }

    SetLabel(txtHeroName, Cell(id, 0));
    SetLabel(txtDesc, Cell(id, 4));
    SetLabel(txtSkill, SkillText(id));
    SetLabel(txtHp, GameParam::GetHpById(id));
    SetLabel(txtAtk, GameParam::GetAtkById(id));

    const int m = ((id % 11) + 11) % 11;
    SetSprite(imgFrame, "Frames/" + std::to_string(m));

    const int count = StarCount(id);
    // The sprite marks the tier within each run of 11 heroes: m from 1 to 5 is yellow, 6 to 10
    // red, and 0 the top one. Hero 8 shows three red stars, hero 22 a single maxStar.
    const Ref<engine::Sprite>& starSprite = m == 0 ? maxStar : (m <= 5 ? yellowStar : redStar);
    for (std::size_t i = 0; i < listStar.size(); ++i) {
        engine::Image* star = listStar[i].get();
        if (!star) continue;
        star->gameObject()->SetActive(static_cast<int>(i) < count);
        star->sprite = starSprite;
    }
    CentreStars(listStar, count);

    SetSprite(avatar, "HeroAvatar/" + std::to_string(id));
    // Activated last, so the card opens with its texts, stars and pictures already set.
    gameObject()->SetActive(true);
    return true;
}

void NewHeroPopupController::OnBtnOkClick() {
    engine::Transform* panel = newHeroPopup.get();
    const Ref<GameObject> popup = gameObject();
    const Ref<engine::Transform> button = btnCollection;
    // With no panel to move or no button to fly to, the card closes at once.
    if (!panel || !button) {
        popup->SetActive(false);
        return;
    }
    // A second press during the flight drops the first one and starts again from where the panel
    // is now.
    fly_.Kill();
    engine::DOTween::Kill(panel, false);
    fly_ = engine::DOTween::Sequence();
    fly_.Append(engine::DOMove(panel, button->position(), kFlyTime));
    fly_.Join(engine::DOScale(panel, kFlyScale, kFlyTime));
    // Captures references instead of this, so finishing the flight does not depend on the card or
    // the button still existing.
    fly_.OnComplete([popup, button] {
        if (engine::Transform* b = button.get()) {
            // A shake still running from an earlier card ends on its start scale first.
            engine::DOTween::Kill(b, true);
            engine::DOShakeScale(b, 1, 0.5f, 10, 90, true);
        }
        if (GameObject* p = popup.get()) p->SetActive(false);
    });
}

// ---- CollectionPopupController ----

void CollectionPopupController::OnEnable() { CheckNewHeroNoti(); }

void CollectionPopupController::CheckNewHeroNoti() {
    // Both badges go dark first and are lit again from the list, so a badge goes out once its last
    // new hero has been seen. Heroes 3 and 14 in the list light both.
    SetShown(newRangerNoti, false);
    SetShown(newMeleeNoti, false);
    for (const std::int32_t heroId : GameParam::ListNewHero) SetShown(heroId <= 11 ? newRangerNoti : newMeleeNoti, true);
}

// ---- CardItemController ----

void CardItemController::OnEnable() {
    int parsed = 0;
    // The object's name is the hero id: a card named "12" loads "HeroAvatar/12" and
    // "HeroAvatar/12lock". A name that is not a number leaves the card unchanged.
    if (!ParseWholeNumber(gameObject()->name(), parsed)) {
        engine::Log::Error("CardItemController: card name \"" + gameObject()->name() + "\" is not a hero id");
        return;
    }
    id = parsed;
    SetSprite(imgAvatar, "HeroAvatar/" + std::to_string(id));
    SetSprite(imgAvatarLock, "HeroAvatar/" + std::to_string(id) + "lock");
    CheckUnlock();
}

void CardItemController::CheckUnlock() {
    SetShown(lockObject, true);
    SetShown(info, false);
    SetShown(newHeroNoti, false);
    // MaxRanger and MaxMelee are compared as hero ids, not counts. With 3 and 13, heroes 1 to 3
    // and 12 to 13 are open, while 4 to 11 stay locked.
    const bool unlocked = (id <= 11 && id <= GameParam::MaxRanger) || (id >= 12 && id <= GameParam::MaxMelee);
    if (!unlocked) return;
    SetShown(lockObject, false);
    SetShown(info, true);
    const auto& list = GameParam::ListNewHero;
    if (std::find(list.begin(), list.end(), id) != list.end()) SetShown(newHeroNoti, true);
}

void CardItemController::Click() {
    // The visible lock doubles as the locked state that CheckUnlock last worked out.
    if (IsOpen(lockObject)) return;
    SetShown(newHeroNoti, false);
    auto& list = GameParam::ListNewHero;
    // Has to come before CheckNewHero, which reads this list and would otherwise light the badge
    // again for the hero just opened.
    if (auto it = std::find(list.begin(), list.end(), id); it != list.end()) list.erase(it);
    PopupController* host = PopupController::Instance();
    host->CheckNewHero();
    host->ShowHeroInfoPopup(id, false);
}

// ---- WarningPopup ----

void WarningPopup::Show() {
    gameObject()->SetActive(true);
    if (engine::CanvasGroup* f = fader.get()) {
        // A fade left from an earlier showing would pull the fresh alpha down again.
        engine::DOTween::Kill(f, false);
        f->alpha = 1;
    }
    StartCoroutine(Run());
}

engine::Coroutine WarningPopup::Run() {
    // The sound plays after 1 second, the fade runs from 2 to 3, and the popup switches off at 3,
    // when the one-second fade has had its time. The last wait must match the fade's length, or
    // the popup would vanish early or linger unseen.
    co_await engine::WaitForSeconds{1};
    Tavo::Audio::Play(Tavo::AudioList::Warning, 1);
    co_await engine::WaitForSeconds{1};
    if (engine::CanvasGroup* f = fader.get()) engine::DOFade(f, 0, 1);
    co_await engine::WaitForSeconds{1};
    gameObject()->SetActive(false);
}
