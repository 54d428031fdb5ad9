/*
 * Pulls sound from the mixer in place of a device: Advance throws it away, Render hands it back,
 * and neither mixes while paused.
 */
#include "engine/audio/audio_output.h"

#include <cmath>

namespace engine {

AudioOutput::~AudioOutput() = default;

void NullAudioOutput::Advance(double seconds) {
    if (paused_ || !(seconds > 0)) return;
    const double frames = seconds * mixer_.sampleRate() + carry_;
    const double whole = std::floor(frames);
    // At 48000 Hz, 0.00003 s is 1.44 frames: one is mixed and 0.44 waits for the next call.
    carry_ = frames - whole;
    // In slices, so a long step does not need one huge buffer.
    constexpr int kSlice = 4096;
    std::vector<float> sink(static_cast<size_t>(kSlice) * mixer_.channels());
    for (double left = whole; left > 0; left -= kSlice) {
        mixer_.MixInto(sink.data(), static_cast<int>(std::min<double>(left, kSlice)));
    }
}

std::vector<float> NullAudioOutput::Render(int frames) {
    std::vector<float> out(static_cast<size_t>(std::max(frames, 0)) * mixer_.channels(), 0.0f);
    if (!paused_) mixer_.MixInto(out.data(), frames);
    return out;
}

}  // namespace engine
