#include "engine/store/prefs.h"

#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/reset.h"
#include "engine/log/log.h"
#include "engine/platform/files.h"

namespace engine {

namespace {

namespace fs = std::filesystem;

enum ValueType : int { kInt = 0, kFloat = 1, kString = 2 };

// Log lines gathered under the store's lock and written after it is released, so a log sink
// may use the store.
struct LogLater {
    std::vector<std::pair<LogLevel, std::string>> lines;
    void Error(std::string text) { lines.emplace_back(LogLevel::Error, std::move(text)); }
    void Warning(std::string text) { lines.emplace_back(LogLevel::Warning, std::move(text)); }
    ~LogLater() {
        for (auto& [level, text] : lines) Log::Write(level, text);
    }
};

struct Connection {
    sqlite3* db = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* has = nullptr;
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
            get = std::exchange(o.get, nullptr);
            set = std::exchange(o.set, nullptr);
            has = std::exchange(o.has, nullptr);
            del = std::exchange(o.del, nullptr);
            delAll = std::exchange(o.delAll, nullptr);
        }
        return *this;
    }
    ~Connection() { Reset(); }

    void Reset() {
        for (sqlite3_stmt** s : {&get, &set, &has, &del, &delAll}) {
            sqlite3_finalize(*s);
            *s = nullptr;
        }
        if (db) sqlite3_close(db);
        db = nullptr;
    }
};

struct Store {
    std::mutex mutex;
    Connection conn;
    fs::path path;  // empty while in memory
};

Store& TheStore() {
    static Store store;
    return store;
}

// How an attempt to open a file went.
enum class OpenResult {
    Ok,
    BadFile,  // the file is there but is no usable store of ours: move it aside
    Failed,   // could not get at the file; leave it alone
};

struct Attempt {
    OpenResult result = OpenResult::Failed;
    std::string reason;
    Connection conn;
};

bool IsBadFileCode(int code) {
    switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_READONLY:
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

// Runs a single-row pragma and returns its first column as text.
std::optional<std::string> PragmaText(sqlite3* db, const char* sql, int& code, std::string& reason) {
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

// Makes the table and the prepared statements of a freshly opened database.
bool Prepare(Connection& c, int& code, std::string& reason) {
    if (!Exec(c.db,
              "CREATE TABLE IF NOT EXISTS prefs (\"key\" TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value)",
              code, reason))
        return false;
    const std::pair<sqlite3_stmt**, const char*> statements[] = {
        {&c.get, "SELECT type, value FROM prefs WHERE \"key\" = ?1"},
        {&c.set,
         "INSERT INTO prefs (\"key\", type, value) VALUES (?1, ?2, ?3) "
         "ON CONFLICT(\"key\") DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&c.has, "SELECT 1 FROM prefs WHERE \"key\" = ?1"},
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

Connection OpenMemory(LogLater& log) {
    Connection c;
    int code = sqlite3_open_v2(":memory:", &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    std::string reason;
    if (code != SQLITE_OK || !Prepare(c, code, reason)) {
        log.Error("PlayerPrefs: cannot make the in-memory store: " +
                  (reason.empty() ? std::string(sqlite3_errstr(code)) : reason));
        c.Reset();
    }
    return c;
}

// Looks at an existing file through a read-only connection first: a read-write connection that
// meets a bad file checkpoints or deletes its -wal on close, which would destroy what we mean to
// keep. Returns the reason when the file is surely bad; anything unclear (a hot rollback journal,
// a lock) is left to the read-write open.
std::optional<std::string> ProbeBadFile(const fs::path& file) {
    sqlite3* db = nullptr;
    int code = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    std::optional<std::string> bad;
    std::string reason;
    if (code == SQLITE_OK) {
        sqlite3_busy_timeout(db, 2000);
        const auto check = PragmaText(db, "PRAGMA quick_check", code, reason);
        if (!check) {
            if ((code & 0xff) == SQLITE_NOTADB || (code & 0xff) == SQLITE_CORRUPT) bad = reason;
        } else if (*check != "ok") {
            bad = "quick_check: " + *check;
        } else {
            // Our table, if there, must have our columns.
            const auto hasTable =
                PragmaText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'", code,
                           reason);
            sqlite3_stmt* stmt = nullptr;
            if (hasTable && *hasTable != "0" &&
                sqlite3_prepare_v2(db, "SELECT \"key\", type, value FROM prefs LIMIT 0", -1, &stmt, nullptr) !=
                    SQLITE_OK)
                bad = std::string("a table 'prefs' of another layout: ") + sqlite3_errmsg(db);
            sqlite3_finalize(stmt);
        }
    }
    sqlite3_close(db);
    return bad;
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
    if (existed) {
        if (auto bad = ProbeBadFile(file)) {
            a.result = OpenResult::BadFile;
            a.reason = *bad;
            return a;
        }
    }
    Connection& c = a.conn;
    int code = sqlite3_open_v2(file.c_str(), &c.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    auto fail = [&](int failedCode) {
        if (a.reason.empty()) a.reason = c.db ? sqlite3_errmsg(c.db) : sqlite3_errstr(failedCode);
        const int base = failedCode & 0xff;
        a.result = (IsBadFileCode(failedCode) || (existed && base == SQLITE_CANTOPEN)) ? OpenResult::BadFile
                                                                                     : OpenResult::Failed;
        c.Reset();
        return std::move(a);
    };
    if (code != SQLITE_OK) return fail(code);
    sqlite3_busy_timeout(c.db, 2000);
    sqlite3_extended_result_codes(c.db, 1);
    if (sqlite3_db_readonly(c.db, "main") == 1) {
        a.reason = "the file is read-only";
        return fail(SQLITE_READONLY);
    }
    // Reading the journal mode is the first real read: garbage shows up here as SQLITE_NOTADB.
    const auto mode = PragmaText(c.db, "PRAGMA journal_mode=WAL", code, a.reason);
    if (!mode) return fail(code);
    const auto check = PragmaText(c.db, "PRAGMA quick_check", code, a.reason);
    if (!check) return fail(code);
    if (*check != "ok") {
        a.reason = "quick_check: " + *check;
        return fail(SQLITE_CORRUPT);
    }
    if (!Exec(c.db, "PRAGMA synchronous=FULL", code, a.reason)) return fail(code);
    if (!Prepare(c, code, a.reason)) return fail(code);
    a.result = OpenResult::Ok;
    if (*mode != "wal") a.reason = "journal mode is '" + *mode + "', not WAL";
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

std::optional<std::string> Text(sqlite3_stmt* stmt, int column) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    if (!p) return std::nullopt;
    return std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column)));
}

void BindKey(sqlite3_stmt* stmt, const std::string& key) {
    sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Runs a statement that returns no rows; logs a failure.
void RunWrite(Store& s, sqlite3_stmt* stmt, const std::string& what, LogLater& log) {
    const int code = sqlite3_step(stmt);
    if (code != SQLITE_DONE)
        log.Error("PlayerPrefs: " + what + " failed: " + std::string(sqlite3_errmsg(s.conn.db)));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
}

void EnsureOpen(Store& s, LogLater& log) {
    if (!s.conn.db) s.conn = OpenMemory(log);
}

// Looks a key up; calls read(type, stmt) on its row. Returns false when absent or on error.
template <class Read>
bool Lookup(const std::string& key, Read&& read) {
    LogLater log;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s, log);
    if (!s.conn.db) return false;
    sqlite3_stmt* stmt = s.conn.get;
    BindKey(stmt, key);
    const int code = sqlite3_step(stmt);
    bool found = false;
    if (code == SQLITE_ROW)
        found = read(sqlite3_column_int(stmt, 0), stmt);
    else if (code != SQLITE_DONE)
        log.Error("PlayerPrefs: reading '" + key + "' failed: " + std::string(sqlite3_errmsg(s.conn.db)));
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return found;
}

template <class Bind>
void SetValue(const std::string& key, int type, Bind&& bindValue) {
    LogLater log;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s, log);
    if (!s.conn.db) {
        log.Error("PlayerPrefs: no store; '" + key + "' was not saved");
        return;
    }
    sqlite3_stmt* stmt = s.conn.set;
    BindKey(stmt, key);
    sqlite3_bind_int(stmt, 2, type);
    bindValue(stmt);
    RunWrite(s, stmt, "storing '" + key + "'", log);
}

const ResetHook resetPrefs([] { PlayerPrefs::Close(); });

}  // namespace

bool PlayerPrefs::Open(const fs::path& file) {
    LogLater log;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.conn.Reset();
    s.path.clear();
    auto fallBack = [&](const std::string& why) {
        log.Error("PlayerPrefs: cannot use the preference file '" + file.string() + "': " + why +
                  "; keeping preferences in memory for this run");
        s.conn = OpenMemory(log);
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
    if (a.result != OpenResult::Ok) return fallBack(a.reason);
    if (!a.reason.empty()) log.Warning("PlayerPrefs: '" + file.string() + "': " + a.reason);
    s.conn = std::move(a.conn);
    s.path = file;
    return true;
}

void PlayerPrefs::Close() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    s.conn.Reset();  // back to a fresh in-memory store on next use
    s.path.clear();
}

fs::path PlayerPrefs::Path() {
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    return s.path;
}

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) {
    int out = defaultValue;
    Lookup(key, [&](int type, sqlite3_stmt* stmt) {
        if (type != kInt || sqlite3_column_type(stmt, 1) != SQLITE_INTEGER) return false;
        const sqlite3_int64 v = sqlite3_column_int64(stmt, 1);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    });
    return out;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    SetValue(key, kInt, [&](sqlite3_stmt* stmt) { sqlite3_bind_int64(stmt, 3, value); });
}

float PlayerPrefs::GetFloat(const std::string& key, float defaultValue) {
    float out = defaultValue;
    Lookup(key, [&](int type, sqlite3_stmt* stmt) {
        if (type != kFloat) return false;
        switch (sqlite3_column_type(stmt, 1)) {
        case SQLITE_FLOAT:
        case SQLITE_INTEGER: out = static_cast<float>(sqlite3_column_double(stmt, 1)); return true;
        case SQLITE_NULL: out = std::numeric_limits<float>::quiet_NaN(); return true;  // SQLite keeps NaN as NULL
        default: return false;
        }
    });
    return out;
}

void PlayerPrefs::SetFloat(const std::string& key, float value) {
    SetValue(key, kFloat, [&](sqlite3_stmt* stmt) {
        if (std::isnan(value))
            sqlite3_bind_null(stmt, 3);
        else
            sqlite3_bind_double(stmt, 3, static_cast<double>(value));
    });
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    std::string out = defaultValue;
    Lookup(key, [&](int type, sqlite3_stmt* stmt) {
        if (type != kString || sqlite3_column_type(stmt, 1) != SQLITE_TEXT) return false;
        out = Text(stmt, 1).value_or(std::string());
        return true;
    });
    return out;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    SetValue(key, kString, [&](sqlite3_stmt* stmt) {
        sqlite3_bind_text(stmt, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    });
}

bool PlayerPrefs::HasKey(const std::string& key) {
    LogLater log;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s, log);
    if (!s.conn.db) return false;
    sqlite3_stmt* stmt = s.conn.has;
    BindKey(stmt, key);
    const bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return found;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    LogLater log;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s, log);
    if (!s.conn.db) return;
    BindKey(s.conn.del, key);
    RunWrite(s, s.conn.del, "deleting '" + key + "'", log);
}

void PlayerPrefs::DeleteAll() {
    LogLater log;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    EnsureOpen(s, log);
    if (!s.conn.db) return;
    RunWrite(s, s.conn.delAll, "deleting every key", log);
}

void PlayerPrefs::Save() {
    LogLater log;
    Store& s = TheStore();
    std::lock_guard lock(s.mutex);
    if (!s.conn.db || s.path.empty()) return;
    // Every set is already committed; this only folds the journal into the main file.
    const int code = sqlite3_wal_checkpoint_v2(s.conn.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (code != SQLITE_OK)
        log.Warning("PlayerPrefs: checkpoint of '" + s.path.string() + "' failed: " + sqlite3_errmsg(s.conn.db));
}

}  // namespace engine
