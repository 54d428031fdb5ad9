#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_output.h"
#include "engine/core/game_object.h"

namespace engine {

class AudioSource;

enum class AudioEventKind { Play, PlayOneShot, Pause, UnPause, Stop };

// One request made of a source, as it was asked; tests and tools read them.
struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    Ref<AudioClip> clip;    // Play: the source's clip; PlayOneShot: the clip passed in
    std::string clipName;   // still readable once the clip is gone
    float volumeScale = 1;  // PlayOneShot's volume; 1 for the other kinds
    float volume = 1;       // the source's volume at the time
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    double at = 0;          // real-time clock of the world when asked
};

// Plays clips on its object. Play starts the source's own clip (again from the start, or from
// `time`), PlayOneShot adds an overlapping voice at volume x volumeScale. Playback keeps time on
// the world's real-time clock, so sounds run on while the game's time scale is 0. A muted source
// plays on silently. Disabling the component or its object stops it; enabling it again plays
// the clip when playOnAwake is set.
class AudioSource : public Behaviour {
public:
    AudioClip* clip() const { return clip_.get(); }
    void setClip(AudioClip* c);
    // Name of the mixer group the source feeds; empty is the master output.
    const std::string& outputAudioMixerGroup() const { return outputAudioMixerGroup_; }
    void setOutputAudioMixerGroup(std::string group);
    bool mute() const { return mute_; }
    void setMute(bool value);
    bool bypassEffects() const { return bypassEffects_; }
    void setBypassEffects(bool value) { bypassEffects_ = value; }
    bool bypassListenerEffects() const { return bypassListenerEffects_; }
    void setBypassListenerEffects(bool value) { bypassListenerEffects_ = value; }
    bool bypassReverbZones() const { return bypassReverbZones_; }
    void setBypassReverbZones(bool value) { bypassReverbZones_ = value; }
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool value) { playOnAwake_ = value; }
    bool loop() const { return loop_; }
    void setLoop(bool value);
    // 0 (most important) to 256; clamped.
    int priority() const { return priority_; }
    void setPriority(int value);
    // 0..1; clamped.
    float volume() const { return volume_; }
    void setVolume(float value);
    // -3..3; clamped. The clip runs at |pitch| times its speed.
    float pitch() const { return pitch_; }
    void setPitch(float value);
    // -1..1; clamped.
    float panStereo() const { return panStereo_; }
    void setPanStereo(float value);
    // 0..1; clamped.
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float value);
    // 0..1.1; clamped.
    float reverbZoneMix() const { return reverbZoneMix_; }
    void setReverbZoneMix(float value);

    void Play();
    void PlayOneShot(AudioClip* clip, float volumeScale = 1);
    void Pause();
    void UnPause();
    void Stop();
    // True while the clip started by Play, or any one-shot, is still sounding (a looping clip
    // until stopped); paused sources are not playing.
    bool isPlaying() const;
    // Seconds into the clip started by Play; 0 when it is not playing.
    float time() const;
    void setTime(float seconds);
    // One-shots still sounding.
    int oneShotCount() const;

    // What was asked of this source, oldest first (the last kMaxEvents).
    static constexpr std::size_t kMaxEvents = 512;
    const std::deque<AudioEvent>& events() const { return events_; }
    void ClearEvents() { events_.clear(); }

    // The process's audio backend; null until the app installs one (tests, headless runs), and
    // then sources only keep time and record. With one, each source plays into a mixer group of
    // its own that carries its volume, mute and pause; pitch, pan and the 3D settings are kept
    // but not heard. The backend outlives every source or is unset before it goes.
    static void SetOutput(AudioOutput* output);
    static AudioOutput* Output();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class V_>
    void Reflect(V_& v_) {
        Behaviour::Reflect(v_);
        v_("clip", clip_);
        v_("outputAudioMixerGroup", outputAudioMixerGroup_);
        v_("mute", mute_);
        v_("bypassEffects", bypassEffects_);
        v_("bypassListenerEffects", bypassListenerEffects_);
        v_("bypassReverbZones", bypassReverbZones_);
        v_("playOnAwake", playOnAwake_);
        v_("loop", loop_);
        v_("priority", priority_);
        v_("volume", volume_);
        v_("pitch", pitch_);
        v_("panStereo", panStereo_);
        v_("spatialBlend", spatialBlend_);
        v_("reverbZoneMix", reverbZoneMix_);
    }

private:
    struct Voice {
        double anchorClock = 0;  // clock reading at which the voice was at anchorPos
        float anchorPos = 0;     // seconds into the clip
        float length = 0;
    };
    float PositionOf(const Voice& v) const;
    bool Sounding(const Voice& v, bool looping) const;
    void Rebase();  // re-anchors every voice at the current clock (pitch change, pause)
    void Prune();
    void Record(AudioEventKind kind, AudioClip* clip, float volumeScale);
    void Changed();
    void Clamp();
    // The mixer group of this source in the current backend, made on first use; 0 without one.
    Mixer::GroupId Group();
    void ReleaseGroup();

    Ref<AudioClip> clip_;
    std::string outputAudioMixerGroup_;
    bool mute_ = false;
    bool bypassEffects_ = false;
    bool bypassListenerEffects_ = false;
    bool bypassReverbZones_ = false;
    bool playOnAwake_ = true;
    bool loop_ = false;
    int priority_ = 128;
    float volume_ = 1;
    float pitch_ = 1;
    float panStereo_ = 0;
    float spatialBlend_ = 0;
    float reverbZoneMix_ = 1;

    bool hasMain_ = false;  // Play was called and neither Stop nor the clip's end came since
    bool paused_ = false;
    Voice main_;
    std::vector<Voice> oneShots_;
    std::deque<AudioEvent> events_;
    AudioOutput* groupOutput_ = nullptr;  // the backend that holds group_
    Mixer::GroupId group_ = 0;
    Mixer::VoiceId mainVoice_ = 0;
};

}  // namespace engine
