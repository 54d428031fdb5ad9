/*
 * Loads a record from its file, or creates the file from the record's present contents, and
 * arranges for later saves on quit and, if configured, on pause. Open does the reading, parsing
 * and recovery on a worker thread that it waits for, then adds handlers to FileDelegate, whose
 * application callbacks run them. The handler lists are immutable snapshots replaced atomically,
 * so a change during a dispatch does not disturb it. Device supplies the cipher settings, log
 * choices and save events, and the handlers fetch it anew each time they run.
 */
#include "framework/save_file.h"

#include <exception>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <unordered_map>

#include "engine/core/application.h"
#include "engine/log/log.h"
#include "engine/platform/files.h"
#include "engine/store/storage_health.h"
#include "framework/helpers.h"

namespace Tavo {

namespace {

// ---- Device ----

// Stands in for a missing asset until the run ends.
std::unique_ptr<Device>& DeviceFallback() {
    // Local to the function, so it is set up on first use, whatever the order in which other
    // statics are initialised.
    static std::unique_ptr<Device> fallback;
    return fallback;
}
const engine::ResetHook deviceReset([] { DeviceFallback().reset(); });

// ---- FileDelegate ----

std::atomic<int> nextHandlerId{1};

// ---- file work ----

std::function<void(const std::filesystem::path&)>& ReplaceHook() {
    static std::function<void(const std::filesystem::path&)> hook;
    return hook;
}
const engine::ResetHook hookReset([] { ReplaceHook() = nullptr; });

// Runs work on a new thread and waits for it. A failure there is written as an error line
// (always: it means a record was not read or not written) and handed back as false.
bool RunWorker(const std::string& failureLine, const std::function<void()>& work) {
    bool ok = true;
    std::thread worker([&] {
        // An exception leaving a thread's function ends the process, so both handlers are needed:
        // the second takes whatever is not a std::exception.
        try {
            work();
        } catch (const std::exception& e) {
            ok = false;
            engine::Log::Error(failureLine + e.what());
        } catch (...) {
            ok = false;
            engine::Log::Error(failureLine + "unknown failure");
        }
    });
    // The join is also what makes ok and the references captured by the worker usable without a
    // lock: the caller does not go on until the worker has finished.
    worker.join();
    return ok;
}

// Writes the bytes in place of the file, creating its folder first.
void ReplaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    if (file.empty()) throw std::runtime_error("the record has no file path");
    // A bare name such as "save.json" has no parent, so there is no folder to create.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    engine::files::Replace(file, bytes, ReplaceHook());
}

void WriteRecord(const std::filesystem::path& file, const std::string& json, const Device& device) {
    try {
        if (device.encrypt) {
            // The bytes are complete before ReplaceFile runs, so unusable cipher settings leave
            // the existing file untouched.
            const std::vector<uint8_t> bytes = Cryptography::WriteEncryptedForm(json, device.cipher());
            ReplaceFile(file, bytes);
        } else {
            ReplaceFile(file, std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
        }
    } catch (const std::exception& e) {
        engine::StorageHealth::ReportFailure("the save file '" + file.string() + "': " + e.what());
        // Passed on so that RunWorker also logs it and reports false; during Open this skips the
        // handler registration as well.
        throw;
    }
}

bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    // A failed look must not pass for a missing file, because Open would then write the record
    // over a file that is really there. A file that simply does not exist sets no error.
    if (ec) throw std::filesystem::filesystem_error("cannot look at the file", file, ec);
    return exists;
}

// Collects the paths of stored values that are missing or different in back. Keys found only in
// back are ignored, so a field added to the record since the file was written is no mismatch. With
// {"a":{"b":[1,2]}} stored and {"a":{"b":[1,3]}} read back, the result is "a.b[1]". Arrays of
// different length are reported once, under the array's own path.
void CompareStored(const engine::Json& stored, const engine::Json& back, const std::string& path, std::vector<std::string>& out) {
    if (stored.is_object() && back.is_object()) {
        // Keys by name once: an object may hold many (a map field).
        std::unordered_map<std::string_view, const engine::Json*> fields;
        for (auto it = back.begin(); it != back.end(); ++it) fields.emplace(it.key(), &it.value());
        for (auto it = stored.begin(); it != stored.end(); ++it) {
            const std::string where = path.empty() ? it.key() : path + "." + it.key();
            const auto field = fields.find(it.key());
            if (field == fields.end()) out.push_back(where);
            else CompareStored(it.value(), *field->second, where, out);
        }
    } else if (stored.is_array() && back.is_array() && stored.size() == back.size()) {
        for (std::size_t i = 0; i < stored.size(); ++i) CompareStored(stored[i], back[i], path + "[" + std::to_string(i) + "]", out);
    } else if (stored != back) {
        out.push_back(path);
    }
}

// "a, b and 3 more": a file may hold many bad values, the warning names a few.
std::string FewNames(const std::vector<std::string>& names) {
    constexpr std::size_t kNamed = 5;
    std::string text;
    // Seven names a to g give "a, b, c, d, e and 2 more"; five or fewer are joined by commas
    // alone.
    for (std::size_t i = 0; i < names.size() && i < kNamed; ++i) text += (i ? ", " : "") + names[i];
    if (names.size() > kNamed) text += " and " + std::to_string(names.size() - kNamed) + " more";
    return text;
}

// The record holds defaults (or converted values) where the file's values could not be taken,
// and the next save writes over them: a copy of the file is kept first.
void KeepCopyOfUnread(const std::string& path, const std::vector<std::string>& unread) {
    std::string kept;
    // Failing to make the copy does not fail the open: the record is already parsed, and the
    // warning says that no copy exists.
    try {
        kept = "so a copy was kept as '" + engine::files::KeepCopy(path).string() + "'";
    } catch (const std::filesystem::filesystem_error& e) {
        kept = std::string("and no copy could be kept: ") + e.what();
    }
    engine::Log::Warning("The save file '" + path + "' holds values that cannot be read as stored (" + FewNames(unread) +
                         "); the next save will not keep them, " + kept);
}

constexpr std::string_view kUnreadable = "Can't deserialize, file format not found.\nAttemping create another file. \n";
constexpr std::string_view kOpened = "File Openned.\n";
// {0} takes the name of the callback that triggered the save, {1} the path.
constexpr std::string_view kSaved = "File saved, event {0}\n{1}";

}  // namespace

// ---- Device ----

Device* Device::instance() {
    if (Device* loaded = ScriptableSingleton<Device>::instance()) return loaded;
    auto& fallback = DeviceFallback();
    if (!fallback) {
        fallback = std::make_unique<Device>();
        fallback->setName(resourceName());
    }
    return fallback.get();
}

// The argument is ignored: every file name gets the same folder.
std::filesystem::path Device::path(std::string_view) { return engine::Application::persistentDataPath(); }

std::string Device::filePath(std::string_view fileName) { return (path() / std::string(fileName)).string(); }

// ---- FileDelegate ----

FileDelegate::FileDelegate()
    : onPause(std::make_shared<const Handlers<PauseHandler>>()), onQuit(std::make_shared<const Handlers<QuitHandler>>()) {}

FileDelegate::~FileDelegate() = default;

// Copies the current list, appends to the copy and publishes it only if nobody else has published
// meanwhile. A failed exchange loads the newer list into current and the loop starts from that, so
// concurrent additions are not lost.
template <class F>
int FileDelegate::Add(std::atomic<std::shared_ptr<const Handlers<F>>>& field, F handler) {
    // Both lists draw on one counter, so a pause id never matches a quit handler.
    const int id = nextHandlerId.fetch_add(1);
    std::shared_ptr<const Handlers<F>> current = field.load();
    for (;;) {
        auto next = std::make_shared<Handlers<F>>(*current);
        // The handler is copied, not moved, because a retry needs it again.
        next->list.emplace_back(id, handler);
        if (field.compare_exchange_weak(current, std::shared_ptr<const Handlers<F>>(std::move(next)))) return id;
    }
}

// Uses the same copy-and-publish loop as Add. An id that is not in the list publishes an equal
// copy and changes nothing.
template <class F>
void FileDelegate::Remove(std::atomic<std::shared_ptr<const Handlers<F>>>& field, int id) {
    std::shared_ptr<const Handlers<F>> current = field.load();
    for (;;) {
        auto next = std::make_shared<Handlers<F>>(*current);
        std::erase_if(next->list, [id](const auto& entry) { return entry.first == id; });
        if (field.compare_exchange_weak(current, std::shared_ptr<const Handlers<F>>(std::move(next)))) return;
    }
}

int FileDelegate::AddPauseHandler(PauseHandler handler) { return Add(onPause, std::move(handler)); }
void FileDelegate::RemovePauseHandler(int id) { Remove(onPause, id); }
int FileDelegate::AddQuitHandler(QuitHandler handler) { return Add(onQuit, std::move(handler)); }
void FileDelegate::RemoveQuitHandler(int id) { Remove(onQuit, id); }

void FileDelegate::OnApplicationPause(bool status) {
    // Holding the snapshot keeps it alive for the whole pass: a handler added meanwhile waits for
    // the next event, and one removed meanwhile still runs in this one.
    const auto handlers = onPause.load();
    for (const auto& [id, handler] : handlers->list) handler(status);
}

void FileDelegate::OnApplicationQuit() {
    const auto handlers = onQuit.load();
    for (const auto& [id, handler] : handlers->list) handler();
}

// ---- File ----

namespace File {

// A missing file is no error, but other failures throw. Handlers that Open registered for the path
// stay in place.
void Delete(const std::string& path) { std::filesystem::remove(path); }

void SetBeforeReplaceHookForTests(std::function<void(const std::filesystem::path& temporary)> hook) {
    ReplaceHook() = std::move(hook);
}

namespace detail {

std::vector<std::string> Unread(const engine::Json& stored, const engine::Json& readBack) {
    std::vector<std::string> out;
    CompareStored(stored, readBack, "", out);
    return out;
}

// The JSON is produced inside the worker, so a failure to serialise is logged like a failed write.
// The caller is not told of either.
void Save(const std::string& path, const std::function<std::string()>& json, const Device& device) {
    RunWorker("Can't save file.\n" + path + "\n", [&] { WriteRecord(path, json(), device); });
}

void Open(const std::string& path, const std::shared_ptr<Record>& record) {
    // The device and the delegate are obtained on the calling thread, before the worker that uses
    // them starts.
    Device& device = *Device::instance();
    FileDelegate::Init();
    FileDelegate* delegate = FileDelegate::instance();

    const bool ok = RunWorker("Can't open file.\n" + path + "\n", [&] {
        // Unusable cipher settings would make every good file look unreadable: stop before
        // touching it.
        if (device.encrypt) Cryptography::Encrypt("", device.cipher());

        // Takes at most one recovery step in the usual case: an unreadable file is moved aside,
        // and the next pass finds nothing at the path and writes a fresh one.
        for (;;) {
            std::string error;
            if (!Exists(path)) {
                WriteRecord(path, record->ToJson(), device);
                break;
            }
            std::vector<std::string> unread;
            try {
                const std::vector<uint8_t> bytes = engine::files::ReadAll(path);
                if (device.encrypt) unread = record->Parse(Cryptography::ReadEncryptedForm(bytes, device.cipher()));
                else unread = record->Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
            } catch (const std::exception& e) {
                // Failures to read, decrypt and parse are treated alike, and the text is kept for
                // the log line below.
                error = e.what();
            }
            if (error.empty()) {
                if (!unread.empty()) KeepCopyOfUnread(path, unread);
                break;
            }
            if (device.Logs(LogType::Error)) engine::Log::Error(std::string(kUnreadable) + error);
            // The old contents stay on disk beside the fresh file, for the player's sake.
            const std::filesystem::path aside = engine::files::KeepAside(path);
            engine::Log::Warning("Kept the unreadable file as '" + aside.string() + "'");
        }

        record->SetPath(path);
        // A path already listed ends here, so opening it twice adds no second set of handlers; the
        // existing ones keep the record of the first open.
        for (const FileDelegate::Data& entry : delegate->openedFiles)
            if (entry.path == path) return;
        delegate->openedFiles.emplace_back(path, record->ToJson());
        // The captured shared_ptr keeps the record alive for as long as the handler is registered,
        // even if the caller lets go of it.
        delegate->AddQuitHandler([record, path] {
            Device& now = *Device::instance();
            // RunWorker swallows the failure after logging it, so one record that cannot be saved
            // does not stop the handlers after it.
            RunWorker("Can't save file.\n" + path + "\n", [&] {
                if (now.Logs(LogType::Info))
                    engine::Log::Info(String::format(kSaved, "OnApplicationQuit", path));
                record->Save(now);
            });
        });
        // Tested once, at open: changing saveEvent later neither adds nor removes this handler for
        // a record that is already open.
        if (HasFlag(device.saveEvent, SaveEvent::OnPause)) {
            delegate->AddPauseHandler([record, path](bool status) {
                Device& now = *Device::instance();
                RunWorker("Can't save file.\n" + path + "\n", [&] {
                    // The callback also arrives with false, when the application resumes, and then
                    // nothing is written.
                    if (!status) return;
                    if (now.Logs(LogType::Info))
                        engine::Log::Info(String::format(kSaved, "OnApplicationPause(bool status)", path));
                    record->Save(now);
                });
            });
        }
    });

    // A failed open is not reported as opened.
    if (ok && device.Logs(LogType::Info)) engine::Log::Info(std::string(kOpened) + path);
}

}  // namespace detail
}  // namespace File
}  // namespace Tavo
