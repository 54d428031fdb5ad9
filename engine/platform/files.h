#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

// The file operations that stored progress goes through: whole-file reads, whole-file
// replacement that never writes through a planted link, and keeping unreadable files aside.
namespace engine::files {

// How many kept-aside files of one file stay; older ones are deleted.
inline constexpr int kKeptAside = 5;

// The path with `suffix` added to its file name ("prefs.db" + "-wal").
std::filesystem::path WithSuffix(const std::filesystem::path& p, std::string_view suffix);

// All bytes of the file. Throws std::runtime_error naming the file and the reason.
std::vector<uint8_t> ReadAll(const std::filesystem::path& file);

// Replaces the file whole. The bytes go to "<file>.tmp" in the same folder, created afresh (a
// leftover entry of that name, link or file, is removed first, never written through), are
// flushed to the disk and renamed over the file: the file is the old one or the whole new one.
// beforeReplace runs between the two steps; a throw there stops the replacement. On any failure
// the temporary is gone and std::runtime_error (or what beforeReplace threw) is thrown.
void Replace(const std::filesystem::path& file, std::span<const uint8_t> bytes,
             const std::function<void(const std::filesystem::path& temporary)>& beforeReplace = {});

// Moves the file out of the way as "<file>.corrupt-<n>", n one above the highest number in use,
// so a higher number is always a newer file. Side files that exist (suffixes such as "-wal") go
// with it under the same number. Then only the newest kKeptAside numbers are kept. Returns the
// new name; throws std::filesystem::filesystem_error when the file cannot be moved.
std::filesystem::path KeepAside(const std::filesystem::path& file, std::initializer_list<std::string_view> sideSuffixes = {});

// As KeepAside, but copies: the file itself stays as it is.
std::filesystem::path KeepCopy(const std::filesystem::path& file);

}  // namespace engine::files
