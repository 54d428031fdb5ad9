#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect.h"
#include "engine/core/resources.h"

namespace engine {

// How loud a tone is over its life: a linear rise over `attack`, a fall to `sustain` over
// `decay`, then the sustain level, and a linear fall to silence over the last `release` seconds
// of the tone. Levels are 0..1 of the tone's volume.
struct SoundEnvelope {
    float attack = 0.005f;
    float decay = 0;
    float sustain = 1;
    float release = 0.01f;
    ENGINE_FIELDS(attack, decay, sustain, release)

    // Level at `t` seconds into a tone of `duration` seconds (0 outside the tone).
    float LevelAt(float t, float duration) const;
};

// One voice of a sound recipe. `wave` is "sine", "square", "triangle", "saw" or "noise"; the
// pitch glides linearly from `frequency` to `frequencyEnd` (0 keeps it) over the tone; noise
// ignores the pitch. The tone sounds from `start` for `duration` seconds, release included.
struct SoundTone {
    std::string wave = "sine";
    float start = 0;
    float duration = 0.1f;
    float frequency = 440;
    float frequencyEnd = 0;
    float volume = 1;
    SoundEnvelope envelope;
    ENGINE_FIELDS(wave, start, duration, frequency, frequencyEnd, volume, envelope)

    float end() const { return start + duration; }
    float FrequencyAt(float t) const;
};

// A sound described as data: tones and noise bursts mixed together at `volume`. The
// synthesizer renders it; everything else needs only its length.
struct SoundRecipe {
    float volume = 1;
    std::vector<SoundTone> tones;
    ENGINE_FIELDS(volume, tones)

    // Seconds until the last tone ends.
    float length() const;
    // Empty when every tone can be rendered, else what is wrong with the first bad one.
    std::string Problem() const;
};

bool IsKnownWave(std::string_view wave);

// A sound clip: a recipe from content/resources/<path>.json ({"recipe": {...}}), or raw
// samples (interleaved, -1..1, at `frequency` samples a second per channel).
class AudioClip : public ScriptableObject {
public:
    SoundRecipe recipe;
    std::vector<float> samples;
    int channels = 1;
    int frequency = 44100;
    ENGINE_FIELDS(recipe, samples, channels, frequency)

    // Seconds of sound: the samples' length when there are samples, else the recipe's.
    float length() const;
    int samplesPerChannel() const;

    // Loaded once by resource path ("Audio/ButtonClick") and kept until the world is reset; null
    // (with a warning) when there is no such clip. Tones that cannot be rendered are logged as
    // errors and left out, so a bad file never plays garbage.
    static AudioClip* LoadByPath(std::string_view path);
    // A clip made at run time from samples; kept until the world is reset.
    static AudioClip* Create(std::string name, std::vector<float> samples, int channels, int frequency);
    static AudioClip* Create(std::string name, SoundRecipe recipe);

    // Resource path the clip was loaded from; empty for clips made at run time.
    const std::string& resourcePath() const { return path_; }

    AudioClip();
    AudioClip(const AudioClip& other);
    ~AudioClip() override;

private:
    std::string path_;
};

}  // namespace engine
