/*
 * Plays sound effects by key and carries the sound and music switches from the saved data to the
 * audio sources. OnInitialized creates the two shared sources, which Play and the Load methods
 * then reach through one static service state. A switch change is stored first, then applied to
 * its shared source, then raised as an event that the AudioState and MusicState components turn
 * into a mute on their own source. Those components hold a listener only while enabled.
 */
#include "framework/audio.h"

#include <stdexcept>

#include "engine/core/reset.h"
#include "engine/log/log.h"
#include "framework/text_pattern.h"

namespace Tavo {

namespace {

// ---- regular expressions ----

using TextPattern::Code;
using TextPattern::Compile;
using TextPattern::Matches;
using TextPattern::ReplaceAll;

// "^\d": a leading decimal digit of any script, as a name typed in any language may start with.
const pcre2_code* LeadingDigit() {
    // UCP widens \d to the digits of every script, and MATCH_INVALID_UTF lets a name with broken
    // UTF-8 be searched instead of failing the match.
    static const Code code = Compile("^\\d", PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF);
    return code.get();
}
// Everything but a-z (either case), 0-9 and space, and an s after a quote. Matched byte by byte,
// so every byte of a character outside ASCII goes too and a key is always plain ASCII.
const pcre2_code* NotKeyCharacter() {
    // The lookbehind tests the s against the input text, where the quote is still present, so both
    // go in the same pass.
    static const Code code = Compile("(?:[^a-z0-9 ]|(?<=['\"])s)", PCRE2_CASELESS);
    return code.get();
}
const pcre2_code* WordBoundary() {
    // Only a lower-case letter followed by a capital is a boundary: "GetReward" is split, while a
    // run of capitals stays together.
    static const Code code = Compile("([a-z])([A-Z])", 0);
    return code.get();
}

// ---- service state ----

struct ServiceState {
    engine::Ref<engine::AudioSource> soundEffect;
    engine::Ref<engine::AudioSource> backgroundMusic;
    bool uninitialisedReported = false;
};
ServiceState& Service() {
    // Built on first use, here and in the two events below, so callers do not depend on the order
    // in which static objects are initialised.
    static ServiceState s;
    return s;
}
BoolEvent& SoundEvent() {
    static BoolEvent e;
    return e;
}
BoolEvent& MusicEvent() {
    static BoolEvent e;
    return e;
}
// Clearing empties the events but keeps the objects themselves, so references handed out by
// onSoundStateChanged and onMusicStateChanged stay valid.
const engine::ResetHook reset([] {
    Service() = ServiceState{};
    SoundEvent().Clear();
    MusicEvent().Clear();
});

}  // namespace

// ---- AudioList, AudioInfo ----

std::string ToString(AudioList key) {
    // Play compares these strings exactly with the keys in the sound list, so renaming one here
    // silences its entry until the list is changed too.
    switch (key) {
        case AudioList::ButtonClick: return "ButtonClick";
        case AudioList::BuyHero: return "BuyHero";
        case AudioList::MergeHero: return "MergeHero";
        case AudioList::Win: return "Win";
        case AudioList::Lose: return "Lose";
        case AudioList::GetReward: return "GetReward";
        case AudioList::MoveHero: return "MoveHero";
        case AudioList::Warning: return "Warning";
    }
    return std::to_string(static_cast<int32_t>(key));
}

std::string AudioInfo::Title() const {
    if (key.empty()) return {};
    return ReplaceAll(WordBoundary(), Audio::GetKey(key), "$1 $2");
}

bool AudioInfo::AutoSetName(engine::AudioClip*) {
    // GetKey gives the form Play looks for: a clip named "Button Click" gets the key
    // "ButtonClick". A key already filled in is left alone.
    if (key.empty() && clip) key = Audio::GetKey(clip->name());
    return true;
}

// ---- BoolEvent ----

int BoolEvent::Add(Handler handler) {
    // Ids start at 1, which leaves 0 free for the components to mean that they have no listener.
    const int id = nextId_.fetch_add(1);
    auto current = list_.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        // The handler is copied rather than moved, because a failed exchange reloads current and
        // builds the list again.
        next->handlers.emplace_back(id, handler);
        if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return id;
    }
}

void BoolEvent::Remove(int id) {
    auto current = list_.load();
    for (;;) {
        auto next = std::make_shared<List>(*current);
        std::erase_if(next->handlers, [id](const auto& h) { return h.first == id; });
        // An unknown id, including 0, removes nothing, so the current list stays in place and no
        // exchange is needed.
        if (next->handlers.size() == current->handlers.size()) return;
        if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
    }
}

bool BoolEvent::empty() const { return list_.load()->handlers.empty(); }

void BoolEvent::Invoke(bool value) const {
    // The snapshot keeps its handlers alive while others swap the list. A listener removed during
    // the raise is therefore still called by it, and one added during it waits for the next raise.
    const auto snapshot = list_.load();
    for (const auto& [id, handler] : snapshot->handlers) handler(value);
}

// nextId_ is not reset, so an id from before the clear cannot remove a listener added after it.
void BoolEvent::Clear() { list_.store(std::make_shared<const List>()); }

// ---- Audio ----

BoolEvent& Audio::onSoundStateChanged() { return SoundEvent(); }
BoolEvent& Audio::onMusicStateChanged() { return MusicEvent(); }
engine::AudioSource* Audio::soundEffect() { return Service().soundEffect.get(); }
engine::AudioSource* Audio::backgroundMusic() { return Service().backgroundMusic.get(); }

void Audio::Play(AudioList key, float volume) {
    Audio* self = instance();
    if (!self) return;  // the missing asset was reported when it was looked for
    const std::string name = ToString(key);
    for (const AudioInfo& info : self->audioList) {
        if (info.key != name) continue;
        // The first entry with the key decides: without a clip it ends the search, even if a later
        // duplicate has one.
        if (!info.clip) return;
        engine::AudioSource* source = soundEffect();
        if (!source) {
            // The start-up scene carries an AudioInitiator; without one nothing can sound.
            if (!Service().uninitialisedReported) {
                Service().uninitialisedReported = true;
                engine::Log::Error("Tavo.Audio.Play(" + name + "): the audio service is not initialised");
            }
            return;
        }
        source->PlayOneShot(info.clip.get(), volume);
        return;
    }
}

void Audio::OnInitialized() {
    ScriptableSingleton<Audio>::OnInitialized();
    engine::GameObject* effectObject = engine::GameObject::Create("SOUND EFFECT");
    Service().soundEffect = effectObject->AddComponent<engine::AudioSource>();
    engine::GameObject* musicObject = engine::GameObject::Create("BACKGROUND MUSIC");
    Service().backgroundMusic = musicObject->AddComponent<engine::AudioSource>();
    // The mute value applied here comes from the asset; LoadSoundState and LoadMusicState replace
    // it with the stored switch when they run.
    LoadSetting(soundEffect(), soundSetting);
    LoadSetting(backgroundMusic(), musicSetting);
    engine::DontDestroyOnLoad(musicObject);
    engine::DontDestroyOnLoad(effectObject);
}

void Audio::LoadSetting(engine::AudioSource* source, const AudioSetting& setting) {
    if (!source) return;
    source->setClip(setting.audioClip.get());
    source->setOutputAudioMixerGroup(setting.output);
    source->setMute(setting.mute);
    source->setBypassEffects(setting.bypassEffects);
    source->setBypassListenerEffects(setting.bypassListenerEffects);
    source->setBypassReverbZones(setting.bypassReverbZones);
    source->setPlayOnAwake(setting.playOnAwake);
    source->setLoop(setting.loop);
    source->setPriority(setting.priority);
    source->setVolume(setting.volume);
    source->setPitch(setting.pitch);
    source->setPanStereo(setting.stereoPan);
    source->setSpatialBlend(setting.spatialBlend);
    source->setReverbZoneMix(setting.preverbZoneMix);
}

void Audio::LoadSoundState() {
    const bool enabled = Data::instance().enableSound;
    // The source is muted before the event is raised, so listeners find it in its new state.
    // Before initialisation there is no source, but the event still goes out.
    if (engine::AudioSource* source = soundEffect()) source->setMute(!enabled);
    if (!onSoundStateChanged().empty()) onSoundStateChanged().Invoke(enabled);
}

void Audio::LoadMusicState() {
    const bool enabled = Data::instance().enableMusic;
    if (engine::AudioSource* source = backgroundMusic()) source->setMute(!enabled);
    if (!onMusicStateChanged().empty()) onMusicStateChanged().Invoke(enabled);
}

void Audio::ChangeSound(bool enabled) {
    // Stored first, because LoadSoundState reads the value back from Data. Setting the same value
    // again still raises the event.
    Data::instance().enableSound = enabled;
    LoadSoundState();
}

void Audio::ChangeMusic(bool enabled) {
    Data::instance().enableMusic = enabled;
    LoadMusicState();
}

void Audio::ToggleSound() { ChangeSound(!Data::instance().enableSound); }
void Audio::ToggleMusic() { ChangeMusic(!Data::instance().enableMusic); }

std::string Audio::GetKey(std::string_view input) {
    // The underscore goes in front after the cleaning, so the cleaning cannot take it away.
    const bool leadingDigit = Matches(LeadingDigit(), input);
    std::string key = ReplaceAll(NotKeyCharacter(), input, "");
    // The pattern leaves spaces in, so "player's hit!" is "player hit" up to here and "playerhit"
    // after it.
    std::erase(key, ' ');
    return leadingDigit ? "_" + key : key;
}

// ---- AudioInitiator ----

void AudioInitiator::Awake() {
    ManagerSingleton<AudioInitiator>::Awake();
    ScriptableSingleton<Audio>::Init();
}

}  // namespace Tavo

// ---- AudioState, MusicState ----

void AudioState::OnEnable() {
    // The lambda holds this, so OnDisable has to remove it before the component goes away.
    listener_ = Tavo::Audio::onSoundStateChanged().Add([this](bool enabled) { OnSoundStateChanged(enabled); });
    // A source made or woken while the switch is off starts muted, before it plays on awake when
    // this component comes first on its object.
    OnSoundStateChanged(Tavo::Audio::Data::instance().enableSound);
}

void AudioState::OnDisable() {
    Tavo::Audio::onSoundStateChanged().Remove(listener_);
    listener_ = 0;
}

void AudioState::OnSoundStateChanged(bool enabled) {
    // Looked up on first need and then kept, because OnEnable calls this directly.
    if (!_src) _src = GetComponent<engine::AudioSource>();
    if (_src) _src->setMute(!enabled);
}

void MusicState::Start() {
    // Has to come before LoadMusicState, whose event reaches this component through the listener
    // added in OnEnable and does nothing while src is null. That event also goes to every other
    // music listener.
    src = GetComponent<engine::AudioSource>();
    if (Tavo::Audio* audio = Tavo::Audio::instance()) audio->LoadMusicState();
}

void MusicState::OnEnable() {
    listener_ = Tavo::Audio::onMusicStateChanged().Add([this](bool enabled) { OnMusicStateChanged(enabled); });
}

void MusicState::OnDisable() {
    Tavo::Audio::onMusicStateChanged().Remove(listener_);
    listener_ = 0;
}

void MusicState::OnMusicStateChanged(bool enabled) {
    if (src) src->setMute(!enabled);
}
