#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/core/json_codec.h"
#include "engine/core/reflect.h"
#include "services/remote_config.h"

namespace UlmNet {

// Reading and writing of message objects: the engine's plain-object JSON, plus absent texts
// (null) and raw JSON values. Reading is strict: a value of the wrong type, or a number that its
// field cannot hold exactly, throws std::invalid_argument, so a message that does not fit is
// never applied.
namespace MessageJson {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <class T>
engine::Json Write(T& v);
template <class T>
void Read(const char* name, const engine::Json& j, T& v);

struct Writer {
    engine::Json& out;
    template <class T>
    void operator()(const char* name, T& field) { out[name] = Write(field); }
};

struct Reader {
    const engine::Json& in;
    template <class T>
    void operator()(const char* name, T& field) {
        auto it = in.find(name);
        if (it != in.end()) Read(name, *it, field);
    }
};

template <class T>
engine::Json Write(T& v) {
    if constexpr (std::is_same_v<T, engine::Json>) {
        return v;
    } else if constexpr (IsOptional<T>::value) {
        if (!v) return nullptr;
        return Write(*v);
    } else if constexpr (engine::Reflectable<T>) {
        engine::Json out = engine::Json::object();
        Writer w{out};
        v.Reflect(w);
        return out;
    } else {
        return engine::WriteValue(v, nullptr);
    }
}

[[noreturn]] inline void Mismatch(const char* name, const engine::Json& j) {
    throw std::invalid_argument(std::string("field \"") + name + "\" cannot hold " + engine::DescribeJson(j));
}

template <class T>
void Read(const char* name, const engine::Json& j, T& v) {
    if constexpr (std::is_same_v<T, engine::Json>) {
        v = j;
    } else if constexpr (IsOptional<T>::value) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        typename T::value_type inner{};
        Read(name, j, inner);
        v = std::move(inner);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Mismatch(name, j);
        v = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        const auto n = engine::JsonInteger<T>(j);
        if (!n) Mismatch(name, j);
        v = *n;
    } else if constexpr (std::is_floating_point_v<T>) {
        const auto f = engine::JsonFloat<T>(j);
        if (!f) Mismatch(name, j);
        v = *f;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (j.is_null()) return;
        if (j.is_string()) v = j.get<std::string>();
        else if (j.is_number() || j.is_boolean()) v = j.dump();
        else Mismatch(name, j);
    } else if constexpr (engine::IsStringMap<T>::value) {
        if (j.is_null()) return;
        if (!j.is_object()) Mismatch(name, j);
        T out{};
        for (auto it = j.begin(); it != j.end(); ++it) Read(name, it.value(), out[it.key()]);
        v = std::move(out);
    } else if constexpr (engine::Reflectable<T>) {
        if (!j.is_object()) Mismatch(name, j);
        Reader r{j};
        v.Reflect(r);
    } else {
        static_assert(sizeof(T) == 0, "no message form for this field type");
    }
}

// A copy of a message object with its secrets (codes, tokens, device ids) masked, for the log.
engine::Json Masked(const engine::Json& message);
std::string MaskSecret(const std::string& text);

}  // namespace MessageJson

class IMessage {
public:
    virtual ~IMessage() = default;
    virtual std::string GetEvent() const = 0;
};

// A field of a client message with its value, as the important-message queue file keeps it:
// texts may be absent (null).
using MessageFieldValue = std::variant<bool, int32_t, int64_t, std::optional<std::string>, std::map<std::string, std::string>>;
struct MessageField {
    std::string name;
    MessageFieldValue value;
};

// A message from the client. Its content is captured when it is made.
class CSMessage : public IMessage {
public:
    int64_t clientTime;
    CSMessage();
    // The class name as the telemetry log shows it ("UlmNet.CSInitSession").
    virtual std::string FullName() const = 0;
    virtual engine::Json ToJsonObject() const = 0;
    virtual bool IsInitSession() const { return false; }
    // A copy of the same class.
    virtual std::shared_ptr<CSMessage> Clone() const = 0;
    // The fields with their values: the class's own first, then the inherited clientTime.
    virtual std::vector<MessageField> Fields() const = 0;
    // Reads a message object into the fields; throws std::invalid_argument when a value does
    // not fit its field.
    virtual void Read(const engine::Json& object) = 0;
    void Send(bool isImportant = false) const;
    ENGINE_FIELDS(clientTime)
};

namespace MessageJson {
struct FieldCollector {
    std::vector<MessageField>& out;
    template <class T>
    void operator()(const char* name, T& field) {
        if constexpr (std::is_same_v<T, std::string>) out.push_back({name, std::optional<std::string>(field)});
        else out.push_back({name, MessageFieldValue(field)});
    }
};
}  // namespace MessageJson

template <class Derived>
class CSMessageOf : public CSMessage {
public:
    engine::Json ToJsonObject() const override {
        Derived copy = static_cast<const Derived&>(*this);
        return MessageJson::Write(copy);
    }
    std::shared_ptr<CSMessage> Clone() const override { return std::make_shared<Derived>(static_cast<const Derived&>(*this)); }
    std::vector<MessageField> Fields() const override {
        Derived copy = static_cast<const Derived&>(*this);
        std::vector<MessageField> fields;
        MessageJson::FieldCollector all{fields};
        copy.Reflect(all);
        std::vector<MessageField> inherited;
        MessageJson::FieldCollector base{inherited};
        copy.CSMessage::Reflect(base);
        // The binary serialiser lists a class's own fields before those it inherits.
        std::rotate(fields.begin(), fields.begin() + static_cast<std::ptrdiff_t>(inherited.size()), fields.end());
        return fields;
    }
    void Read(const engine::Json& object) override {
        if (!object.is_object()) throw std::invalid_argument("the message is not a JSON object");
        MessageJson::Reader r{object};
        static_cast<Derived&>(*this).Reflect(r);
    }
};

class CSInitSession final : public CSMessageOf<CSInitSession> {
public:
    int code = -1;
    std::string gameId;
    std::optional<std::string> deviceId;
    std::string platform;
    std::string appVersion;
    std::string deviceName;
    std::string deviceOS;
    std::optional<std::string> fcmToken;
    std::string deviceModel;
    int screenWidth = 0;
    int screenHeight = 0;
    int systemMemorySize = 0;
    CSInitSession();
    std::string GetEvent() const override { return "cs_init_session"; }
    std::string FullName() const override { return "UlmNet.CSInitSession"; }
    bool IsInitSession() const override { return true; }
    ENGINE_FIELDS_WITH_BASE(CSMessage, code, gameId, deviceId, platform, appVersion, deviceName, deviceOS, fcmToken, deviceModel,
                            screenWidth, screenHeight, systemMemorySize)
};

class CSLevelLog final : public CSMessageOf<CSLevelLog> {
public:
    int level = 0;
    std::optional<std::string> difficulty;
    int duration = 0;
    std::optional<std::string> status;
    std::optional<std::string> where;
    CSLevelLog() = default;
    CSLevelLog(int level, std::string difficulty, int duration, std::string status, std::string where)
        : level(level), difficulty(std::move(difficulty)), duration(duration), status(std::move(status)), where(std::move(where)) {}
    std::string GetEvent() const override { return "cs_level_log"; }
    std::string FullName() const override { return "UlmNet.CSLevelLog"; }
    ENGINE_FIELDS_WITH_BASE(CSMessage, level, difficulty, duration, status, where)
};

class CSInAppLog final : public CSMessageOf<CSInAppLog> {
public:
    std::string productId, transactionId, purchaseToken, currencyCode, price, where;
    int level = 0;
    CSInAppLog(std::string productId, std::string transactionId, std::string purchaseToken, std::string currencyCode, std::string price,
               std::string where, int level)
        : productId(std::move(productId)), transactionId(std::move(transactionId)), purchaseToken(std::move(purchaseToken)),
          currencyCode(std::move(currencyCode)), price(std::move(price)), where(std::move(where)), level(level) {}
    std::string GetEvent() const override { return "cs_inapp_log"; }
    std::string FullName() const override { return "UlmNet.CSInAppLog"; }
    ENGINE_FIELDS_WITH_BASE(CSMessage, productId, transactionId, purchaseToken, currencyCode, price, where, level)
};

class CSResourceLog final : public CSMessageOf<CSResourceLog> {
public:
    std::string flowType, itemType, itemId, currency;
    int amount = 0, level = 0, valueBefore = 0, valueAfter = 0;
    std::map<std::string, std::string> detail;
    CSResourceLog(std::string flowType, std::string itemType, std::string itemId, std::string currency, int amount, int level,
                  int valueBefore, int valueAfter, std::map<std::string, std::string> detail)
        : flowType(std::move(flowType)), itemType(std::move(itemType)), itemId(std::move(itemId)), currency(std::move(currency)),
          amount(amount), level(level), valueBefore(valueBefore), valueAfter(valueAfter), detail(std::move(detail)) {}
    std::string GetEvent() const override { return "cs_resource_log"; }
    std::string FullName() const override { return "UlmNet.CSResourceLog"; }
    ENGINE_FIELDS_WITH_BASE(CSMessage, flowType, itemType, itemId, currency, amount, level, valueBefore, valueAfter, detail)
};

class CSAdLog final : public CSMessageOf<CSAdLog> {
public:
    std::string sessionId, type, adId, adSource, adName, adWhere;
    int level = 0;
    CSAdLog(std::string sessionId, std::string type, std::string adId, std::string adSource, std::string adName, std::string adWhere, int level)
        : sessionId(std::move(sessionId)), type(std::move(type)), adId(std::move(adId)), adSource(std::move(adSource)),
          adName(std::move(adName)), adWhere(std::move(adWhere)), level(level) {}
    std::string GetEvent() const override { return "cs_ad_log"; }
    std::string FullName() const override { return "UlmNet.CSAdLog"; }
    ENGINE_FIELDS_WITH_BASE(CSMessage, sessionId, type, adId, adSource, adName, adWhere, level)
};

class CSUpdateAdLog final : public CSMessageOf<CSUpdateAdLog> {
public:
    std::string sessionId, status;
    CSUpdateAdLog(std::string sessionId, std::string status) : sessionId(std::move(sessionId)), status(std::move(status)) {}
    std::string GetEvent() const override { return "cs_update_ad_log"; }
    std::string FullName() const override { return "UlmNet.CSUpdateAdLog"; }
    ENGINE_FIELDS_WITH_BASE(CSMessage, sessionId, status)
};

class CSLoadGameLog final : public CSMessageOf<CSLoadGameLog> {
public:
    int64_t timeLoadGame = 0;
    int level = 0;
    CSLoadGameLog(int64_t timeLoadGame, int level) : timeLoadGame(timeLoadGame), level(level) {}
    std::string GetEvent() const override { return "cs_load_game_log"; }
    std::string FullName() const override { return "UlmNet.CSLoadGameLog"; }
    ENGINE_FIELDS_WITH_BASE(CSMessage, timeLoadGame, level)
};

class CSSessionModeLog final : public CSMessageOf<CSSessionModeLog> {
public:
    std::string mode;
    int64_t startTime = 0, endTime = 0;
    int duration = 0, maxPassedLevel = 0;
    CSSessionModeLog(std::string mode, int64_t startTime, int64_t endTime, int duration, int maxPassedLevel)
        : mode(std::move(mode)), startTime(startTime), endTime(endTime), duration(duration), maxPassedLevel(maxPassedLevel) {}
    std::string GetEvent() const override { return "cs_session_mode_log"; }
    std::string FullName() const override { return "UlmNet.CSSessionModeLog"; }
    ENGINE_FIELDS_WITH_BASE(CSMessage, mode, startTime, endTime, duration, maxPassedLevel)
};

class CSFCMReceivedLog final : public CSMessageOf<CSFCMReceivedLog> {
public:
    std::string messageId, buttonClicked;
    bool gameRunning = false;
    CSFCMReceivedLog(std::string messageId, std::string buttonClicked, bool gameRunning)
        : messageId(std::move(messageId)), buttonClicked(std::move(buttonClicked)), gameRunning(gameRunning) {}
    std::string GetEvent() const override { return "cs_fcm_received_log"; }
    std::string FullName() const override { return "UlmNet.CSFCMReceivedLog"; }
    ENGINE_FIELDS_WITH_BASE(CSMessage, messageId, buttonClicked, gameRunning)
};

class CSSubscribeTopicRsp final : public CSMessageOf<CSSubscribeTopicRsp> {
public:
    std::optional<std::string> topicName;
    bool subscribe = false;
    bool success = false;
    CSSubscribeTopicRsp() = default;
    CSSubscribeTopicRsp(std::string topicName, bool subscribe, bool success) : topicName(std::move(topicName)), subscribe(subscribe), success(success) {}
    std::string GetEvent() const override { return "cs_subscribe_topic_rsp"; }
    std::string FullName() const override { return "UlmNet.CSSubscribeTopicRsp"; }
    ENGINE_FIELDS_WITH_BASE(CSMessage, topicName, subscribe, success)
};

// A message from the server, read from its JSON and then applied by OnData.
class SCMessage : public IMessage {
public:
    static constexpr int SUCCESS = 0;
    static constexpr int ERROR = 1;
    static constexpr const char* MESSAGE_SUCCESS = "Success";
    static constexpr const char* MESSAGE_ERROR = "Error";

    int status = 0;
    std::optional<std::string> message;
    int64_t timeServer = 0;
    std::optional<std::string> localTimeString;

    virtual std::string ToString() const { return FullName() + ": " + message.value_or(""); }
    virtual std::string FullName() const = 0;
    virtual void OnData() = 0;
    // False for a message that acts whatever it carries: its argument is not read at all.
    virtual bool ReadsArgument() const { return true; }
    // Throws std::invalid_argument when a value does not fit its field.
    virtual void Read(const engine::Json& object) = 0;
    virtual engine::Json ToJsonObject() const = 0;
    ENGINE_FIELDS(status, message, timeServer, localTimeString)
};

template <class Derived>
class SCMessageOf : public SCMessage {
public:
    void Read(const engine::Json& object) override {
        if (!object.is_object()) throw std::invalid_argument("the message is not a JSON object");
        MessageJson::Reader r{object};
        static_cast<Derived&>(*this).Reflect(r);
    }
    engine::Json ToJsonObject() const override {
        Derived copy = static_cast<const Derived&>(*this);
        return MessageJson::Write(copy);
    }
};

class SCInitSession final : public SCMessageOf<SCInitSession> {
public:
    int code = 0;
    std::string GetEvent() const override { return "sc_init_session"; }
    std::string FullName() const override { return "UlmNet.SCInitSession"; }
    void OnData() override;
    ENGINE_FIELDS_WITH_BASE(SCMessage, code)
};

class SCClientConfig final : public SCMessageOf<SCClientConfig> {
public:
    bool logAd = false, logLevel = false, logInapp = false, logResource = false, logTimeLoadGame = false, logSessionMode = false,
         updateAccount = false;
    std::string GetEvent() const override { return "sc_client_config"; }
    std::string FullName() const override { return "UlmNet.SCClientConfig"; }
    void OnData() override;
    ENGINE_FIELDS_WITH_BASE(SCMessage, logAd, logLevel, logInapp, logResource, logTimeLoadGame, logSessionMode, updateAccount)
};

class SCRemoteConfig final : public SCMessageOf<SCRemoteConfig> {
public:
    std::optional<RemoteConfigData> remoteConfigData;
    engine::Json mapKeyValue = engine::Json::object();
    std::string GetEvent() const override { return "sc_remote_config"; }
    std::string FullName() const override { return "UlmNet.SCRemoteConfig"; }
    void OnData() override;
    ENGINE_FIELDS_WITH_BASE(SCMessage, remoteConfigData, mapKeyValue)
};

class SCAdLog final : public SCMessageOf<SCAdLog> {
public:
    std::optional<std::string> sessionId;
    std::string GetEvent() const override { return "sc_ad_log"; }
    std::string FullName() const override { return "UlmNet.SCAdLog"; }
    void OnData() override {}
    ENGINE_FIELDS_WITH_BASE(SCMessage, sessionId)
};

#define ULMNET_EMPTY_SC(Class, Event, Name)                                 \
    class Class final : public SCMessageOf<Class> {                         \
    public:                                                                 \
        std::string GetEvent() const override { return Event; }            \
        std::string FullName() const override { return Name; }             \
        void OnData() override {}                                          \
        ENGINE_NO_FIELDS(SCMessage)                                         \
    };
ULMNET_EMPTY_SC(SCLoadGameLog, "sc_load_game_log", "UlmNet.SCLoadGameLog")
ULMNET_EMPTY_SC(SCSessionModeLog, "sc_session_mode_log", "UlmNet.SCSessionModeLog")
ULMNET_EMPTY_SC(SCUpdateAdLog, "sc_update_ad_log", "UlmNet.SCUpdateAdLog")
#undef ULMNET_EMPTY_SC

// The server's switches for each kind of telemetry log; on until the server says otherwise.
struct LogConfig {
    static inline bool LogAds = true;
    static inline bool LogLevel = true;
    static inline bool LogInApp = true;
    static inline bool LogResource = true;
    static inline bool LogTimeLoadGame = true;
    static inline bool LogSessionMode = true;
    static inline bool UpdateAccount = true;
    static void Reset();
};

namespace CoreEvents {
inline constexpr const char* CS_INIT_SESSION = "cs_init_session";
inline constexpr const char* SC_INIT_SESSION = "sc_init_session";
inline constexpr const char* CS_UPDATE_ACCOUNT = "cs_update_account";
inline constexpr const char* SC_UPDATE_ACCOUNT_RSP = "sc_update_account_rsp";
inline constexpr const char* SC_CLIENT_CONFIG = "sc_client_config";
inline constexpr const char* CS_LEVEL_LOG = "cs_level_log";
inline constexpr const char* CS_INAPP_LOG = "cs_inapp_log";
inline constexpr const char* CS_RESOURCE_LOG = "cs_resource_log";
inline constexpr const char* CS_AD_LOG = "cs_ad_log";
inline constexpr const char* SC_AD_LOG = "sc_ad_log";
inline constexpr const char* CS_SESSION_MODE_LOG = "cs_session_mode_log";
inline constexpr const char* SC_SESSION_MODE_LOG = "sc_session_mode_log";
inline constexpr const char* CS_UPDATE_AD_LOG = "cs_update_ad_log";
inline constexpr const char* SC_UPDATE_AD_LOG = "sc_update_ad_log";
inline constexpr const char* CS_LOAD_GAME_LOG = "cs_load_game_log";
inline constexpr const char* SC_LOAD_GAME_LOG = "sc_load_game_log";
inline constexpr const char* CS_FORCE_UPDATE_VERSION = "cs_force_update_version";
inline constexpr const char* SC_FORCE_UPDATE_VERSION = "sc_force_update_version";
inline constexpr const char* CS_FORCE_CLOSE = "cs_force_close";
inline constexpr const char* SC_FORCE_CLOSE = "sc_force_close";
inline constexpr const char* SC_SUBSCRIBE_TOPIC = "sc_subscribe_topic";
inline constexpr const char* CS_SUBSCRIBE_TOPIC_RSP = "cs_subscribe_topic_rsp";
}  // namespace CoreEvents

// Every server message class, by its event name (the client registers one handler each).
struct ServerMessageType {
    std::string event;
    std::unique_ptr<SCMessage> (*create)();
};
const std::vector<ServerMessageType>& ServerMessageTypes();
// A fresh message of `type` read from the raw text of its event's JSON array (the argument after
// the name). Throws std::invalid_argument, with a short message, when there is no argument or
// the text or the argument cannot be read. A message that does not read its argument is made
// whatever the text holds.
std::unique_ptr<SCMessage> ReadServerEvent(const ServerMessageType& type, std::string_view rawArray);

// Every client message class, by its full name (the important-message queue file names them).
struct ClientMessageType {
    std::string fullName;
    std::shared_ptr<CSMessage> (*create)();
};
const std::vector<ClientMessageType>& ClientMessageTypes();

}  // namespace UlmNet

class CSForceClose final : public UlmNet::CSMessageOf<CSForceClose> {
public:
    std::string GetEvent() const override { return "cs_force_close"; }
    std::string FullName() const override { return "CSForceClose"; }
    ENGINE_NO_FIELDS(UlmNet::CSMessage)
};

class CSForceUpdateVersion final : public UlmNet::CSMessageOf<CSForceUpdateVersion> {
public:
    std::string GetEvent() const override { return "cs_force_update_version"; }
    std::string FullName() const override { return "CSForceUpdateVersion"; }
    ENGINE_NO_FIELDS(UlmNet::CSMessage)
};

class SCForceClose final : public UlmNet::SCMessageOf<SCForceClose> {
public:
    std::string GetEvent() const override { return "sc_force_close"; }
    std::string FullName() const override { return "SCForceClose"; }
    bool ReadsArgument() const override { return false; }
    void OnData() override;
    ENGINE_NO_FIELDS(UlmNet::SCMessage)
};

class SCForceUpdateVersion final : public UlmNet::SCMessageOf<SCForceUpdateVersion> {
public:
    std::string GetEvent() const override { return "sc_force_update_version"; }
    std::string FullName() const override { return "SCForceUpdateVersion"; }
    void OnData() override {}
    ENGINE_NO_FIELDS(UlmNet::SCMessage)
};

// Records nothing uses yet.
struct ExtClientData {};
struct ExtConfigData {};
struct ExtEvents {};
struct ExtServerData {
    bool blacklist = false;
    bool whitelist = false;
    bool reset = false;
    ENGINE_FIELDS(blacklist, whitelist, reset)
};
