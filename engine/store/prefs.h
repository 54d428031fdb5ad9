#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// The key-value preference store: typed entries (int, float, string) in one SQLite table.
//
// - Every entry is held in memory; a Get never touches the disk and sees every Set before it.
// - The sets of one frame are one transaction: Commit, run by the frame loop at the very end of
//   every frame, writes them together (WAL journal, synchronous NORMAL), so a purchase's money and
//   board land together or not at all. A crash of the process keeps every committed frame. A
//   power loss or system crash can roll back the frames of about the last second: the store
//   makes its commits durable (a checkpoint, which syncs the journal and the file) on a thread
//   of its own about once a second while entries change, and at once on Save, Close, application
//   pause and quit. The file itself is never left damaged.
// - Until Open (and again after Close or a reset) the store is in memory only, so tests and
//   tools work without a file. Open replaces it; entries set before Open are not carried over.
// - A Get of a missing key, or of a key stored with another type, gives the default. Values are
//   read by their type code, whatever form SQLite kept them in ("12" in a column declared TEXT
//   reads as the int 12); a table whose columns are declared otherwise than the store's own is
//   rebuilt in the store's layout at open, keeping every entry.
// - A file that is not a usable database (garbage, corrupt, a table without the store's
//   columns) is kept next to itself as "<name>.corrupt-<n>" (with its -wal, -shm and -journal
//   files) and a fresh store is made at the path; the error log names both. A healthy file that
//   cannot be written (read-only file or folder) is read, never moved, and a warning says that
//   nothing will be stored. So is a healthy file whose journal files cannot be used (a folder or
//   a link at "<name>-wal", or -wal and -shm that another user's run left unreadable): it is
//   read as it stands, without them, and the warning names what is in the way. A file that cannot
//   be reached for other reasons (folder cannot be made, path is a folder, locked or I/O error)
//   is left as it is and the store stays in memory; only a file that is itself not a usable
//   database is ever moved.
// - A change that cannot be stored (no writable file although one was asked for, disk full, I/O
//   error) is reported to StorageHealth; the change stays in memory for the rest of the run and
//   is tried again with the next commit.
// - Thread-safe: one lock around the entries and the connection.
class PlayerPrefs {
public:
    // Returns true when later changes will be stored in the file.
    static bool Open(const std::filesystem::path& file);
    // Stores what is pending, makes it durable, and goes back to an empty in-memory store.
    static void Close();
    // The file in use (also when it is read-only), or empty while the store is in memory.
    static std::filesystem::path Path();

    static int GetInt(const std::string& key, int defaultValue = 0);
    // The stored int, or nothing when the key is absent or holds no 32-bit integer.
    static std::optional<int> TryGetInt(const std::string& key);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the changes since the last commit as one transaction (the end of a frame).
    static void Commit();
    // Commit, then wait until everything committed is on the disk.
    static void Save();
};

}  // namespace engine
