/*
 * Turns a JSON sound description into mono samples in two stages. Parsing fills a SoundRecipe,
 * starting from the struct defaults and checking each key and range; Synthesize then adds every
 * tone into one buffer, shaped by EnvelopeLevel, and scales the result. No state survives a call,
 * and each tone's noise is seeded from the recipe, which keeps it repeatable. Synthesize itself
 * checks only the sample rate, so a recipe built in code has to keep the parser's ranges, above
 * all a duration above 0.
 */
#include "engine/audio/sound_recipe.h"

#include "engine/core/recipe_json.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

using Json = nlohmann::json;

// Limits each time value on its own, so a tone that starts at 30 and lasts 30 may end at 60
// seconds.
constexpr float kMaxSeconds = 30;

// The noreturn attribute lets ParseWave end in a Fail call without a return after it.
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
    recipe_json::Fail<SoundRecipeError>("sound recipe", path, why);
}

float Number(const Json& v, const std::string& path, float min, float max) {
    return recipe_json::Number<SoundRecipeError>("sound recipe", v, path, min, max);
}

Envelope ParseEnvelope(const Json& j, const std::string& path) {
    if (!j.is_object()) Fail(path, "expected an object");
    // Missing keys take the struct's defaults, not the recipe's envelope: a tone's own {"decay":
    // 0.1} gets attack 0.005 whatever the recipe's envelope says.
    Envelope e;
    for (const auto& [key, v] : j.items()) {
        const std::string at = path + "." + key;
        if (key == "attack") e.attack = Number(v, at, 0, kMaxSeconds);
        else if (key == "decay") e.decay = Number(v, at, 0, kMaxSeconds);
        else if (key == "sustain") e.sustain = Number(v, at, 0, 1);
        else if (key == "release") e.release = Number(v, at, 0, kMaxSeconds);
        else Fail(at, "unknown key");
    }
    return e;
}

Wave ParseWave(const Json& v, const std::string& path) {
    const std::string name = v.is_string() ? v.get<std::string>() : "";
    if (name == "sine") return Wave::Sine;
    if (name == "square") return Wave::Square;
    if (name == "triangle") return Wave::Triangle;
    if (name == "saw") return Wave::Saw;
    if (name == "noise") return Wave::Noise;
    Fail(path, "unknown wave " + v.dump());
}

Tone ParseTone(const Json& j, const std::string& path, const Envelope& defaultEnvelope) {
    if (!j.is_object()) Fail(path, "expected an object");
    Tone t;
    t.envelope = defaultEnvelope;
    bool hasEnd = false;
    for (const auto& [key, v] : j.items()) {
        const std::string at = path + "." + key;
        if (key == "freq") t.freq = Number(v, at, 1, 96000);
        else if (key == "freqEnd") {
            t.freqEnd = Number(v, at, 1, 96000);
            hasEnd = true;
        } else if (key == "start") t.start = Number(v, at, 0, kMaxSeconds);
        else if (key == "duration") t.duration = Number(v, at, 0.001f, kMaxSeconds);
        else if (key == "wave") t.wave = ParseWave(v, at);
        else if (key == "volume") t.volume = Number(v, at, 0, 1);
        else if (key == "envelope") t.envelope = ParseEnvelope(v, at);
        else Fail(at, "unknown key");
    }
    // Decided after the loop because freq may come after other keys. Without this, a tone with
    // only "freq": 660 would slide to the default 440.
    if (!hasEnd) t.freqEnd = t.freq;
    return t;
}

// Small, fast and the same everywhere: noise must not depend on the standard library's engines.
uint32_t XorShift(uint32_t& s) {
    // The state must not be 0, since these shifts and xors would then return 0 for ever.
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

}  // namespace

float SoundRecipe::length() const {
    float end = 0;
    // The latest end, not a sum, because tones may overlap: 0 to 0.12 and 0.1 to 0.3 give 0.3.
    for (const Tone& t : tones) end = std::max(end, t.start + t.duration);
    return end;
}

SoundRecipe SoundRecipeFromJson(const nlohmann::json& j) {
    if (!j.is_object()) Fail("", "expected an object");
    SoundRecipe r;
    // The envelope first: tones take it as their default whatever the key order.
    if (const auto it = j.find("envelope"); it != j.end()) r.envelope = ParseEnvelope(*it, "envelope");
    for (const auto& [key, v] : j.items()) {
        // Already read above; without this skip it would be reported as an unknown key.
        if (key == "envelope") continue;
        if (key == "tones") {
            if (!v.is_array()) Fail(key, "expected a list");
            for (size_t i = 0; i < v.size(); ++i) {
                r.tones.push_back(ParseTone(v[i], "tones[" + std::to_string(i) + "]", r.envelope));
            }
        } else if (key == "volume") {
            r.volume = Number(v, key, 0, 1);
        } else if (key == "seed") {
            // The type test comes first, so text such as -1 or 7.5 fails before the conversion,
            // and the range test prevents a silent cut to 32 bits.
            if (!v.is_number_unsigned() || v.get<uint64_t>() > UINT32_MAX) Fail(key, "expected a whole number >= 0");
            r.seed = v.get<uint32_t>();
        } else {
            Fail(key, "unknown key");
        }
    }
    return r;
}

SoundRecipe ParseSoundRecipe(std::string_view jsonText) {
    Json j;
    try {
        j = Json::parse(jsonText);
    } catch (const Json::parse_error& e) {
        throw SoundRecipeError(std::string("sound recipe: not JSON: ") + e.what());
    }
    return SoundRecipeFromJson(j);
}

float EnvelopeLevel(const Envelope& e, float t, float duration) {
    // Written as a negation so that a NaN time also gives 0.
    if (!(t >= 0) || t >= duration) return 0;
    float a = e.attack, d = e.decay, r = e.release;
    const float sum = a + d + r;
    if (sum > duration) {
        // Attack 0.1, decay 0.1 and release 0.2 in a tone of 0.2 give k = 0.5, so they become
        // 0.05, 0.05 and 0.1.
        const float k = duration / sum;
        a *= k;
        d *= k;
        r *= k;
    }
    float level;
    // A stage of zero length fails its own comparison, so none of the divisions here sees a zero.
    if (t < a) level = t / a;
    else if (t < a + d) level = 1 - (1 - e.sustain) * ((t - a) / d);
    else level = e.sustain;
    // The release falls from the sustain level to 0 at the tone's end: with duration 1, release
    // 0.2 and sustain 0.6, time 0.9 gives 0.3. The min keeps the ramp from raising a lower level.
    if (t > duration - r) level = std::min(level, e.sustain * ((duration - t) / r));
    return level;
}

std::vector<float> Synthesize(const SoundRecipe& recipe, int sampleRate) {
    if (sampleRate < 8000 || sampleRate > 384000) {
        throw std::invalid_argument("Synthesize: sample rate " + std::to_string(sampleRate) + " out of range");
    }
    const double rate = sampleRate;
    std::vector<float> out(static_cast<size_t>(std::ceil(recipe.length() * rate)), 0.0f);
    for (size_t ti = 0; ti < recipe.tones.size(); ++ti) {
        const Tone& tone = recipe.tones[ti];
        const size_t first = static_cast<size_t>(std::llround(tone.start * rate));
        const size_t count = static_cast<size_t>(std::llround(tone.duration * rate));
        // The tone's index enters the seed so that two noise tones in one recipe differ; the
        // unsigned arithmetic wraps.
        uint32_t noiseState = recipe.seed * 2654435761u + static_cast<uint32_t>(ti) * 40503u + 1u;
        if (noiseState == 0) noiseState = 1;
        float noiseValue = 0;
        double phase = 0;  // in cycles
        // Rounding start and duration apart can overshoot the buffer by a frame: 10.5 and 10.5
        // frames round to 11 + 11, but the buffer holds 21.
        for (size_t i = 0; i < count && first + i < out.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            // The pitch at this moment: 660 to 990 is 825 halfway through. Adding f / rate to
            // phase sample by sample keeps the wave continuous while the pitch slides.
            const double f = tone.freq + (tone.freqEnd - tone.freq) * (t / tone.duration);
            const double p = phase - std::floor(phase);
            double s = 0;
            switch (tone.wave) {
                case Wave::Sine: s = std::sin(2 * std::numbers::pi * p); break;
                case Wave::Square: s = p < 0.5 ? 1 : -1; break;
                // Rises from -1 at p = 0 to 1 at 0.5, then falls back; 0.25 and 0.75 both give 0.
                case Wave::Triangle: s = p < 0.5 ? 4 * p - 1 : 3 - 4 * p; break;
                case Wave::Saw: s = 2 * p - 1; break;
                case Wave::Noise:
                    // Draws a new value when the coming step crosses a whole cycle: 2000 Hz at
                    // 48000 holds each value for about 24 samples.
                    if (i == 0 || std::floor(phase + f / rate) != std::floor(phase)) {
                        // The shift leaves 24 bits, which a float holds exactly; 0 maps to -1 and
                        // 16777215 to 1.
                        noiseValue = static_cast<float>(XorShift(noiseState) >> 8) / 8388607.5f - 1.0f;
                    }
                    s = noiseValue;
                    break;
            }
            phase += f / rate;
            const float env = EnvelopeLevel(tone.envelope, static_cast<float>(t), tone.duration);
            out[first + i] += static_cast<float>(s) * env * tone.volume;
        }
    }
    float peak = 0;
    for (float& s : out) {
        s *= recipe.volume;
        peak = std::max(peak, std::fabs(s));
    }
    if (peak > 1) {
        // With a peak of 1.6, a sample of 0.8 becomes 0.5. The clamp only catches rounding, and
        // quieter mixes are left as they are.
        for (float& s : out) s = std::clamp(s / peak, -1.0f, 1.0f);
    }
    return out;
}

}  // namespace engine
