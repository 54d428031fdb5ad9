// The frame loops of the three run modes. Only here does the game meet SDL's window, clock and
// audio device; everything else draws and plays through the engine's interfaces.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <iostream>
#include <memory>

#include "app/autoplay.h"
#include "app/gallery.h"
#include "app/game_picture.h"
#include "app/game_app.h"
#include "app/sdl_audio.h"
#include "app/sdl_input.h"
#include "app/sdl_renderer.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/scene_manager.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace {

constexpr double kFixedFrame = 1.0 / 60.0;
// A frame longer than this (a debugger stop, a dragged window) counts as this long, so the game
// never jumps ahead by seconds at once.
constexpr double kMaxFrame = 0.1;

// Stop runs even though Start failed, so whatever Start had already opened gets its chance to
// close. The caller still has to release what it made itself.
int FailStart(GameApp& app) {
    std::cerr << "cellbound: the game could not start (see the log above)\n";
    app.Stop();
    return 1;
}

// Turns a difference of performance counter readings into seconds; the counter's unit varies by
// platform, hence the division by its frequency.
double Seconds(Uint64 ticks) {
    return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Sleeps until `budget` seconds have passed since `start`: coarse sleep, then a short spin for
// the last millisecond, which SDL_Delay cannot hit.
void WaitUntil(Uint64 start, double budget) {
    // The clock is read again after every sleep, so one that ends early is simply followed by
    // another pass. A budget already spent returns at once.
    for (;;) {
        const double left = budget - Seconds(SDL_GetPerformanceCounter() - start);
        if (left <= 0) return;
        // The cast drops the fraction, so the sleep errs on the short side: with 10.5 ms left it
        // asks for 9 ms. From 2 ms down the loop spins without sleeping.
        if (left > 0.002) SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000));
    }
}

}  // namespace

int RunHeadless(GameApp& app, const AppOptions& options) {
    if (!app.Start(options)) return FailStart(app);
    // A negative frame count leaves the quit request as the only way out; otherwise whichever
    // comes first ends the loop.
    for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        app.Step(kFixedFrame);
        if (engine::Application::quitRequested()) break;
    }
    // The scene's name is asked for before Stop closes the game.
    std::cout << "cellbound: ran to scene \"" << engine::SceneManager::ActiveSceneName() << "\"\n";
    app.Stop();
    return 0;
}

int RunAutoplay(GameApp& app, const AppOptions& options) {
    std::unique_ptr<app::Gallery> gallery;
    if (!options.shots.empty()) {
        try {
            // The gallery is set up before Start, so a failure here can return without a game to
            // stop.
            gallery = std::make_unique<app::Gallery>(app, options.shots, options.width, options.height);
        } catch (const std::exception& e) {
            std::cerr << "cellbound: cannot take pictures: " << e.what() << "\n";
            return 1;
        }
    }
    if (!app.Start(options)) return FailStart(app);
    app::AutoplayOptions play;
    play.levels = options.autoplay;
    play.ads = options.claimAds ? app::AdPolicy::ClaimWheel : app::AdPolicy::Never;
    // Null when no pictures were asked for; the pointer is only lent, and `gallery` outlives the
    // Autoplay call.
    play.gallery = gallery.get();
    int code = app::Autoplay(play, std::cout, std::cerr);
    if (gallery) {
        std::cout << "cellbound: " << gallery->pictures() << " pictures in " << options.shots.string() << "\n";
        // Screens not reached or not wholly on the picture are only reported; they leave the exit
        // code alone.
        for (const std::string& name : gallery->missing())
            std::cout << "cellbound: the run never reached the screen \"" << name << "\"\n";
        for (const std::string& off : gallery->offPicture())
            std::cout << "cellbound: not wholly on the picture: " << off << "\n";
        // A gallery error turns even a fully played run into exit code 1, which also keeps the
        // check after Stop from returning 2.
        if (!gallery->ok()) {
            std::cerr << "cellbound: " << gallery->error() << "\n";
            code = 1;
        }
        // The gallery was built on `app`, so it goes while the game is still running, before Stop.
        gallery.reset();
    }
    // Stop is the first operand so that it runs whatever the code is. Lost progress gives 2 only
    // when nothing failed earlier; a stalled run that also cannot store its progress stays 1.
    if (!app.Stop() && code == 0) {
        std::cerr << "cellbound: the levels were played, but progress could not be stored (see the log above)\n";
        return 2;
    }
    return code;
}

int RunScreenshot(GameApp& app, const AppOptions& options) {
    // Before any frame is played: a long run should not end in a picture that cannot be saved.
    const std::filesystem::path folder =
        options.screenshot.has_parent_path() ? options.screenshot.parent_path() : std::filesystem::path(".");
    // With an error code the folder checks report trouble as false instead of throwing.
    std::error_code ec;
    const bool isFolder = std::filesystem::is_directory(folder, ec);
    // Creating a file needs both write and search permission on its folder. access is asked only
    // about a real folder, so errno in the message below belongs to that call.
    if (!isFolder || ::access(folder.c_str(), W_OK | X_OK) != 0) {
        std::cerr << "cellbound: cannot write the screenshot " << options.screenshot.string() << ": the folder "
                  << folder.string()
                  << (isFolder ? std::string(" cannot be written: ") + std::strerror(errno)
                      : std::filesystem::exists(folder, ec) ? " is not a folder"
                                                             : " does not exist")
                  << "\n";
        return 1;
    }
    std::unique_ptr<app::SdlRenderer> renderer;
    try {
        // The renderer has the fitted size, not the requested one, and Framed adds the bars
        // afterwards. For 1000 x 1000 it draws 563 x 1000, which Framed then places at x = 218.
        const app::PictureRect picture = app::FitGamePicture(options.width, options.height);
        renderer = app::SdlRenderer::CreateOffscreen(picture.width, picture.height);
    } catch (const std::exception& e) {
        std::cerr << "cellbound: cannot render off-screen: " << e.what() << "\n";
        return 1;
    }
    if (!app.Start(options)) return FailStart(app);
    // Zero is a valid count: no frame is stepped and the picture shows the game as Start left it.
    const int frames = options.frames < 0 ? AppOptions::kScreenshotFrames : options.frames;
    int ran = 0;
    while (ran < frames) {
        app.Step(kFixedFrame);
        ++ran;
        // The frame that asks to quit has been counted already, so the message below gives the
        // number really played.
        if (engine::Application::quitRequested()) break;
    }
    // Drawing once after the loop is enough, since only the last frame is kept. The pixels have to
    // be read before Stop closes the game.
    app.Draw(*renderer);
    std::string error;
    const bool saved = app::WritePng(options.screenshot.string(),
                                     app::Framed(renderer->ReadPixels(), options.width, options.height), &error);
    // The game is stopped before the result of saving is looked at, so both outcomes close it.
    app.Stop();
    if (!saved) {
        std::cerr << "cellbound: cannot write the screenshot " << options.screenshot.string() << ": " << error
                  << "\n";
        return 1;
    }
    std::cout << "cellbound: wrote " << options.width << "x" << options.height << " screenshot "
              << options.screenshot.string() << " after " << ran << " frames\n";
    return 0;
}

int RunWindow(GameApp& app, const AppOptions& options) {
    // Reads SDL's last error, so it has to be called before any cleanup that could replace that
    // text.
    auto noDisplay = [](const char* what) {
        std::cerr << "cellbound: no display to open a window on (" << what << ": " << SDL_GetError()
                  << ").\n  Run with --headless to play without a window, or --screenshot FILE to render "
                     "off-screen.\n";
        return 1;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return noDisplay("video");
    // With no display SDL falls back to a driver that shows nothing; a window there is only wanted
    // when asked for by name (SDL_VIDEODRIVER), as tests do.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    // An empty SDL_VIDEODRIVER counts as unset, so only a non-empty value lets the window open on
    // one of these drivers.
    if ((driver == "offscreen" || driver == "dummy") && (asked == nullptr || *asked == 0)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Set after the shutdown so that the message noDisplay prints is this one. `driver` is a
        // copy and stays valid once the video subsystem is gone.
        SDL_SetError("only the \"%s\" video driver is available", driver.c_str());
        return noDisplay("video");
    }
    SDL_Window* window = SDL_CreateWindow("Cellbound", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                                          options.height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window == nullptr) {
        const int code = noDisplay("window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return code;
    }
    // No vsync: the loop paces itself at the game's target frame rate.
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    // Without an accelerated renderer the game still runs, drawn by the processor.
    if (sdl == nullptr) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    std::unique_ptr<app::SdlRenderer> renderer;
    try {
        // Throwing here sends a missing SDL renderer down the same cleanup path as a failing
        // CreateForWindow; `sdl` may therefore be null in the handler.
        if (sdl == nullptr) throw std::runtime_error(std::string("SDL renderer: ") + SDL_GetError());
        renderer = app::SdlRenderer::CreateForWindow(sdl, app::kDefaultFontDir, app::FitGamePicture);
    } catch (const std::exception& e) {
        std::cerr << "cellbound: cannot draw in the window: " << e.what() << "\n";
        if (sdl) SDL_DestroyRenderer(sdl);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return 1;
    }

    std::unique_ptr<app::SdlAudioOutput> audio;
    try {
        audio = app::SdlAudioOutput::Open();
        engine::AudioSource::SetOutput(audio.get());
    } catch (const std::exception& e) {
        // Sound is optional: `audio` stays null and the game goes on, which is why the pause cases
        // below test it.
        engine::Log::Warning(std::string("No sound: ") + e.what());
    }

    app::SdlInput input(app::MetricsOf(window));
    AppOptions started = options;
    // The game starts with the pixel size measured on the real window, which can differ from the
    // requested one on a high-DPI display.
    started.width = input.metrics().pixelW;
    started.height = input.metrics().pixelH;
    int code = 0;
    if (!app.Start(started)) {
        code = FailStart(app);
    } else {
        Uint64 last = SDL_GetPerformanceCounter();
        bool first = true;
        for (int frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
            const Uint64 start = SDL_GetPerformanceCounter();
            bool running = true;
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT) running = false;
                // Input sees each event before the window cases do, because the size cases read
                // their numbers from input.metrics().
                input.Handle(e);
                // Goes on to the next queued event, not to the next frame.
                if (e.type != SDL_WINDOWEVENT) continue;
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED:
                        // The game's screen is the fitted picture, not the whole window, so the
                        // bars are left out of the size.
                        engine::Screen::SetSize(input.metrics().pictureRect().width,
                                                input.metrics().pictureRect().height);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        // Game and sound pause together here and resume together on restore. The
                        // loop itself keeps stepping and drawing meanwhile.
                        engine::World::ApplicationPause(true);
                        if (audio) audio->SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        engine::World::ApplicationPause(false);
                        if (audio) audio->SetPaused(false);
                        break;
                    default: break;
                }
            }
            // The queue is emptied first, then the loop ends without playing another frame.
            if (!running) break;
            // Measured from frame start to frame start, so the wait at the end of the loop counts
            // as game time too. The first frame has no predecessor and takes 1/60 s.
            const double elapsed = first ? kFixedFrame : Seconds(start - last);
            first = false;
            last = start;
            // After a stall of 0.25 s the game advances 0.1 s, and the other 0.15 s is dropped
            // rather than caught up.
            app.Step(std::min(elapsed, kMaxFrame));
            app.Draw(*renderer);
            // A frame that cannot be shown is logged and the loop carries on, so the game can
            // still be quit and saved normally.
            if (!renderer->Present()) engine::Log::Warning(std::string("Cannot show the frame: ") + SDL_GetError());
            if (engine::Application::quitRequested()) break;
            const int fps = engine::Application::targetFrameRate();
            // The budget runs from the frame's start, so the work is part of it: at 60 frames a
            // second, 10 ms of work leaves about 6.7 ms to wait. A target of zero or less counts
            // as 60.
            WaitUntil(start, 1.0 / (fps > 0 ? fps : 60));
        }
        // Quit handlers run here: the save files are written at quit.
        app.Stop();
    }
    // A failed start comes through here as well. The engine is detached from the output before
    // that is destroyed, so it keeps no dangling pointer; then the drawing wrapper goes before the
    // SDL renderer it uses, and the window last.
    engine::AudioSource::SetOutput(nullptr);
    audio.reset();
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return code;
}

int Run(const AppOptions& options) {
    GameApp app;
    switch (options.mode) {
        case RunMode::Headless: return RunHeadless(app, options);
        case RunMode::Screenshot: return RunScreenshot(app, options);
        case RunMode::Autoplay: return RunAutoplay(app, options);
        // Window leaves the switch so that the final return serves it and every path returns a
        // code.
        case RunMode::Window: break;
    }
    return RunWindow(app, options);
}
