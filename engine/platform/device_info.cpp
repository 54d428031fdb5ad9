/*
 * Answers questions about the machine and the local clock by asking the system on each call, with
 * a fixed fallback where a system query fails. The one piece of shared state is the replaceable
 * advertising-id provider, which is read and written under a mutex. Without a provider, a request
 * for the identifier is refused and its callback is dropped.
 */
#include "engine/platform/device_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>

#include "engine/core/reset.h"

namespace engine::DeviceInfo {

namespace {
std::mutex providerMutex;
std::function<bool(AdvertisingIdCallback)> provider;
// Gives ResetHook a function that clears the provider under the lock. It is declared after the
// mutex and the provider, so both exist before it is constructed.
const ResetHook resetProvider([] {
    std::lock_guard lock(providerMutex);
    provider = nullptr;
});

// Uses localtime_r, which fills the caller's struct, so concurrent calls share no static buffer.
std::tm LocalNow(std::time_t* out = nullptr) {
    const std::time_t now = std::time(nullptr);
    if (out) *out = now;
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm;
}
}  // namespace

std::string deviceName() {
    // The buffer is zeroed and its last byte is withheld from gethostname, so the text is
    // terminated even if a long name is cut.
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0 || buf[0] == 0) return "localhost";
    return buf;
}

std::string operatingSystem() {
    utsname u{};
    if (uname(&u) != 0) return "Linux";
    return std::string(u.sysname) + " " + u.release;
}

std::string deviceModel() {
    utsname u{};
    if (uname(&u) != 0) return "PC";
    return std::string("PC ") + u.machine;
}

int systemMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || size <= 0) return 0;
    // The product is formed in long long before dividing: 4194304 pages of 4096 bytes give 16384
    // MB.
    return static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024));
}

std::string systemLanguage() {
    static const std::map<std::string, std::string> names = {
        {"af", "Afrikaans"}, {"ar", "Arabic"},    {"eu", "Basque"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},
        {"ca", "Catalan"},   {"zh", "Chinese"},   {"cs", "Czech"},      {"da", "Danish"},     {"nl", "Dutch"},
        {"en", "English"},   {"et", "Estonian"},  {"fo", "Faroese"},    {"fi", "Finnish"},    {"fr", "French"},
        {"de", "German"},    {"el", "Greek"},     {"he", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
        {"id", "Indonesian"}, {"it", "Italian"},  {"ja", "Japanese"},   {"ko", "Korean"},     {"lv", "Latvian"},
        {"lt", "Lithuanian"}, {"nb", "Norwegian"}, {"no", "Norwegian"}, {"pl", "Polish"},     {"pt", "Portuguese"},
        {"ro", "Romanian"},  {"ru", "Russian"},   {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"}, {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
        {"uk", "Ukrainian"}, {"vi", "Vietnamese"}, {"hi", "Hindi"}};
    // Locale variables in their order of precedence. The first one that is set and not empty
    // decides, even if its language is not in the table: LC_ALL=C gives "Unknown" without a look
    // at LANG.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(var);
        if (!v || !*v) continue;
        const std::string value(v);
        // Only the two-letter language code counts, so "de_AT.UTF-8" is looked up as "de".
        auto it = names.find(value.substr(0, 2));
        return it == names.end() ? "Unknown" : it->second;
    }
    return "Unknown";
}

std::string applicationIdentifier() { return "com.cellbound.game"; }

int utcOffsetHours() {
    const std::tm tm = LocalNow();
    return static_cast<int>(tm.tm_gmtoff / 3600);
}

int64_t localClockMilliseconds() {
    const auto now = std::chrono::system_clock::now();
    const auto utcMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    // Derived from the same clock reading as utcMs, so the offset belongs to that very moment. At
    // UTC+2, tm_gmtoff is 7200 and 7200000 ms are added.
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    std::tm tm{};
    localtime_r(&t, &tm);
    return utcMs + static_cast<int64_t>(tm.tm_gmtoff) * 1000;
}

std::string localDateTimeText() {
    const std::tm tm = LocalNow();
    // Hours 0 and 12 both show as 12, and 13 shows as 1; AM or PM below tells them apart.
    const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d/%d/%d %d:%02d:%02d %s", tm.tm_mon + 1, tm.tm_mday, tm.tm_year + 1900, hour12, tm.tm_min,
                  tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM");
    return buf;
}

bool RequestAdvertisingIdentifier(AdvertisingIdCallback callback) {
    std::function<bool(AdvertisingIdCallback)> p;
    {
        std::lock_guard lock(providerMutex);
        // The provider is copied and then called with the lock released, so it may call
        // SetAdvertisingIdProvider itself without deadlocking on this non-recursive mutex.
        p = provider;
    }
    if (!p) return false;  // no advertising identifier on the desktop
    return p(std::move(callback));
}

void SetAdvertisingIdProvider(std::function<bool(AdvertisingIdCallback)> p) {
    std::lock_guard lock(providerMutex);
    provider = std::move(p);
}

}  // namespace engine::DeviceInfo
