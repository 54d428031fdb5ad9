#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/mixer.h"
#include "engine/audio/sound_recipe.h"
#include "engine/core/object.h"

namespace engine {

// A sound clip: a recipe loaded by resource path from content/resources/<path>.json (the
// recipe's own JSON, see sound_recipe.h), or mono samples made at run time. Audio sources and
// settings assets refer to clips; the mixer gets their samples, synthesized on first use.
class AudioClip : public Object {
public:
    AudioClip();
    ~AudioClip() override;

    // Seconds of sound.
    float length() const;
    const SoundRecipe& recipe() const { return recipe_; }
    bool hasRecipe() const { return hasRecipe_; }
    // Resource path the clip was loaded from; empty for clips made at run time.
    const std::string& resourcePath() const { return path_; }

    // The clip's samples at sampleRate (a recipe is synthesized at that rate once; made clips keep
    // their own rate and the mixer steps through them).
    ClipPtr Samples(int sampleRate) const;

    // Loaded once by resource path ("Audio/ButtonClick") and kept until the world is reset. Null,
    // with a warning for a missing file or an error naming the bad key, when there is no usable
    // clip; the next call tries again.
    static AudioClip* LoadByPath(std::string_view path);
    // Clips made at run time; kept until the world is reset.
    static AudioClip* Create(std::string name, std::vector<float> monoSamples, int frequency);
    static AudioClip* Create(std::string name, SoundRecipe recipe);

private:
    SoundRecipe recipe_;
    bool hasRecipe_ = false;
    mutable ClipPtr samples_;  // made clips: their samples; recipes: the last synthesis
    std::string path_;
};

}  // namespace engine
