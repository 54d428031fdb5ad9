#pragma once
#include <cstdint>
#include <functional>
#include <string>

// What the device says about itself, for telemetry. Desktop values come from the system
// (uname, hostname, sysconf, LANG); tests may replace the advertising-id provider.
namespace engine::DeviceInfo {

std::string deviceName();
std::string operatingSystem();
std::string deviceModel();
int systemMemorySize();  // MB
// The system language by its English name ("English", "French", ...); "Unknown" otherwise.
std::string systemLanguage();
// The application's package id.
std::string applicationIdentifier();

// The whole-hours part of the local UTC offset now (+5:30 gives 5, -3:30 gives -3).
int utcOffsetHours();
// Milliseconds from 1970-01-01 00:00 to the local wall-clock reading now, both read as plain
// clock times, so the UTC offset is part of the value.
int64_t localClockMilliseconds();
// The local date and time as "M/D/YYYY h:mm:ss AM" (the form log lines carry).
std::string localDateTimeText();

// Asks for the advertising identifier. The answer comes on the main thread; false when the
// device cannot give one at all (the desktop), in which case the callback is never called.
using AdvertisingIdCallback = std::function<void(const std::string& advertisingId, bool trackingEnabled, const std::string& error)>;
bool RequestAdvertisingIdentifier(AdvertisingIdCallback callback);
// Null restores the desktop provider, which refuses.
void SetAdvertisingIdProvider(std::function<bool(AdvertisingIdCallback)> provider);

}  // namespace engine::DeviceInfo
