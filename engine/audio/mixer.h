#pragma once
// Our own mixer: voices play mono clips into an interleaved float stream. Every voice belongs to a
// group (an audio source, say): a group's volume, mute and pause apply to all its voices, one-shots
// included, and stopping a group stops them all. A muted or paused voice keeps its place: muted
// ones go on advancing silently (as a muted source does), paused ones hold still.
//
// All calls are thread-safe: the game thread controls voices while the audio device's thread
// pulls samples with MixInto.
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace engine {

struct SampleClip {
    int sampleRate = 48000;
    std::vector<float> samples;  // mono, -1 .. 1
    double length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0; }
};
using ClipPtr = std::shared_ptr<const SampleClip>;

class Mixer {
public:
    using VoiceId = uint64_t;  // 0 is never a voice
    using GroupId = uint32_t;  // 0 is the default group, always there
    static constexpr int kDefaultMaxVoices = 64;

    // One voice as it stands, for tools and tests that watch what is mixed.
    struct VoiceState {
        VoiceId id = 0;
        GroupId group = 0;
        ClipPtr clip;
        double time = 0;  // seconds into the clip
        bool loop = false;
        bool paused = false;  // the voice or its group
        float gain = 0;       // what reaches the output: 0 while the voice, its group or the master is muted
    };

    // channels 1 or 2 (mono clips go to every channel); std::invalid_argument otherwise.
    explicit Mixer(int sampleRate, int channels = 2, int maxVoices = kDefaultMaxVoices);

    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

    GroupId CreateGroup();
    // Stops the group's voices and forgets it; later calls naming it do nothing. Group 0 stays.
    void ReleaseGroup(GroupId group);
    void SetGroupVolume(GroupId group, float volume);
    void SetGroupMute(GroupId group, bool mute);
    void SetGroupPaused(GroupId group, bool paused);
    void StopGroup(GroupId group);

    // Starts a voice; returns 0 (and plays nothing) for an empty clip or an unknown group. When all
    // voices are busy the oldest one-shot makes room; if every voice loops, nothing starts.
    VoiceId Play(const ClipPtr& clip, float volume = 1, bool loop = false, GroupId group = 0);
    VoiceId PlayOneShot(const ClipPtr& clip, float volume = 1, GroupId group = 0) {
        return Play(clip, volume, false, group);
    }
    // Unknown or finished voices are ignored.
    void Stop(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    void SetMute(VoiceId voice, bool mute);
    void SetPaused(VoiceId voice, bool paused);
    void StopAll();

    // Master volume (0 .. 1) and mute over everything.
    void SetMasterVolume(float volume);
    float masterVolume() const;
    void SetMasterMute(bool mute);
    bool masterMute() const;

    // Started and not yet finished or stopped (paused and muted voices still play).
    bool IsPlaying(VoiceId voice) const;
    // Seconds into the clip; 0 for unknown voices.
    double Time(VoiceId voice) const;
    int activeVoices() const;
    bool GroupHasVoices(GroupId group) const;
    // Every voice, oldest first.
    std::vector<VoiceState> Voices() const;

    // Writes frames * channels() interleaved samples (overwriting out), each in [-1, 1].
    void MixInto(float* out, int frames);

private:
    struct Voice {
        VoiceId id;
        ClipPtr clip;
        double pos = 0;  // in clip samples
        double step = 1;
        float volume = 1;
        bool loop = false, mute = false, paused = false;
        GroupId group = 0;
    };
    struct Group {
        float volume = 1;
        bool mute = false, paused = false;
    };
    // Called with the lock held.
    float Gain(const Voice& v, const Group& g) const;
    Voice* Find(VoiceId id);
    const Voice* Find(VoiceId id) const;

    const int sampleRate_, channels_, maxVoices_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;  // oldest first
    std::unordered_map<GroupId, Group> groups_;
    VoiceId nextVoice_ = 1;
    GroupId nextGroup_ = 1;
    float master_ = 1;
    bool masterMute_ = false;
    std::vector<float> scratch_;
};

}  // namespace engine
