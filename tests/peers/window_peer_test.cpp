// The game in its real window on an X display server (Xvfb), played with the real pointer
// (xdotool) and looked at through grabs of the window (xwd): two heroes merged by a drag, the
// window resized and a second merge made there, then the window closed with progress stored;
// square and wide windows, where the game shows between bars, merged in, the banner clicked and
// the fight started; and the settings' sound switch, listened to through SDL's disk audio driver
// across a restart.
#include <gtest/gtest.h>
#include <poll.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/game_app.h"
#include "app/game_picture.h"
#include "app/scripted_input.h"
#include "engine/core/scene_manager.h"
#include "engine/sdk/ads.h"
#include "engine/ui/rect_transform.h"
#include "flow/level_loop.h"
#include "engine/store/prefs.h"
#include "flow/level_loop.h"
#include "gameplay/board.h"
#include "gameplay/game_param.h"
#include "peers/x_window.h"
#include "support/child_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::FindOnPath;
using testing_support::RunProgram;

namespace {

// Ranged 1 on cells 5 and 9 and melee 12 on cells 12 and 14 merge; the 2 and the 13 already on
// the board keep the merged heroes from counting as new, so no hero card stops the board.
constexpr const char* kBoard = "2,0,0,0,0,1,0,0,0,1,13,0,12,0,12";
constexpr const char* kAfterFirst = "2,0,0,0,0,1,0,0,0,1,13,0,13,0,0";
constexpr const char* kAfterSecond = "2,0,0,0,0,2,0,0,0,0,13,0,13,0,0";
constexpr int kWidth = 540, kHeight = 960;
constexpr int kResizedWidth = 450, kResizedHeight = 800;

struct Rgb {
    int r = 0, g = 0, b = 0;
};
int Distance(Rgb a, Rgb b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// A window dump in X's XWD format, TrueColor at 24 or 32 bits per pixel.
struct Grab {
    int width = 0, height = 0;
    std::vector<Rgb> pixels;
    Rgb at(int x, int y) const {
        x = std::clamp(x, 0, width - 1);
        y = std::clamp(y, 0, height - 1);
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

std::optional<Grab> ReadXwd(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (d.size() < 100) return std::nullopt;
    auto field = [&](int i) {  // the header is big-endian
        const auto* p = reinterpret_cast<const unsigned char*>(d.data()) + 4 * i;
        return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
    };
    const std::uint32_t headerSize = field(0), format = field(2), width = field(4), height = field(5),
                        byteOrder = field(7), bitsPerPixel = field(11), bytesPerLine = field(12), masks[3] = {field(14), field(15), field(16)},
                        colours = field(19);
    if (format != 2 || (bitsPerPixel != 24 && bitsPerPixel != 32) || width == 0 || height == 0 || width > 8192 ||
        height > 8192 || colours > 65536 || bytesPerLine < width * (bitsPerPixel / 8))
        return std::nullopt;
    const std::uint64_t offset = std::uint64_t{headerSize} + std::uint64_t{colours} * 12;
    if (d.size() < offset + std::uint64_t{bytesPerLine} * height) return std::nullopt;
    Grab g;
    g.width = static_cast<int>(width);
    g.height = static_cast<int>(height);
    g.pixels.resize(std::size_t{width} * height);
    const std::uint32_t bytes = bitsPerPixel / 8;
    auto channel = [](std::uint32_t px, std::uint32_t mask) {
        if (mask == 0) return 0;
        int shift = 0;
        while (((mask >> shift) & 1u) == 0) ++shift;
        const std::uint32_t max = mask >> shift;
        return static_cast<int>(((px & mask) >> shift) * 255 / max);
    };
    for (std::uint32_t y = 0; y < height; ++y) {
        const auto* row = reinterpret_cast<const unsigned char*>(d.data()) + offset + std::uint64_t{bytesPerLine} * y;
        for (std::uint32_t x = 0; x < width; ++x) {
            const unsigned char* p = row + std::size_t{x} * bytes;
            std::uint32_t px = 0;
            for (std::uint32_t i = 0; i < bytes; ++i)
                px |= std::uint32_t{p[i]} << (8 * (byteOrder == 0 ? i : bytes - 1 - i));
            g.pixels[std::size_t{y} * width + x] = {channel(px, masks[0]), channel(px, masks[1]), channel(px, masks[2])};
        }
    }
    return g;
}

// A point of the window, in its own pixels from the top-left.
struct Point {
    int x = 0, y = 0;
};

// The game run headless at a window's size on a scratch folder, up in its gameplay scene, to
// read its layout from.
bool StartHeadless(GameApp& app, int width, int height, const fs::path& scratch) {
    AppOptions options;
    options.dataDir = scratch;
    options.mode = RunMode::Headless;
    options.width = width;
    options.height = height;
    if (!app.Start(options)) return false;
    for (int i = 0; i < 30 && engine::SceneManager::ActiveSceneName() != "GameplayScene"; ++i) app::StepFrames();
    app::StepFrames(2);
    return true;
}

// Where the board's cells, the fight button and the banner show in a window of this size: the
// game's own layout, run here headless on a scratch folder, taken into the window through the
// game's picture fitted in it.
struct Layout {
    std::vector<Point> cells;
    Point fight;        // on the fight button's face, clear of its label
    Point banner;       // the banner's middle
};

Layout LayoutAt(int width, int height, const fs::path& scratch) {
    GameApp app;
    Layout layout;
    if (!StartHeadless(app, width, height, scratch)) return layout;
    const app::PictureRect picture = app::FitGamePicture(width, height);
    auto window = [&](engine::Vector2 p) {
        return Point{picture.x + static_cast<int>(std::lround(p.x)),
                     picture.y + picture.height - static_cast<int>(std::lround(p.y))};
    };
    if (auto* board = engine::FindObjectOfType<MergeController>()) {
        for (int i = 0; i < board->cellCount(); ++i) layout.cells.push_back(window(app::CellPoint(*board, i)));
    }
    // The preparation screen is laid out while the tutorial covers it on a fresh folder.
    if (auto* ui = engine::FindObjectOfType<UIController>(); ui && ui->prepareCanvas) {
        if (engine::Transform* fight = ui->prepareCanvas->transform()->Find("BtnFight")) {
            const engine::Rect r = engine::RectTransform::Of(fight)->WorldRect();
            layout.fight = window({r.xMin() + 0.12f * r.width, r.yMax() - 0.2f * r.height});
        }
    }
    if (auto* ads = engine::FindObjectOfType<engine::AdOverlay>(); ads && ads->banner) {
        layout.banner = window(engine::RectTransform::Of(ads->banner->transform())->WorldRect().center());
    }
    app.Stop();
    return layout;
}

std::vector<Point> CellPoints(int width, int height, const fs::path& scratch) {
    return LayoutAt(width, height, scratch).cells;
}

// Where the settings' gear shows, and, with the settings open, their sound switch and close
// button: the game's own layout.
struct SettingsPoints {
    Point gear, sound, close;
};
std::optional<SettingsPoints> SettingsLayout(int width, int height, const fs::path& scratch) {
    GameApp app;
    if (!StartHeadless(app, width, height, scratch)) return std::nullopt;
    auto* ui = engine::FindObjectOfType<UIController>();
    auto at = [&](const char* path, Point& out) {
        engine::Transform* t = ui ? ui->transform()->Find(path) : nullptr;
        engine::Vector2 p;
        if (!t || !app::ControlCenter(t->gameObject(), p)) return false;
        out = {static_cast<int>(std::lround(p.x)), height - static_cast<int>(std::lround(p.y))};
        return true;
    };
    SettingsPoints points;
    bool found = at("Canvas/TopBar/BtnSetting", points.gear);
    if (found) {
        app::Tap(ui->transform()->Find("Canvas/TopBar/BtnSetting")->gameObject());
        app::StepFrames(20);
        found = at("Canvas/Popups/SettingPopup/Panel/Sound/Toggle", points.sound) &&
                at("Canvas/Popups/SettingPopup/Panel/BtnClose", points.close);
    }
    app.Stop();
    if (!found) return std::nullopt;
    return points;
}

// The loudest 10 ms of the disk audio driver's output (32-bit float samples, two channels at
// 48 kHz) from byte `from` to byte `to`, as an RMS.
float LoudestRms(const fs::path& file, std::size_t from, std::size_t to) {
    std::ifstream raw(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    to = std::min(to, bytes.size());
    constexpr std::size_t kWindow = 960;  // samples
    float loudest = 0;
    double squares = 0;
    std::size_t n = 0;
    for (std::size_t i = from - from % sizeof(float); i + sizeof(float) <= to; i += sizeof(float)) {
        float v = 0;
        std::memcpy(&v, bytes.data() + i, sizeof v);
        if (std::isfinite(v)) squares += double{v} * v;
        if (++n == kWindow) {
            loudest = std::max(loudest, static_cast<float>(std::sqrt(squares / kWindow)));
            squares = 0;
            n = 0;
        }
    }
    return loudest;
}

// The share of a cell's look, from its middle up to where a hero's head is, that is not the
// colour of an empty cell: well over a third while a hero stands there, a few stray pixels of
// the cell's edges when it is empty. The box shrinks with the window.
double Covered(const Grab& g, Point cell, Rgb floor) {
    const double scale = g.height / static_cast<double>(kHeight);
    const int up = static_cast<int>(30 * scale), down = static_cast<int>(4 * scale), side = static_cast<int>(10 * scale);
    int off = 0, all = 0;
    for (int dy = -up; dy <= down; ++dy)
        for (int dx = -side; dx <= side; ++dx) {
            ++all;
            if (Distance(g.at(cell.x + dx, cell.y + dy), floor) > 90) ++off;
        }
    return static_cast<double>(off) / all;
}
constexpr double kHeroCovers = 0.35, kEmptyCovers = 0.2;

// Whether a grab shows heroes on the cells `heroes` and none on `empty`, the cells where `at`
// says. Cell 13 stays empty throughout: its middle is the colour of an empty cell.
auto Standing(const std::vector<Point>& at, std::vector<int> heroes, std::vector<int> empty) {
    return [&at, heroes = std::move(heroes), empty = std::move(empty)](const Grab& g) {
        const Rgb floor = g.at(at[13].x, at[13].y);
        for (int i : heroes)
            if (Covered(g, at[i], floor) < kHeroCovers) return false;
        for (int i : empty)
            if (Covered(g, at[i], floor) > kEmptyCovers) return false;
        return true;
    };
}

// A stored preference's text; empty when it is not stored.
std::string StoredText(const fs::path& db, const std::string& key) {
    sqlite3* c = nullptr;
    std::string text;
    if (sqlite3_open_v2(db.c_str(), &c, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_busy_timeout(c, 1000);
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(c, "SELECT value FROM prefs WHERE key = ?", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW) {
            if (const unsigned char* t = sqlite3_column_text(st, 0)) text = reinterpret_cast<const char*>(t);
        }
        sqlite3_finalize(st);
    }
    sqlite3_close(c);
    return text;
}
std::string StoredBoard(const fs::path& db) { return StoredText(db, GameParam::kBoardKey); }

class WindowPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwd"}) {
            tools_[tool] = FindOnPath(tool);
            if (tools_[tool].empty()) GTEST_SKIP() << tool << " is not installed (scripts/bootstrap installs it)";
        }
        game_ = fs::read_symlink("/proc/self/exe").parent_path() / "cellbound";
        ASSERT_TRUE(fs::exists(game_)) << game_;
        fs::create_directories(dir_ / "data");
        ASSERT_NO_FATAL_FAILURE(StartDisplay());
    }
    void TearDown() override {
        game.Kill();
        xvfb_.Kill();
    }

    // Xvfb on the first free display number, which it reports through a pipe.
    void StartDisplay() {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const bool started = xvfb_.Start({tools_["Xvfb"], "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                          "1700x1300x24", "-nolisten", "tcp", "-noreset"},
                                         {}, dir_ / "xvfb.log", fds[1]);
        ::close(fds[1]);
        std::string number;
        const auto deadline = std::chrono::steady_clock::now() + 15s;
        while (started && number.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            pollfd p{fds[0], POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char buf[16];
            const ssize_t n = ::read(fds[0], buf, sizeof buf);
            if (n <= 0) break;
            number.append(buf, static_cast<std::size_t>(n));
        }
        ::close(fds[0]);
        ASSERT_NE(number.find('\n'), std::string::npos) << "Xvfb did not report its display\n" << xvfb_.Output();
        display_ = ":" + number.substr(0, number.find('\n'));
    }

    testing_support::RunResult X(std::vector<std::string> args, std::chrono::milliseconds limit = 10s) {
        args[0] = tools_[args[0]];
        return RunProgram(args, {{"DISPLAY", display_}}, dir_ / "x.out", limit);
    }

    // The game's data folder with this board and the tutorial done.
    void StoreBoard(const char* board) {
        ASSERT_TRUE(engine::PlayerPrefs::Open(dir_ / "data" / "prefs.db"));
        engine::PlayerPrefs::SetString(GameParam::kBoardKey, board);
        engine::PlayerPrefs::SetInt("Tutorial", 6);
        engine::PlayerPrefs::Close();
    }

    void StartGame() {
        // SDL's X11 video loads D-Bus and unloads it at quit, leaving a few allocations of its own
        // that the leak checker of a sanitizer build cannot trace to a library; the game's code is
        // leak-checked by the tests that run it in-process.
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions = (asan && *asan ? std::string(asan) + ":" : std::string()) + "detect_leaks=0";
        ASSERT_TRUE(game.Start({game_.string(), "--data-dir", (dir_ / "data").string(), "--seed", "5", "--size",
                                std::to_string(kWidth) + "x" + std::to_string(kHeight)},
                               {{"DISPLAY", display_},
                                {"SDL_VIDEODRIVER", "x11"},
                                {"SDL_AUDIODRIVER", "disk"},
                                {"SDL_DISKAUDIOFILE", (dir_ / "audio.raw").string()},
                                {"ASAN_OPTIONS", asanOptions}},
                               dir_ / "game.log"));
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        while (window_.empty() && std::chrono::steady_clock::now() < deadline) {
            ASSERT_TRUE(game.running()) << "the game ended before its window showed\n" << game.Output();
            const auto found = X({"xdotool", "search", "--name", "^Cellbound$"});
            std::istringstream lines(found.output);
            std::getline(lines, window_);
            if (window_.empty()) std::this_thread::sleep_for(100ms);
        }
        ASSERT_FALSE(window_.empty()) << "no game window\n" << game.Output();
        ASSERT_TRUE(X({"xdotool", "windowmove", window_, "0", "0"}).ok());
    }

    std::optional<Grab> TakeGrab() {
        const fs::path file = dir_ / "window.xwd";
        fs::remove(file);
        if (!X({"xwd", "-id", window_, "-silent", "-out", file.string()}).ok()) return std::nullopt;
        return ReadXwd(file);
    }

    // Grabs until `good` holds for one, within `limit`.
    template <class Pred>
    std::optional<Grab> GrabUntil(Pred good, std::chrono::milliseconds limit = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        std::optional<Grab> g;
        while (std::chrono::steady_clock::now() < deadline) {
            g = TakeGrab();
            if (g && good(*g)) return g;
            std::this_thread::sleep_for(100ms);
        }
        return std::nullopt;
    }

    // Press on one cell, slide over a few steps to the other, let go; frames pass in between.
    // `pace` stretches the pauses: on a loaded machine (the sanitizer build above all) a frame can
    // outlast a pause, and a press and release seen in one frame are a tap, not a drag.
    void DragCell(Point from, Point to, int pace = 1) {
        const std::string shortPause = std::to_string(0.1 * pace), longPause = std::to_string(0.2 * pace);
        std::vector<std::string> a = {"xdotool", "mousemove", "--window", window_, std::to_string(from.x),
                                      std::to_string(from.y), "sleep", longPause, "mousedown", "1", "sleep", longPause};
        for (int i = 1; i <= 5; ++i) {
            const int x = from.x + (to.x - from.x) * i / 5, y = from.y + (to.y - from.y) * i / 5;
            for (const std::string& s : {std::string("mousemove"), std::string("--window"), window_, std::to_string(x),
                                         std::to_string(y), std::string("sleep"), shortPause})
                a.push_back(s);
        }
        for (const std::string& s : {std::string("sleep"), longPause, std::string("mouseup"), std::string("1")}) a.push_back(s);
        const auto r = X(a);
        ASSERT_TRUE(r.ok()) << r.output;
    }

    // Drags until the stored board becomes `board`, slower each time the drag was too quick for
    // the game's frames to see it (the board is then unchanged).
    bool DragStores(Point from, Point to, const std::string& board) {
        const std::string before = StoredBoard(dir_ / "data" / "prefs.db");
        for (int pace : {1, 3, 8}) {
            DragCell(from, to, pace);
            if (BoardBecomes(board, 8s)) return true;
            if (StoredBoard(dir_ / "data" / "prefs.db") != before) return false;
        }
        return false;
    }

    bool BoardBecomes(const std::string& board, std::chrono::milliseconds limit = 15s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (StoredBoard(dir_ / "data" / "prefs.db") == board) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // A press and release with the real pointer, held long enough for the game to see both.
    void Click(Point p) {
        const auto r = X({"xdotool", "mousemove", "--window", window_, std::to_string(p.x), std::to_string(p.y), "sleep",
                          "0.3", "mousedown", "1", "sleep", "0.3", "mouseup", "1"});
        ASSERT_TRUE(r.ok()) << r.output;
    }

    // Clicks the settings' close button until the window looks as `board` did before they opened
    // (a picture covered by the popup differs from it almost everywhere).
    bool CloseSettings(Point close, const Grab& board) {
        auto same = [&](const Grab& g) {
            if (g.width != board.width || g.height != board.height) return false;
            int off = 0, all = 0;
            for (int y = 0; y < g.height; y += 8)
                for (int x = 0; x < g.width; x += 8) {
                    ++all;
                    if (Distance(g.at(x, y), board.at(x, y)) > 90) ++off;
                }
            return off < all / 10;
        };
        for (int attempt = 0; attempt < 3; ++attempt) {
            Click(close);
            if (GrabUntil(same, 5s)) return true;
        }
        return false;
    }

    // Waits until a stored preference holds `text`.
    bool StoredBecomes(const std::string& key, const std::string& text, std::chrono::milliseconds limit = 15s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (StoredText(dir_ / "data" / "prefs.db", key) == text) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }

    // How much the audio driver has written so far, after `settle` for what is mixed to reach it.
    std::size_t AudioWritten(std::chrono::milliseconds settle = 700ms) {
        std::this_thread::sleep_for(settle);
        std::error_code ec;
        const auto size = fs::file_size(dir_ / "audio.raw", ec);
        return ec ? 0 : static_cast<std::size_t>(size);
    }

    // Closes the window and waits for the game to quit; the audio service's saved switches.
    std::string CloseAndReadAudioSave() {
        if (!testing_support::AskWindowToClose(display_, std::stoul(window_))) return "(the window could not be closed)";
        const std::optional<int> code = game.Wait(30s);
        if (!code || *code != 0) return "(the game did not quit cleanly)\n" + game.Output();
        window_.clear();
        std::ifstream saved(dir_ / "data" / "(Tavo.Audio+Data).qv");
        return std::string((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    }

    ChildProcess game;
    std::map<std::string, std::string> tools_;
    testing_support::TempDir dir_{"cellbound_window"};
    fs::path game_;
    std::string display_, window_;
    ChildProcess xvfb_;
};

TEST_F(WindowPeerTest, DragMergesResizeKeepsPlayingAndClosingStoresProgress) {
    const std::vector<Point> cells = CellPoints(kWidth, kHeight, dir_ / "layout");
    const std::vector<Point> resized = CellPoints(kResizedWidth, kResizedHeight, dir_ / "layout");
    ASSERT_EQ(cells.size(), 15u);
    ASSERT_EQ(resized.size(), 15u);
    ASSERT_NO_FATAL_FAILURE(StoreBoard(kBoard));

    ASSERT_NO_FATAL_FAILURE(StartGame());
    const auto before = GrabUntil([&](const Grab& g) {
        return g.width == kWidth && g.height == kHeight && Standing(cells, {5, 9, 12, 14}, {11})(g);
    });
    ASSERT_TRUE(before) << "the window never showed the stored board\n" << game.Output();

    // Melee 12 from cell 14 onto the 12 on cell 12.
    ASSERT_TRUE(DragStores(cells[14], cells[12], kAfterFirst)) << StoredBoard(dir_ / "data" / "prefs.db") << "\n" << game.Output();
    // The hero on cell 12 is another one now; its merge effect and entrance take a few frames, so
    // wait for the settled look rather than judge the first grab.
    auto heroChanged = [&](const Grab& g) {
        int changed = 0;
        for (int dy = -30; dy <= 4; ++dy)
            for (int dx = -10; dx <= 10; ++dx)
                if (Distance(before->at(cells[12].x + dx, cells[12].y + dy), g.at(cells[12].x + dx, cells[12].y + dy)) > 90)
                    ++changed;
        return changed > 20;
    };
    const auto merged = GrabUntil([&](const Grab& g) { return Standing(cells, {5, 9, 12}, {14})(g) && heroChanged(g); });
    ASSERT_TRUE(merged) << "the window does not show the merged hero on cell 12";

    // A smaller window: the game lays itself out again and the pointer still finds the cells.
    ASSERT_TRUE(X({"xdotool", "windowsize", window_, std::to_string(kResizedWidth), std::to_string(kResizedHeight)}).ok());
    const auto small = GrabUntil([&](const Grab& g) {
        return g.width == kResizedWidth && g.height == kResizedHeight && Standing(resized, {5, 9, 12}, {14})(g);
    });
    ASSERT_TRUE(small) << "the resized window does not show the board where the game lays it out";
    ASSERT_TRUE(DragStores(resized[9], resized[5], kAfterSecond)) << StoredBoard(dir_ / "data" / "prefs.db") << "\n" << game.Output();
    EXPECT_TRUE(GrabUntil(Standing(resized, {5, 12}, {9, 14})));

    // Closing the window quits: the save files are written again at quit.
    const fs::path saveFile = dir_ / "data" / "(Tavo.Audio+Data).qv";
    ASSERT_TRUE(fs::exists(saveFile)) << "the audio service's save file was not made at start";
    fs::remove(saveFile);
    ASSERT_TRUE(testing_support::AskWindowToClose(display_, std::stoul(window_)));
    const std::optional<int> code = game.Wait(30s);
    ASSERT_TRUE(code) << "the game did not quit when its window was closed\n" << game.Output();
    EXPECT_EQ(*code, 0) << game.Output();
    std::ifstream saved(saveFile);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>()),
              R"({"enableMusic":true,"enableSound":true})");
    EXPECT_EQ(StoredBoard(dir_ / "data" / "prefs.db"), kAfterSecond);

    // The merges' sounds went out through the audio device.
    std::ifstream raw(dir_ / "audio.raw", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(raw)), std::istreambuf_iterator<char>());
    float peak = 0;
    for (std::size_t i = 0; i + sizeof(float) <= bytes.size(); i += sizeof(float)) {
        float s = 0;
        std::memcpy(&s, bytes.data() + i, sizeof s);
        if (std::isfinite(s)) peak = std::max(peak, std::fabs(s));
    }
    EXPECT_GT(peak, 0.02f) << "the window played no sound";
    EXPECT_EQ(game.Output().find("not initialised"), std::string::npos) << game.Output();
}

// The settings' sound switch with the real pointer, heard through the disk audio driver: on, the
// gear's click sounds; switched off, the close button's click and a merge are silence; off survives
// closing and opening the game again (another merge is silence); switched back on, the close
// button's click and a move sound again.
TEST_F(WindowPeerTest, TheSoundSwitchSilencesTheGameAndOffSurvivesARestart) {
    const std::vector<Point> cells = CellPoints(kWidth, kHeight, dir_ / "layout");
    const std::optional<SettingsPoints> settings = SettingsLayout(kWidth, kHeight, dir_ / "settings-layout");
    ASSERT_EQ(cells.size(), 15u);
    ASSERT_TRUE(settings);
    ASSERT_TRUE(engine::PlayerPrefs::Open(dir_ / "data" / "prefs.db"));
    engine::PlayerPrefs::SetString(GameParam::kBoardKey, kBoard);
    engine::PlayerPrefs::SetInt("Tutorial", 6);
    engine::PlayerPrefs::Close();
    const fs::path audio = dir_ / "audio.raw";
    constexpr float kHeard = 0.02f;

    ASSERT_NO_FATAL_FAILURE(StartGame());
    std::optional<Grab> board =
        GrabUntil([&](const Grab& g) { return Covered(g, cells[14], g.at(cells[13].x, cells[13].y)) > kHeroCovers; });
    ASSERT_TRUE(board) << "the window never showed the board\n" << game.Output();
    std::size_t mark = AudioWritten();
    ASSERT_NO_FATAL_FAILURE(Click(settings->gear));
    ASSERT_TRUE(StoredBecomes("Sound", "True")) << "the settings did not open\n" << game.Output();
    const float gearOn = LoudestRms(audio, mark, AudioWritten());
    EXPECT_GT(gearOn, kHeard) << "the gear's click was not heard";
    ASSERT_NO_FATAL_FAILURE(Click(settings->sound));
    ASSERT_TRUE(StoredBecomes("Sound", "False")) << game.Output();
    mark = AudioWritten();
    ASSERT_TRUE(CloseSettings(settings->close, *board)) << "the settings did not close";
    ASSERT_TRUE(DragStores(cells[14], cells[12], kAfterFirst)) << StoredBoard(dir_ / "data" / "prefs.db") << "\n" << game.Output();
    const float mergeOff = LoudestRms(audio, mark, AudioWritten(1500ms));
    EXPECT_EQ(mergeOff, 0.0f) << "the close click or the merge was heard with the sound off";
    EXPECT_EQ(CloseAndReadAudioSave(), R"({"enableMusic":true,"enableSound":false})");

    // Started again: still off, from the first sound on.
    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(GrabUntil([&](const Grab& g) { return Covered(g, cells[12], g.at(cells[13].x, cells[13].y)) > kHeroCovers; }))
        << "the window never showed the board\n" << game.Output();
    ASSERT_TRUE(DragStores(cells[9], cells[5], kAfterSecond)) << StoredBoard(dir_ / "data" / "prefs.db") << "\n" << game.Output();
    board = GrabUntil([&](const Grab& g) { return Covered(g, cells[9], g.at(cells[13].x, cells[13].y)) < kEmptyCovers; });
    ASSERT_TRUE(board);
    ASSERT_NO_FATAL_FAILURE(Click(settings->gear));
    const float restartOff = LoudestRms(audio, 0, AudioWritten(1500ms));
    EXPECT_EQ(restartOff, 0.0f) << "the merge or the gear's click was heard after the restart";
    ASSERT_NO_FATAL_FAILURE(Click(settings->sound));
    ASSERT_TRUE(StoredBecomes("Sound", "True")) << "the sound switch did not turn on\n" << game.Output();
    const std::size_t onAt = AudioWritten();
    ASSERT_TRUE(CloseSettings(settings->close, *board)) << "the settings did not close";
    const std::string moved = "2,0,0,0,0,2,0,0,0,0,13,0,0,0,13";
    ASSERT_TRUE(DragStores(cells[12], cells[14], moved)) << StoredBoard(dir_ / "data" / "prefs.db") << "\n" << game.Output();
    const float moveOn = LoudestRms(audio, onAt, AudioWritten(1500ms));
    EXPECT_GT(moveOn, kHeard) << "the close click and the move were not heard with the sound on again";
    EXPECT_EQ(CloseAndReadAudioSave(), R"({"enableMusic":true,"enableSound":true})");
}

// A square and a wide window show the whole game between bars: the real pointer merges heroes
// where they are drawn, a click on the banner at the bottom starts nothing (on the square window,
// the fight button laid out before the game fitted its picture sat under it), and FIGHT, pressed
// where it shows, starts the fight.
TEST_F(WindowPeerTest, SquareAndWideWindowsPlayWhereTheGameIsDrawn) {
    constexpr const char* kShapesBoard = "2,1,0,1,0,0,12,0,12,0,13,0,0,0,0";
    const struct {
        int width, height;
        int from, to;
        const char* after;
    } shapes[] = {{900, 900, 3, 1, "2,2,0,0,0,0,12,0,12,0,13,0,0,0,0"},
                  {1600, 900, 8, 6, "2,2,0,0,0,0,13,0,0,0,13,0,0,0,0"}};
    const std::vector<Point> cells = CellPoints(kWidth, kHeight, dir_ / "layout");
    ASSERT_EQ(cells.size(), 15u);
    ASSERT_NO_FATAL_FAILURE(StoreBoard(kShapesBoard));

    ASSERT_NO_FATAL_FAILURE(StartGame());
    ASSERT_TRUE(GrabUntil([&](const Grab& g) {
        return g.width == kWidth && g.height == kHeight && Standing(cells, {1, 3, 6, 8}, {11})(g);
    })) << "the window never showed the stored board\n" << game.Output();

    for (const auto& shape : shapes) {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        const Layout at = LayoutAt(shape.width, shape.height, dir_ / "layout");
        ASSERT_EQ(at.cells.size(), 15u);
        ASSERT_TRUE(
            X({"xdotool", "windowsize", window_, std::to_string(shape.width), std::to_string(shape.height)}).ok());
        std::vector<int> heroes = {1, 6, 8};
        if (shape.from == 3) heroes.push_back(3);
        ASSERT_TRUE(GrabUntil([&](const Grab& g) {
            return g.width == shape.width && g.height == shape.height && Standing(at.cells, heroes, {11})(g);
        })) << "the window does not show the board where the game lays it out";
        ASSERT_TRUE(DragStores(at.cells[shape.from], at.cells[shape.to], shape.after))
            << StoredBoard(dir_ / "data" / "prefs.db") << "\n" << game.Output();
        const std::optional<Grab> settled = GrabUntil([](const Grab&) { return true; });
        ASSERT_TRUE(settled);
        const Rgb face = settled->at(at.fight.x, at.fight.y);  // the fight button's own colour
        ASSERT_GT(Distance(face, Rgb{0, 0, 0}), 200) << "no fight button at " << at.fight.x << "," << at.fight.y;
        auto press = [&](Point p) {
            const auto r = X({"xdotool", "mousemove", "--window", window_, std::to_string(p.x), std::to_string(p.y),
                              "sleep", "0.2", "mousedown", "1", "sleep", "0.2", "mouseup", "1", "sleep", "0.2"});
            ASSERT_TRUE(r.ok()) << r.output;
        };
        auto fightStarted = [&](const Grab& g) { return Distance(g.at(at.fight.x, at.fight.y), face) > 120; };
        if (shape.width == 900) {
            ASSERT_NO_FATAL_FAILURE(press(at.banner));
            std::this_thread::sleep_for(1500ms);
            const std::optional<Grab> after = TakeGrab();
            ASSERT_TRUE(after);
            EXPECT_FALSE(fightStarted(*after)) << "a click on the banner started the fight";
            EXPECT_EQ(StoredBoard(dir_ / "data" / "prefs.db"), shape.after);
        } else {
            ASSERT_NO_FATAL_FAILURE(press(at.fight));
            EXPECT_TRUE(GrabUntil(fightStarted)) << "FIGHT, pressed where it shows, did not start the fight";
        }
    }
}

}  // namespace
