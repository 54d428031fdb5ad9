/*
 * Keeps one lazily created AccountManager and answers reads from memory first, then from
 * PlayerPrefs. Setters write both at once, so a later read needs no store access.
 */
#include "services/account_manager.h"

#include <memory>

#include "engine/core/application.h"
#include "engine/core/reset.h"
#include "engine/store/prefs.h"

namespace UlmNet {

namespace {
std::unique_ptr<AccountManager>& Slot() {
    static std::unique_ptr<AccountManager> instance;
    // Registered once, on the first call. A reset drops the instance with its cached values, and
    // the next Instance() makes one that reads the store again.
    static const engine::ResetHook reset([] { instance.reset(); });
    return instance;
}

std::optional<std::string> LazyText(std::optional<std::string>& cached, const char* key) {
    // A missing key leaves the cache empty, so the next read asks the store again and the caller
    // gets no value rather than an empty string.
    if (!cached && engine::PlayerPrefs::HasKey(key)) cached = engine::PlayerPrefs::GetString(key);
    return cached;
}
}  // namespace

AccountManager& AccountManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<AccountManager>();
    return *slot;
}

std::optional<std::string> AccountManager::DeviceId() { return LazyText(_deviceId, KeyDeviceId); }
void AccountManager::setDeviceId(const std::string& value) {
    _deviceId = value;
    engine::PlayerPrefs::SetString(KeyDeviceId, value);
}

std::optional<std::string> AccountManager::FcmToken() { return LazyText(_fcmToken, KeyFcmToken); }
void AccountManager::setFcmToken(const std::string& value) {
    _fcmToken = value;
    engine::PlayerPrefs::SetString(KeyFcmToken, value);
}

std::optional<std::string> AccountManager::Country() { return LazyText(_country, KeyCountry); }
void AccountManager::setCountry(const std::string& value) {
    _country = value;
    engine::PlayerPrefs::SetString(KeyCountry, value);
}

int AccountManager::Code() {
    // -1 stands for not loaded yet; any other code, once read or set, is not looked up again.
    if (_code == -1 && engine::PlayerPrefs::HasKey(KeyCode)) _code = engine::PlayerPrefs::GetInt(KeyCode, -1);
    return _code;
}
void AccountManager::setCode(int value) {
    _code = value;
    engine::PlayerPrefs::SetInt(KeyCode, value);
}

std::string AccountManager::Platform() const { return engine::Application::platform() == "IPhonePlayer" ? "ios" : "android"; }

}  // namespace UlmNet
