// The money label, the settings switches and the buttons' click feedback.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/sdk/haptics.h"
#include "engine/store/prefs.h"
#include "engine/ui/graphic.h"
#include "flow/button_effect.h"
#include "framework/abbreviation.h"
#include "flow/money.h"
#include "flow/settings.h"
#include "flow/signals.h"
#include "flow/start_scene.h"
#include "framework/audio.h"
#include "gameplay/game_param.h"
#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

using namespace engine;

// Drives the money label, the settings popup and the button effect through their clicks, signals
// and activation, then compares three places that must agree: the GameParam values, the text kept
// in PlayerPrefs and what the objects show. StartSceneController reads some stored values back, so
// the text format is checked from both ends. SoundSettingsTest builds on SettingsTest and adds the
// audio service with a data folder of its own. Each fixture wires its components by hand, which
// has to be done before a frame runs or the popup is activated.
class MoneyTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        GameObject* go = GameObject::Create("Money");
        label = GameObject::Create("Txt")->AddComponent<TextLabel>();
        money = go->AddComponent<MoneyController>();
        money->txtMoney = label;
    }
    TextLabel* label = nullptr;
    MoneyController* money = nullptr;
};

TEST_F(MoneyTest, TheSignalClampsStoresAsDecimalTextAndShowsAbbreviated) {
    struct Case {
        std::int64_t money, kept;
        const char* stored;
        std::string shown;
    };
    // Abbreviating cuts rather than rounds: 1999 shows as "1K", not "2K". 999 stays whole, and -5
    // is raised to 0 before it is stored or shown. The last amount does not fit in 32 bits; its
    // label text is taken from the helper itself, so that row checks the width of the value and
    // not the wording.
    const Case cases[] = {
        {-5, 0, "0", "0"},
        {2500, 2500, "2500", "2K"},
        {1999, 1999, "1999", "1K"},
        {999, 999, "999", "999"},
        {9000000000000LL, 9000000000000LL, "9000000000000", AbbrevationUtility::AbbreviateNumber(9000000000000LL)},
    };
    for (const Case& c : cases) {
        GameParam::Money = c.money;
        Signals::Get<OnUpdateMoneySignal>().Dispatch();
        EXPECT_EQ(GameParam::Money, c.kept) << c.money;
        // The fallback "missing" keeps an absent key apart from a stored "0".
        EXPECT_EQ(PlayerPrefs::GetString("Money", "missing"), c.stored) << c.money;
        EXPECT_EQ(label->GetText(), c.shown) << c.money;
        // What the start-up scene reads back.
        EXPECT_EQ(StartSceneController::ReadMoney("Money", 2), c.kept);
    }
}

TEST_F(MoneyTest, TheLabelStoresBeforeItsFirstFrameAndNotAfterItIsGone) {
    GameParam::Money = 42;
    // No signal is sent here, so the 42 can only be stored by the controller itself as it starts
    // up.
    Step();
    EXPECT_EQ(PlayerPrefs::GetString("Money", ""), "42");
    Destroy(money->gameObject());
    // The step lets the destruction finish before the signal goes out. With the label gone nothing
    // copies the 7 into PlayerPrefs, so the key keeps 42.
    Step();
    GameParam::Money = 7;
    Signals::Get<OnUpdateMoneySignal>().Dispatch();
    EXPECT_EQ(PlayerPrefs::GetString("Money", ""), "42");
}

class SettingsTest : public testing_support::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        popup = GameObject::Create("SettingPopup");
        // The popup is switched off before the controller is added, so the work done on opening
        // waits until a test activates it. By then the four looks below are assigned.
        popup->SetActive(false);
        settings = popup->AddComponent<SettingController>();
        // The list holds the addresses of the fixture's members, so each new object lands in the
        // member itself and is parented under the popup in the same pass.
        for (auto* look : {&offVibra, &onVibra, &offSound, &onSound}) {
            *look = GameObject::Create("Look");
            (*look)->transform()->SetParent(popup->transform(), false);
        }
        settings->offVibra = offVibra;
        settings->onVibra = onVibra;
        settings->offSound = offSound;
        settings->onSound = onSound;
    }
    GameObject* popup = nullptr;
    SettingController* settings = nullptr;
    GameObject *offVibra = nullptr, *onVibra = nullptr, *offSound = nullptr, *onSound = nullptr;
};

TEST_F(SettingsTest, OpeningWritesBothKeysAndTheSwitchesFlipThem) {
    // Building the closed popup writes nothing; the keys appear only when it is activated on the
    // next line.
    EXPECT_FALSE(PlayerPrefs::HasKey("Vibration"));
    popup->SetActive(true);
    EXPECT_EQ(PlayerPrefs::GetString("Vibration", ""), "True");
    EXPECT_EQ(PlayerPrefs::GetString("Sound", ""), "True");
    EXPECT_TRUE(onVibra->activeSelf());
    EXPECT_FALSE(offVibra->activeSelf());

    // Each switch owns one key and one pair of looks. This click turns Vibration to "False" and
    // swaps its pair, while Sound stays "True" with its on look showing.
    settings->OnVibraClick();
    EXPECT_FALSE(GameParam::vibraSetting);
    EXPECT_EQ(PlayerPrefs::GetString("Vibration", ""), "False");
    EXPECT_EQ(PlayerPrefs::GetString("Sound", ""), "True");
    EXPECT_TRUE(offVibra->activeSelf());
    EXPECT_FALSE(onVibra->activeSelf());
    EXPECT_TRUE(onSound->activeSelf());

    settings->OnSoundClick();
    EXPECT_EQ(PlayerPrefs::GetString("Sound", ""), "False");
    EXPECT_TRUE(offSound->activeSelf());
    EXPECT_FALSE(onSound->activeSelf());
    // The start-up scene reads back what was written.
    EXPECT_FALSE(StartSceneController::ReadBool("Vibration", true));
    // The fallback given is the opposite of the answer expected, so the result has to come from
    // the stored text. The same holds for the second vibration click below, which expects true
    // against a fallback of false.
    EXPECT_FALSE(StartSceneController::ReadBool("Sound", true));
    settings->OnVibraClick();
    EXPECT_TRUE(StartSceneController::ReadBool("Vibration", false));
}

TEST_F(SettingsTest, VibrationOffSilencesTheButtonsHapticTap) {
    GameObject* go = GameObject::Create("Button");
    auto* effect = go->AddComponent<ButtonEffect>();
    PointerEventData e;
    effect->OnPointerClick(e);
    ASSERT_EQ(Haptics::Recorded().size(), 1u);
    EXPECT_EQ(Haptics::Recorded()[0], HapticImpact::Soft);
    // Opening the popup leaves vibration on, and the click then turns it off. The next button
    // click must leave the count at the 1 recorded before.
    popup->SetActive(true);
    settings->OnVibraClick();
    effect->OnPointerClick(e);
    EXPECT_EQ(Haptics::Recorded().size(), 1u);
}

TEST_F(SettingsTest, AClickPulsesTheScaleAndQuickClicksEachTap) {
    GameObject* go = GameObject::Create("Button");
    auto* effect = go->AddComponent<ButtonEffect>();
    PointerEventData e;
    effect->OnPointerClick(e);
    // One pulse time brings the scale to its peak and a second one brings it back to 1.
    Advance(ButtonEffect::kPulseTime);
    EXPECT_NEAR(go->transform()->localScale().x, ButtonEffect::kPulseScale, 1e-4f);
    Advance(ButtonEffect::kPulseTime);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);

    // Two clicks in quick succession: each taps, and the button settles back at its size.
    effect->OnPointerClick(e);
    Step(3);
    effect->OnPointerClick(e);
    // One tap from the first click plus two from the quick pair gives 3, so a pulse still running
    // does not swallow the second click's tap.
    EXPECT_EQ(Haptics::Recorded().size(), 3u);
    Advance(0.5);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-4f);
    EXPECT_NEAR(go->transform()->localScale().z, 1.0f, 1e-4f);
}

// The popup with the audio service running, its save file in a folder of the test's own.
class SoundSettingsTest : public SettingsTest {
protected:
    testing_support::TempDir data{"cellbound_settings_sound"};
    std::filesystem::path oldData;

    void SetUp() override {
        SettingsTest::SetUp();
        // The data path is shared by the whole process, so the old one is kept and put back in
        // TearDown. The new path is set before the audio component is created, so the service
        // starts with the test's folder. The base TearDown runs first, while that folder is still
        // the current one.
        oldData = Application::persistentDataPath();
        Application::SetPersistentDataPath(data);
        GameObject::Create("Audio")->AddComponent<Tavo::AudioInitiator>();
    }
    void TearDown() override {
        SettingsTest::TearDown();
        Application::SetPersistentDataPath(oldData);
    }
    std::string SaveFile() const {
        // A file that cannot be opened reads as an empty string, so a missing save shows up as a
        // failed comparison.
        std::ifstream in(data / "(Tavo.Audio+Data).qv");
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
};

// The sound switch is the audio service's switch too: the service's saved switch, its effect
// source and a source that follows the switch go with it, and the button's click is asked of a
// muted source. The vibration switch stays apart from it either way.
TEST_F(SoundSettingsTest, TheSoundSwitchDrivesTheAudioServicesSwitchAndVibrationStaysApart) {
    GameObject* chime = GameObject::Create("Chime");
    chime->AddComponent<AudioState>();
    AudioSource* own = chime->AddComponent<AudioSource>();
    auto* effect = GameObject::Create("Button")->AddComponent<ButtonEffect>();
    popup->SetActive(true);
    ASSERT_NE(Tavo::Audio::soundEffect(), nullptr);

    struct Case {
        bool soundClick;  // else the vibration switch
        bool sound, vibra;
    };
    // Both switches start on. The clicks alternate sound, vibration, sound, vibration, sound,
    // which passes through all four on/off combinations and ends with sound off, the state the
    // saved file is compared with after the quit.
    const Case cases[] = {{true, false, true}, {false, false, false}, {true, true, false}, {false, true, true}, {true, false, true}};
    int step = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(step++);
        if (c.soundClick)
            settings->OnSoundClick();
        else
            settings->OnVibraClick();
        EXPECT_EQ(GameParam::soundSetting, c.sound);
        EXPECT_EQ(GameParam::vibraSetting, c.vibra);
        EXPECT_EQ(PlayerPrefs::GetString("Sound", ""), c.sound ? "True" : "False");
        EXPECT_EQ(Tavo::Audio::Data::instance().enableSound, c.sound);
        EXPECT_EQ(Tavo::Audio::soundEffect()->mute(), !c.sound);
        EXPECT_EQ(own->mute(), !c.sound);
        // The count is taken just before the click, so each row measures its own tap: one more
        // with vibration on, none with it off.
        const std::size_t taps = Haptics::Recorded().size();
        PointerEventData e;
        effect->OnPointerClick(e);
        // A muted click is still recorded as an event, with its mute flag set. The check is fatal
        // because back() on an empty list is undefined.
        ASSERT_FALSE(Tavo::Audio::soundEffect()->events().empty());
        EXPECT_EQ(Tavo::Audio::soundEffect()->events().back().mute, !c.sound);
        EXPECT_EQ(Haptics::Recorded().size(), taps + (c.vibra ? 1 : 0));
    }
    World::ApplicationQuit();
    EXPECT_EQ(SaveFile(), R"({"enableMusic":true,"enableSound":false})");
}

}  // namespace
