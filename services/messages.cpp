#include "services/messages.h"

#include "engine/core/application.h"
#include "engine/core/reset.h"
#include "engine/platform/device_info.h"
#include "services/account_manager.h"
#include "services/net_manager.h"

namespace UlmNet {

namespace MessageJson {

std::string MaskSecret(const std::string& text) {
    if (text.size() <= 4) return "***";
    return text.substr(0, 2) + "***" + text.substr(text.size() - 2);
}

engine::Json Masked(const engine::Json& message) {
    static const char* secrets[] = {"code", "deviceId", "fcmToken", "purchaseToken", "transactionId"};
    engine::Json out = message;
    if (!out.is_object()) return out;
    for (const char* key : secrets) {
        auto it = out.find(key);
        if (it == out.end() || it->is_null()) continue;
        if (it->is_string()) *it = MaskSecret(it->get<std::string>());
        else *it = "***";
    }
    return out;
}

}  // namespace MessageJson

CSMessage::CSMessage() : clientTime(engine::DeviceInfo::localClockMilliseconds()) {}

void CSMessage::Send(bool isImportant) const { NetManager::Instance().Send(GetEvent(), *this, isImportant); }

CSInitSession::CSInitSession() {
    AccountManager& account = AccountManager::Instance();
    code = account.Code();
    gameId = engine::DeviceInfo::applicationIdentifier();
    deviceId = account.DeviceId();
    platform = account.Platform();
    appVersion = engine::Application::version();
    deviceName = engine::DeviceInfo::deviceName();
    deviceOS = engine::DeviceInfo::operatingSystem();
    fcmToken = account.FcmToken();
    deviceModel = engine::DeviceInfo::deviceModel();
    screenWidth = engine::Screen::width();
    screenHeight = engine::Screen::height();
    systemMemorySize = engine::DeviceInfo::systemMemorySize();
}

void SCInitSession::OnData() {
    AccountManager::Instance().setCode(code);
    NetManager::Instance().StartSession();
}

void SCClientConfig::OnData() {
    LogConfig::LogAds = logAd;
    LogConfig::LogLevel = logLevel;
    LogConfig::LogInApp = logInapp;
    LogConfig::LogResource = logResource;
    LogConfig::LogTimeLoadGame = logTimeLoadGame;
    LogConfig::LogSessionMode = logSessionMode;
    LogConfig::UpdateAccount = updateAccount;
}

void SCRemoteConfig::OnData() {
    if (!remoteConfigData) return;
    RemoteConfigData data = *remoteConfigData;
    DictionaryUtils::Decode(data, mapKeyValue);
    RemoteConfigManager::SetConfig(data);
}

void LogConfig::Reset() {
    LogAds = LogLevel = LogInApp = LogResource = LogTimeLoadGame = LogSessionMode = UpdateAccount = true;
}

namespace {
const engine::ResetHook resetLogConfig([] { LogConfig::Reset(); });

template <class T>
std::unique_ptr<SCMessage> Make() {
    return std::make_unique<T>();
}
}  // namespace

const std::vector<ServerMessageType>& ServerMessageTypes() {
    static const std::vector<ServerMessageType> types = [] {
        std::vector<ServerMessageType> out;
        for (auto create : {&Make<SCInitSession>, &Make<SCClientConfig>, &Make<SCRemoteConfig>, &Make<SCAdLog>, &Make<SCLoadGameLog>,
                            &Make<SCSessionModeLog>, &Make<SCUpdateAdLog>, &Make<SCForceClose>, &Make<SCForceUpdateVersion>}) {
            out.push_back({create()->GetEvent(), create});
        }
        return out;
    }();
    return types;
}

const std::vector<ClientMessageType>& ClientMessageTypes() {
    // Blank messages: reading a stored one fills every field.
    static const std::vector<ClientMessageType> types = [] {
        using Create = std::shared_ptr<CSMessage> (*)();
        const Create creates[] = {
            [] () -> std::shared_ptr<CSMessage> { return std::make_shared<CSInitSession>(); },
            [] () -> std::shared_ptr<CSMessage> { return std::make_shared<CSLevelLog>(); },
            [] () -> std::shared_ptr<CSMessage> { return std::make_shared<CSInAppLog>("", "", "", "", "", "", 0); },
            [] () -> std::shared_ptr<CSMessage> { return std::make_shared<CSResourceLog>("", "", "", "", 0, 0, 0, 0, std::map<std::string, std::string>{}); },
            [] () -> std::shared_ptr<CSMessage> { return std::make_shared<CSAdLog>("", "", "", "", "", "", 0); },
            [] () -> std::shared_ptr<CSMessage> { return std::make_shared<CSUpdateAdLog>("", ""); },
            [] () -> std::shared_ptr<CSMessage> { return std::make_shared<CSLoadGameLog>(0, 0); },
            [] () -> std::shared_ptr<CSMessage> { return std::make_shared<CSSessionModeLog>("", 0, 0, 0, 0); },
            [] () -> std::shared_ptr<CSMessage> { return std::make_shared<CSFCMReceivedLog>("", "", false); },
            [] () -> std::shared_ptr<CSMessage> { return std::make_shared<CSSubscribeTopicRsp>(); },
            [] () -> std::shared_ptr<CSMessage> { return std::make_shared<CSForceClose>(); },
            [] () -> std::shared_ptr<CSMessage> { return std::make_shared<CSForceUpdateVersion>(); },
        };
        std::vector<ClientMessageType> out;
        for (Create create : creates) out.push_back({create()->FullName(), create});
        return out;
    }();
    return types;
}

std::unique_ptr<SCMessage> ReadServerEvent(const ServerMessageType& type, std::string_view rawArray) {
    std::unique_ptr<SCMessage> message = type.create();
    if (!message->ReadsArgument()) return message;
    const engine::Json array = engine::ParseJson(rawArray);
    if (!array.is_array() || array.size() < 2) throw std::invalid_argument("the event carries no message");
    message->Read(array[1]);
    return message;
}

}  // namespace UlmNet

void SCForceClose::OnData() { engine::Application::Quit(); }
