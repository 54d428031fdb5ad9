#pragma once
#include <optional>
#include <string>

namespace UlmNet {

// The telemetry identity of this installation, cached in memory and mirrored in the preference
// store. Reads consult the store only while the cached value is still absent (or -1).
class AccountManager {
public:
    static constexpr const char* KeyDeviceId = "mvsdk_key_device_id";
    static constexpr const char* KeyCode = "mvsdk_key_code";
    static constexpr const char* KeyFcmToken = "mvsdk_key_fcm_token";
    static constexpr const char* KeyCountry = "mvsdk_key_country";

    static AccountManager& Instance();

    std::optional<std::string> DeviceId();
    void setDeviceId(const std::string& value);
    std::optional<std::string> FcmToken();
    void setFcmToken(const std::string& value);
    std::optional<std::string> Country();
    void setCountry(const std::string& value);
    int Code();
    void setCode(int value);
    // "ios" on the iPhone player, else "android".
    std::string Platform() const;

private:
    std::optional<std::string> _deviceId;
    std::optional<std::string> _fcmToken;
    int _code = -1;
    std::optional<std::string> _country;
};

}  // namespace UlmNet
