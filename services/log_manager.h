/*
 * Offers static calls that each report one kind of game event, with no object to create. The ad
 * calls share one stored session id: LogAds makes it and UpdateLogAds then reports how that ad
 * went, so LogAds has to come first.
 */
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>

namespace UlmNet {
// The logs carry the text that Name() gives in the source file, not these numbers; a new value
// needs a case there, or it is logged as empty.
enum class LevelDifficulty { Easy = 0, Normal = 1, Hard = 2 };
enum class PassLevelStatus { Fail = 0, Pass = 1, FailAfterPassed = 2, Repass = 3 };
// Any value other than RewardedVideo is logged as Interstitial.
enum class AdsType { RewardedVideo = 0, Interstitial = 1 };
enum class AdsStatus { Open = 0, Fail = 1, Success = 2 };
}  // namespace UlmNet

// The game's entry to the telemetry logs, each kind under the server's switch.
class LogManager {
public:
    static void LogLevel(int level, UlmNet::LevelDifficulty difficulty, int duration, UlmNet::PassLevelStatus status, const std::string& where = "");
    static void LogInApp(const std::string& productId, const std::string& transactionId, const std::string& purchaseToken,
                         const std::string& currencyCode, const std::string& price, const std::string& where = "", int level = 0);
    static void LogResource(const std::string& flowType, const std::string& itemType, const std::string& itemId, const std::string& currency,
                            int amount, int level, int valueBefore, int valueAfter, const std::map<std::string, std::string>& detail);
    static void LogAds(UlmNet::AdsType type, const std::string& adId, const std::string& adSource, const std::string& adName,
                       const std::string& adWhere, int level);
    static void UpdateLogAds(UlmNet::AdsStatus status);
    static void LogTimeLoadGame(int64_t timeLoadGame, int level);
    static void LogSessionMode(const std::string& mode, int64_t startTime, int64_t endTime, int duration, int maxPassedLevel);

    // The last ad session's id (all zero before the first LogAds).
    static std::array<uint8_t, 16>& _adsSessionId();
    // Gives 36 characters: 32 lowercase hex digits and 4 dashes.
    static std::string GuidText(const std::array<uint8_t, 16>& guid);
};
