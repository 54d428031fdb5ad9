/*
 * Feeds hand-made and queued SDL events to SdlInput and reads the result back through the engine's
 * Input queries. Events go in through Handle, InputFeed::BeginFrame starts the frame in which they
 * show, and the queries follow it. Pointer positions pass from window coordinates to pixels and
 * then into the game's picture, with y turned to point up. Input's state is static and shared
 * between tests, so the fixture resets it on both sides of a test.
 */
#include "app/sdl_input.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/reset.h"

using namespace engine;

namespace {

// Fields not set here stay zero, the window ID among them; a test that needs one fills it in
// afterwards.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Motion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override { ResetStatics(); }
    void TearDown() override { ResetStatics(); }
};

struct SizeCase {
    // An empty picture, written {} in the cases below, stands for the whole pixel area.
    app::WindowMetrics m;
    int x, y;                  // SDL window coordinates
    float screenX, screenY;    // expected, y up
};
void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.m.windowW << "x" << c.m.windowH << " (" << c.m.pixelW << "x" << c.m.pixelH << " px) at " << c.x << ","
        << c.y << " picture " << c.m.picture.x << "," << c.m.picture.y << " " << c.m.picture.width << "x"
        << c.m.picture.height;
}

class PointerAtWindowSize : public SdlInputTest, public ::testing::WithParamInterface<SizeCase> {};

// The expected point is x * pixelW / windowW - picture.x across and picture.y + picture.height - y
// * pixelH / windowH up. For the 800x450 window with 1600x900 pixels, a click at 300,100 becomes
// pixel 600,200, and the picture at 547 with height 900 turns that into 53,700.
TEST_P(PointerAtWindowSize, ClickLandsAtTheScreenPixel) {
    const SizeCase& c = GetParam();
    app::SdlInput input(c.m);
    ASSERT_TRUE(input.Handle(Button(SDL_MOUSEBUTTONDOWN, c.x, c.y)));
    InputFeed::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::mousePosition(), Vector3(c.screenX, c.screenY, 0));

    input.Handle(Motion(0, 0));  // the top-left corner
    input.Handle(Button(SDL_MOUSEBUTTONUP, 0, 0));
    InputFeed::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    const app::PictureRect p = c.m.pictureRect();
    // The window's corner can lie outside the picture and is not clamped: with a 197 pixel bar on
    // the left of a 900 high picture it reads as -197,900.
    EXPECT_EQ(Input::mousePosition(), Vector3(static_cast<float>(-p.x), static_cast<float>(p.y + p.height), 0));
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, PointerAtWindowSize,
    ::testing::Values(SizeCase{{540, 960, 540, 960, {}}, 100, 200, 100, 760},
                      SizeCase{{1080, 1920, 1080, 1920, {}}, 100, 200, 100, 1720},
                      SizeCase{{720, 1280, 720, 1280, {}}, 719, 1279, 719, 1},
                      SizeCase{{300, 500, 300, 500, {}}, 150, 250, 150, 250},
                      SizeCase{{960, 540, 960, 540, {}}, 900, 10, 900, 530},
                      // a high-density display: window coordinates are half the pixels
                      SizeCase{{400, 800, 800, 1600, {}}, 100, 200, 200, 1200},
                      // the game's picture between bars: points are taken into it
                      SizeCase{{900, 900, 900, 900, {197, 0, 506, 900}}, 297, 200, 100, 700},
                      SizeCase{{800, 450, 1600, 900, {547, 0, 506, 900}}, 300, 100, 53, 700},
                      SizeCase{{400, 1200, 400, 1200, {0, 155, 400, 889}}, 50, 255, 50, 789},
                      // on a bar: off the game's screen
                      SizeCase{{900, 900, 900, 900, {197, 0, 506, 900}}, 10, 450, -187, 450}));

TEST_F(SdlInputTest, ButtonsAndKeysMapAndFocusLossReleasesThem) {
    app::SdlInput input;
    input.Handle(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
    input.Handle(Key(SDL_KEYDOWN, SDLK_a));
    input.Handle(Key(SDL_KEYDOWN, SDLK_ESCAPE));
    input.Handle(Key(SDL_KEYDOWN, SDLK_F13));  // no name in the game: ignored
    InputFeed::BeginFrame();
    // SDL numbers the right button 3 and the engine numbers it 1, so the mapping is not a plain
    // subtraction.
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // Nothing was released by an event here: losing focus alone has to let go of what is held, or
    // a key let go in another window would stay down in the game. The releases show as ordinary up
    // edges in the next frame.
    EXPECT_TRUE(input.Handle(focus));
    InputFeed::BeginFrame();
    EXPECT_FALSE(Input::anyKey());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));

    struct {
        SDL_Keycode sdl;
        KeyCode key;
    } table[] = {{SDLK_z, KeyCode::Z},          {SDLK_0, KeyCode::Alpha0},       {SDLK_9, KeyCode::Alpha9},
                 {SDLK_KP_0, KeyCode::Keypad0}, {SDLK_KP_9, KeyCode::Keypad9},   {SDLK_F12, KeyCode::F12},
                 {SDLK_RETURN, KeyCode::Return}, {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_RALT, KeyCode::RightAlt}};
    for (const auto& row : table) EXPECT_EQ(app::KeyFromSdl(row.sdl), row.key) << row.sdl;
    EXPECT_EQ(app::MouseButtonFromSdl(SDL_BUTTON_X2), 4);
    // A button number without a counterpart gives -1.
    EXPECT_EQ(app::MouseButtonFromSdl(9), -1);
}

// Through a real window and SDL's event queue, under the dummy video driver.
TEST_F(SdlInputTest, EventsFromAWindowFollowItsResize) {
    // The last argument 0 keeps a video driver that the environment already names.
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no SDL video: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("test", 0, 0, 720, 1280, SDL_WINDOW_RESIZABLE);
    if (window == nullptr) {
        // The message is copied before the subsystem shuts down, since SDL_GetError points into a
        // buffer that later SDL calls may change.
        const std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        GTEST_SKIP() << "no SDL window: " << error;
    }
    app::SdlInput input(app::MetricsOf(window));
    EXPECT_EQ(input.metrics().pixelW, 720);
    EXPECT_EQ(input.metrics().pixelH, 1280);

    auto drain = [&] {
        SDL_Event e;
        while (SDL_PollEvent(&e)) input.Handle(e);
    };
    // Takes out the events that creating the window queued, so the click below is handled on its
    // own.
    drain();
    SDL_Event down = Button(SDL_MOUSEBUTTONDOWN, 360, 320);
    down.button.windowID = SDL_GetWindowID(window);
    ASSERT_EQ(SDL_PushEvent(&down), 1) << SDL_GetError();
    drain();
    InputFeed::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), Vector3(360, 960, 0));

    SDL_SetWindowSize(window, 600, 1000);
    // The new size reaches the input as a window event, so the metrics are stale until the queue
    // is drained.
    drain();
    EXPECT_EQ(input.metrics().windowH, 1000);
    EXPECT_EQ(input.metrics().pixelH, 1000);
    // Wider than the game's picture: it is 563 pixels wide in the middle, 18 from the left.
    EXPECT_EQ(input.metrics().picture, (app::PictureRect{18, 0, 563, 1000}));
    SDL_Event move = Motion(100, 100);
    ASSERT_EQ(SDL_PushEvent(&move), 1);
    drain();
    InputFeed::BeginFrame();
    // The point moves into the centred picture: 100 - 18 = 82 across and 1000 - 100 = 900 up.
    EXPECT_EQ(Input::mousePosition(), Vector3(82, 900, 0));

    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
