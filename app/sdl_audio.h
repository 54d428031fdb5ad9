#pragma once
// The mixer played through one SDL2 audio device (32-bit float, stereo; SDL converts if the
// hardware wants otherwise). The device's thread pulls from the Mixer; the game controls voices
// from its own thread.
#include <SDL.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio_output.h"

namespace app {

class SdlAudioOutput : public engine::AudioOutput {
public:
    // Opens the default device and starts it. The sample rate is the device's (wantRate if it
    // can); clips should be synthesized at mixer().sampleRate(). Throws std::runtime_error with
    // SDL's reason when there is no audio.
    static std::unique_ptr<SdlAudioOutput> Open(int wantRate = 48000, int bufferFrames = 1024);
    ~SdlAudioOutput() override;
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    engine::Mixer& mixer() override { return *mixer_; }
    void SetPaused(bool paused) override;
    bool paused() const override { return paused_; }

private:
    SdlAudioOutput() = default;
    static void Callback(void* self, Uint8* stream, int len);

    SDL_AudioDeviceID device_ = 0;
    std::optional<engine::Mixer> mixer_;
    bool paused_ = false;
};

}  // namespace app
