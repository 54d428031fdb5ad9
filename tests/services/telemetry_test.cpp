/*
 * Runs the telemetry client from message objects down to the bytes of its queue file, inside a
 * world fixture with its own folder and no network. Outgoing messages are observed through
 * captured log lines and the stored queue; incoming ones are fed as JSON text and judged by the
 * settings, preferences or exceptions they lead to. Singletons and preferences are shared state,
 * so a test that needs a new run calls ResetStatics and then reads the store or file again. The
 * queue tests also build record graphs by hand, to check the file format without relying on the
 * client's own writer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>

#include "engine/sdk/ads.h"
#include "engine/core/application.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/platform/device_info.h"
#include "engine/platform/nrbf.h"
#include "engine/platform/nrbf_collections.h"
#include "engine/sdk/analytics.h"
#include "engine/store/prefs.h"
#include "services/account_manager.h"
#include "services/analytics_init.h"
#include "services/log_manager.h"
#include "services/message_queue_file.h"
#include "services/messages.h"
#include "services/net_manager.h"
#include "services/remote_config.h"
#include "support/temp_dir.h"
#include "support/world_fixture.h"

namespace fs = std::filesystem;
using engine::Json;
using engine::PlayerPrefs;
using UlmNet::AccountManager;
using UlmNet::NetManager;

namespace {

// Tests use PlayerPrefs without opening a file unless they call Open themselves. The
// important-message file lies directly in dir_, because that is set as the persistent data path.
class TelemetryTest : public testing_support::WorldTest {
protected:
    // The base sets up the world first. The store is then closed and emptied, so keys left by an
    // earlier test cannot satisfy or break a check here.
    void SetUp() override {
        WorldTest::SetUp();
        PlayerPrefs::Close();
        PlayerPrefs::DeleteAll();
        engine::Application::SetPersistentDataPath(dir_);
    }
    // The data path is cleared only after the base has torn the world down, so code run by that
    // teardown still has a folder. The path is gone before dir_ itself is destroyed with the
    // fixture object.
    void TearDown() override {
        WorldTest::TearDown();
        engine::Application::SetPersistentDataPath({});
    }
    // GoogleTest builds a new fixture object for each test, so queue files and numbered leftovers
    // do not carry over from one test to the next.
    testing_support::TempDir dir_{"cellbound_telemetry"};
};

// The JSON of the last "sent" log frame: the third blue warning.
Json LastSentBody(const engine::LogCapture& log) {
    // Later matches overwrite earlier ones, so the last frame in the log wins. With no match the
    // default Json is returned.
    Json body;
    for (const auto& line : log.lines()) {
        const std::string prefix = "<color=#0092cc>{";
        // The opening tag is 15 characters and the closing tag 8. The brace in the prefix selects
        // JSON lines and skips class names and warnings in the same colour, but the cut starts at
        // 15 so the brace stays in the text. A 14-character body makes a line of 37, and 37 - 15 -
        // 8 gives 14 again.
        if (line.text.rfind(prefix, 0) == 0) body = Json::parse(line.text.substr(15, line.text.size() - 15 - 8));
    }
    return body;
}

}  // namespace

TEST_F(TelemetryTest, AccountStoreReadsLazilyAndWritesThrough) {
    ASSERT_TRUE(PlayerPrefs::Open(dir_ / "prefs.db"));
    AccountManager& a = AccountManager::Instance();
    // With nothing stored, the code reads as -1 and the device id as an empty optional.
    EXPECT_EQ(a.Code(), -1);
    EXPECT_FALSE(a.DeviceId());
    a.setCode(57);
    EXPECT_EQ(PlayerPrefs::GetInt("mvsdk_key_code"), 57);
    // A value found in the store is held for the run; later store changes are not looked at.
    PlayerPrefs::SetString("mvsdk_key_device_id", "");
    // The earlier DeviceId() call found nothing, yet this one sees the new value, so a miss is not
    // held. An empty text counts as present: value_or gives "" here, not "absent".
    EXPECT_EQ(a.DeviceId().value_or("absent"), "");
    PlayerPrefs::SetString("mvsdk_key_device_id", "other");
    EXPECT_EQ(a.DeviceId().value_or("absent"), "");
    a.setFcmToken("tok");
    a.setCountry("VN");
    EXPECT_EQ(PlayerPrefs::GetString("mvsdk_key_fcm_token"), "tok");
    EXPECT_EQ(PlayerPrefs::GetString("mvsdk_key_country"), "VN");
    EXPECT_EQ(a.Platform(), "android");
    // A fresh run reads the stored values back.
    engine::ResetStatics();
    // The same file is opened again after the reset, so 57 and "tok" have to come from what the
    // setters wrote through, with no save call in this test.
    ASSERT_TRUE(PlayerPrefs::Open(dir_ / "prefs.db"));
    EXPECT_EQ(AccountManager::Instance().Code(), 57);
    EXPECT_EQ(AccountManager::Instance().FcmToken().value_or(""), "tok");
    // Closes the store while its folder still exists; dir_ is removed only after the test body.
    PlayerPrefs::Close();
}

TEST_F(TelemetryTest, InitSessionMessageCarriesTheAccountAndNullForAbsentTexts) {
    // Only the device id is set. The code and the FCM token stay unset, to show how a missing
    // number and a missing text are written.
    AccountManager::Instance().setDeviceId("dev-1234");
    const Json j = UlmNet::CSInitSession().ToJsonObject();
    // The order of keys is part of the check, with clientTime first. In the queue file's records
    // the same field comes last, so the two layouts must not be derived from one another.
    const std::vector<std::string> keys = {"clientTime", "code", "gameId", "deviceId", "platform", "appVersion", "deviceName",
                                           "deviceOS", "fcmToken", "deviceModel", "screenWidth", "screenHeight", "systemMemorySize"};
    std::vector<std::string> got;
    for (auto it = j.begin(); it != j.end(); ++it) got.push_back(it.key());
    EXPECT_EQ(got, keys);
    EXPECT_EQ(j["code"], -1);
    EXPECT_EQ(j["deviceId"], "dev-1234");
    // An absent text keeps its key and holds null; it is neither left out nor written as "".
    EXPECT_TRUE(j["fcmToken"].is_null());
    EXPECT_EQ(j["platform"], "android");
    EXPECT_TRUE(j["clientTime"].is_number_integer());
}

TEST_F(TelemetryTest, ClientTimeIncludesTheLocalOffset) {
    // Clock readings on both sides of the construction bracket clientTime, so the test needs no
    // tolerance for slow machines.
    const auto before = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    const int64_t t = UlmNet::CSLoadGameLog(1, 2).clientTime;
    const auto after = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm_gmtoff is in seconds and clientTime in milliseconds. At UTC+7 the offset is 25200 s, so
    // clientTime lies 25,200,000 ms ahead of the Unix time.
    const int64_t offset = static_cast<int64_t>(tm.tm_gmtoff) * 1000;
    EXPECT_GE(t, before + offset);
    EXPECT_LE(t, after + offset);
}

TEST_F(TelemetryTest, OfflineSendsAreDroppedWithTheWarningAndSecretsAreMasked) {
    engine::LogCapture log;
    // Enum values go out in lower case without separators: Hard becomes "hard" and FailAfterPassed
    // becomes "failafterpassed". No place is passed, and "where" is then an empty text, not null.
    LogManager::LogLevel(3, UlmNet::LevelDifficulty::Hard, 40, UlmNet::PassLevelStatus::FailAfterPassed);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "<color=#0092cc>MorvaneSDK: Not online</color>"));
    EXPECT_TRUE(log.Contains("<color=#0092cc>UlmNet.CSLevelLog</color>"));
    const Json body = LastSentBody(log);
    EXPECT_EQ(body["difficulty"], "hard");
    EXPECT_EQ(body["status"], "failafterpassed");
    EXPECT_EQ(body["where"], "");

    AccountManager::Instance().setCode(123456);
    AccountManager::Instance().setDeviceId("abcdef-secret-id");
    // Cleared so that the two searches of the whole log below see only what the session message
    // printed.
    log.Clear();
    UlmNet::CSInitSession().Send();
    const Json init = LastSentBody(log);
    EXPECT_EQ(init["code"], "***");
    // The first two and last two characters of the id survive around the stars, while the code
    // above is replaced entirely. "abcdef-secret-id" therefore shows as "ab***id", without its
    // length.
    EXPECT_EQ(init["deviceId"], "ab***id");
    EXPECT_FALSE(log.Contains("123456"));
    EXPECT_FALSE(log.Contains("secret"));
}

TEST_F(TelemetryTest, AdSessionIdIsKeptForTheUpdate) {
    engine::LogCapture log;
    LogManager::UpdateLogAds(UlmNet::AdsStatus::Open);
    // An update before any ad was logged still goes out, carrying the zero id.
    EXPECT_EQ(LastSentBody(log)["sessionId"], "00000000-0000-0000-0000-000000000000");
    LogManager::LogAds(UlmNet::AdsType::Interstitial, "id", "src", "name", "where", 4);
    const Json ad = LastSentBody(log);
    EXPECT_EQ(ad["type"], "Interstitial");
    const std::string id = ad["sessionId"];
    // A GUID in text form has 32 hexadecimal digits and 4 hyphens, 36 characters in all.
    EXPECT_EQ(id.size(), 36u);
    EXPECT_NE(id, "00000000-0000-0000-0000-000000000000");
    LogManager::UpdateLogAds(UlmNet::AdsStatus::Success);
    const Json update = LastSentBody(log);
    // LogAds makes the id and keeps it; UpdateLogAds reuses it, which ties the result to the ad
    // that was opened.
    EXPECT_EQ(update["sessionId"], id);
    EXPECT_EQ(update["status"], "Success");
}

TEST_F(TelemetryTest, ClientConfigMissingKeysTurnSwitchesOff) {
    UlmNet::SCClientConfig m;
    // One switch is given as false and the rest are absent. Read fills the message, and OnData
    // then applies it to the static LogConfig switches.
    m.Read(Json::parse(R"({"logLevel":false})"));
    m.OnData();
    // The braces copy the switches at this point, so the loop has to stay after OnData.
    for (bool s : {UlmNet::LogConfig::LogAds, UlmNet::LogConfig::LogLevel, UlmNet::LogConfig::LogInApp, UlmNet::LogConfig::LogResource,
                   UlmNet::LogConfig::LogTimeLoadGame, UlmNet::LogConfig::LogSessionMode, UlmNet::LogConfig::UpdateAccount})
        EXPECT_FALSE(s);
    engine::LogCapture log;
    LogManager::LogAds(UlmNet::AdsType::RewardedVideo, "a", "b", "c", "d", 1);
    LogManager::UpdateLogAds(UlmNet::AdsStatus::Fail);
    // LogAds and UpdateLogAds each report the closed switch once, which makes two. Neither gets as
    // far as printing a message class.
    EXPECT_EQ(log.Count("Server Config Turn Off Log Ads"), 2u);
    EXPECT_FALSE(log.Contains("UlmNet.CSAdLog"));
}

TEST_F(TelemetryTest, ServerMessagesOfTheWrongShapeAreRefused) {
    // In order: a text for a number, a fraction for an integer, a number above the int limit of
    // 2147483647, and an array where the message object belongs.
    const char* bad[] = {R"({"code":"x"})", R"({"code":1.5})", R"({"code":99999999999})", R"([1])"};
    for (const char* text : bad) {
        UlmNet::SCInitSession m;
        EXPECT_THROW(m.Read(Json::parse(text)), std::invalid_argument) << text;
    }
    UlmNet::SCClientConfig c;
    EXPECT_THROW(c.Read(Json::parse(R"({"logAd":"yes"})")), std::invalid_argument);
    UlmNet::SCInitSession ok;
    // 57.0 is accepted for an integer field because it has no fractional part. A null text and an
    // unknown key do not make the message fail.
    ok.Read(Json::parse(R"({"code":57.0,"message":null,"extra":[1]})"));
    EXPECT_EQ(ok.code, 57);
}

namespace {
// Depth 2 gives "[[1]]", so the length is twice the depth plus one. The text is assembled flat, so
// building even 200000 levels uses no recursion here.
std::string NestedArrays(std::size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); }

// ENGINE_FIELDS lists the members that Decode fills by key. One int and one float are enough to
// try the range checks of both kinds.
struct CountAndRate {
    int count = 1;
    float rate = 1;
    ENGINE_FIELDS(count, rate)
};

// Returns a reference into the registry's own list. An unknown event throws a plain logic_error,
// which a handler for invalid_argument does not catch, so a misspelt name fails the test and
// cannot pass as a refused frame.
const UlmNet::ServerMessageType& TypeOf(const std::string& event) {
    for (const auto& t : UlmNet::ServerMessageTypes())
        if (t.event == event) return t;
    throw std::logic_error("no server message " + event);
}
}  // namespace

// An argument that cannot be read ends the handler before OnData. Deep nesting must not reach
// anything recursive (copying a raw field, writing the error text), and the reason stays short
// whatever the frame held.
TEST_F(TelemetryTest, ServerEventsThatCannotBeReadAreRefusedWithAShortReason) {
    const std::string huge(900 * 1024, '7');
    // The first two frames nest deeply, once in a typed field and once in the raw map. The next
    // three put 921,600 digits where the type is wrong. The last two are a frame without its
    // closing bracket and one without an argument.
    struct Case {
        const char* event;
        std::string frame;
    } cases[] = {
        {"sc_init_session", R"(["sc_init_session",{"code":)" + NestedArrays(200000) + "}]"},
        {"sc_remote_config",
         R"(["sc_remote_config",{"remoteConfigData":{"coinUpdateLevelBase":2},"mapKeyValue":{"d":)" + NestedArrays(50000) + "}}]"},
        {"sc_init_session", R"(["sc_init_session",{"code":")" + huge + R"("}])"},
        {"sc_client_config", R"(["sc_client_config",{"logAd":[)" + huge + "]}]"},
        {"sc_ad_log", R"(["sc_ad_log",{"sessionId":{"a":")" + huge + R"("}}])"},
        {"sc_init_session", R"(["sc_init_session",{"code":1})"},
        {"sc_init_session", R"(["sc_init_session"])"},
    };
    for (const auto& c : cases) {
        // Stays empty if the frame is accepted, which the check below reports. An exception of
        // another type leaves the loop and fails the test.
        std::string reason;
        try {
            UlmNet::ReadServerEvent(TypeOf(c.event), c.frame);
        } catch (const std::invalid_argument& e) {
            reason = e.what();
        }
        EXPECT_FALSE(reason.empty()) << c.frame.substr(0, 60);
        // The limit covers the whole error text, so a reason must not quote the frame's value in
        // full.
        EXPECT_LE(reason.size(), 200u) << reason.substr(0, 300);
    }
    // Within the limit a raw field is carried whole.
    const auto ok = UlmNet::ReadServerEvent(
        TypeOf("sc_remote_config"), R"(["sc_remote_config",{"remoteConfigData":{"coinUpdateLevelBase":2},"mapKeyValue":{"d":)" +
                                        NestedArrays(60) + "}}]");
    // The cast holds because the event name chose the SCRemoteConfig entry. Comparing the dumped
    // text shows that all 60 levels arrived, not just an outer part.
    EXPECT_EQ(static_cast<UlmNet::SCRemoteConfig&>(*ok).mapKeyValue["d"].dump(), NestedArrays(60));
}

// A number that its field cannot hold is a type mismatch: the message is not applied and
// nothing is stored (a float out of range would be stored as null, an integer one is undefined).
TEST_F(TelemetryTest, NumbersOutOfAFieldsRangeAreATypeMismatch) {
    // The values sit just past the limits where a plain cast would hide the error. 4294967297 is
    // 2^32 + 1 and would wrap to 1 in 32 bits; 18446744073709551615 is 2^64 - 1 and would turn
    // into -1 as a signed 64-bit number. 9223372036854775808.0 is 2^63, one above the largest
    // int64_t.
    const char* initSession[] = {
        R"({"code":1e300})",       R"({"code":4294967297})",
        R"({"code":-2147483649})", R"({"timeServer":9223372036854775808.0})",
        R"({"timeServer":1e19})",  R"({"timeServer":18446744073709551615})",
        R"({"status":-1e300})",
    };
    for (const char* text : initSession) {
        UlmNet::SCInitSession m;
        EXPECT_THROW(m.Read(Json::parse(text)), std::invalid_argument) << text;
    }
    UlmNet::SCInitSession edges;
    // The limits themselves are accepted. -2^63 is a power of two and so exact as a double, which
    // is why the form with ".0" still gives the smallest int64_t.
    edges.Read(Json::parse(R"({"code":-2147483648,"timeServer":-9223372036854775808.0,"status":2147483647})"));
    EXPECT_EQ(edges.code, std::numeric_limits<int>::min());
    EXPECT_EQ(edges.timeServer, std::numeric_limits<int64_t>::min());
    EXPECT_EQ(edges.status, std::numeric_limits<int>::max());

    UlmNet::SCRemoteConfig record;
    // In the typed record the range is checked by Read already. In the loop below the same field
    // comes through the raw map, which is converted only in OnData, so the exception is expected
    // there.
    EXPECT_THROW(record.Read(Json::parse(R"({"remoteConfigData":{"coinUpdateLevelBase":1e300}})")), std::invalid_argument);
    // -1e39 fits a double but not a float, whose largest value is about 3.4e38. The quoted forms
    // go through the conversion from text, which has to refuse overflow, NaN and infinity as well.
    for (const char* value : {"1e300", "-1e39", R"("1e300")", R"("NaN")", R"("inf")", R"("-Infinity")"}) {
        // Store and statics are emptied on every pass, so HasKey below speaks only of the message
        // just handled.
        PlayerPrefs::DeleteAll();
        engine::ResetStatics();
        UlmNet::SCRemoteConfig m;
        m.Read(Json::parse(std::string(R"({"remoteConfigData":{"coinUpdateLevelBase":2},"mapKeyValue":{"coinUpdateLevelBase":)") + value +
                           "}}"));
        EXPECT_THROW(m.OnData(), std::invalid_argument) << value;
        // The record's own value 2 was valid, yet it is not stored either: a bad map value
        // discards the whole update.
        EXPECT_FALSE(PlayerPrefs::HasKey("morvane_sc_remote_config")) << value;
    }
    // Decode also converts numbers given as text, so both spellings need the range check.
    // "4294967297" must not wrap to 1, and the twenty nines do not fit even 64 bits.
    for (const char* w : {R"({"count":4294967297})", R"({"count":"4294967297"})", R"({"count":"99999999999999999999"})",
                          R"({"count":1e300})", R"({"rate":1e39})", R"({"rate":"1e39"})", R"({"rate":"nan"})"}) {
        CountAndRate r;
        EXPECT_THROW(UlmNet::DictionaryUtils::Decode(r, Json::parse(w)), std::invalid_argument) << w;
    }
}

TEST_F(TelemetryTest, StoredRemoteConfigThatCannotBeReadIsReplacedByTheDefault) {
    // Reading the stored form is stricter than decoding a server map: the quoted "2" is refused
    // here, although a quoted number is converted there. The others are a value beyond float,
    // 100000 nested levels, and an array as the root.
    for (const std::string& stored : {std::string(R"({"coinUpdateLevelBase":1e300})"), std::string(R"({"coinUpdateLevelBase":"2"})"),
                                      R"({"coinUpdateLevelBase":)" + NestedArrays(100000) + "}", std::string("[1]")}) {
        // The reset comes before the text is set, so Config() starts as in a new run and meets
        // that text on its first read.
        engine::ResetStatics();
        PlayerPrefs::SetString("morvane_sc_remote_config", stored);
        EXPECT_EQ(UlmNet::RemoteConfigManager::Config().coinUpdateLevelBase, 0.0f) << stored.substr(0, 40);
        // The bad text is overwritten, so the next run finds a readable default and does not fail
        // on it again.
        EXPECT_EQ(PlayerPrefs::GetString("morvane_sc_remote_config"), R"({"coinUpdateLevelBase":0.0})") << stored.substr(0, 40);
    }
}

// Whatever configuration the game stores reads back as it was, the largest floats too.
TEST_F(TelemetryTest, StoredRemoteConfigOfAnyFloatReadsBackEqual) {
    // Both ends of the range, the smallest normal and the smallest subnormal value, and -0.1f,
    // which has no exact binary form. The comparison below is exact, so the stored text must carry
    // enough digits.
    for (const float f : {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(), -0.1f}) {
        UlmNet::RemoteConfigData data;
        data.coinUpdateLevelBase = f;
        const std::string stored = engine::JsonUtility::ToJson(data);
        engine::ResetStatics();
        PlayerPrefs::SetString("morvane_sc_remote_config", stored);
        EXPECT_EQ(UlmNet::RemoteConfigManager::Config().coinUpdateLevelBase, f) << stored;
        // An unchanged text shows that it was accepted; a refused one would have been replaced by
        // the default.
        EXPECT_EQ(PlayerPrefs::GetString("morvane_sc_remote_config"), stored);
    }
}

TEST_F(TelemetryTest, ServerMessageRegistryCoversEveryClass) {
    std::vector<std::string> events;
    for (const auto& t : UlmNet::ServerMessageTypes()) events.push_back(t.event);
    // The list is compared with its order, so a server message added to the registry has to be
    // added here at the same position.
    EXPECT_EQ(events, (std::vector<std::string>{"sc_init_session", "sc_client_config", "sc_remote_config", "sc_ad_log", "sc_load_game_log",
                                                "sc_session_mode_log", "sc_update_ad_log", "sc_force_close", "sc_force_update_version"}));
    // OnData only raises a request to quit, so the test goes on and can look at the flag.
    SCForceClose().OnData();
    EXPECT_TRUE(engine::Application::quitRequested());
}

// "sc_force_close" quits whatever it carries: nothing of its argument is read.
TEST_F(TelemetryTest, ForceCloseIsMadeWhateverItsArgument) {
    // No argument, a text as the status, 200000 nested levels, and a frame that is not JSON at
    // all. The message type comes from the registry entry passed in, so even the last one yields a
    // message.
    for (const std::string& frame : {std::string(R"(["sc_force_close"])"), std::string(R"(["sc_force_close",{"status":"x"}])"),
                                     R"(["sc_force_close",{"message":)" + NestedArrays(200000) + "}]", std::string("not json")}) {
        const auto m = UlmNet::ReadServerEvent(TypeOf("sc_force_close"), frame);
        ASSERT_TRUE(m) << frame.substr(0, 40);
        EXPECT_EQ(m->FullName(), "SCForceClose");
    }
}

TEST_F(TelemetryTest, RemoteConfigMapWinsOverTheRecord) {
    // The record must be present for anything to be stored. A map value then replaces the record's
    // field of the same name: 2 with 3 gives 3.0, while the key "other" leaves 2.0. Text "4.25" is
    // converted to 4.25 and true to 1.0. With the record null or absent, the map alone stores
    // nothing.
    struct Case {
        const char* message;
        const char* stored;  // nullptr: nothing stored
    } cases[] = {
        {R"({"remoteConfigData":{"coinUpdateLevelBase":2},"mapKeyValue":{"coinUpdateLevelBase":3}})", R"({"coinUpdateLevelBase":3.0})"},
        {R"({"remoteConfigData":{"coinUpdateLevelBase":2},"mapKeyValue":{"other":9}})", R"({"coinUpdateLevelBase":2.0})"},
        {R"({"remoteConfigData":{"coinUpdateLevelBase":1.5}})", R"({"coinUpdateLevelBase":1.5})"},
        {R"({"remoteConfigData":{"coinUpdateLevelBase":2},"mapKeyValue":{"coinUpdateLevelBase":"4.25"}})", R"({"coinUpdateLevelBase":4.25})"},
        {R"({"remoteConfigData":{"coinUpdateLevelBase":2},"mapKeyValue":{"coinUpdateLevelBase":true}})", R"({"coinUpdateLevelBase":1.0})"},
        {R"({"remoteConfigData":null,"mapKeyValue":{"coinUpdateLevelBase":3}})", nullptr},
        {R"({"mapKeyValue":{"coinUpdateLevelBase":3}})", nullptr},
    };
    for (const auto& c : cases) {
        // Both lines are needed on each pass, or the result of the previous case could answer for
        // this one.
        engine::ResetStatics();
        PlayerPrefs::DeleteAll();
        UlmNet::SCRemoteConfig m;
        m.Read(Json::parse(c.message));
        m.OnData();
        if (c.stored) EXPECT_EQ(PlayerPrefs::GetString("morvane_sc_remote_config"), c.stored) << c.message;
        else EXPECT_FALSE(PlayerPrefs::HasKey("morvane_sc_remote_config")) << c.message;
    }
    // A value of the wrong shape fails and stores nothing.
    PlayerPrefs::DeleteAll();
    // "abc" is no number, so OnData throws. The record's valid 2 is not used as a fallback.
    UlmNet::SCRemoteConfig m;
    m.Read(Json::parse(R"({"remoteConfigData":{"coinUpdateLevelBase":2},"mapKeyValue":{"coinUpdateLevelBase":"abc"}})"));
    EXPECT_THROW(m.OnData(), std::invalid_argument);
    EXPECT_FALSE(PlayerPrefs::HasKey("morvane_sc_remote_config"));
}

namespace {
struct Inner {
    int a = 0;
    ENGINE_FIELDS(a)
};
// One member for each shape the decoder handles: number, flag, text, list of numbers, list of
// records, nested record and map.
struct Record {
    int count = 1;
    bool flag = false;
    std::string name = "n";
    std::vector<int> numbers;
    std::vector<Inner> inners;
    Inner inner;
    std::map<std::string, int> table;
    ENGINE_FIELDS(count, flag, name, numbers, inners, inner, table)
};
}  // namespace

TEST_F(TelemetryTest, DictionaryDecodeConvertsAndNests) {
    Record r;
    // Values are converted to the member's type: 1 to true, 7 to "7", and "2" to 2 inside a list
    // or a nested record. The key "unknown" matches no member and is passed over.
    UlmNet::DictionaryUtils::Decode(r, Json::parse(R"({"count":2.5,"flag":1,"name":7,"numbers":[1,"2",3.5],
        "inners":[{"a":1},{"a":"2"}],"inner":{"a":4},"table":{"x":1},"unknown":true})"));
    EXPECT_EQ(r.count, 2);  // halves go to the even neighbour
    EXPECT_TRUE(r.flag);
    EXPECT_EQ(r.name, "7");
    // 3.5 rounds up to 4, its even neighbour, by the same rule that took 2.5 down to 2.
    EXPECT_EQ(r.numbers, (std::vector<int>{1, 2, 4}));
    ASSERT_EQ(r.inners.size(), 2u);
    EXPECT_EQ(r.inners[1].a, 2);
    EXPECT_EQ(r.inner.a, 4);
    EXPECT_EQ(r.table.at("x"), 1);
    // Encoding writes the member's type, so the value that came in as the text "2" goes out as the
    // number 2.
    const Json back = UlmNet::DictionaryUtils::encode(r);
    EXPECT_EQ(back["inners"][1]["a"], 2);

    // Scalars convert, but containers do not: an object is no list, a list is no record, and a
    // bare number is no list element when the elements are records. 1e20 lies outside int.
    const char* wrong[] = {R"({"count":"x"})", R"({"numbers":{"a":1}})", R"({"inner":[1]})", R"({"inners":[1]})", R"({"count":1e20})"};
    for (const char* w : wrong) {
        Record x;
        EXPECT_THROW(UlmNet::DictionaryUtils::Decode(x, Json::parse(w)), std::invalid_argument) << w;
    }
    // A null root is an error, not an empty record that leaves the defaults in place.
    Record y;
    EXPECT_THROW(UlmNet::DictionaryUtils::Decode(y, Json()), std::invalid_argument);
}

TEST_F(TelemetryTest, RemoteConfigFirstReadStoresTheDefaultAndBadTextIsReplaced) {
    // Config() writes as well as reads. With nothing stored it puts the default into the store, as
    // the next check shows.
    EXPECT_EQ(UlmNet::RemoteConfigManager::Config().coinUpdateLevelBase, 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("morvane_sc_remote_config"), R"({"coinUpdateLevelBase":0.0})");
    engine::ResetStatics();
    PlayerPrefs::SetString("morvane_sc_remote_config", "{broken");
    EXPECT_EQ(UlmNet::RemoteConfigManager::Config().coinUpdateLevelBase, 0.0f);
    EXPECT_EQ(PlayerPrefs::GetString("morvane_sc_remote_config"), R"({"coinUpdateLevelBase":0.0})");
    engine::ResetStatics();
    PlayerPrefs::SetString("morvane_sc_remote_config", R"({"coinUpdateLevelBase":1.5})");
    EXPECT_EQ(UlmNet::RemoteConfigManager::Config().coinUpdateLevelBase, 1.5f);
}

TEST_F(TelemetryTest, ImportantMessagesQueueInTheFileAndReadBack) {
    const fs::path file = dir_ / "ImportantMessage";
    NetManager& net = NetManager::Instance();
    // The argument true marks the message as important. Offline, such a message goes into the
    // queue in memory and into the file, where an ordinary one is dropped.
    UlmNet::CSLoadGameLog(11, 1).Send(true);
    UlmNet::CSSessionModeLog("normal", 1, 2, 3, 4).Send(true);
    ASSERT_TRUE(fs::exists(file));
    // The temporary name must be gone once the write has finished; only the final file stays.
    EXPECT_FALSE(fs::exists(dir_ / "ImportantMessage.tmp"));
    EXPECT_EQ(net.queueImportantMessage.size(), 2u);

    // A new run finds them in the file, in order, with their content.
    engine::ResetStatics();
    NetManager& again = NetManager::Instance();
    // Creating the manager does not load the file. The queue is empty until ReadFile is called.
    EXPECT_TRUE(again.queueImportantMessage.empty());
    again.ReadFile();
    ASSERT_EQ(again.queueImportantMessage.size(), 2u);
    EXPECT_EQ(again.queueImportantMessage[0]->GetEvent(), "cs_load_game_log");
    EXPECT_EQ(again.queueImportantMessage[0]->ToJsonObject()["timeLoadGame"], 11);
    EXPECT_EQ(again.queueImportantMessage[1]->FullName(), "UlmNet.CSSessionModeLog");

    // Offline, nothing can go: the push keeps them (queued and on file).
    again.PushQueue();
    EXPECT_EQ(again.queueImportantMessage.size(), 2u);
    // A second reset removes the queue in memory, so the two messages counted next can only come
    // from the file that the push left behind.
    engine::ResetStatics();
    NetManager::Instance().ReadFile();
    EXPECT_EQ(NetManager::Instance().queueImportantMessage.size(), 2u);
}

TEST_F(TelemetryTest, PushQueueWithNothingWritesAnEmptyQueue) {
    // An empty queue is still written as a complete stream with no items, so reading it back
    // succeeds.
    NetManager::Instance().PushQueue();
    const fs::path file = dir_ / "ImportantMessage";
    ASSERT_TRUE(fs::exists(file));
    const auto bytes = NetManager::FileToByteArray(file);
    EXPECT_TRUE(NetManager::ByteArrayToObject(bytes).empty());
}

TEST_F(TelemetryTest, QueueFileFailuresLoseNothing) {
    const fs::path file = dir_ / "ImportantMessage";
    engine::LogCapture log;
    // A file that is not a queue: reported, kept aside, and the send that met it is lost.
    { std::ofstream(file, std::ios::binary) << "garbage"; }
    // Send(true) takes in the stored queue first, so it meets the garbage. The exception is logged
    // inside Send and does not reach the caller.
    UlmNet::CSLoadGameLog(1, 1).Send(true);
    EXPECT_TRUE(log.Contains("Error read file"));
    EXPECT_TRUE(log.Contains("<color=#0092cc>Send --- Exception: "));
    EXPECT_TRUE(fs::exists(dir_ / "ImportantMessage.corrupt-1"));
    // The next important message starts a fresh file.
    UlmNet::CSLoadGameLog(2, 1).Send(true);
    ASSERT_TRUE(fs::exists(file));
    // One message, not two: the send that failed did not leave its message in memory to be written
    // along with this one.
    EXPECT_EQ(NetManager::ByteArrayToObject(NetManager::FileToByteArray(file)).size(), 1u);

    // A write that cannot happen reports and leaves the old file whole.
    const auto before = NetManager::FileToByteArray(file);
    // The parent folder does not exist, so the write fails with a logged exception and a false
    // result.
    EXPECT_FALSE(NetManager::ByteArrayToFile(dir_ / "missing" / "ImportantMessage", before));
    EXPECT_TRUE(log.Contains("Exception caught in process: "));
    fs::create_directories(dir_ / "blocker");
    { std::ofstream(dir_ / "blocker" / "x") << "x"; }
    EXPECT_FALSE(NetManager::ByteArrayToFile(dir_ / "blocker", before));  // a folder is in the way
    EXPECT_EQ(NetManager::FileToByteArray(file), before);
    // A write that fails at the final name must also remove its temporary file.
    EXPECT_FALSE(fs::exists(dir_ / "blocker.tmp"));
}

namespace nrbf = engine::nrbf;

// Compared as a whole text with the library of the records, so a change to any part of it counts
// as another library.
constexpr std::string_view kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";
const nrbf::TypeInfo kInt32 = nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int32);
const nrbf::TypeInfo kInt64 = nrbf::TypeInfo::Of(nrbf::PrimitiveType::Int64);

TEST_F(TelemetryTest, QueueFileIsTheSerialisedQueueOfMessageObjects) {
    // Offline, both sends land in the file, which is then read as a bare record graph, without the
    // client's own decoding.
    UlmNet::CSLoadGameLog(11, 3).Send(true);
    UlmNet::CSResourceLog("sink", "coin", "c1", "gold", 5, 2, 10, 5, {{"where", "shop"}}).Send(true);
    const auto graph = nrbf::Read(NetManager::FileToByteArray(dir_ / "ImportantMessage"));
    ASSERT_TRUE(graph.has_value());

    const auto* queue = graph->Get<nrbf::ClassObject>(nrbf::Ref{graph->root});
    ASSERT_NE(queue, nullptr);
    // This is .NET's name for a generic type: `1 says it takes one type argument, and the inner
    // brackets hold that argument with its assembly.
    EXPECT_EQ(queue->name(), "System.Collections.Generic.Queue`1[[UlmNet.CSMessage, " + std::string(kGameLibrary) + "]]");
    EXPECT_EQ(queue->library(), nrbf::kSystemLibrary);
    EXPECT_EQ(queue->Find("_array")->type, nrbf::TypeInfo::Class("UlmNet.CSMessage[]", std::string(kGameLibrary)));
    const auto items = nrbf::ReadQueue(*graph, nrbf::Ref{graph->root}, "UlmNet.CSMessage");
    ASSERT_TRUE(items.has_value());
    ASSERT_EQ(items->size(), 2u);

    // Each message is a class record of the game's library: its own fields, then clientTime.
    const auto* load = graph->Get<nrbf::ClassObject>((*items)[0]);
    ASSERT_NE(load, nullptr);
    EXPECT_EQ(load->name(), "UlmNet.CSLoadGameLog");
    EXPECT_EQ(load->library(), kGameLibrary);
    const auto members = load->Members();
    ASSERT_EQ(members.size(), 3u);
    // A member is compared by name, declared type and value. The literals are int64_t and int32_t
    // on purpose, since a value of another width would not be equal.
    EXPECT_EQ(members[0], (nrbf::Member{"timeLoadGame", kInt64, int64_t{11}}));
    EXPECT_EQ(members[1], (nrbf::Member{"level", kInt32, int32_t{3}}));
    EXPECT_EQ(members[2].name, "clientTime");
    // Only the type is checked, because the value comes from the clock.
    EXPECT_EQ(members[2].type, kInt64);

    const auto* resource = graph->Get<nrbf::ClassObject>((*items)[1]);
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ((*resource)[0].type, nrbf::TypeInfo::String());
    // Texts are objects of their own in the graph. The member holds a reference, which Get
    // resolves to the string.
    EXPECT_EQ(*graph->Get<std::string>(resource->Find("flowType")->value), "sink");
    EXPECT_EQ(resource->Find("detail")->type, nrbf::StringDictionaryType());
    // Reading a dictionary copies its texts out of the graph, charged against this budget. 1 << 10
    // is 1024, ample for one short entry.
    nrbf::CopyBudget budget(1 << 10);
    EXPECT_EQ(nrbf::ReadStringDictionary(*graph, resource->Find("detail")->value, budget), (std::map<std::string, std::string>{{"where", "shop"}}));

    // Read back, the messages are of their own classes again, with the same content.
    engine::ResetStatics();
    NetManager::Instance().ReadFile();
    const auto& again = NetManager::Instance().queueImportantMessage;
    ASSERT_EQ(again.size(), 2u);
    // The record's class name has to lead back to the right C++ class; equal JSON alone would not
    // show that.
    EXPECT_NE(dynamic_cast<const UlmNet::CSResourceLog*>(again[1].get()), nullptr);
    EXPECT_EQ(again[1]->ToJsonObject()["detail"], Json({{"where", "shop"}}));
    // 10 occurs once among the four numbers given above, so a mix-up of the numeric fields would
    // show.
    EXPECT_EQ(again[1]->ToJsonObject()["valueBefore"], 10);
}

TEST_F(TelemetryTest, QueueFileOfTheEarlierFormIsReadAndRewrittenInTheNewOne) {
    // What this client wrote before: a string root holding a JSON array of stored messages.
    UlmNet::CSLoadGameLog load(21, 4);
    UlmNet::CSInitSession init;
    // Leaves one optional text absent, so the comparisons below also check that null survives both
    // the earlier and the new form.
    init.fcmToken.reset();
    const Json array = Json::array({{{"type", "UlmNet.CSLoadGameLog"}, {"event", "cs_load_game_log"}, {"message", load.ToJsonObject()}},
                                    {{"type", "UlmNet.CSInitSession"}, {"event", "cs_init_session"}, {"message", init.ToJsonObject()}}});
    const fs::path file = dir_ / "ImportantMessage";
    const auto earlier = nrbf::WriteStringRoot(array.dump());
    ASSERT_TRUE(NetManager::ByteArrayToFile(file, earlier));

    NetManager& net = NetManager::Instance();
    net.ReadFile();
    ASSERT_EQ(net.queueImportantMessage.size(), 2u);
    EXPECT_EQ(net.queueImportantMessage[0]->ToJsonObject(), load.ToJsonObject());
    EXPECT_EQ(net.queueImportantMessage[1]->ToJsonObject(), init.ToJsonObject());
    EXPECT_TRUE(net.queueImportantMessage[1]->IsInitSession());

    // Writing turns what was read into the object form. After that the root is no longer a string,
    // so ReadStringRoot finds nothing.
    net.WriteToFile();
    const auto rewritten = NetManager::FileToByteArray(file);
    EXPECT_FALSE(nrbf::ReadStringRoot(rewritten).has_value());
    const auto messages = NetManager::ByteArrayToObject(rewritten);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0]->ToJsonObject(), load.ToJsonObject());
    EXPECT_EQ(messages[1]->ToJsonObject(), init.ToJsonObject());
}

// A message record as another writer of the format may lay it out.
nrbf::Ref AdLog(nrbf::GraphBuilder& g, const std::string& adId, nrbf::Value adName, int32_t level) {
    std::vector<nrbf::Member> members;
    // Each text is derived from its member's name, such as "sessionId!", so a value that ended up
    // in the wrong field can be recognised.
    for (const char* text : {"sessionId", "type", "adSource", "adWhere"})
        members.push_back({text, nrbf::TypeInfo::String(), g.Add(std::string(text) + "!")});
    members.push_back({"adId", nrbf::TypeInfo::String(), g.Add(adId)});
    // The caller passes the value itself, so the name can be a reference to a text or a null.
    members.push_back({"adName", nrbf::TypeInfo::String(), adName});
    members.push_back({"level", kInt32, level});
    // A fixed time, so that the reader's result can be compared exactly.
    members.push_back({"clientTime", kInt64, int64_t{1700000000000}});
    return g.Add(nrbf::ClassObject("UlmNet.CSAdLog", std::string(kGameLibrary), members));
}

// A queue that was dequeued from and wrapped around its array of 4: items in slots 2, 3, 0.
// alterLast changes the last message's class name and members.
using Alter = std::function<void(std::string& name, std::vector<nrbf::Member>& members)>;
nrbf::Graph WrappedQueue(const Alter& alterLast = {}) {
    nrbf::GraphBuilder g;
    // Declares 4 slots, of which only the listed ones are given as pairs of index and value. Slot
    // 1 is left out and stays empty.
    nrbf::ArrayObject array{nrbf::TypeInfo::Class("UlmNet.CSMessage", std::string(kGameLibrary)), 4, {}};
    array.items = {{0, AdLog(g, "third", g.Add(std::string("n3")), 3)},
                   {2, AdLog(g, "first", nrbf::Null{}, 1)},
                   {3, AdLog(g, "second", g.Add(std::string("n2")), 2)}};
    nrbf::Graph graph;
    const nrbf::Ref arrayRef = g.Add(std::move(array));
    // With head 2 and size 3 the items are in slots 2, 3 and (2 + 2) % 4 = 0, and the tail is (2 +
    // 3) % 4 = 1. These numbers have to agree with the slots filled above.
    const nrbf::Ref root = g.Add(nrbf::ClassObject("System.Collections.Generic.Queue`1[[UlmNet.CSMessage, " + std::string(kGameLibrary) + "]]",
                                                   std::string(nrbf::kSystemLibrary),
                                                   {{"_array", nrbf::TypeInfo::Class("UlmNet.CSMessage[]", std::string(kGameLibrary)), arrayRef},
                                                    {"_head", kInt32, int32_t{2}},
                                                    {"_tail", kInt32, int32_t{1}},
                                                    {"_size", kInt32, int32_t{3}},
                                                    {"_version", kInt32, int32_t{9}}}));
    graph = std::move(g).Finish(root);
    if (alterLast) {
        // The first listed pair is slot 0, which holds "third", the last message in queue order.
        const auto& items = std::get<nrbf::ArrayObject>(graph.objects.at(arrayRef.id)).items;
        auto& last = std::get<nrbf::ClassObject>(graph.objects.at(std::get<nrbf::Ref>(items[0].second).id));
        std::string name = last.name();
        std::vector<nrbf::Member> members = last.Members();
        alterLast(name, members);
        // The record is rebuilt from altered copies and put back under the same id, so the array's
        // reference still leads to it.
        last = nrbf::ClassObject(name, last.library(), members);
    }
    return graph;
}

TEST_F(TelemetryTest, QueueOfTheSerialisersShapeIsReadFromHeadToTail) {
    const auto messages = NetManager::ByteArrayToObject(nrbf::Write(WrappedQueue()));
    ASSERT_EQ(messages.size(), 3u);
    std::vector<std::string> ads;
    for (const auto& m : messages) {
        EXPECT_EQ(m->GetEvent(), "cs_ad_log");
        ads.push_back(m->ToJsonObject()["adId"].get<std::string>());
    }
    // Slot order would give "third" first. This order comes out only if reading starts at the head
    // and wraps round.
    EXPECT_EQ(ads, (std::vector<std::string>{"first", "second", "third"}));
    const Json first = messages[0]->ToJsonObject();
    EXPECT_EQ(first["sessionId"], "sessionId!");
    EXPECT_EQ(first["adName"], "");  // a null text reads as the field's empty default
    EXPECT_EQ(first["level"], 1);
    EXPECT_EQ(first["clientTime"], 1700000000000);
}

TEST_F(TelemetryTest, QueueWithMessagesThatDoNotFitTheirClassIsRejected) {
    struct Case {
        const char* what;
        Alter alter;
    };
    // Each change touches one thing in a queue that is otherwise the readable one of the test
    // above, so a refusal is due to that change. The back member is clientTime, turned from 64 to
    // 32 bits. The text case carries a null, so the declared type alone has to cause the refusal.
    const std::vector<Case> cases = {
        {"a class this client does not know", [](std::string& name, std::vector<nrbf::Member>&) { name = "UlmNet.CSSomethingElse"; }},
        {"a member of another type", [](std::string&, std::vector<nrbf::Member>& m) { m.back().type = kInt32, m.back().value = int32_t{1}; }},
        {"a member the class does not have", [](std::string&, std::vector<nrbf::Member>& m) { m.push_back({"extra", kInt32, int32_t{1}}); }},
        {"a text where a number belongs",
         [](std::string&, std::vector<nrbf::Member>& members) {
             for (auto& m : members)
                 if (m.name == "level") m = {"level", nrbf::TypeInfo::String(), nrbf::Null{}};
         }},
    };
    for (const Case& c : cases) {
        // The two messages before the altered one are sound, yet the whole file is refused and no
        // partial queue is returned.
        EXPECT_THROW(NetManager::ByteArrayToObject(nrbf::Write(WrappedQueue(c.alter))), std::exception) << c.what;
    }
}

TEST_F(TelemetryTest, EveryUnreadableQueueFileIsKeptUnderItsOwnNumber) {
    const fs::path file = dir_ / "ImportantMessage";
    engine::LogCapture log;
    for (int n = 1; n <= 7; ++n) {
        { std::ofstream(file, std::ios::binary) << "garbage " << n; }
        EXPECT_THROW(NetManager::Instance().ReadFile(), std::exception);
        // The failed read moves the file away, which leaves the name free for the next pass.
        EXPECT_FALSE(fs::exists(file));
    }
    // The newest five stay, each with its own contents.
    for (int n = 1; n <= 7; ++n) {
        const fs::path kept = dir_ / ("ImportantMessage.corrupt-" + std::to_string(n));
        // Of seven files numbers 3 to 7 remain. Numbers go on rising after old files are removed,
        // so a kept file is not overwritten by a later one.
        ASSERT_EQ(fs::exists(kept), n > 2) << n;
        if (n <= 2) continue;
        const auto bytes = NetManager::FileToByteArray(kept);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "garbage " + std::to_string(n));
    }
    EXPECT_TRUE(log.Contains("ImportantMessage.corrupt-7"));
}

// Even a well-formed queue past the size any queue has is not read: it is kept aside with a
// warning that says why, and the next important message starts a fresh file.
TEST_F(TelemetryTest, QueueFilePastTheSizeBoundIsKeptAsideUnread) {
    const fs::path file = dir_ / "ImportantMessage";
    std::deque<std::shared_ptr<UlmNet::CSMessage>> queue;
    // The text alone is kMaxBytes long, so with the rest of the record the file is certain to
    // exceed the bound.
    queue.push_back(std::make_shared<UlmNet::CSLevelLog>(1, std::string(UlmNet::MessageQueueFile::kMaxBytes, 'x'), 2, "win", "map"));
    // The bound applies on reading: the same bytes are written without complaint.
    ASSERT_TRUE(NetManager::ByteArrayToFile(file, *NetManager::ObjectToByteArray(&queue)));
    const auto size = fs::file_size(file);
    engine::LogCapture log;
    EXPECT_THROW(NetManager::Instance().ReadFile(), std::exception);
    EXPECT_TRUE(NetManager::Instance().queueImportantMessage.empty());
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(fs::exists(dir_ / "ImportantMessage.corrupt-1"));
    // An equal size shows that the file was set aside whole, not cut down to the bound.
    EXPECT_EQ(fs::file_size(dir_ / "ImportantMessage.corrupt-1"), size);
    EXPECT_TRUE(log.Contains("Error read file"));
    EXPECT_TRUE(log.Contains("Kept the unreadable message queue (" + std::to_string(size) + " bytes, more than a stored queue holds"));
    UlmNet::CSLoadGameLog(1, 1).Send(true);
    EXPECT_EQ(NetManager::ByteArrayToObject(NetManager::FileToByteArray(file)).size(), 1u);
}

TEST_F(TelemetryTest, QueueFileIsNeverWrittenThroughAPlantedLink) {
    const fs::path victim = dir_ / "victim";
    { std::ofstream(victim) << "precious"; }
    // The link sits at the name used for the temporary file. A writer that opened that name and
    // followed the link would replace the contents of "victim".
    fs::create_symlink(victim, dir_ / "ImportantMessage.tmp");
    UlmNet::CSLoadGameLog(1, 1).Send(true);
    EXPECT_EQ(NetManager::FileToByteArray(victim), (std::vector<uint8_t>{'p', 'r', 'e', 'c', 'i', 'o', 'u', 's'}));
    EXPECT_EQ(NetManager::ByteArrayToObject(NetManager::FileToByteArray(dir_ / "ImportantMessage")).size(), 1u);
    // symlink_status looks at the link itself, where a plain exists would follow it to its target.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir_ / "ImportantMessage.tmp")));
}

TEST_F(TelemetryTest, AlteredQueueFilesAreRejectedOrReadNeverCrash) {
    std::deque<std::shared_ptr<UlmNet::CSMessage>> queue;
    // Three classes put a map, texts, integers and a flag into the stream, so the altered bytes
    // fall in many kinds of record.
    queue.push_back(std::make_shared<UlmNet::CSResourceLog>("a", "b", "c", "d", 1, 2, 3, 4, std::map<std::string, std::string>{{"k", "v"}}));
    queue.push_back(std::make_shared<UlmNet::CSLevelLog>(5, "hard", 6, "win", "map"));
    queue.push_back(std::make_shared<UlmNet::CSFCMReceivedLog>("m", "ok", true));
    const auto full = *NetManager::ObjectToByteArray(&queue);
    ASSERT_EQ(NetManager::ByteArrayToObject(full).size(), 3u);
    // Every shorter prefix has to be refused, the empty one included, up to the one that lacks
    // only the final byte.
    for (std::size_t n = 0; n < full.size(); ++n)
        EXPECT_THROW(NetManager::ByteArrayToObject(std::vector<uint8_t>(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(n))),
                     std::exception)
            << n;
    std::size_t read = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        auto altered = full;
        // Inverts all eight bits of one byte, starting from a fresh copy each time, so there is
        // exactly one altered byte per pass.
        altered[i] ^= 0xFF;
        try {
            // The messages are also turned into JSON, because a strange value may be accepted by
            // the reader and cause trouble only when it is used.
            for (const auto& m : NetManager::ByteArrayToObject(altered)) m->ToJsonObject();
            ++read;
        } catch (const std::exception&) {
        }
    }
    // Most flips break the stream; the few that land in a text or a number read as other values.
    EXPECT_LT(read, full.size() / 2);
}

TEST_F(TelemetryTest, NoDataFolderKeepsTheQueueInMemory) {
    // Undoes what SetUp did, so there is no folder to write to.
    engine::Application::SetPersistentDataPath({});
    engine::LogCapture log;
    UlmNet::CSLoadGameLog(1, 1).Send(true);
    // The failed write is only logged, and the message stays queued in memory.
    EXPECT_EQ(NetManager::Instance().queueImportantMessage.size(), 1u);
    EXPECT_TRUE(log.Contains("Exception caught in process: "));
}

TEST_F(TelemetryTest, NetComponentStartsWithUnsupportedDeviceIdOnTheDesktop) {
    NetManager::Settings().timeout = 200;
    engine::LogCapture log;
    engine::GameObject* go = engine::GameObject::Create("Net");
    auto* c = go->AddComponent<NetComponent>();
    // The address is set after AddComponent but before the first step. It still shows up in the
    // log, so the component reads it when it starts and not while it is being added.
    c->uri = "http://127.0.0.1:9/publish/";
    Step(1);
    EXPECT_TRUE(log.Contains("Start Connect With: http://127.0.0.1:9/publish/"));
    // With no provider for an advertising id, this fixed text takes the place of the device id and
    // is written to the store too.
    EXPECT_EQ(AccountManager::Instance().DeviceId().value_or(""), "UnSupported");
    EXPECT_EQ(PlayerPrefs::GetString("mvsdk_key_device_id"), "UnSupported");
    EXPECT_FALSE(NetManager::Instance().IsOnline());
    EXPECT_EQ(NetComponent::Instance(), c);
    // A second one removes itself.
    engine::GameObject* other = engine::GameObject::Create("Net2");
    other->AddComponent<NetComponent>();
    Step(1);
    EXPECT_EQ(NetComponent::Instance(), c);
}

TEST_F(TelemetryTest, AdvertisingIdLateArrivalIsStored) {
    engine::DeviceInfo::AdvertisingIdCallback pending;
    // The provider keeps the callback and returns true without calling it, like a platform that
    // answers later.
    engine::DeviceInfo::SetAdvertisingIdProvider([&](engine::DeviceInfo::AdvertisingIdCallback cb) {
        pending = std::move(cb);
        return true;
    });
    NetManager::Settings().timeout = 200;
    NetManager::Instance().Start("http://127.0.0.1:9/publish/");
    // Start does not wait for the answer and fills in no substitute; the id stays absent until the
    // callback runs.
    EXPECT_FALSE(AccountManager::Instance().DeviceId());
    ASSERT_TRUE(pending);
    pending("ad-id-1", true, "");
    EXPECT_EQ(AccountManager::Instance().DeviceId().value_or(""), "ad-id-1");
}

TEST_F(TelemetryTest, AnalyticsCollectionIsEnabledWhateverTheCheckSays) {
    for (auto status : {engine::DependencyStatus::Available, engine::DependencyStatus::UnavailableMissing}) {
        // Makes the counters below start again for the second status, so each pass expects exactly
        // one check.
        engine::ResetStatics();
        engine::Analytics::SetRecordedDependencyStatus(status);
        engine::GameObject::Create("A")->AddComponent<AnalyticsInit>();
        // The check may finish on its own time, so its results are read only after the work has
        // ended.
        engine::Analytics::WaitIdle();
        EXPECT_EQ(engine::Analytics::DependencyChecks(), 1);
        // Exactly one call, with true, for the missing dependency as well as the available one.
        EXPECT_EQ(engine::Analytics::CollectionCalls(), std::vector<bool>{true});
        EXPECT_TRUE(engine::Analytics::CollectionEnabled());
    }
}

TEST_F(TelemetryTest, TheAdNetworkTakesItsInitialiseCallFromBothStarters) {
    // The count is compared with its earlier value, so calls made before this test do not matter.
    const int before = engine::AdNetworkSdk::initializeCalls();
    engine::GameObject::Create("A")->AddComponent<AdNetworkInit>();
    engine::GameObject::Create("B")->AddComponent<AdNetworkInit>();
    // Both calls are counted although no frame was stepped, so they are made while the components
    // are added. The second is not held back because of the first.
    EXPECT_EQ(engine::AdNetworkSdk::initializeCalls(), before + 2);
}
