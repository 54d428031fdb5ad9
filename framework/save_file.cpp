#include "framework/save_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "engine/core/application.h"
#include "engine/log/log.h"
#include "framework/helpers.h"

namespace Tavo {

namespace {

// ---- Device ----

// Stands in for a missing asset until the run ends.
std::unique_ptr<Device>& DeviceFallback() {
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

std::string ErrnoText(const std::string& what, const std::filesystem::path& p) {
    return what + " '" + p.string() + "': " + std::strerror(errno);
}

// Runs work on a new thread and waits for it. A failure there is written as an error line
// (always: it means a record was not read or not written) and handed back as false.
bool RunWorker(const std::string& failureLine, const std::function<void()>& work) {
    bool ok = true;
    std::thread worker([&] {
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
    worker.join();
    return ok;
}

std::vector<uint8_t> ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(ErrnoText("cannot open", file));
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw std::runtime_error(ErrnoText("cannot read", file));
    const std::string s = ss.str();
    return {s.begin(), s.end()};
}

// Writes bytes to "<file>.tmp" beside it, flushes them to the disk and renames the temporary
// over the file, so the file is either the old one or the whole new one.
void ReplaceFile(const std::filesystem::path& file, std::span<const uint8_t> bytes) {
    if (file.empty()) throw std::runtime_error("the record has no file path");
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::filesystem::path temporary = file;
    temporary += ".tmp";
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error(ErrnoText("cannot create", temporary));
    try {
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0) {
                if (errno == EINTR) continue;
                throw std::runtime_error(ErrnoText("cannot write", temporary));
            }
            done += static_cast<std::size_t>(n);
        }
        if (::fsync(fd) != 0) throw std::runtime_error(ErrnoText("cannot flush", temporary));
        const int closed = ::close(fd);
        fd = -1;
        if (closed != 0) throw std::runtime_error(ErrnoText("cannot close", temporary));
    } catch (...) {
        if (fd >= 0) ::close(fd);
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
    try {
        if (ReplaceHook()) ReplaceHook()(temporary);
        std::filesystem::rename(temporary, file);
    } catch (...) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw;
    }
}

void WriteRecord(const std::filesystem::path& file, const std::string& json, const Device& device) {
    if (device.encrypt) {
        const std::vector<uint8_t> bytes = Cryptography::WriteEncryptedForm(json, device.cipher());
        ReplaceFile(file, bytes);
    } else {
        ReplaceFile(file, std::span(reinterpret_cast<const uint8_t*>(json.data()), json.size()));
    }
}

// Moves an unreadable file to "<name>.corrupt-<n>", the first n with no such file.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
    for (int n = 1;; ++n) {
        std::filesystem::path target = file;
        target += ".corrupt-" + std::to_string(n);
        std::error_code ec;
        if (std::filesystem::exists(target, ec) || ec) {
            if (ec) throw std::filesystem::filesystem_error("cannot look for a free name", target, ec);
            continue;
        }
        std::filesystem::rename(file, target);
        return target;
    }
}

bool Exists(const std::filesystem::path& file) {
    std::error_code ec;
    const bool exists = std::filesystem::exists(file, ec);
    if (ec) throw std::filesystem::filesystem_error("cannot look at the file", file, ec);
    return exists;
}

constexpr std::string_view kUnreadable = "Can't deserialize, file format not found.\nAttemping create another file. \n";
constexpr std::string_view kOpened = "File Openned.\n";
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

std::filesystem::path Device::path(std::string_view) { return engine::Application::persistentDataPath(); }

std::string Device::filePath(std::string_view fileName) { return (path() / std::string(fileName)).string(); }

// ---- FileDelegate ----

FileDelegate::FileDelegate()
    : onPause(std::make_shared<const Handlers<PauseHandler>>()), onQuit(std::make_shared<const Handlers<QuitHandler>>()) {}

FileDelegate::~FileDelegate() = default;

template <class F>
int FileDelegate::Add(std::atomic<std::shared_ptr<const Handlers<F>>>& field, F handler) {
    const int id = nextHandlerId.fetch_add(1);
    std::shared_ptr<const Handlers<F>> current = field.load();
    for (;;) {
        auto next = std::make_shared<Handlers<F>>(*current);
        next->list.emplace_back(id, handler);
        if (field.compare_exchange_weak(current, std::shared_ptr<const Handlers<F>>(std::move(next)))) return id;
    }
}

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
    const auto handlers = onPause.load();
    for (const auto& [id, handler] : handlers->list) handler(status);
}

void FileDelegate::OnApplicationQuit() {
    const auto handlers = onQuit.load();
    for (const auto& [id, handler] : handlers->list) handler();
}

// ---- File ----

namespace File {

void Delete(const std::string& path) { std::filesystem::remove(path); }

void SetBeforeReplaceHookForTests(std::function<void(const std::filesystem::path& temporary)> hook) {
    ReplaceHook() = std::move(hook);
}

namespace detail {

void Save(const std::string& path, const std::function<std::string()>& json, const Device& device) {
    RunWorker("Can't save file.\n" + path + "\n", [&] { WriteRecord(path, json(), device); });
}

void Open(const std::string& path, const std::shared_ptr<Record>& record) {
    Device& device = *Device::instance();
    FileDelegate::Init();
    FileDelegate* delegate = FileDelegate::instance();

    const bool ok = RunWorker("Can't open file.\n" + path + "\n", [&] {
        // Unusable cipher settings would make every good file look unreadable: stop before
        // touching it.
        if (device.encrypt) Cryptography::Encrypt("", device.cipher());

        for (;;) {
            std::string error;
            if (!Exists(path)) {
                WriteRecord(path, record->ToJson(), device);
                break;
            }
            try {
                if (device.encrypt) {
                    const std::vector<uint8_t> bytes = ReadBytes(path);
                    record->Parse(Cryptography::ReadEncryptedForm(bytes, device.cipher()));
                } else {
                    const std::vector<uint8_t> bytes = ReadBytes(path);
                    record->Parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
                }
                break;
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (device.Logs(LogType::Error)) engine::Log::Error(std::string(kUnreadable) + error);
            // The old contents stay on disk beside the fresh file, for the player's sake.
            const std::filesystem::path aside = MoveAside(path);
            engine::Log::Warning("Kept the unreadable file as '" + aside.string() + "'");
        }

        record->SetPath(path);
        for (const FileDelegate::Data& entry : delegate->openedFiles)
            if (entry.path == path) return;
        delegate->openedFiles.emplace_back(path, record->ToJson());
        delegate->AddQuitHandler([record, path] {
            Device& now = *Device::instance();
            RunWorker("Can't save file.\n" + path + "\n", [&] {
                if (now.Logs(LogType::Info))
                    engine::Log::Info(String::format(kSaved, "OnApplicationQuit", path));
                record->Save(now);
            });
        });
        if (HasFlag(device.saveEvent, SaveEvent::OnPause)) {
            delegate->AddPauseHandler([record, path](bool status) {
                Device& now = *Device::instance();
                RunWorker("Can't save file.\n" + path + "\n", [&] {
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
