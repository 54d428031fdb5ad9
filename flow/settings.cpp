/*
 * Flips the vibration and sound switches and keeps their stored text and on/off objects matching.
 * Both clicks change the flag first and then call UpdateView, which reads the flags back from
 * GameParam.
 */
#include "flow/settings.h"

#include "engine/store/prefs.h"
#include "framework/audio.h"
#include "gameplay/game_param.h"

namespace {
// StartSceneController::ReadBool lowercases the text before comparing, so "True" and "False" load
// back as written.
const char* BoolText(bool v) { return v ? "True" : "False"; }

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go && go->activeSelf() != shown) go->SetActive(shown);
}
}  // namespace

void SettingController::OnEnable() { UpdateView(); }

void SettingController::UpdateView() {
    engine::PlayerPrefs::SetString(kVibrationKey, BoolText(GameParam::vibraSetting));
    engine::PlayerPrefs::SetString(kSoundKey, BoolText(GameParam::soundSetting));
    Show(offVibra, !GameParam::vibraSetting);
    Show(onVibra, GameParam::vibraSetting);
    Show(offSound, !GameParam::soundSetting);
    Show(onSound, GameParam::soundSetting);
}

void SettingController::OnVibraClick() {
    GameParam::vibraSetting = !GameParam::vibraSetting;
    UpdateView();
}

void SettingController::OnSoundClick() {
    GameParam::soundSetting = !GameParam::soundSetting;
    ApplySound();
    UpdateView();
}

void SettingController::ApplySound() {
    if (Tavo::Audio* audio = Tavo::Audio::instance()) audio->ChangeSound(GameParam::soundSetting);
}
