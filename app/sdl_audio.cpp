/*
 * Plays the mixer's sound through an SDL audio device. Open starts the audio subsystem, opens the
 * device and builds the mixer at the device's rate; from then on SDL calls Callback on its own
 * thread whenever it needs samples.
 */
#include "app/sdl_audio.h"

#include <stdexcept>

namespace app {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(int wantRate, int bufferFrames) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        throw std::runtime_error(std::string("SDL audio: ") + SDL_GetError());
    }
    std::unique_ptr<SdlAudioOutput> out(new SdlAudioOutput());
    SDL_AudioSpec want{};
    want.freq = wantRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames);
    want.callback = &SdlAudioOutput::Callback;
    want.userdata = out.get();
    SDL_AudioSpec have{};
    // Only the rate may differ from what was asked, so Callback can rely on stereo floats.
    out->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (out->device_ == 0) {
        const std::string error = SDL_GetError();
        // The destructor skips a zero device, so the subsystem is shut down here, once the error
        // text is copied.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        throw std::runtime_error("SDL audio device: " + error);
    }
    // The device opens paused, so the callback cannot run before the mixer exists.
    out->mixer_.emplace(have.freq, 2);
    SDL_PauseAudioDevice(out->device_, 0);
    return out;
}

SdlAudioOutput::~SdlAudioOutput() {
    if (device_ != 0) {
        // Closing the device ends the callbacks before the mixer is destroyed.
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudioOutput::SetPaused(bool paused) {
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int len) {
    auto* out = static_cast<SdlAudioOutput*>(self);
    // A stereo frame is 8 bytes, so 4096 bytes make 512 frames.
    const int frames = len / static_cast<int>(sizeof(float) * 2);
    out->mixer_->MixInto(reinterpret_cast<float*>(stream), frames);
}

}  // namespace app
