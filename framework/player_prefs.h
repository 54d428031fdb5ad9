#pragma once
// The framework's own typed preference store, kept in its save file "(Tavo.PlayerPrefs)<ext>".
// The game keeps its progress in engine::PlayerPrefs; nothing in it uses this one.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/log/log.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector.h"
#include "framework/helpers.h"
#include "framework/save_file.h"

namespace Tavo::PrefsType {

// Writes the created-key line when the Device asks for information lines.
void LogCreatedKey(std::string_view key);

// String keys to values of one type, by two parallel lists. Keys compare exactly. Lists read
// from a file are taken as they are, duplicates and all.
template <class T>
class KeyValuePair {
public:
    std::vector<std::string> Keys;
    std::vector<T> Values;
    ENGINE_FIELDS(Keys, Values)

    // Adds the key with defaultValue when it is missing (and logs it); a present key keeps its value.
    void InitKey(const std::string& key, T defaultValue) {
        for (const auto& k : Keys)
            if (k == key) return;
        Keys.push_back(key);
        Values.push_back(std::move(defaultValue));
        LogCreatedKey(key);
    }

    // The value of the first entry with the key. std::out_of_range for a missing key, and for a
    // key whose position has no value (a file with lists of different lengths).
    T Get(std::string_view key) const {
        for (std::size_t i = 0; i < Keys.size(); ++i)
            if (Keys[i] == key) return ValueAt(i);
        throw std::out_of_range("key not found: " + std::string(key));
    }

    // Replaces the value of every entry with the key; a missing key is not added.
    // std::out_of_range when such an entry has no value.
    void Set(std::string_view key, const T& value) {
        for (std::size_t i = 0; i < Keys.size(); ++i)
            if (Keys[i] == key) {
                if (i >= Values.size()) throw std::out_of_range("no value for key: " + std::string(key));
                Values[i] = value;
            }
    }

    bool HasKey(std::string_view key) const {
        for (std::size_t i = Keys.size(); i-- > 0;)
            if (Keys[i] == key) return true;
        return false;
    }

    // Removes the last entry with the key, only that one; a missing key does nothing. A key
    // without a value (lists of different lengths) goes alone.
    void Delete(std::string_view key) {
        for (std::size_t i = Keys.size(); i-- > 0;)
            if (Keys[i] == key) {
                Keys.erase(Keys.begin() + static_cast<std::ptrdiff_t>(i));
                if (i < Values.size()) Values.erase(Values.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
    }

    void Clear() {
        Keys.clear();
        Values.clear();
    }

    // store["a"] reads like Get and assigns like Set.
    class Entry {
    public:
        Entry(KeyValuePair& store, std::string_view key) : store_(store), key_(key) {}
        operator T() const { return store_.Get(key_); }  // NOLINT: reads as the value
        Entry& operator=(const T& value) {
            store_.Set(key_, value);
            return *this;
        }

    private:
        KeyValuePair& store_;
        std::string key_;
    };
    Entry operator[](std::string_view key) { return Entry(*this, key); }
    T operator[](std::string_view key) const { return Get(key); }

private:
    T ValueAt(std::size_t i) const {
        if (i >= Values.size()) throw std::out_of_range("no value for key: " + Keys[i]);
        return Values[i];
    }
};

// Sprites and materials are held as weak handles to the engine objects that stand for them.
// A file keeps them as {"instanceID": n}; ids do not outlive a run, so they read back as absent.
using SpriteRef = engine::Ref<engine::Object>;
using MaterialRef = engine::Ref<engine::Object>;

class IntPrefs : public KeyValuePair<std::int32_t> {};
class StringPrefs : public KeyValuePair<std::string> {};
class BoolPrefs : public KeyValuePair<bool> {};
class FloatPrefs : public KeyValuePair<float> {};
class Vector2Prefs : public KeyValuePair<engine::Vector2> {};
class Vector3Prefs : public KeyValuePair<engine::Vector3> {};
class QuaternionPrefs : public KeyValuePair<engine::Quaternion> {};
class SpritePrefs : public KeyValuePair<SpriteRef> {};
class ColorPrefs : public KeyValuePair<engine::Color> {};
class Color32Prefs : public KeyValuePair<engine::Color32> {};
class MaterialPrefs : public KeyValuePair<MaterialRef> {};

}  // namespace Tavo::PrefsType

namespace Tavo {

// One store per value type in one save record. Changes stay in memory until the save-file
// service writes the record (at quit, and on pause when the Device says so).
class PlayerPrefs final : public Serializable<PlayerPrefs> {
public:
    static constexpr std::string_view kFullName = "Tavo.PlayerPrefs";

    PrefsType::IntPrefs Int;
    PrefsType::StringPrefs String;
    PrefsType::FloatPrefs Float;
    PrefsType::BoolPrefs Bool;
    PrefsType::QuaternionPrefs Quaternion;
    PrefsType::Vector2Prefs Vector2;
    PrefsType::Vector3Prefs Vector3;
    PrefsType::SpritePrefs Sprite;
    PrefsType::ColorPrefs Color;
    PrefsType::Color32Prefs Color32;
    ENGINE_FIELDS(Int, String, Float, Bool, Quaternion, Vector2, Vector3, Sprite, Color, Color32)

    // A get creates a missing key with the caller's default and returns it; a set creates a
    // missing key with the type's zero value, then writes. Both log a created key.
    static void SetInt(const std::string& key, std::int32_t value);
    static std::int32_t GetInt(const std::string& key, std::int32_t defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetBool(const std::string& key, bool value);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    // An absent string is stored as "".
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");

    // Asks Int, Float, String, Bool, Vector2, Vector3, Sprite and Color (not Quaternion, Color32).
    static bool HasKey(const std::string& key);
    // Deletes from every store but Quaternion.
    static void DeleteKey(const std::string& key);
    // Clears every store but Quaternion.
    static void DeleteAll();
};

}  // namespace Tavo

// An empty component kept with the framework; it does nothing when its scene starts.
class PlayerPrefsDemo : public engine::Behaviour {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)
    void Start() override {}
};
