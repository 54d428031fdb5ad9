#include "app/gallery.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "app/game_app.h"
#include "app/game_picture.h"
#include "app/scripted_input.h"
#include "app/sdl_renderer.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/sdk/ads.h"
#include "flow/level_loop.h"
#include "flow/popups.h"
#include "flow/sumup_canvas.h"
#include "flow/tutorial_canvas.h"
#include "gameplay/game_param.h"

namespace app {
namespace {

using engine::GameObject;
using engine::Transform;

// Seconds from a screen's appearance to its picture: long enough for its own tweens to end.
constexpr float kPopupSettle = 0.4f;       // a button's pulse, a card's entry
constexpr float kTutorialSettle = 0.6f;    // the hand part of the way along its arrow
constexpr float kPrepareSettle = 1.2f;     // the level bar's fill
constexpr float kBossPrepareSettle = 3.2f; // the boss marker and banner, the warning gone
constexpr float kSummarySettle = 3.2f;     // the wheel's next button faded in
constexpr float kAdSettle = 1.0f;
constexpr float kFightStart = 1.5f;        // the fighters have met; the camera is still moving
constexpr int kFightFrameEvery = 20;       // frames between the kept drawings of a fight
constexpr double kAdWait = 30.0;           // game time a claim may take to lead on

long long Frames(float seconds) { return static_cast<long long>(seconds / kScriptFrame + 0.5); }
long long Frame() { return engine::Time::frameCount(); }

bool Shown(const engine::Ref<GameObject>& go) { return app::Shown(go.get()); }

// The scene's popups, when it has them (PopupController::Instance would make one).
PopupController* Popups() { return engine::FindObjectOfType<PopupController>(); }

GameObject* Child(const GameObject* parent, const char* path) {
    if (!parent) return nullptr;
    Transform* t = parent->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// What a tutorial step shows, for the file name.
const char* TutorialStepName(int step) {
    static const char* const names[] = {"buy-ranged", "move", "fight", "buy-melee", "merge", "fight-again"};
    return step >= 0 && step < 6 ? names[step] : "done";
}

}  // namespace

Gallery::Gallery(GameApp& game, std::filesystem::path dir, int width, int height)
    : game_(game), dir_(std::move(dir)), width_(width), height_(height) {
    std::error_code ec;
    std::filesystem::create_directories(dir_, ec);
    if (ec) throw std::runtime_error("cannot make the folder " + dir_.string() + ": " + ec.message());
    const PictureRect picture = FitGamePicture(width, height);
    renderer_ = SdlRenderer::CreateOffscreen(picture.width, picture.height);
    SetFrameObserver([this] { AfterFrame(); });
}

Gallery::~Gallery() { SetFrameObserver(nullptr); }

std::vector<Gallery::Seen> Gallery::Look() const {
    std::vector<Seen> seen;
    if (engine::SceneManager::ActiveSceneName() != "GameplayScene") return seen;
    auto* ui = engine::FindObjectOfType<UIController>();
    SumupCanvasController* sumup = ui ? ui->sumupCanvas.get() : nullptr;
    // Over a summary, the level is the one fought: after a win the counter has already moved on.
    const bool summary = sumup && Shown(sumup->gameObject());
    const int level = summary ? fightLevel_ : GameParam::Level + 1;
    // The popups that cover what is beneath them; the boss warning is a passing banner.
    std::vector<Seen> popups;
    if (auto* ads = engine::FindObjectOfType<engine::AdOverlay>(); ads && Shown(ads->fullScreen))
        popups.push_back({"ad", "rewarded-ad", level, kAdSettle});
    if (PopupController* p = Popups()) {
        if (Shown(p->warningPopup)) seen.push_back({"warning", "boss-warning", level, kPopupSettle});
        if (Shown(p->settingPopup)) popups.push_back({"settings", "settings", level, kPopupSettle});
        if (Shown(p->noVideosPopup)) popups.push_back({"no-videos", "no-videos", level, kPopupSettle});
        if (Shown(p->collectionPopup)) {
            const bool knights = Shown(Child(p->collectionPopup.get(), "Panel/Pages/Melee"));
            const char* tab = knights ? "collection-knights" : "collection-casters";
            popups.push_back({tab, tab, level, kPopupSettle});
        }
        if (Shown(p->heroInfoPopup)) {
            auto* card = p->heroInfoPopup->GetComponent<NewHeroPopupController>();
            const bool isNew = card && Shown(card->txtNewHero);
            const char* name = isNew ? "new-hero-card" : "hero-card";
            popups.push_back({name, name, level, kPopupSettle});
        }
    }
    const bool covered = !popups.empty();
    seen.insert(seen.end(), popups.begin(), popups.end());
    if (!ui) return seen;
    if (summary) {
        const bool won = GameParam::gameState == WIN;
        std::string name = won ? "summary-won" : "summary-lost";
        if (bossFight_) name = "boss-" + name;
        const bool noReward = Shown(sumup->noRewardObject);
        if (noReward) name += "-no-reward";
        seen.push_back({"summary", name, fightLevel_, noReward ? kPopupSettle : kSummarySettle, covered});
        return seen;
    }
    if (GameParam::gameState != PREPARING) return seen;
    if (Shown(ui->tutorialCanvas)) {
        const int step = TutorialCanvas::Step();
        const std::string name = "tutorial-step" + std::to_string(step) + "-" + TutorialStepName(step);
        seen.push_back({name, name, level, kTutorialSettle, covered});
    } else if (Shown(ui->prepareCanvas)) {
        const bool boss = GameParam::IsBossLevel(GameParam::Level);
        seen.push_back({"prepare", boss ? "boss-preparation" : "preparation", level,
                        boss ? kBossPrepareSettle : kPrepareSettle, covered});
    }
    return seen;
}

void Gallery::AfterFrame() {
    const long long now = Frame();
    std::map<std::string, bool> shown;
    for (const Seen& s : Look()) {
        shown[s.key] = s.covered;
        if (!shown_.contains(s.key)) due_.push_back({s, now + Frames(s.settle)});
    }
    shown_ = std::move(shown);
    std::vector<Due> waiting;
    for (Due& d : due_) {
        const auto it = shown_.find(d.screen.key);
        if (it == shown_.end()) continue;  // gone before it settled
        d.screen.covered = it->second;
        if (now >= d.frame && !d.screen.covered) Take(d.screen.name, d.screen.level);
        else waiting.push_back(std::move(d));
    }
    due_ = std::move(waiting);
    WatchFight();
}

// The fight's start is pictured once it is under way; its end from the drawing kept last, which
// is at most kFightFrameEvery frames older than the blow that ended it.
void Gallery::WatchFight() {
    if (GameParam::gameState == COMBAT) {
        if (!inFight_) {
            inFight_ = true;
            fightStart_ = Frame();
            fightLevel_ = GameParam::Level + 1;
            bossFight_ = GameParam::IsBossLevel(GameParam::Level);
            fightStartTaken_ = false;
            fightFrame_.reset();
        }
        const long long into = Frame() - fightStart_;
        if (!fightStartTaken_ && into >= Frames(kFightStart)) {
            Take(bossFight_ ? "boss-fight-start" : "fight-start", fightLevel_);
            fightStartTaken_ = true;
        }
        if (into % kFightFrameEvery == 0) {
            game_.Draw(*renderer_);
            fightFrame_ = renderer_->ReadPixels();
            fightFrameOff_ = ShownOffScreen();
        }
        return;
    }
    if (!inFight_) return;
    inFight_ = false;
    if (fightFrame_)
        Save(*fightFrame_, fightFrameOff_, bossFight_ ? "boss-fight-end" : "fight-end", fightLevel_);
}

void Gallery::Take(const std::string& name, int level) {
    game_.Draw(*renderer_);
    Save(renderer_->ReadPixels(), ShownOffScreen(), name, level);
}

void Gallery::Save(const RgbaImage& picture, const std::vector<std::string>& offScreen, const std::string& name,
                   int level) {
    char file[160];
    std::snprintf(file, sizeof file, "%03d-level%02d-%s.png", taken_ + 1, level, name.c_str());
    std::string why;
    if (!WritePng((dir_ / file).string(), Framed(picture, width_, height_), &why)) {
        if (error_.empty()) error_ = "cannot write " + (dir_ / file).string() + ": " + why;
        return;
    }
    ++taken_;
    names_.insert(name);
    for (const std::string& path : offScreen) offPicture_.push_back(std::string(file) + ": " + path);
}

void Gallery::Settle() {
    while (std::any_of(due_.begin(), due_.end(), [](const Due& d) { return !d.screen.covered; })) StepFrames();
}

bool Gallery::StepUntil(const std::function<bool()>& done, double seconds) {
    const long long end = Frame() + Frames(static_cast<float>(seconds));
    while (!done()) {
        if (Frame() >= end) return false;
        StepFrames();
    }
    return true;
}

void Gallery::TourPreparation() {
    if (toured_) return;
    toured_ = true;
    PopupController* popups = Popups();
    auto* ui = engine::FindObjectOfType<UIController>();
    if (!popups || !ui) return;
    // Taps `control` and, once `popup` shows or hides as `open` asks, lets it be pictured.
    auto tap = [&](GameObject* control, const engine::Ref<GameObject>& popup, bool open) {
        Settle();
        if (!Tap(control)) return false;
        if (!StepUntil([&] { return Shown(popup) == open; }, 1)) return false;
        Settle();
        return true;
    };
    const engine::Ref<GameObject> settings = popups->settingPopup;
    if (tap(Child(ui->gameObject(), "Canvas/TopBar/BtnSetting"), settings, true))
        tap(Child(settings.get(), "Panel/BtnClose"), settings, false);

    const engine::Ref<GameObject> collection = popups->collectionPopup;
    if (!tap(Child(ui->gameObject(), "Canvas/TopBar/BtnCollection"), collection, true)) return;
    Tap(Child(collection.get(), "Panel/TabMelee"));
    Settle();
    // A card opened from the collection: the first melee hero is always unlocked.
    const engine::Ref<GameObject> card = popups->heroInfoPopup;
    if (tap(Child(collection.get(), "Panel/Pages/Melee/12"), card, true)) {
        auto* view = card->GetComponent<NewHeroPopupController>();
        tap(view ? view->btnOkCollection.get() : nullptr, card, false);
    }
    tap(Child(collection.get(), "Panel/BtnClose"), collection, false);
}

bool Gallery::Took(const std::string& prefix) const {
    return std::any_of(names_.begin(), names_.end(), [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
}

bool Gallery::FightAtOnce() const {
    return !Took("boss-summary-lost") && GameParam::IsBossLevel(GameParam::Level);
}

bool Gallery::TourSummary(SumupCanvasController& sumup) {
    if (claimed_ && noVideosShown_) return false;
    GameObject* claim = Child(sumup.rewardObject.get(), "BtnClaim");
    PopupController* popups = Popups();
    if (!claim || !popups) return false;
    Settle();
    const engine::Ref<GameObject> screen = sumup.gameObject();
    if (!Tap(claim)) return false;
    engine::LocalAds& ads = engine::LocalAds::Instance();
    engine::LocalAdSettings settings = ads.settings();
    if (engine::AdMediationSdk::Overlay().showing) {
        claimed_ = true;
        // No fill from now on: the ad loaded when this one closes fails, so the next claim finds
        // none ready.
        settings.fill = false;
        ads.Configure(settings);
        // The ad pays at the end of its countdown and the summary leads on to the next level.
        Settle();
        return StepUntil([&] { return !Shown(screen); }, kAdWait);
    }
    if (StepUntil([&] { return Shown(popups->noVideosPopup); }, 1)) {
        noVideosShown_ = true;
        Settle();
        Tap(Child(popups->noVideosPopup.get(), "Panel/BtnOk"));
        StepUntil([&] { return !Shown(popups->noVideosPopup); }, 1);
        settings.fill = true;
        ads.Configure(settings);
    }
    return false;
}

std::vector<std::string> Gallery::missing() const {
    static const char* const expected[] = {
        "tutorial-step0-buy-ranged", "tutorial-step1-move", "tutorial-step2-fight", "tutorial-step3-buy-melee",
        "tutorial-step4-merge", "tutorial-step5-fight-again", "preparation", "fight-start", "fight-end",
        "summary-won", "rewarded-ad", "no-videos", "new-hero-card", "settings", "collection-casters",
        "collection-knights", "hero-card", "boss-warning", "boss-preparation", "boss-fight-start",
        "boss-fight-end", "boss-summary-won", "boss-summary-lost"};
    std::vector<std::string> out;
    // A summary without a reward is the same screen in its other view.
    for (const char* e : expected)
        if (!Took(e)) out.push_back(e);
    return out;
}

}  // namespace app
