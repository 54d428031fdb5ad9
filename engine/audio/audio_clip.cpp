/*
 * Keeps two stores of sound clips and turns a clip into samples for the mixer. A clip holds either
 * a recipe, synthesized when Samples first needs it, or ready-made samples. LoadByPath looks in
 * its store before reading JSON; both Create functions add to the other store. The stores own the
 * clips and callers get raw pointers, which stop being valid when the reset hook empties the
 * stores.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/reset.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace engine {

namespace {
struct Clips {
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> loaded;
    std::vector<std::unique_ptr<AudioClip>> made;
};
// Function-local, so it is constructed on first use, whatever order static initializers run in.
Clips& C() {
    static Clips c;
    return c;
}
const ResetHook reset([] { C() = Clips{}; });
}  // namespace

// Clips are named by id in copies of objects that refer to them, like scene objects.
AudioClip::AudioClip() { RegisterObjectId(this); }
AudioClip::~AudioClip() { UnregisterObjectId(this); }

float AudioClip::length() const {
    if (hasRecipe_) return recipe_.length();
    return samples_ ? static_cast<float>(samples_->length()) : 0;
}

ClipPtr AudioClip::Samples(int sampleRate) const {
    if (!hasRecipe_) return samples_;
    if (!samples_ || samples_->sampleRate != sampleRate) {
        // A fresh SampleClip is built instead of refilling the old one, so a holder of the samples
        // at another rate keeps them intact.
        auto clip = std::make_shared<SampleClip>();
        clip->sampleRate = sampleRate;
        clip->samples = Synthesize(recipe_, sampleRate);
        samples_ = std::move(clip);
    }
    return samples_;
}

AudioClip* AudioClip::LoadByPath(std::string_view path) {
    auto& c = C();
    if (auto it = c.loaded.find(path); it != c.loaded.end()) return it->second.get();
    Json j;
    if (!Resources::ReadJson(path, j)) {
        Log::Warning("Sound clip not found: \"" + std::string(path) + "\"");
        return nullptr;
    }
    auto clip = std::make_unique<AudioClip>();
    try {
        clip->recipe_ = SoundRecipeFromJson(nlohmann::json::parse(j.dump()));
    } catch (const SoundRecipeError& e) {
        Log::Error("Sound clip \"" + std::string(path) + "\": " + e.what());
        return nullptr;
    }
    clip->hasRecipe_ = true;
    clip->path_ = std::string(path);
    // The name is what follows the last slash: "Audio/ButtonClick" gives "ButtonClick"; a path
    // without a slash is used whole.
    const auto slash = path.rfind('/');
    clip->setName(std::string(slash == std::string_view::npos ? path : path.substr(slash + 1)));
    AudioClip* raw = clip.get();
    c.loaded.emplace(std::string(path), std::move(clip));
    return raw;
}

AudioClip* AudioClip::Create(std::string name, std::vector<float> monoSamples, int frequency) {
    auto clip = std::make_unique<AudioClip>();
    clip->setName(std::move(name));
    auto samples = std::make_shared<SampleClip>();
    samples->sampleRate = frequency > 0 ? frequency : 48000;
    samples->samples = std::move(monoSamples);
    clip->samples_ = std::move(samples);
    // The vector may move its unique_ptrs as it grows, but the clips stay put, so pointers
    // returned earlier remain valid.
    C().made.push_back(std::move(clip));
    return C().made.back().get();
}

AudioClip* AudioClip::Create(std::string name, SoundRecipe recipe) {
    auto clip = std::make_unique<AudioClip>();
    clip->setName(std::move(name));
    clip->recipe_ = std::move(recipe);
    clip->hasRecipe_ = true;
    C().made.push_back(std::move(clip));
    return C().made.back().get();
}

}  // namespace engine
