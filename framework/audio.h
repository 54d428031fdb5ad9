#pragma once
// The audio service: the settings asset "Audio" that lists the game's sound effects by key, owns
// the two persistent sources (effects and music) and keeps the sound and music switches in the
// save file "(Tavo.Audio+Data).qv"; plus the scene components around it.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "framework/save_file.h"
#include "framework/singleton.h"

namespace Tavo {

// Keys of the playable sounds, matched by member name against the entries of the sound list.
enum class AudioList : int32_t {
    ButtonClick = 0,
    BuyHero = 1,
    MergeHero = 2,
    Win = 3,
    Lose = 4,
    GetReward = 5,
    MoveHero = 6,
    Warning = 7,
};
// The member's name ("ButtonClick"); a value outside the list reads as its number ("42").
std::string ToString(AudioList key);

// One entry of the sound list.
struct AudioInfo {
    std::string key;
    engine::Ref<engine::AudioClip> clip;
    ENGINE_FIELDS(key, clip)

    // "Get Reward" for the key GetReward; empty for an empty key.
    std::string Title() const;
    // Fills an empty key from the clip's name; the argument is not used. Always true.
    bool AutoSetName(engine::AudioClip* unused = nullptr);
};

// The settings applied to one audio source.
struct AudioSetting {
    engine::Ref<engine::AudioClip> audioClip;
    std::string output;  // mixer group name; empty is the master output
    bool mute = false;
    bool bypassEffects = false;
    bool bypassListenerEffects = false;
    bool bypassReverbZones = false;
    bool playOnAwake = true;
    bool loop = false;
    int32_t priority = 128;      // 0 to 256
    float volume = 1;            // 0 to 1
    float pitch = 1;             // -3 to 3
    float stereoPan = 0;         // -1 to 1
    float spatialBlend = 0;      // 0 to 1
    float preverbZoneMix = 1;    // 0 to 1.1 (the reverb zone mix)
    ENGINE_FIELDS(audioClip, output, mute, bypassEffects, bypassListenerEffects, bypassReverbZones, playOnAwake, loop,
                  priority, volume, pitch, stereoPan, spatialBlend, preverbZoneMix)
};

// A static event with a bool argument. Adding and removing swap the whole listener list with a
// compare-and-swap, so neither ever loses the other's change; a raise calls the listeners of
// the moment it started, in the order they were added.
class BoolEvent {
public:
    using Handler = std::function<void(bool)>;
    // Returns an id for Remove.
    int Add(Handler handler);
    void Remove(int id);
    bool empty() const;
    void Invoke(bool value) const;
    void Clear();

private:
    struct List {
        std::vector<std::pair<int, Handler>> handlers;
    };
    std::atomic<std::shared_ptr<const List>> list_{std::make_shared<const List>()};
    std::atomic<int> nextId_{1};
};

class Audio : public ScriptableSingleton<Audio> {
public:
    // The sound and music switches, saved at quit (and on pause when the Device says so).
    struct Data : Serializable<Data> {
        static constexpr std::string_view kFullName = "Tavo.Audio+Data";
        bool enableMusic = true;
        bool enableSound = true;
        ENGINE_FIELDS(enableMusic, enableSound)
    };

    // Raised with the sound switch's value.
    static BoolEvent& onSoundStateChanged();
    // Raised with the music switch's value.
    static BoolEvent& onMusicStateChanged();

    std::vector<AudioInfo> audioList;
    AudioSetting soundSetting;
    AudioSetting musicSetting;
    ENGINE_FIELDS(audioList, soundSetting, musicSetting)

    // The two persistent sources, made at initialisation; null before it.
    static engine::AudioSource* soundEffect();
    static engine::AudioSource* backgroundMusic();

    // Plays the first entry keyed with the key's name once on the effect source, at `volume`,
    // over whatever it is already playing. A key without an entry plays nothing.
    static void Play(AudioList key, float volume);

    // Makes the "SOUND EFFECT" and "BACKGROUND MUSIC" sources and applies the two settings.
    void OnInitialized() override;
    static void LoadSetting(engine::AudioSource* source, const AudioSetting& setting);
    // Apply the stored switch to its source (muted while off) and raise its event.
    void LoadSoundState();
    void LoadMusicState();
    // Store a switch, then apply it.
    void ChangeSound(bool enabled);
    void ChangeMusic(bool enabled);
    void ToggleSound();
    void ToggleMusic();

    // The key form of a name: "_" in front of a leading digit, then only letters a-z and A-Z
    // and digits kept, and an s right after an apostrophe or a double quote dropped too
    // ("player's hit!" -> "playerhit", "1 coin" -> "_1coin").
    static std::string GetKey(std::string_view input);
};

// Initialises the audio service when it is created; the first one survives scene loads.
class AudioInitiator : public ManagerSingleton<AudioInitiator> {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)

protected:
    void Awake() override;
};

}  // namespace Tavo

// Mutes the audio source on its own object while the sound switch is off, from the moment it is
// enabled; put it before the source so a sound played on awake is muted from its start.
class AudioState : public engine::Behaviour {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSoundStateChanged(bool enabled);
    engine::Ref<engine::AudioSource> _src;
    int listener_ = 0;
};

// Mutes the audio source on its own object while the music switch is off, and applies the stored
// switch before its first frame.
class MusicState : public engine::Behaviour {
public:
    ENGINE_NO_FIELDS(engine::Behaviour)
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMusicStateChanged(bool enabled);
    engine::Ref<engine::AudioSource> src;
    int listener_ = 0;
};
