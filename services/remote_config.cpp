#include "services/remote_config.h"

#include "engine/core/reset.h"
#include "engine/store/prefs.h"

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
            try {
                cached = engine::JsonUtility::FromJson<RemoteConfigData>(engine::PlayerPrefs::GetString(REMOTE_CONFIG_KEY));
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
