#pragma once
// A sound as data, synthesized at load: tones (each a wave with a start, a duration, a pitch that
// may slide, and a volume) shaped by an ADSR envelope. Content ships recipes as JSON:
//
//   {"tones": [{"freq": 660, "freqEnd": 990, "duration": 0.12, "wave": "square", "volume": 0.4},
//              {"start": 0.1, "freq": 2000, "duration": 0.2, "wave": "noise", "volume": 0.2}],
//    "envelope": {"attack": 0.005, "decay": 0.05, "sustain": 0.6, "release": 0.05},
//    "volume": 0.8, "seed": 7}
//
// Times are seconds, frequencies Hz (freqEnd defaults to freq; the pitch slides linearly). Waves:
// sine, square, triangle, saw, noise (noise holds a new random value freq times a second, so its
// freq sets its colour). The envelope applies to each tone over that tone's duration, its release
// ending with the tone; when attack + decay + release exceed the duration they shrink in
// proportion. A tone may carry its own "envelope". Unknown keys and bad values are errors.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

enum class Wave { Sine, Square, Triangle, Saw, Noise };

struct Envelope {
    float attack = 0.005f;   // short ramps, so tones start and end without clicks
    float decay = 0;
    float sustain = 1;       // level 0..1 held after the decay
    float release = 0.02f;
};

struct Tone {
    float freq = 440;
    float freqEnd = 440;
    float start = 0;
    float duration = 0.1f;
    Wave wave = Wave::Sine;
    float volume = 1;
    Envelope envelope;
};

struct SoundRecipe {
    std::vector<Tone> tones;
    Envelope envelope;  // the default for tones without their own
    float volume = 1;
    uint32_t seed = 1;  // noise is repeatable: the same recipe gives the same samples

    float length() const;  // seconds, to the end of the last tone
};

class SoundRecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Throws SoundRecipeError naming the key that is wrong.
SoundRecipe SoundRecipeFromJson(const nlohmann::json& j);
SoundRecipe ParseSoundRecipe(std::string_view jsonText);

// Mono samples at sampleRate (8000 .. 384000, else std::invalid_argument), length() long, all in
// [-1, 1]: a mix whose peak would pass 1 is scaled down to peak at 1 rather than clipped.
std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate);

// The envelope's level at time t into a tone of the given duration (0 outside it).
float EnvelopeLevel(const Envelope& e, float t, float duration);

}  // namespace engine
