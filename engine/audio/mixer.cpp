/*
 * Mixes mono clips into an interleaved float stream on demand. Play appends a voice, the control
 * calls change flags and volumes on voices, groups or the master, and MixInto reads them, advances
 * the unpaused voices and drops the one-shots that have run out. One mutex guards all of this, so
 * a control call takes effect between two MixInto blocks, never inside one. Voices name their
 * group by id, and a group leaves groups_ only after its voices are erased under the same lock, so
 * the groups_.at lookups find their entry.
 */
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace engine {

namespace {
// NaN and negatives become silence; there is no upper cap (the output is clamped instead).
float SaneVolume(float v) { return v > 0 ? v : 0.0f; }
}  // namespace

Mixer::Mixer(int sampleRate, int channels, int maxVoices)
    : sampleRate_(sampleRate), channels_(channels), maxVoices_(maxVoices) {
    if (sampleRate <= 0) throw std::invalid_argument("Mixer: bad sample rate " + std::to_string(sampleRate));
    if (channels != 1 && channels != 2) throw std::invalid_argument("Mixer: channels must be 1 or 2");
    if (maxVoices <= 0) throw std::invalid_argument("Mixer: maxVoices must be positive");
    groups_.emplace(0, Group{});
}

Mixer::GroupId Mixer::CreateGroup() {
    std::lock_guard lock(mutex_);
    const GroupId id = nextGroup_++;
    groups_.emplace(id, Group{});
    return id;
}

void Mixer::ReleaseGroup(GroupId group) {
    std::lock_guard lock(mutex_);
    // Voices go before the group entry: one left behind would make groups_.at throw in MixInto and
    // Voices. For group 0 the voices stop too, but its entry keeps its volume, mute and pause.
    std::erase_if(voices_, [&](const Voice& v) { return v.group == group; });
    if (group != 0) groups_.erase(group);
}

void Mixer::SetGroupVolume(GroupId group, float volume) {
    std::lock_guard lock(mutex_);
    if (auto it = groups_.find(group); it != groups_.end()) it->second.volume = SaneVolume(volume);
}

void Mixer::SetGroupMute(GroupId group, bool mute) {
    std::lock_guard lock(mutex_);
    if (auto it = groups_.find(group); it != groups_.end()) it->second.mute = mute;
}

void Mixer::SetGroupPaused(GroupId group, bool paused) {
    std::lock_guard lock(mutex_);
    if (auto it = groups_.find(group); it != groups_.end()) it->second.paused = paused;
}

void Mixer::StopGroup(GroupId group) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.group == group; });
}

Mixer::VoiceId Mixer::Play(const ClipPtr& clip, float volume, bool loop, GroupId group) {
    // Refusing these clips here lets the other methods divide by the clip's rate and index its
    // samples without checks.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return 0;
    std::lock_guard lock(mutex_);
    if (!groups_.contains(group)) return 0;
    if (static_cast<int>(voices_.size()) >= maxVoices_) {
        // push_back and erase keep voices_ in start order, so the first non-looping voice is the
        // oldest. With room for two and [loop A, one-shot B] playing, a new voice replaces B.
        const auto oldest = std::find_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.loop; });
        if (oldest == voices_.end()) return 0;
        voices_.erase(oldest);
    }
    Voice v;
    v.id = nextVoice_++;
    v.clip = clip;
    // Clip samples consumed per output frame: a 24000 Hz clip in a 48000 Hz mixer steps 0.5, so it
    // lasts two frames per sample and keeps its pitch.
    v.step = static_cast<double>(clip->sampleRate) / sampleRate_;
    v.volume = SaneVolume(volume);
    v.loop = loop;
    v.group = group;
    voices_.push_back(std::move(v));
    return voices_.back().id;
}

// The pointer leads into voices_, so it is good only until a voice is added or erased; callers
// finish with it before they release the lock.
Mixer::Voice* Mixer::Find(VoiceId id) {
    for (Voice& v : voices_) {
        if (v.id == id) return &v;
    }
    return nullptr;
}

const Mixer::Voice* Mixer::Find(VoiceId id) const { return const_cast<Mixer*>(this)->Find(id); }

void Mixer::Stop(VoiceId voice) {
    std::lock_guard lock(mutex_);
    std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

void Mixer::SetVolume(VoiceId voice, float volume) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->volume = SaneVolume(volume);
}

void Mixer::SetMute(VoiceId voice, bool mute) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->mute = mute;
}

void Mixer::SetPaused(VoiceId voice, bool paused) {
    std::lock_guard lock(mutex_);
    if (Voice* v = Find(voice)) v->paused = paused;
}

void Mixer::StopAll() {
    std::lock_guard lock(mutex_);
    voices_.clear();
}

void Mixer::SetMasterVolume(float volume) {
    std::lock_guard lock(mutex_);
    // SaneVolume runs first so that a NaN never reaches std::min.
    master_ = std::min(SaneVolume(volume), 1.0f);
}

float Mixer::masterVolume() const {
    std::lock_guard lock(mutex_);
    return master_;
}

void Mixer::SetMasterMute(bool mute) {
    std::lock_guard lock(mutex_);
    masterMute_ = mute;
}

bool Mixer::masterMute() const {
    std::lock_guard lock(mutex_);
    return masterMute_;
}

bool Mixer::IsPlaying(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    return Find(voice) != nullptr;
}

double Mixer::Time(VoiceId voice) const {
    std::lock_guard lock(mutex_);
    const Voice* v = Find(voice);
    // pos counts clip samples, so the clip's own rate turns it into seconds: 12000 at 24000 Hz is
    // 0.5. A loop wraps only when its next frame is mixed, so between blocks this can reach or
    // pass the clip's length.
    return v ? v->pos / v->clip->sampleRate : 0.0;
}

int Mixer::activeVoices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

bool Mixer::GroupHasVoices(GroupId group) const {
    std::lock_guard lock(mutex_);
    return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.group == group; });
}

std::vector<Mixer::VoiceState> Mixer::Voices() const {
    std::lock_guard lock(mutex_);
    std::vector<VoiceState> out;
    out.reserve(voices_.size());
    for (const Voice& v : voices_) {
        const Group& g = groups_.at(v.group);
        VoiceState s;
        s.id = v.id;
        s.group = v.group;
        s.clip = v.clip;
        s.time = v.pos / v.clip->sampleRate;
        s.loop = v.loop;
        s.paused = v.paused || g.paused;
        s.gain = Gain(v, g);
        out.push_back(std::move(s));
    }
    return out;
}

// Any mute wins; otherwise the three volumes multiply, so 0.5, 0.8 and 0.5 give 0.2. Pausing plays
// no part here because MixInto skips paused voices.
float Mixer::Gain(const Voice& v, const Group& g) const {
    return (v.mute || g.mute || masterMute_) ? 0.0f : v.volume * g.volume * master_;
}

void Mixer::MixInto(float* out, int frames) {
    if (frames <= 0) return;
    std::lock_guard lock(mutex_);
    // One mono sum per frame, kept unclamped until all voices are in: 0.8 + 0.6 - 0.5 must come
    // out as 0.9, not 0.5.
    scratch_.assign(static_cast<size_t>(frames), 0.0f);
    for (Voice& v : voices_) {
        const Group& g = groups_.at(v.group);
        if (v.paused || g.paused) continue;
        const std::vector<float>& s = v.clip->samples;
        const double n = static_cast<double>(s.size());
        const float gain = Gain(v, g);
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= n) {
                // The rest of the block gets nothing from this voice, and pos stays past the end
                // so that the erase below removes it.
                if (!v.loop) break;
                // fmod keeps the fraction past the end, so loops do not drift: with 100 samples,
                // 100.5 becomes 0.5. It also copes with a step longer than the clip.
                v.pos = std::fmod(v.pos, n);
            }
            if (gain > 0) {
                // Linear interpolation between neighbours, wrapping for loops.
                const size_t i0 = static_cast<size_t>(v.pos);
                const double frac = v.pos - static_cast<double>(i0);
                // With 4 samples and pos 3.25, a loop blends sample 3 towards sample 0, while a
                // one-shot holds sample 3.
                const size_t i1 = i0 + 1 < s.size() ? i0 + 1 : (v.loop ? 0 : i0);
                const float sample = static_cast<float>(s[i0] + (s[i1] - s[i0]) * frac);
                scratch_[static_cast<size_t>(i)] += sample * gain;
            }
            v.pos += v.step;
        }
    }
    // A loop may also stand past its end here, waiting for its next wrap, so the loop test is
    // needed.
    std::erase_if(voices_, [](const Voice& v) { return !v.loop && v.pos >= static_cast<double>(v.clip->samples.size()); });
    for (int i = 0; i < frames; ++i) {
        const float s = std::clamp(scratch_[static_cast<size_t>(i)], -1.0f, 1.0f);
        for (int c = 0; c < channels_; ++c) out[static_cast<size_t>(i) * channels_ + c] = s;
    }
}

}  // namespace engine
