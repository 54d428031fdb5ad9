#pragma once
// Sound helpers that fighter, projectile and effect templates carry beside an audio source: a
// category volume, a delayed single play that then removes its object, and one clip at random.
#include <cstdint>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"

enum class MasterVolume : std::int32_t { MELEE = 0, CAST = 1, CAST_DONE = 2, MELEE_HIT = 3, RANGE_HIT = 4 };

// Before its first frame, gives the audio source on its object the volume of its category.
class MasterVolumeController : public engine::Behaviour {
public:
    static constexpr float CAST = 0.5f;
    static constexpr float CAST_DONE = 0.5f;
    static constexpr float RANGE_HIT = 0.5f;
    static constexpr float MELEE = 0.25f;
    static constexpr float MELEE_HIT = 0.25f;

    MasterVolume volume = MasterVolume::MELEE;
    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, volume)

    // The volume of a category; 0.5 for a value outside the list.
    static float VolumeOf(MasterVolume category);

    void Start() override;
};

// `delay` seconds of game time after it starts, plays the source on its object once; 3 s later
// removes the object, whatever the clip's length.
class DelayAudioPlay : public engine::Behaviour {
public:
    float delay = 0.25f;
    engine::Ref<engine::AudioSource> audioSource;
    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, delay)

    static constexpr float kLifetime = 3.0f;

    void Start() override;

private:
    engine::Coroutine Run();
};

// Before its first frame, plays one of its clips, drawn at random, as a one-shot on the source
// of its object at the source's volume. An empty list plays nothing (with a warning).
class RandomSound : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::AudioClip>> clips;
    engine::Ref<engine::AudioSource> aus;
    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, clips)

    void Start() override;
};
