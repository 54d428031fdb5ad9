/*
 * Plays synthesized sound through the SDL output and checks the samples the disk driver writes to
 * a temporary file. SetUp selects that driver and opens the output, a test starts Beep on a mixer
 * group, and Recorded waits for enough bytes, closes the device and returns the file as floats.
 * Peak then tells sound from silence. After Recorded the output is gone, so mixer calls have to
 * come before it.
 */
#include "app/sdl_audio.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "engine/audio/sound_recipe.h"

using namespace engine;

namespace {

// The real device path through SDL's disk driver: what the mixer sends lands in a file.
class DiskAudio : public ::testing::Test {
protected:
    std::filesystem::path file;
    std::unique_ptr<app::SdlAudioOutput> out;

    void SetUp() override {
        file = std::filesystem::temp_directory_path() / ("cellbound_audio_" + std::to_string(getpid()) + ".raw");
        std::filesystem::remove(file);
        // SDL reads both variables when audio starts, so they are set before Open.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
        try {
            out = app::SdlAudioOutput::Open(48000, 512);
        } catch (const std::exception& e) {
            GTEST_SKIP() << "no SDL disk audio: " << e.what();
        }
    }
    void TearDown() override {
        out.reset();
        std::filesystem::remove(file);
    }

    ClipPtr Beep() const {
        auto clip = std::make_shared<AudioClip>();
        clip->sampleRate = out->mixer().sampleRate();
        clip->samples = Synthesize(
            ParseSoundRecipe(R"({"tones": [{"freq": 880, "duration": 0.15, "wave": "square", "volume": 0.5}]})"),
            clip->sampleRate);
        return clip;
    }

    // Lets the device write the whole sound (plus some), closes it and reads what it wrote.
    std::vector<float> Recorded(double seconds) {
        // Bytes for two float channels: at a mixer rate of 48000, 0.4 seconds needs 0.4 * 48000 *
        // 2 * 4 = 153600.
        const auto wanted = static_cast<std::uintmax_t>(seconds * out->mixer().sampleRate() * 2 * sizeof(float));
        // The disk driver writes at the pace of real playback; this waits for it, it times nothing.
        for (int i = 0; i < 1000; ++i) {
            std::error_code ec;
            if (std::filesystem::exists(file, ec) && std::filesystem::file_size(file, ec) >= wanted) break;
            SDL_Delay(10);
        }
        // Closing the device first ends its writing, so the read below sees a finished file.
        out.reset();
        std::ifstream in(file, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        EXPECT_GE(bytes.size(), wanted) << "the device wrote too little";
        return samples;
    }
};

float Peak(const std::vector<float>& s) {
    float p = 0;
    for (float v : s) p = std::max(p, std::fabs(v));
    return p;
}

TEST_F(DiskAudio, AOneShotIsHeard) {
    const Mixer::GroupId source = out->mixer().CreateGroup();
    out->mixer().PlayOneShot(Beep(), 1, source);
    const std::vector<float> samples = Recorded(0.4);
    EXPECT_GT(Peak(samples), 0.3f);
    EXPECT_LE(Peak(samples), 1.0f);
}

TEST_F(DiskAudio, AMutedSourceIsSilent) {
    const Mixer::GroupId source = out->mixer().CreateGroup();
    out->mixer().SetGroupMute(source, true);
    const Mixer::VoiceId v = out->mixer().PlayOneShot(Beep(), 1, source);
    // A voice is still handed out for a muted group, so the silence below comes from the mute and
    // not from a refused sound.
    EXPECT_NE(v, 0u);
    const std::vector<float> samples = Recorded(0.4);
    // Peak gives 0 for an empty list, which would pass as silence.
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(Peak(samples), 0.0f);
}

}  // namespace
