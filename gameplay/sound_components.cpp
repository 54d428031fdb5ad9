/*
 * Each component does its work once from Start, on the audio source found on its own object; where
 * there is no source, nothing is set or played.
 */
#include "gameplay/sound_components.h"

#include "engine/log/log.h"
#include "engine/math/random.h"

float MasterVolumeController::VolumeOf(MasterVolume category) {
    switch (category) {
        case MasterVolume::MELEE: return MELEE;
        case MasterVolume::CAST: return CAST;
        case MasterVolume::CAST_DONE: return CAST_DONE;
        case MasterVolume::MELEE_HIT: return MELEE_HIT;
        case MasterVolume::RANGE_HIT: return RANGE_HIT;
    }
    return 0.5f;
}

void MasterVolumeController::Start() {
    if (engine::AudioSource* source = GetComponent<engine::AudioSource>()) source->setVolume(VolumeOf(volume));
}

void DelayAudioPlay::Start() { StartCoroutine(Run()); }

engine::Coroutine DelayAudioPlay::Run() {
    audioSource = GetComponent<engine::AudioSource>();
    co_await engine::WaitForSeconds{delay};
    // The reference is resolved only after the wait, as the source may be gone by then.
    if (engine::AudioSource* source = audioSource.get()) source->Play();
    co_await engine::WaitForSeconds{kLifetime};
    engine::Destroy(gameObject());
}

void RandomSound::Start() {
    aus = GetComponent<engine::AudioSource>();
    if (clips.empty()) {
        engine::Log::Warning("RandomSound on \"" + gameObject()->name() + "\" has no clips to play");
        return;
    }
    // The index is used without a further check, so the upper bound must be left out: with 3 clips
    // it may be 0, 1 or 2.
    const int index = engine::Random::Range(0, static_cast<int>(clips.size()));
    if (engine::AudioSource* source = aus.get()) source->PlayOneShot(clips[static_cast<std::size_t>(index)].get(), 1);
}
