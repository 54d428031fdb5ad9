#include "services/remote_config.h"

#include "engine/core/reset.h"
#include "engine/store/prefs.h"
#include "services/messages.h"

namespace UlmNet {

namespace {
std::optional<RemoteConfigData>& Cached() {
    static std::optional<RemoteConfigData> data;
    static const engine::ResetHook reset([] { data.reset(); });
    return data;
}
}  // namespace

RemoteConfigData RemoteConfigManager::Config() {
    auto& cached = Cached();
    if (!cached) {
        if (engine::PlayerPrefs::HasKey(REMOTE_CONFIG_KEY)) {
            // Read as strictly as the server's messages: a value that does not fit (a number out of
            // range among them) makes the entry unreadable, and the default replaces it.
            try {
                RemoteConfigData data;
                MessageJson::Read("remoteConfigData", engine::ParseJson(engine::PlayerPrefs::GetString(REMOTE_CONFIG_KEY)), data);
                cached = data;
            } catch (const std::exception&) {
                cached.reset();
            }
        }
        if (!cached) SetConfig(RemoteConfigData{});
    }
    return *cached;
}

void RemoteConfigManager::SetConfig(const RemoteConfigData& value) {
    Cached() = value;
    engine::PlayerPrefs::SetString(REMOTE_CONFIG_KEY, engine::JsonUtility::ToJson(value));
}

}  // namespace UlmNet
