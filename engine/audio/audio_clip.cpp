#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <memory>

#include "engine/core/reset.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

namespace {
// Clips made at run time; loaded ones belong to Resources.
std::vector<std::unique_ptr<AudioClip>>& Made() {
    static std::vector<std::unique_ptr<AudioClip>> list;
    return list;
}
const ResetHook reset([] { Made().clear(); });

bool Finite(float f) { return f == f && f - f == 0; }

std::string ToneProblem(const SoundTone& t) {
    if (!IsKnownWave(t.wave)) return "unknown wave \"" + t.wave + "\"";
    if (!Finite(t.start) || t.start < 0) return "start must be at least 0";
    if (!Finite(t.duration) || t.duration <= 0) return "duration must be above 0";
    if (!Finite(t.volume) || t.volume < 0) return "volume must be at least 0";
    if (t.wave != "noise" && (!Finite(t.frequency) || t.frequency <= 0)) return "frequency must be above 0";
    if (!Finite(t.frequencyEnd) || t.frequencyEnd < 0) return "frequencyEnd must be at least 0";
    const SoundEnvelope& e = t.envelope;
    if (!Finite(e.attack) || !Finite(e.decay) || !Finite(e.release) || e.attack < 0 || e.decay < 0 || e.release < 0)
        return "envelope times must be at least 0";
    if (!Finite(e.sustain) || e.sustain < 0 || e.sustain > 1) return "envelope sustain must be within 0..1";
    return {};
}
}  // namespace

float SoundEnvelope::LevelAt(float t, float duration) const {
    if (t < 0 || t >= duration) return 0;
    float level = sustain;
    if (attack > 0 && t < attack) {
        level = t / attack;
    } else if (decay > 0 && t < attack + decay) {
        level = 1 + (sustain - 1) * ((t - attack) / decay);
    }
    const float left = duration - t;
    if (release > 0 && left < release) level *= left / release;
    return std::clamp(level, 0.0f, 1.0f);
}

float SoundTone::FrequencyAt(float t) const {
    if (frequencyEnd <= 0 || duration <= 0) return frequency;
    const float k = std::clamp(t / duration, 0.0f, 1.0f);
    return frequency + (frequencyEnd - frequency) * k;
}

bool IsKnownWave(std::string_view wave) {
    return wave == "sine" || wave == "square" || wave == "triangle" || wave == "saw" || wave == "noise";
}

float SoundRecipe::length() const {
    float end = 0;
    for (const auto& t : tones) end = std::max(end, t.end());
    return end;
}

std::string SoundRecipe::Problem() const {
    if (!Finite(volume) || volume < 0) return "volume must be a number of at least 0";
    for (std::size_t i = 0; i < tones.size(); ++i) {
        std::string problem = ToneProblem(tones[i]);
        if (!problem.empty()) return "tone " + std::to_string(i) + ": " + problem;
    }
    return {};
}

AudioClip::AudioClip() { RegisterObjectId(this); }
AudioClip::AudioClip(const AudioClip& other)
    : ScriptableObject(other),
      recipe(other.recipe),
      samples(other.samples),
      channels(other.channels),
      frequency(other.frequency),
      path_(other.path_) {
    RegisterObjectId(this);
}
AudioClip::~AudioClip() { UnregisterObjectId(this); }

int AudioClip::samplesPerChannel() const {
    if (channels <= 0) return 0;
    return static_cast<int>(samples.size() / static_cast<std::size_t>(channels));
}

float AudioClip::length() const {
    if (!samples.empty()) {
        if (channels <= 0 || frequency <= 0) return 0;
        return static_cast<float>(static_cast<double>(samplesPerChannel()) / frequency);
    }
    return recipe.length();
}

AudioClip* AudioClip::LoadByPath(std::string_view path) {
    AudioClip* clip = Resources::Load<AudioClip>(path);
    if (!clip) {
        Log::Warning("Sound clip not found: \"" + std::string(path) + "\"");
        return nullptr;
    }
    if (clip->path_.empty()) {
        // First load: check the file once and keep only what can be played.
        clip->path_ = std::string(path);
        if (clip->channels <= 0 || clip->frequency <= 0) {
            Log::Error("Sound clip \"" + clip->path_ + "\": channels and frequency must be above 0; samples dropped");
            clip->samples.clear();
            clip->channels = 1;
            clip->frequency = 44100;
        }
        if (!Finite(clip->recipe.volume) || clip->recipe.volume < 0) {
            Log::Error("Sound clip \"" + clip->path_ + "\": volume must be a number of at least 0; using 1");
            clip->recipe.volume = 1;
        }
        std::vector<SoundTone> good;
        for (std::size_t i = 0; i < clip->recipe.tones.size(); ++i) {
            std::string problem = ToneProblem(clip->recipe.tones[i]);
            if (problem.empty())
                good.push_back(clip->recipe.tones[i]);
            else
                Log::Error("Sound clip \"" + clip->path_ + "\": tone " + std::to_string(i) + " left out: " + problem);
        }
        clip->recipe.tones = std::move(good);
    }
    return clip;
}

AudioClip* AudioClip::Create(std::string name, std::vector<float> samples, int channels, int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->setName(std::move(name));
    clip->channels = channels > 0 ? channels : 1;
    clip->frequency = frequency > 0 ? frequency : 44100;
    clip->samples = std::move(samples);
    Made().push_back(std::move(clip));
    return Made().back().get();
}

AudioClip* AudioClip::Create(std::string name, SoundRecipe recipe) {
    auto clip = std::make_unique<AudioClip>();
    clip->setName(std::move(name));
    clip->recipe = std::move(recipe);
    Made().push_back(std::move(clip));
    return Made().back().get();
}

}  // namespace engine
