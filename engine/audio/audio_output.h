#pragma once
// Where the mixer's samples go. The app opens a device backend; tests and headless runs use
// NullAudioOutput, which discards the sound but still lets voices advance and finish.
#include <memory>
#include <vector>

#include "engine/audio/mixer.h"

namespace engine {

class AudioOutput {
public:
    virtual ~AudioOutput();
    virtual Mixer& mixer() = 0;
    int sampleRate() { return mixer().sampleRate(); }
    // The whole output paused (the application losing focus), voices kept.
    virtual void SetPaused(bool paused) = 0;
    virtual bool paused() const = 0;
};

class NullAudioOutput : public AudioOutput {
public:
    explicit NullAudioOutput(int sampleRate = 48000, int channels = 2) : mixer_(sampleRate, channels) {}
    Mixer& mixer() override { return mixer_; }
    void SetPaused(bool paused) override { paused_ = paused; }
    bool paused() const override { return paused_; }

    // Pulls `seconds` of sound as a device would (nothing while paused), so one-shots end in
    // headless runs. Fractions of a frame carry over to the next call.
    void Advance(double seconds);
    // Pulls `frames` frames and returns them (interleaved), for tests that listen.
    std::vector<float> Render(int frames);

private:
    Mixer mixer_;
    bool paused_ = false;
    double carry_ = 0;
};

}  // namespace engine
