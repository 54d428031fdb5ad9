#include "framework/player_prefs.h"

namespace Tavo {

namespace PrefsType {
void LogCreatedKey(std::string_view key) {
    if (Device::instance()->Logs(LogType::Info))
        engine::Log::Info(Tavo::String::format("[PlayerPrefs]Created key [{0}]", std::string(key)));
}
}  // namespace PrefsType

namespace {
PlayerPrefs& Record() { return PlayerPrefs::instance(); }
}  // namespace

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) {
    auto& store = Record().Int;
    store.InitKey(key, 0);
    store.Set(key, value);
}
std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    auto& store = Record().Int;
    store.InitKey(key, defaultValue);
    return store.Get(key);
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    auto& store = Record().Float;
    store.InitKey(key, 0);
    store.Set(key, value);
}
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    auto& store = Record().Float;
    store.InitKey(key, defaultValue);
    return store.Get(key);
}

void PlayerPrefs::SetBool(const std::string& key, bool value) {
    auto& store = Record().Bool;
    store.InitKey(key, false);
    store.Set(key, value);
}
bool PlayerPrefs::GetBool(const std::string& key, bool defaultValue) {
    auto& store = Record().Bool;
    store.InitKey(key, defaultValue);
    return store.Get(key);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    auto& store = Record().String;
    store.InitKey(key, std::string());
    store.Set(key, value);
}
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    auto& store = Record().String;
    store.InitKey(key, defaultValue);
    return store.Get(key);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PlayerPrefs& r = Record();
    return r.Int.HasKey(key) || r.Float.HasKey(key) || r.String.HasKey(key) || r.Bool.HasKey(key) ||
           r.Vector2.HasKey(key) || r.Vector3.HasKey(key) || r.Sprite.HasKey(key) || r.Color.HasKey(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    PlayerPrefs& r = Record();
    r.Int.Delete(key);
    r.Float.Delete(key);
    r.String.Delete(key);
    r.Bool.Delete(key);
    r.Vector2.Delete(key);
    r.Vector3.Delete(key);
    r.Sprite.Delete(key);
    r.Color.Delete(key);
    r.Color32.Delete(key);
}

void PlayerPrefs::DeleteAll() {
    PlayerPrefs& r = Record();
    r.Int.Clear();
    r.Bool.Clear();
    r.Float.Clear();
    r.String.Clear();
    r.Vector2.Clear();
    r.Vector3.Clear();
    r.Sprite.Clear();
    r.Color.Clear();
    r.Color32.Clear();
}

}  // namespace Tavo
