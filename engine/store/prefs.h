#pragma once
#include <filesystem>
#include <string>

namespace engine {

// The key-value preference store: typed entries (int, float, string) in one SQLite table.
//
// - Until Open (and again after Close or a reset) the store is an in-memory database, so tests
//   and tools work without a file. Open replaces it; entries set before Open are not carried over.
// - Every Set is committed at once (WAL journal, full sync), so a crash loses nothing; Save only
//   folds the journal into the main file.
// - A Get of a missing key, or of a key stored with another type, gives the default.
// - A file that is not a usable database (garbage, corrupt, read-only, foreign table layout) is
//   kept next to itself as "<name>.corrupt-<n>" (with its -wal, -shm and -journal files) and a
//   fresh store is made at the path; the error log names both. A file that cannot be reached for
//   other reasons (folder cannot be made, path is a folder, locked or I/O error) is left as it
//   is. When no file store can be had, the store stays in memory and Open returns false.
// - Thread-safe: one lock around the connection.
class PlayerPrefs {
public:
    static bool Open(const std::filesystem::path& file);
    static void Close();
    // The open file, or empty while the store is in memory.
    static std::filesystem::path Path();

    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
};

}  // namespace engine
