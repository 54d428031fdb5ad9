#include "engine/store/prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/reset.h"
#include "engine/core/time.h"
#include "engine/log/log.h"
#include "engine/math/float_range.h"
#include "engine/platform/files.h"
#include "engine/store/storage_health.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

enum ValueType : int { kInt = 0, kFloat = 1, kString = 2 };

// An entry as held in memory. monostate: the key is there, but its value is not one of its type
// (or the type code is unknown); every Get of it gives the default.
using Value = std::variant<std::monostate, int, float, std::string>;

constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (\"key\" TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)";

// Commits are made durable in the background at least this often (seconds of real time) while
// entries change, and whenever the journal has grown to this many pages.
constexpr double kDurableEvery = 1.0;
constexpr int kCheckpointPages = 256;

// Log lines and failure reports gathered under the store's lock and given out after it is
// released, so a log sink may use the store.
struct LogLater {
    std::vector<std::pair<LogLevel, std::string>> lines;
    std::vector<std::string> failures;
    void Error(std::string text) { lines.emplace_back(LogLevel::Error, std::move(text)); }
    void Warning(std::string text) { lines.emplace_back(LogLevel::Warning, std::move(text)); }
    void Failure(std::string what) { failures.push_back(std::move(what)); }
    ~LogLater() {
        for (auto& [level, text] : lines) Log::Write(level, text);
        for (auto& what : failures) StorageHealth::ReportFailure(what);
    }
};

struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;

    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    Connection(Connection&& o) noexcept { *this = std::move(o); }
    Connection& operator=(Connection&& o) noexcept {
        if (this != &o) {
            Reset();
            db = std::exchange(o.db, nullptr);
            set = std::exchange(o.set, nullptr);
            del = std::exchange(o.del, nullptr);
            delAll = std::exchange(o.delAll, nullptr);
        }
        return *this;
    }
    ~Connection() { Reset(); }

    void Reset() {
        for (sqlite3_stmt** s : {&set, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }
};

// Makes committed frames durable on a thread of its own, through a connection of its own, so the
// game's frames never wait for the disk to sync.
class Checkpointer {
public:
    ~Checkpointer() { Stop(); }

    bool Start(const fs::path& file, std::string& reason) {
        Stop();
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
            reason = db_ ? sqlite3_errmsg(db_) : "out of memory";
            sqlite3_close(db_);
            db_ = nullptr;
            return false;
        }
        sqlite3_busy_timeout(db_, 2000);
        // A checkpoint syncs the journal before it copies it and the file after.
        sqlite3_exec(db_, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        stop_ = requested_ = busy_ = false;
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error& e) {
            reason = e.what();
            sqlite3_close(db_);
            db_ = nullptr;
            return false;
        }
        return true;
    }

    void Request() {
        {
            std::lock_guard lock(mutex_);
            requested_ = true;
        }
        wake_.notify_one();
    }

    // Returns once no checkpoint is asked for or running.
    void WaitIdle() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [this] { return !thread_.joinable() || (!requested_ && !busy_); });
    }

    void Stop() {
        if (thread_.joinable()) {
            {
                std::lock_guard lock(mutex_);
                stop_ = true;
            }
            wake_.notify_one();
            thread_.join();
        }
        idle_.notify_all();
        if (db_) sqlite3_close(db_);
        db_ = nullptr;
    }

private:
    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || requested_; });
            if (stop_) return;
            requested_ = false;
            busy_ = true;
            lock.unlock();
            const int code = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
            if (code != SQLITE_OK && code != SQLITE_BUSY)
                Log::Warning(std::string("PlayerPrefs: background checkpoint failed: ") + sqlite3_errmsg(db_));
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    sqlite3* db_ = nullptr;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    bool stop_ = false, requested_ = false, busy_ = false;
};

struct Store {
    std::mutex mutex;
    std::unordered_map<std::string, Value> values;
    // What changed since the last commit: the keys set or deleted, and whether all were deleted
    // first. The values themselves are read from `values` at commit.
    std::unordered_set<std::string> dirty;
    bool clearAll = false;

    Connection conn;   // the write connection; none while in memory or read-only
    fs::path path;     // empty while in memory
    fs::path asked;    // the file Open was given: changes that cannot reach it are lost
    bool readOnly = false;
    bool failing = false;       // the last commit failed
    bool changedSinceTry = false;
    int walPages = 0;
    bool undurable = false;     // committed since the last checkpoint was asked for
    double lastDurable = 0;
    Checkpointer checkpointer;
    bool background = false;    // the checkpointer runs
};

Store& TheStore() {
    static Store store;
    return store;
}

// ---- reading values by their type code ----

std::optional<int> IntFrom(sqlite3_stmt* stmt, int column) {
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_column_int64(stmt, column);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(v);
    }
    case SQLITE_FLOAT: {  // a column declared REAL keeps integers as reals
        const double d = sqlite3_column_double(stmt, column);
        if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != std::trunc(d))
            return std::nullopt;
        return static_cast<int>(d);
    }
    case SQLITE_TEXT: {  // a column declared TEXT keeps integers as their decimal text
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int n = sqlite3_column_bytes(stmt, column);
        int v = 0;
        auto [end, ec] = std::from_chars(p, p + n, v);
        if (n == 0 || ec != std::errc() || end != p + n) return std::nullopt;
        return v;
    }
    default: return std::nullopt;
    }
}

std::optional<float> FloatFrom(sqlite3_stmt* stmt, int column) {
    double d = 0;
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_NULL: return std::numeric_limits<float>::quiet_NaN();  // SQLite keeps NaN as NULL
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: d = sqlite3_column_double(stmt, column); break;
    case SQLITE_TEXT: {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int n = sqlite3_column_bytes(stmt, column);
        auto [end, ec] = std::from_chars(p, p + n, d);
        if (n == 0 || ec != std::errc() || end != p + n) return std::nullopt;
        break;
    }
    default: return std::nullopt;
    }
    // Infinities and NaN are floats this store wrote; a finite number that rounds to infinity is not.
    if (!std::isfinite(d)) return static_cast<float>(d);
    return NarrowFloat<float>(d);
}

std::optional<std::string> StringFrom(sqlite3_stmt* stmt, int column) {
    const int type = sqlite3_column_type(stmt, column);
    if (type == SQLITE_NULL) return std::nullopt;
    const auto* p = type == SQLITE_BLOB ? static_cast<const char*>(sqlite3_column_blob(stmt, column))
                                        : reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    const int n = sqlite3_column_bytes(stmt, column);
    return std::string(p ? p : "", static_cast<std::size_t>(n));
}

Value ValueFrom(sqlite3_stmt* stmt, int typeColumn, int valueColumn) {
    const std::optional<int> type = IntFrom(stmt, typeColumn);
    if (!type) return {};
    switch (*type) {
    case kInt:
        if (auto v = IntFrom(stmt, valueColumn)) return *v;
        return {};
    case kFloat:
        if (auto v = FloatFrom(stmt, valueColumn)) return *v;
        return {};
    case kString:
        if (auto v = StringFrom(stmt, valueColumn)) return std::move(*v);
        return {};
    default: return {};
    }
}

// ---- opening ----

// How an attempt to open a file went.
enum class OpenResult {
    Ok,
    ReadOnly,  // a healthy file that cannot be written: its entries are read, nothing is stored
    BadFile,   // the file is there but is no usable store of ours: move it aside
    Failed,    // could not get at the file; leave it alone
};

struct Attempt {
    OpenResult result = OpenResult::Failed;
    std::string reason;
    std::vector<std::string> notes;  // warnings about a file that was still used
    Connection conn;
    std::unordered_map<std::string, Value> values;
};

bool IsBadFileCode(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_ERROR:  // a table of another layout, or another schema fault
        return true;
    default:
        return false;
    }
}

bool Exec(sqlite3* db, const char* sql, int& code, std::string& reason) {
    char* message = nullptr;
    code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code == SQLITE_OK) return true;
    reason = message ? message : sqlite3_errstr(code);
    sqlite3_free(message);
    return false;
}

// Runs a single-row statement and returns its first column as text.
std::optional<std::string> QueryText(sqlite3* db, const char* sql, int& code, std::string& reason) {
    sqlite3_stmt* stmt = nullptr;
    code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    std::optional<std::string> text;
    if (code == SQLITE_OK) {
        code = sqlite3_step(stmt);
        if (code == SQLITE_ROW) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            text = p ? p : "";
            code = SQLITE_OK;
        } else if (code == SQLITE_DONE) {
            text = "";
            code = SQLITE_OK;
        }
    }
    if (code != SQLITE_OK) reason = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return text;
}

bool HasTable(sqlite3* db, int& code, std::string& reason, bool& has) {
    const auto n =
        QueryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", code, reason);
    if (!n) return false;
    has = *n != "0";
    return true;
}

// True when the table's columns are declared exactly as the store makes them; anything else
// (a value column declared TEXT, a key that is not the primary key, more columns) is rebuilt.
bool HasOwnLayout(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr) != SQLITE_OK) return false;
    struct Column {
        const char* name;
        const char* type;
        int notNull, pk;
    };
    static constexpr Column kOwn[] = {{"key", "TEXT", 1, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}};
    std::size_t i = 0;
    bool same = true;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        if (i >= std::size(kOwn)) {
            same = false;
            break;
        }
        const auto text = [&](int c) {
            const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            return std::string(p ? p : "");
        };
        const Column& own = kOwn[i++];
        if (text(1) != own.name || text(2) != own.type || sqlite3_column_int(stmt, 3) != own.notNull ||
            sqlite3_column_int(stmt, 5) != own.pk)
            same = false;
    }
    sqlite3_finalize(stmt);
    return same && i == std::size(kOwn);
}

// Every entry of the table, later rows over earlier ones with the same key.
bool LoadValues(sqlite3* db, std::unordered_map<std::string, Value>& out, std::string& reason) {
    out.clear();
    sqlite3_stmt* stmt = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT \"key\", type, value FROM prefs", -1, &stmt, nullptr);
    if (code == SQLITE_OK) {
        while ((code = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::optional<std::string> key = StringFrom(stmt, 0);
            if (!key) continue;
            out.insert_or_assign(std::move(*key), ValueFrom(stmt, 1, 2));
        }
        if (code == SQLITE_DONE) code = SQLITE_OK;
    }
    if (code != SQLITE_OK) reason = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return code == SQLITE_OK;
}

std::vector<std::string> UnreadableKeys(const std::unordered_map<std::string, Value>& values) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : values)
        if (std::holds_alternative<std::monostate>(value)) keys.push_back(key);
    return keys;
}

// Copies every row into a table of the store's own layout, in one transaction.
bool Rebuild(sqlite3* db, int& code, std::string& reason) {
    static constexpr const char* kSteps[] = {
        "BEGIN IMMEDIATE",
        "DROP TABLE IF EXISTS prefs_rebuilt",
        "CREATE TABLE prefs_rebuilt (\"key\" TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
        "INSERT OR REPLACE INTO prefs_rebuilt (\"key\", type, value) "
        "SELECT \"key\", coalesce(type, -1), value FROM prefs WHERE \"key\" IS NOT NULL",
        "DROP TABLE prefs",
        "ALTER TABLE prefs_rebuilt RENAME TO prefs",
        "COMMIT",
    };
    for (const char* sql : kSteps) {
        if (!Exec(db, sql, code, reason)) {
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    }
    return true;
}

bool Prepare(Connection& c, int& code, std::string& reason) {
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&c.set,
         "INSERT INTO prefs (\"key\", type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT(\"key\") DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&c.del, "DELETE FROM prefs WHERE \"key\" = ?1"},
        {&c.delAll, "DELETE FROM prefs"},
    };
    for (const auto& [slot, sql] : statements) {
        code = sqlite3_prepare_v3(c.db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
        if (code != SQLITE_OK) {
            reason = sqlite3_errmsg(c.db);
            return false;
        }
    }
    return true;
}

// The file as an SQLite URI, with the characters that URIs give a meaning escaped.
std::string FileUri(const fs::path& file, const char* query) {
    std::string uri = file.is_absolute() ? "file://" : "file:";
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            uri += '%';
            uri += kHex[static_cast<unsigned char>(c) >> 4];
            uri += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(p, ec));
}

// The SQLite files beside a database that belong to it.
constexpr std::string_view kJournalSuffixes[] = {"-wal", "-shm", "-journal"};

// A journal file beside the database that this process cannot use: a folder or a link in its
// place, or a file it may not open (one left by a run as another user). SQLite can then neither
// write the database nor read it through its journal.
struct JournalObstacle {
    std::string what;       // names the file and what is wrong with it
    bool readable = false;  // the journal can still be read, only not written
};

std::optional<JournalObstacle> FindJournalObstacle(const fs::path& file) {
    for (const std::string_view suffix : kJournalSuffixes) {
        const fs::path side = files::WithSuffix(file, suffix);
        const std::string name = "the journal file '" + side.string() + "'";
        struct stat st {};
        if (::lstat(side.c_str(), &st) != 0) {
            if (errno == ENOENT) continue;
            return JournalObstacle{name + " cannot be looked at: " + std::strerror(errno)};
        }
        if (S_ISLNK(st.st_mode)) return JournalObstacle{name + " is a symbolic link"};
        if (S_ISDIR(st.st_mode)) return JournalObstacle{name + " is a folder"};
        if (!S_ISREG(st.st_mode)) return JournalObstacle{name + " is not a regular file"};
        for (const int flags : {O_RDWR, O_RDONLY}) {
            const int fd = ::open(side.c_str(), flags | O_NOFOLLOW | O_CLOEXEC);
            if (fd >= 0) {
                ::close(fd);
                if (flags == O_RDWR) break;
                return JournalObstacle{name + " cannot be written", true};
            }
            if (flags == O_RDONLY) {
                char mode[8];
                std::snprintf(mode, sizeof mode, "%03o", static_cast<unsigned>(st.st_mode & 0777));
                return JournalObstacle{name + " cannot be opened (" + std::strerror(errno) + "; owner " +
                                       std::to_string(st.st_uid) + ", mode " + mode + ")"};
            }
        }
    }
    return std::nullopt;
}

// Reads an existing file through read-only connections first: a read-write connection that meets
// a bad file checkpoints or deletes its -wal on close, which would destroy what we mean to keep.
// Sets `bad` when the file is surely no store of ours; fills `values` when it could be read, and
// `asItStands` when that was without its journal. Anything unclear (a hot rollback journal, a
// lock) is left to the read-write open.
void Probe(const fs::path& file, const std::optional<JournalObstacle>& obstacle, std::optional<std::string>& bad,
           std::optional<std::unordered_map<std::string, Value>>& values, bool& asItStands) {
    // A database can also be read as it stands when SQLite is told that nothing will change it,
    // which never touches the journal: in a folder that cannot be written (with no journal beside
    // it), or when the journal cannot be used. What the journal holds is not seen then, so that
    // look only calls a file bad when it is no database at all.
    std::vector<std::string> uris;
    if (!obstacle || obstacle->readable) uris.push_back(FileUri(file, "mode=ro"));
    if (obstacle || (!Exists(files::WithSuffix(file, "-wal")) && !Exists(files::WithSuffix(file, "-journal"))))
        uris.push_back(FileUri(file, "immutable=1"));
    for (const std::string& uri : uris) {
        const bool immutable = uri.ends_with("immutable=1");
        sqlite3* db = nullptr;
        int code = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        std::string reason;
        bool done = false;
        bool notADatabase = false;
        if (code == SQLITE_OK) {
            sqlite3_busy_timeout(db, 2000);
            const auto check = QueryText(db, "PRAGMA quick_check", code, reason);
            bool has = false;
            if (!check) {
                notADatabase = (code & 0xff) == SQLITE_NOTADB;
                if (notADatabase || (code & 0xff) == SQLITE_CORRUPT) {
                    bad = reason;
                    done = true;
                }
            } else if (*check != "ok") {
                bad = "quick_check: " + *check;
                done = true;
            } else if (HasTable(db, code, reason, has)) {
                done = true;
                sqlite3_stmt* stmt = nullptr;
                if (!has) {
                    values.emplace();
                } else if (sqlite3_prepare_v2(db, "SELECT \"key\", type, value FROM prefs LIMIT 0", -1, &stmt,
                                              nullptr) != SQLITE_OK) {
                    bad = std::string("a table 'prefs' without the store's columns: ") + sqlite3_errmsg(db);
                } else {
                    std::unordered_map<std::string, Value> read;
                    if (LoadValues(db, read, reason)) values = std::move(read);
                }
                sqlite3_finalize(stmt);
                asItStands = immutable && values;
            }
        }
        sqlite3_close(db);
        if (immutable && bad && !notADatabase) {
            bad.reset();
            values.reset();
        }
        if (done) return;
    }
}

Attempt TryOpenFile(const fs::path& file) {
    Attempt a;
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    const bool existed = fs::exists(status);
    if (existed && !fs::is_regular_file(status)) {
        a.reason = "the path is not a regular file";
        return a;
    }
    // Nothing beside the file is ever a reason to move the file itself aside.
    const std::optional<JournalObstacle> obstacle = FindJournalObstacle(file);
    std::optional<std::unordered_map<std::string, Value>> readable;
    if (existed) {
        std::optional<std::string> bad;
        bool asItStands = false;
        Probe(file, obstacle, bad, readable, asItStands);
        if (bad) {
            a.result = OpenResult::BadFile;
            a.reason = *bad;
            return a;
        }
        if (asItStands && obstacle) a.notes.push_back("read as it stands, without the journal files beside it");
    }
    if (obstacle) {
        a.reason = obstacle->what;
        if (readable) {
            a.result = OpenResult::ReadOnly;
            a.values = std::move(*readable);
        }
        return a;
    }
    Connection& c = a.conn;
    auto fail = [&](int failedCode) {
        if (a.reason.empty()) a.reason = c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(failedCode);
        c.Reset();
        // A file that reads well is never moved aside, whatever stops us writing it.
        if (readable) {
            a.result = OpenResult::ReadOnly;
            a.values = std::move(*readable);
        } else {
            // Not CANTOPEN: that is about getting at the file (or what stands beside it), not
            // about what the file holds.
            a.result = IsBadFileCode(failedCode) ? OpenResult::BadFile : OpenResult::Failed;
        }
        return std::move(a);
    };
    int code = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (code != SQLITE_OK) return fail(code);
    sqlite3_busy_timeout(c.db, 2000);
    sqlite3_extended_result_codes(c.db, 1);
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        a.reason = "read-only";
        return fail(SQLITE_READONLY);
    }
    // Reading the journal mode is the first real read: garbage shows up here as SQLITE_NOTADB.
    const auto mode = QueryText(c.db, "PRAGMA journal_mode=WAL", code, a.reason);
    if (!mode) return fail(code);
    if (*mode != "wal") a.notes.push_back("journal mode is '" + *mode + "', not WAL");
    if (existed && !readable) {
        // The read-only look could not tell; ask again now that the file is open for writing.
        const auto check = QueryText(c.db, "PRAGMA quick_check", code, a.reason);
        if (!check) return fail(code);
        if (*check != "ok") {
            a.reason = "quick_check: " + *check;
            return fail(SQLITE_CORRUPT);
        }
    }
    // Commits need not wait for the disk; the checkpointer makes them durable (see prefs.h).
    if (!Exec(c.db, "PRAGMA synchronous=NORMAL", code, a.reason)) return fail(code);
    bool has = false;
    if (!HasTable(c.db, code, a.reason, has)) return fail(code);
    if (!has) {
        if (!Exec(c.db, kCreateTable, code, a.reason)) return fail(code);
    } else if (!HasOwnLayout(c.db)) {
        if (!Rebuild(c.db, code, a.reason)) {
            a.reason = "cannot rebuild the table 'prefs' in the store's layout: " + a.reason;
            return fail(code);
        }
        a.notes.push_back("the table 'prefs' was declared otherwise than the store's own; rebuilt it, keeping every entry");
    }
    if (!Prepare(c, code, a.reason)) return fail(code);
    // The read-only look has read every entry already, and nothing has written since.
    if (readable) a.values = std::move(*readable);
    else if (!LoadValues(c.db, a.values, a.reason)) return fail(SQLITE_ERROR);
    a.result = OpenResult::Ok;
    return a;
}

// Moves the file and its SQLite side files aside (engine::files::KeepAside). Returns the new
// main name, or nothing with the reason when a move failed.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& reason) {
    try {
        return files::KeepAside(file, {"-wal", "-shm", "-journal"});
    } catch (const fs::filesystem_error& e) {
        // A side file left behind could be replayed into the fresh store: stop here.
        reason = std::string("cannot move it aside: ") + e.what();
        return std::nullopt;
    }
}

int WalHook(void* pages, sqlite3*, const char*, int n) {
    *static_cast<int*>(pages) = n;
    return SQLITE_OK;
}

// ---- writing ----

bool Step(Connection& c, sqlite3_stmt* stmt, std::string& reason) {
    const int code = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (code == SQLITE_DONE) return true;
    reason = sqlite3_errmsg(c.db);
    return false;
}

bool WriteEntry(Connection& c, const std::string& key, const Value* value, std::string& reason) {
    sqlite3_stmt* stmt = value ? c.set : c.del;
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    if (value) {
        if (const int* i = std::get_if<int>(value)) {
            sqlite3_bind_int(stmt, 2, kInt);
            sqlite3_bind_int64(stmt, 3, *i);
        } else if (const float* f = std::get_if<float>(value)) {
            sqlite3_bind_int(stmt, 2, kFloat);
            if (std::isnan(*f))
                sqlite3_bind_null(stmt, 3);
            else
                sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
        } else if (const std::string* s = std::get_if<std::string>(value)) {
            sqlite3_bind_int(stmt, 2, kString);
            sqlite3_bind_text(stmt, 3, s->data(), static_cast<int>(s->size()), SQLITE_STATIC);
        }
    }
    return Step(c, stmt, reason);
}

std::string Where(const Store& s) { return "the preferences in '" + s.asked.string() + "'"; }

// Asks the checkpointer to make the commits durable once they are a second old (or the journal
// has grown), whether or not more changes follow.
void MaybeMakeDurable(Store& s) {
    if (!s.background || !s.undurable) return;
    const double now = Time::realtimeSinceStartupAsDouble();
    if (now < s.lastDurable) s.lastDurable = now;  // the clock was reset
    if (s.walPages < kCheckpointPages && now - s.lastDurable < kDurableEvery) return;
    s.checkpointer.Request();
    s.lastDurable = now;
    s.undurable = false;
}

// Writes the pending changes in one transaction. With `retry`, also after a failure that no new
// change followed (Save and Close try once more).
void CommitLocked(Store& s, LogLater& log, bool retry) {
    if (s.dirty.empty() && !s.clearAll) return MaybeMakeDurable(s);
    if (!s.conn.db) {
        if (!s.asked.empty())
            log.Failure(Where(s) + ": " +
                        (s.readOnly ? "the file cannot be written" : "the file could not be opened"));
        s.dirty.clear();
        s.clearAll = false;
        return;
    }
    if (s.failing && !s.changedSinceTry && !retry) return;
    s.changedSinceTry = false;
    std::string reason;
    Connection& c = s.conn;
    bool ok = sqlite3_exec(c.db, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) reason = sqlite3_errmsg(c.db);
    if (ok && s.clearAll) ok = Step(c, c.delAll, reason);
    for (auto it = s.dirty.begin(); ok && it != s.dirty.end(); ++it) {
        const auto found = s.values.find(*it);
        ok = WriteEntry(c, *it, found == s.values.end() ? nullptr : &found->second, reason);
    }
    if (ok && sqlite3_exec(c.db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        ok = false;
        reason = sqlite3_errmsg(c.db);
    }
    if (!ok) {
        if (!sqlite3_get_autocommit(c.db)) sqlite3_exec(c.db, "ROLLBACK", nullptr, nullptr, nullptr);
        // The changes stay pending and in memory: the next commit tries them again.
        if (!s.failing) log.Error("PlayerPrefs: storing " + Where(s) + " failed: " + reason);
        s.failing = true;
        log.Failure(Where(s) + ": " + reason);
        return;
    }
    s.dirty.clear();
    s.clearAll = false;
    if (s.failing) log.Warning("PlayerPrefs: " + Where(s) + " are stored again");
    s.failing = false;
    s.undurable = true;
    MaybeMakeDurable(s);
}

void SaveLocked(Store& s, LogLater& log) {
    CommitLocked(s, log, true);
    if (!s.conn.db) return;
    s.checkpointer.WaitIdle();
    const int code = sqlite3_wal_checkpoint_v2(s.conn.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (code != SQLITE_OK) log.Warning("PlayerPrefs: checkpoint of '" + s.path.string() + "' failed: " +
                                       sqlite3_errmsg(s.conn.db));
    s.lastDurable = Time::realtimeSinceStartupAsDouble();
    s.undurable = false;
}

void CloseLocked(Store& s, LogLater& log) {
    SaveLocked(s, log);
    s.checkpointer.Stop();
    s.background = false;
    s.conn.Reset();
    s.values.clear();
    s.dirty.clear();
    s.clearAll = false;
    s.path.clear();
    s.asked.clear();
    s.readOnly = s.failing = s.changedSinceTry = s.undurable = false;
    s.walPages = 0;
}

void Changed(Store& s, const std::string& key) {
    s.dirty.insert(key);
    s.changedSinceTry = true;
}

template <class T>
void SetValue(const std::string& key, T value) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.values.insert_or_assign(key, Value(std::move(value)));
    Changed(s, key);
}

template <class T, class Fn>
auto Read(const std::string& key, Fn&& fn) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    const auto it = s.values.find(key);
    return fn(it == s.values.end() ? nullptr : std::get_if<T>(&it->second));
}

const ResetHook resetPrefs([] { PlayerPrefs::Close(); });

}  // namespace

bool PlayerPrefs::Open(const fs::path& file) {
    LogLater log;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    CloseLocked(s, log);
    s.asked = file.empty() ? fs::path("(no file name)") : file;
    auto fallBack = [&](const std::string& why) {
        log.Error("PlayerPrefs: cannot use the preference file '" + file.string() + "': " + why +
                  "; keeping preferences in memory for this run");
        return false;
    };

    if (file.empty()) return fallBack("no file name");
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) return fallBack("cannot create the folder '" + file.parent_path().string() + "': " + ec.message());
    }

    Attempt a = TryOpenFile(file);
    if (a.result == OpenResult::BadFile) {
        std::string moveReason;
        const auto aside = MoveAside(file, moveReason);
        if (!aside) return fallBack(a.reason + "; " + moveReason);
        log.Error("PlayerPrefs: the preference file '" + file.string() + "' is not a usable database (" +
                  a.reason + "); kept it as '" + aside->string() + "' and started a fresh store");
        a = TryOpenFile(file);
    }
    for (const std::string& note : a.notes) log.Warning("PlayerPrefs: '" + file.string() + "': " + note);
    for (const std::string& key : UnreadableKeys(a.values))
        log.Warning("PlayerPrefs: '" + file.string() + "': the entry '" + key +
                    "' holds no value of its type; it reads as the default");
    if (a.result == OpenResult::ReadOnly) {
        log.Warning("PlayerPrefs: the preference file '" + file.string() + "' was read, but it cannot be written (" +
                    a.reason + "): progress will not be stored this run");
        s.values = std::move(a.values);
        s.path = file;
        s.readOnly = true;
        return false;
    }
    if (a.result != OpenResult::Ok) return fallBack(a.reason);
    s.values = std::move(a.values);
    s.conn = std::move(a.conn);
    s.path = file;
    std::string why;
    s.background = s.checkpointer.Start(file, why);
    if (s.background) {
        // The checkpointer syncs; commits on the game's thread only append to the journal.
        sqlite3_wal_autocheckpoint(s.conn.db, 0);
        sqlite3_wal_hook(s.conn.db, WalHook, &s.walPages);
    } else {
        log.Warning("PlayerPrefs: no background checkpoints for '" + file.string() + "' (" + why +
                    "); the journal is folded in as it grows");
    }
    s.lastDurable = Time::realtimeSinceStartupAsDouble();
    return true;
}

void PlayerPrefs::Close() {
    LogLater log;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    CloseLocked(s, log);
}

fs::path PlayerPrefs::Path() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.path;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    return Read<int>(key, [&](const int* v) { return v ? *v : defaultValue; });
}

std::optional<int> PlayerPrefs::TryGetInt(const std::string& key) {
    return Read<int>(key, [](const int* v) { return v ? std::optional<int>(*v) : std::nullopt; });
}

void PlayerPrefs::SetInt(const std::string& key, int value) { SetValue(key, value); }

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    return Read<float>(key, [&](const float* v) { return v ? *v : defaultValue; });
}

void PlayerPrefs::SetFloat(const std::string& key, float value) { SetValue(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return Read<std::string>(key, [&](const std::string* v) { return v ? *v : defaultValue; });
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { SetValue(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.values.contains(key);
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (s.values.erase(key) == 0) return;
    Changed(s, key);
}

void PlayerPrefs::DeleteAll() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.values.clear();
    s.dirty.clear();
    s.clearAll = true;
    s.changedSinceTry = true;
}

void PlayerPrefs::Commit() {
    LogLater log;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    CommitLocked(s, log, false);
}

void PlayerPrefs::Save() {
    LogLater log;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    SaveLocked(s, log);
}

}  // namespace engine
