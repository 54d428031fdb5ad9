/*
 * Routes static calls to typed stores inside the one PlayerPrefs instance. Gets and sets share a
 * path: InitKey makes sure the key exists, then the store reads or overwrites it. Stores don't
 * know of each other, so one key can hold an int and a string at once, and DeleteKey drops both.
 */
#include "framework/player_prefs.h"

namespace Tavo {

namespace PrefsType {
void LogCreatedKey(std::string_view key) {
    // Asked before formatting, so the text is built only when it will be logged.
    if (Device::instance()->Logs(LogType::Info))
        engine::Log::Info(Tavo::String::format("[PlayerPrefs]Created key [{0}]", std::string(key)));
}
}  // namespace PrefsType

namespace {
PlayerPrefs& Record() { return PlayerPrefs::instance(); }

// A set on a missing key first creates it with the type's zero value; a get creates it with
// the caller's default. Either way the key stays in the store.
template <class Store, class T>
void SetIn(Store& store, const std::string& key, const T& value) {
    // Set skips missing keys, so without this step a first write would be lost: SetInt("a", 5)
    // appends 0, then replaces it with 5.
    store.InitKey(key, T{});
    store.Set(key, value);
}
template <class Store, class T>
T GetFrom(Store& store, const std::string& key, const T& defaultValue) {
    // Keeps Get from throwing on a missing key. The first default sticks: after GetInt("a", 3)
    // creates the key, GetInt("a", 9) still returns 3.
    store.InitKey(key, defaultValue);
    return store.Get(key);
}
}  // namespace

void PlayerPrefs::SetInt(const std::string& key, std::int32_t value) { SetIn(Record().Int, key, value); }
std::int32_t PlayerPrefs::GetInt(const std::string& key, std::int32_t defaultValue) {
    return GetFrom(Record().Int, key, defaultValue);
}
void PlayerPrefs::SetFloat(const std::string& key, float value) { SetIn(Record().Float, key, value); }
float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return GetFrom(Record().Float, key, defaultValue);
}
void PlayerPrefs::SetBool(const std::string& key, bool value) { SetIn(Record().Bool, key, value); }
bool PlayerPrefs::GetBool(const std::string& key, bool defaultValue) { return GetFrom(Record().Bool, key, defaultValue); }
void PlayerPrefs::SetString(const std::string& key, const std::string& value) { SetIn(Record().String, key, value); }
std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return GetFrom(Record().String, key, defaultValue);
}

bool PlayerPrefs::HasKey(const std::string& key) {
    PlayerPrefs& r = Record();
    return r.Int.HasKey(key) || r.Float.HasKey(key) || r.String.HasKey(key) || r.Bool.HasKey(key) ||
           r.Vector2.HasKey(key) || r.Vector3.HasKey(key) || r.Sprite.HasKey(key) || r.Color.HasKey(key);
}

// Each store drops at most one entry, so a key loaded twice into Int is still found afterwards.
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
