#pragma once
// The gallery of a scripted run (--autoplay N --shots DIR): a PNG of every screen and popup the
// run reaches, taken once it has settled, and of every fight shortly after its start and just
// before its end. Files are numbered in the order taken and named by level and screen
// ("012-level03-preparation.png"), so a person finds a screen by its name and follows the run by
// the numbers.
//
// The scripted player asks the gallery to settle before it acts, so a screen is pictured before
// the player leaves it. In such a run only, the gallery also leads the player to what plain play
// never opens: the settings, the collection on both tabs and a card from it, one claim of the
// wheel (the rewarded ad), one claim with no ad ready (the no-videos popup, through the local ad
// network's fill), and a boss fight started without buying (a likely loss, so that a lost boss
// summary is seen too).
#include <filesystem>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/png_image.h"
#include "engine/core/game_object.h"

class GameApp;
class SumupCanvasController;

namespace app {

class SdlRenderer;

class Gallery {
public:
    // Pictures of `width` x `height` pixels, the game's picture fitted in (app/game_picture.h),
    // which the game's screen must be the size of. Throws std::runtime_error
    // when the folder cannot be made or nothing can be drawn off-screen.
    Gallery(GameApp& game, std::filesystem::path dir, int width, int height);
    ~Gallery();
    Gallery(const Gallery&) = delete;
    Gallery& operator=(const Gallery&) = delete;

    // Steps frames until every screen that has appeared is pictured (or has gone again); a screen
    // under a popup waits for the popup to close.
    void Settle();

    // At a preparation screen: the first time, opens and pictures the settings and the
    // collection (both tabs and one card), closing each again.
    void TourPreparation();
    // True at a boss level while no lost boss summary has been pictured: the player then fights
    // at once, without buying or merging.
    bool FightAtOnce() const;
    // At a summary whose wheel is up: the first time claims through the rewarded ad; the next
    // time claims with no ad ready and closes the no-videos popup. True when the summary was left
    // (the ad's reward leads on to the next level).
    bool TourSummary(SumupCanvasController& sumup);

    int pictures() const { return taken_; }
    // False once a picture could not be written; the reason is in error().
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // The screens a gallery is expected to hold that this run never reached.
    std::vector<std::string> missing() const;
    // "file: path" of every button and label a picture shows not wholly on it.
    const std::vector<std::string>& offPicture() const { return offPicture_; }

private:
    struct Seen {
        std::string key;   // what is on screen; a new key is a new screen
        std::string name;  // the file's screen part
        int level = 0;
        float settle = 0;  // seconds from its appearance to its picture
        bool covered = false;  // a popup or the ad is over it: its picture waits
    };
    struct Due {
        Seen screen;
        long long frame = 0;
    };

    void AfterFrame();
    // Whether a picture whose screen name starts with `prefix` was taken.
    bool Took(const std::string& prefix) const;
    std::vector<Seen> Look() const;
    void WatchFight();
    void Take(const std::string& name, int level);
    // `offScreen`: the controls the picture shows not wholly (ShownOffScreen when it was drawn).
    void Save(const RgbaImage& picture, const std::vector<std::string>& offScreen, const std::string& name,
              int level);
    // Steps until `done` or `seconds` of game time have passed; false on the time running out.
    bool StepUntil(const std::function<bool()>& done, double seconds);

    GameApp& game_;
    std::filesystem::path dir_;
    int width_ = 0, height_ = 0;
    std::unique_ptr<SdlRenderer> renderer_;
    std::optional<RgbaImage> fightFrame_;  // the fight as last drawn, kept for its end
    std::vector<std::string> fightFrameOff_;
    std::vector<std::string> offPicture_;
    std::map<std::string, bool> shown_;  // key: covered
    std::vector<Due> due_;
    std::set<std::string> names_;
    int taken_ = 0;
    std::string error_;

    bool inFight_ = false;
    long long fightStart_ = 0;
    int fightLevel_ = 0;
    bool bossFight_ = false;
    bool fightStartTaken_ = false;

    bool toured_ = false;
    bool claimed_ = false;
    bool noVideosShown_ = false;
};

}  // namespace app
