/*
 * Each log call checks its own LogConfig flag first. When the flag is off it writes a warning and
 * returns without building a message; otherwise it turns enums and ids into text, builds one
 * message and sends it. The two ad calls are linked: LogAds draws a new session id and stores it,
 * and UpdateLogAds sends a status under that stored id, so the status belongs to the latest
 * LogAds.
 */
#include "services/log_manager.h"

#include <cctype>
#include <random>

#include "engine/core/reset.h"
#include "engine/log/log.h"
#include "services/messages.h"

namespace {

std::string Lower(std::string s) {
    // tolower is undefined for negative values other than EOF, which a plain char can hold, hence
    // the step through unsigned char.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

const char* Name(UlmNet::LevelDifficulty d) {
    switch (d) {
        case UlmNet::LevelDifficulty::Easy: return "Easy";
        case UlmNet::LevelDifficulty::Normal: return "Normal";
        case UlmNet::LevelDifficulty::Hard: return "Hard";
    }
    // Reached only by a value outside the enum, which is then logged as an empty text.
    return "";
}
const char* Name(UlmNet::PassLevelStatus s) {
    switch (s) {
        case UlmNet::PassLevelStatus::Fail: return "Fail";
        case UlmNet::PassLevelStatus::Pass: return "Pass";
        case UlmNet::PassLevelStatus::FailAfterPassed: return "FailAfterPassed";
        case UlmNet::PassLevelStatus::Repass: return "Repass";
    }
    return "";
}
const char* Name(UlmNet::AdsType t) { return t == UlmNet::AdsType::RewardedVideo ? "RewardedVideo" : "Interstitial"; }
const char* Name(UlmNet::AdsStatus s) {
    switch (s) {
        case UlmNet::AdsStatus::Open: return "Open";
        case UlmNet::AdsStatus::Fail: return "Fail";
        case UlmNet::AdsStatus::Success: return "Success";
    }
    return "";
}

}  // namespace

std::array<uint8_t, 16>& LogManager::_adsSessionId() {
    static std::array<uint8_t, 16> id{};
    // An engine reset puts the id back to all zeros, so an ad session does not carry over.
    static const engine::ResetHook reset([] { id = {}; });
    return id;
}

std::string LogManager::GuidText(const std::array<uint8_t, 16>& g) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < 16; ++i) {
        // Dashes go before bytes 4, 6, 8 and 10, giving groups of 8-4-4-4-12 digits. A byte is
        // written high half first, so 0x4B becomes 4b.
        if (i == 4 || i == 6 || i == 8 || i == 10) out += '-';
        out += hex[g[i] >> 4];
        out += hex[g[i] & 15];
    }
    return out;
}

void LogManager::LogLevel(int level, UlmNet::LevelDifficulty difficulty, int duration, UlmNet::PassLevelStatus status, const std::string& where) {
    if (!UlmNet::LogConfig::LogLevel) return engine::Log::Warning("Server Config Turn Off Log Level");
    // Both names go out in lower case, so FailAfterPassed is sent as failafterpassed.
    UlmNet::CSLevelLog(level, Lower(Name(difficulty)), duration, Lower(Name(status)), where).Send();
}

void LogManager::LogInApp(const std::string& productId, const std::string& transactionId, const std::string& purchaseToken,
                          const std::string& currencyCode, const std::string& price, const std::string& where, int level) {
    if (!UlmNet::LogConfig::LogInApp) return engine::Log::Warning("Server Config Turn Off Log In-App");
    UlmNet::CSInAppLog(productId, transactionId, purchaseToken, currencyCode, price, where, level).Send();
}

void LogManager::LogResource(const std::string& flowType, const std::string& itemType, const std::string& itemId, const std::string& currency,
                             int amount, int level, int valueBefore, int valueAfter, const std::map<std::string, std::string>& detail) {
    if (!UlmNet::LogConfig::LogResource) return engine::Log::Warning("Server Config Turn Off Log Resource");
    // The currency keeps the caller's case, unlike the three texts before it.
    UlmNet::CSResourceLog(Lower(flowType), Lower(itemType), Lower(itemId), currency, amount, level, valueBefore, valueAfter, detail).Send();
}

void LogManager::LogAds(UlmNet::AdsType type, const std::string& adId, const std::string& adSource, const std::string& adName,
                        const std::string& adWhere, int level) {
    if (!UlmNet::LogConfig::LogAds) return engine::Log::Warning("Server Config Turn Off Log Ads");
    // A version-4 random id.
    static std::mt19937_64 rng{std::random_device{}()};
    auto& id = _adsSessionId();
    // Each byte keeps the low 8 bits of a fresh 64-bit draw.
    for (auto& b : id) b = static_cast<uint8_t>(rng());
    // The high half of byte 6 becomes the version number: 0xAB turns into 0x4B.
    id[6] = static_cast<uint8_t>((id[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 become binary 10, the standard variant: 0xFF turns into 0xBF.
    id[8] = static_cast<uint8_t>((id[8] & 0x3F) | 0x80);
    UlmNet::CSAdLog(GuidText(id), Name(type), adId, adSource, adName, adWhere, level).Send();
}

void LogManager::UpdateLogAds(UlmNet::AdsStatus status) {
    if (!UlmNet::LogConfig::LogAds) return engine::Log::Warning("Server Config Turn Off Log Ads");
    UlmNet::CSUpdateAdLog(GuidText(_adsSessionId()), Name(status)).Send();
}

void LogManager::LogTimeLoadGame(int64_t timeLoadGame, int level) {
    if (!UlmNet::LogConfig::LogTimeLoadGame) return engine::Log::Warning("Server Config Turn Off Log Time Load Game");
    UlmNet::CSLoadGameLog(timeLoadGame, level).Send();
}

void LogManager::LogSessionMode(const std::string& mode, int64_t startTime, int64_t endTime, int duration, int maxPassedLevel) {
    if (!UlmNet::LogConfig::LogSessionMode) return engine::Log::Warning("Server Config Turn Off Log Session Mode");
    UlmNet::CSSessionModeLog(mode, startTime, endTime, duration, maxPassedLevel).Send();
}
