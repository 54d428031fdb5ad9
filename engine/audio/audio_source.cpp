/*
 * Tracks what a source is playing by the clock alone and mirrors it to a mixer group when a
 * backend is set. Each voice stores an anchor, a clip position with the clock reading it belongs
 * to; its current place is worked out on demand from that, the pitch and the pause flag. Play,
 * PlayOneShot, Pause, UnPause and Stop update this state first, then Record logs the request and
 * passes it to the mixer. Volume, mute and pause reach the group through Changed.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/log/log.h"

namespace engine {

namespace {
// The backend belongs to the host process, like the window: a world reset keeps it.
AudioOutput* output = nullptr;

double Now() { return Time::realtimeSinceStartupAsDouble(); }

float ClampF(float v, float lo, float hi) {
    // Both comparisons in std::clamp are false for NaN, so it would come back unchanged without
    // this test.
    if (!(v == v)) return lo;  // NaN
    return std::clamp(v, lo, hi);
}
}  // namespace

void AudioSource::SetOutput(AudioOutput* o) { output = o; }
AudioOutput* AudioSource::Output() { return output; }

// ---- properties ----

void AudioSource::setClip(AudioClip* c) {
    if (clip_.get() == c) return;
    // A new clip ends the old one; one-shots carry on.
    hasMain_ = false;
    // mainVoice_ is an id in the mixer of groupOutput_, so it means nothing to a different
    // backend.
    if (mainVoice_ && groupOutput_ == output && output) output->mixer().Stop(mainVoice_);
    mainVoice_ = 0;
    clip_ = c;
    Changed();
}
void AudioSource::setOutputAudioMixerGroup(std::string group) {
    outputAudioMixerGroup_ = std::move(group);
    Changed();
}
void AudioSource::setMute(bool value) {
    if (mute_ == value) return;
    mute_ = value;
    Changed();
}
void AudioSource::setLoop(bool value) {
    if (loop_ == value) return;
    // Keep the place in the clip: a loop that is switched off ends at the end of this pass.
    if (hasMain_ && loop_ && !value && main_.length > 0) {
        // A looping position grows past the length. 7 s into a 2 s clip becomes 1, leaving 1 s to
        // go; left at 7, the voice would count as finished at once.
        float pos = PositionOf(main_);
        main_.anchorPos = std::fmod(pos, main_.length);
        main_.anchorClock = Now();
    }
    loop_ = value;
    Changed();
}
void AudioSource::setPriority(int value) { priority_ = std::clamp(value, 0, 256); }
void AudioSource::setVolume(float value) {
    volume_ = ClampF(value, 0, 1);
    Changed();
}
void AudioSource::setPitch(float value) {
    // Must come before the new pitch is stored. After 2 s at pitch 1 the anchor moves to 2;
    // without that, a pitch of 2 would apply to those seconds as well and jump the position to 4.
    Rebase();
    pitch_ = ClampF(value, -3, 3);
    Changed();
}
void AudioSource::setPanStereo(float value) {
    panStereo_ = ClampF(value, -1, 1);
    Changed();
}
void AudioSource::setSpatialBlend(float value) { spatialBlend_ = ClampF(value, 0, 1); }
void AudioSource::setReverbZoneMix(float value) { reverbZoneMix_ = ClampF(value, 0, 1.1f); }

// Brings fields filled through Reflect, which bypasses the setters, into the setters' ranges.
void AudioSource::Clamp() {
    priority_ = std::clamp(priority_, 0, 256);
    volume_ = ClampF(volume_, 0, 1);
    pitch_ = ClampF(pitch_, -3, 3);
    panStereo_ = ClampF(panStereo_, -1, 1);
    spatialBlend_ = ClampF(spatialBlend_, 0, 1);
    reverbZoneMix_ = ClampF(reverbZoneMix_, 0, 1.1f);
}

// ---- time keeping ----

float AudioSource::PositionOf(const Voice& v) const {
    if (paused_) return v.anchorPos;
    return v.anchorPos + static_cast<float>((Now() - v.anchorClock) * std::fabs(pitch_));
}

bool AudioSource::Sounding(const Voice& v, bool looping) const {
    if (v.length <= 0) return false;
    if (looping) return true;
    return PositionOf(v) < v.length;
}

void AudioSource::Rebase() {
    if (paused_) return;
    const double now = Now();
    main_.anchorPos = PositionOf(main_);
    main_.anchorClock = now;
    for (Voice& v : oneShots_) {
        v.anchorPos = PositionOf(v);
        v.anchorClock = now;
    }
}

void AudioSource::Prune() {
    if (hasMain_ && (!clip_ || !Sounding(main_, loop_))) {
        // The clip ran out: the next Play starts from the beginning.
        hasMain_ = false;
        // Also clears a leftover anchorPos, which Play would otherwise take as its starting point.
        main_ = Voice{};
    }
    std::erase_if(oneShots_, [&](const Voice& v) { return !Sounding(v, false); });
}

bool AudioSource::isPlaying() const {
    if (paused_) return false;
    if (hasMain_ && clip_ && Sounding(main_, loop_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return Sounding(v, false); });
}

int AudioSource::oneShotCount() const {
    return static_cast<int>(std::count_if(oneShots_.begin(), oneShots_.end(), [&](const Voice& v) { return Sounding(v, false); }));
}

float AudioSource::time() const {
    if (!hasMain_ || !clip_ || !Sounding(main_, loop_)) return 0;
    float pos = PositionOf(main_);
    if (loop_ && main_.length > 0) pos = std::fmod(pos, main_.length);
    return pos;
}

void AudioSource::setTime(float seconds) {
    const float length = clip_ ? clip_->length() : 0;
    float pos = ClampF(seconds, 0, length);
    if (pos >= length) pos = 0;  // past the end: from the start, as a player's seek bar does
    main_.anchorPos = pos;
    main_.anchorClock = Now();
    Changed();
}

// ---- requests ----

Mixer::GroupId AudioSource::Group() {
    if (!output) return 0;
    // Group and voice ids belong to one backend, so a different one gets a new group and the old
    // voice id is dropped. groupOutput_ is set before Changed runs, because Changed ignores a
    // source whose group is elsewhere.
    if (groupOutput_ != output) {
        groupOutput_ = output;
        mainVoice_ = 0;
        group_ = output->mixer().CreateGroup();
        Changed();
    }
    return group_;
}

void AudioSource::ReleaseGroup() {
    // A backend that is no longer current may already be destroyed, so its mixer is left alone.
    if (groupOutput_ && groupOutput_ == output) groupOutput_->mixer().ReleaseGroup(group_);
    groupOutput_ = nullptr;
    group_ = 0;
    mainVoice_ = 0;
}

void AudioSource::Record(AudioEventKind kind, AudioClip* c, float volumeScale) {
    AudioEvent e;
    e.kind = kind;
    e.clip = c;
    e.clipName = c ? c->name() : std::string();
    e.volumeScale = volumeScale;
    e.volume = volume_;
    e.pitch = pitch_;
    e.loop = loop_;
    e.mute = mute_;
    e.at = Now();
    events_.push_back(e);
    while (events_.size() > kMaxEvents) events_.pop_front();
    if (!output) return;
    // Needed before Changed, which does nothing until the source has a group in this backend.
    const Mixer::GroupId group = Group();
    Mixer& mixer = output->mixer();
    Changed();  // the group follows the source: volume, mute, and pause as it now stands
    switch (kind) {
        case AudioEventKind::Play:
            if (mainVoice_) mixer.Stop(mainVoice_);
            mainVoice_ = c ? mixer.Play(c->Samples(mixer.sampleRate()), 1, loop_, group) : 0;
            break;
        case AudioEventKind::PlayOneShot: mixer.PlayOneShot(c->Samples(mixer.sampleRate()), volumeScale, group); break;
        // Nothing left to send: Changed has already set the group's pause from paused_.
        case AudioEventKind::Pause:
        case AudioEventKind::UnPause: break;
        case AudioEventKind::Stop:
            mixer.StopGroup(group);
            mainVoice_ = 0;
            break;
    }
}

void AudioSource::Changed() {
    if (!output || groupOutput_ != output) return;
    Mixer& mixer = output->mixer();
    mixer.SetGroupVolume(group_, volume_);
    mixer.SetGroupMute(group_, mute_);
    mixer.SetGroupPaused(group_, paused_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    Prune();
    paused_ = false;
    // Play restarts the clip from `time` (0 unless it was set); one-shots go on.
    const float start = hasMain_ ? 0 : main_.anchorPos;
    main_ = Voice{};
    main_.anchorClock = Now();
    main_.length = clip_ ? clip_->length() : 0;
    // A start at or beyond the end falls back to 0, as with 2 s kept for a 1.5 s clip. Without a
    // clip the length is 0 and hasMain_ stays false, yet the request is still recorded.
    main_.anchorPos = start < main_.length ? start : 0;
    hasMain_ = clip_ && main_.length > 0;
    Record(AudioEventKind::Play, clip_.get(), 1);
}

void AudioSource::PlayOneShot(AudioClip* c, float volumeScale) {
    if (!c) {
        Log::Warning("PlayOneShot was called with a null audio clip");
        return;
    }
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    // Runs before paused_ is cleared, so paused voices are judged by their frozen positions and
    // not by the time spent paused.
    Prune();
    if (paused_) {
        // A new sound un-pauses the source, as on a device.
        paused_ = false;
        const double now = Now();
        main_.anchorClock = now;
        for (Voice& v : oneShots_) v.anchorClock = now;
    }
    Voice v;
    v.anchorClock = Now();
    v.length = c->length();
    if (v.length > 0) oneShots_.push_back(v);
    Record(AudioEventKind::PlayOneShot, c, volumeScale < 0 || !(volumeScale == volumeScale) ? 0 : volumeScale);
}

void AudioSource::Pause() {
    if (paused_) return;
    // Has to run before paused_ is set: Rebase returns early on a paused source, and the time
    // played since the last anchor would be lost.
    Rebase();
    paused_ = true;
    Record(AudioEventKind::Pause, clip_.get(), 1);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    const double now = Now();
    // Only the clock reading moves; anchorPos holds the place reached at the pause, so the paused
    // time does not count.
    main_.anchorClock = now;
    for (Voice& v : oneShots_) v.anchorClock = now;
    Record(AudioEventKind::UnPause, clip_.get(), 1);
}

void AudioSource::Stop() {
    // Read before the state is cleared. isPlaying is false while paused, hence the separate test;
    // stopping an idle source records nothing.
    const bool was = isPlaying() || paused_;
    hasMain_ = false;
    paused_ = false;
    main_ = Voice{};
    oneShots_.clear();
    if (was) Record(AudioEventKind::Stop, clip_.get(), 1);
}

// ---- lifecycle ----

void AudioSource::Awake() { Clamp(); }

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseGroup(); }

}  // namespace engine
