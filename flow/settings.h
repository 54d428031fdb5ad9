#pragma once
// The settings popup: the vibration and sound switches. The switches live in GameParam; the
// popup writes both stored keys whenever it opens or a switch changes.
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
};
