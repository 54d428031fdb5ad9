#pragma once
// The settings popup: the vibration and sound switches. The switches live in GameParam; the
// popup writes both stored keys whenever it opens or a switch changes. The sound switch also
// drives the audio service's own, which silences every sound effect.
#include "engine/core/game_object.h"

class SettingController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> offVibra;
    engine::Ref<engine::GameObject> onVibra;
    engine::Ref<engine::GameObject> offSound;
    engine::Ref<engine::GameObject> onSound;

    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, offVibra, onVibra, offSound, onSound)

    static constexpr const char* kVibrationKey = "Vibration";
    static constexpr const char* kSoundKey = "Sound";

    void OnEnable() override;

    // Stores both switches as "True" / "False" and shows the matching looks.
    void UpdateView();
    void OnVibraClick();
    void OnSoundClick();
    // Hands GameParam's sound switch to the audio service; the start-up does it too, so the
    // stored "Sound" and the service's saved switch never disagree.
    static void ApplySound();
};
