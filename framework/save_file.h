#pragma once
// Typed save files: one file per saved class, "(<full name>)<extension>" in the persistent data
// folder, holding the record's JSON or its encrypted form, as the Device settings asset says.
//
//   struct Data : Tavo::Serializable<Data> {
//       static constexpr std::string_view kFullName = "Tavo.Audio+Data";  // namespace.Outer+Inner
//       bool enableMusic = true;
//       bool enableSound = true;
//       ENGINE_FIELDS(enableMusic, enableSound)
//   };
//   Data& data = Data::instance();  // opened on first use, written back at quit
//
// Every open and save does its file work on a worker thread that the caller joins at once, so
// from the caller's side each one is synchronous and no two overlap. Use from the main thread.
#include <atomic>
#include <concepts>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/json_codec.h"
#include "engine/core/reset.h"
#include "engine/core/resources.h"
#include "framework/save_cipher.h"
#include "framework/singleton.h"

namespace Tavo {

// Which save-file log lines are written (a bit set).
enum class LogType : int32_t { Info = 1, Error = 2 };

// When records are written besides quitting, which always saves. Only the OnPause bit is tested.
enum class SaveEvent : int32_t { OnQuit = 0, OnPause = 1 };

// Both are edited and tested as bit sets.
template <class E>
concept DeviceFlags = std::same_as<E, LogType> || std::same_as<E, SaveEvent>;
template <DeviceFlags E>
constexpr E operator|(E a, E b) {
    return static_cast<E>(static_cast<int32_t>(a) | static_cast<int32_t>(b));
}
template <DeviceFlags E>
constexpr bool HasFlag(E set, E flag) {
    return (static_cast<int32_t>(set) & static_cast<int32_t>(flag)) != 0;
}

// The device settings asset, loaded from the resources under "Device". The cipher fields are
// secrets of the save format: never log them.
class Device : public ScriptableSingleton<Device> {
public:
    LogType logType = LogType{0};
    SaveEvent saveEvent = SaveEvent::OnQuit;
    std::string fileDirectory = "/Tavo/File/Files";  // kept for the asset; no path uses it
    std::string fileType = ".qv";
    std::string passwordHash = "00111000111000111000";
    std::string saltKey = "111000011100001110";
    std::string viKey = "1000111100010000";
    bool encrypt = false;
    ENGINE_FIELDS(logType, saveEvent, fileDirectory, fileType, passwordHash, saltKey, viKey, encrypt)

    Device() = default;

    // The loaded asset, as the base gives it. Unlike the other settings assets, a missing one
    // does not leave saving without settings: a run-long asset with the code defaults stands in
    // (the load is still tried again on the next read). Main thread only.
    static Device* instance();

    // The persistent data folder; `directory` is ignored.
    static std::filesystem::path path(std::string_view directory = {});
    // The persistent data folder joined with fileName.
    static std::string filePath(std::string_view fileName);
    // The file of record type T: "(" + full name + ")" + fileType in the persistent data folder.
    template <class T>
    static std::string filePath();

    // The lengths the cipher fields must have; nothing checks them at run time.
    static bool PasswordHashVal(std::string_view ph) { return ph.size() == 20; }
    static bool SaltKeyVal(std::string_view sk) { return sk.size() == 18; }
    static bool VIKeyVal(std::string_view vi) { return vi.size() == 16; }

    bool Logs(LogType flag) const { return HasFlag(logType, flag); }
    Cryptography::Settings cipher() const { return {passwordHash, saltKey, viKey}; }
};

// The full type name of a record: the one its class gives as kFullName, with "." between
// namespaces and "+" between an enclosing class and a nested one ("Tavo.Audio+Data").
template <class T>
concept NamedRecord = requires {
    { T::kFullName } -> std::convertible_to<std::string_view>;
};
template <NamedRecord T>
std::string FullName() {
    return std::string(std::string_view(T::kFullName));
}

template <class T>
std::string Device::filePath() {
    return filePath("(" + FullName<T>() + ")" + instance()->fileType);
}

class ISerializable {
public:
    virtual ~ISerializable() = default;
    // Full path of the record's file.
    virtual const std::string& path() const = 0;
    virtual void setPath(std::string value) = 0;
};

template <class T = void>
class Serializable;

// The non-generic base of every saved record. The path lives in memory only, never in the JSON.
template <>
class Serializable<void> : public ISerializable {
public:
    const std::string& path() const override { return path_; }
    void setPath(std::string value) override { path_ = std::move(value); }

private:
    std::string path_;
};

// A saved record type T (deriving from Serializable<T>, with kFullName and ENGINE_FIELDS).
template <class T>
class Serializable : public Serializable<void> {
public:
    // The record of this run: opened from its file (file name "") on the first read.
    static T& instance();
    // Writes instance() to its file now.
    static void Save();

private:
    static std::shared_ptr<T>& _instance();
};

// A record type that File can open and save.
template <class T>
concept SaveRecord = std::derived_from<T, Serializable<void>> && NamedRecord<T> && engine::Reflectable<T> &&
                     std::default_initializable<T> && std::copy_constructible<T>;

// The persistent component that hands the application's quit and pause to the opened records.
// Made on first read of instance() on an object of its own, "----------FileDelegate----------";
// Init() also logs "<object name> Initialized." in blue. Main thread only.
class FileDelegate : public Scripton<FileDelegate> {
public:
    struct Data {
        std::string path;      // full path of the opened file
        std::string jsonData;  // the record's JSON when it was opened; nothing reads it
        Data() = default;
        Data(std::string path_, std::string jsonData_) : path(std::move(path_)), jsonData(std::move(jsonData_)) {}
        ENGINE_FIELDS(path, jsonData)
    };

    using PauseHandler = std::function<void(bool)>;
    using QuitHandler = std::function<void()>;

    FileDelegate();
    ~FileDelegate() override;

    // One entry per file path opened in this run, in opening order.
    std::vector<Data> openedFiles;
    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, openedFiles)

    // Handlers run in the order they were added. Adding and removing swap the whole list
    // atomically, so a worker thread may add while the main thread reads.
    int AddPauseHandler(PauseHandler handler);
    void RemovePauseHandler(int id);
    int AddQuitHandler(QuitHandler handler);
    void RemoveQuitHandler(int id);

    void OnApplicationPause(bool status) override;
    void OnApplicationQuit() override;

private:
    template <class F>
    struct Handlers {
        std::vector<std::pair<int, F>> list;
    };
    template <class F>
    static int Add(std::atomic<std::shared_ptr<const Handlers<F>>>& field, F handler);
    template <class F>
    static void Remove(std::atomic<std::shared_ptr<const Handlers<F>>>& field, int id);

    std::atomic<std::shared_ptr<const Handlers<PauseHandler>>> onPause;
    std::atomic<std::shared_ptr<const Handlers<QuitHandler>>> onQuit;
};

namespace File {

namespace detail {
// A record being opened, seen without its type.
class Record {
public:
    virtual ~Record() = default;
    virtual std::string ToJson() const = 0;
    // Parses json into a fresh record that becomes the result; throws for text that is not a
    // JSON object. Returns where the text held values that the record could not take as they
    // were (see Unread).
    virtual std::vector<std::string> Parse(std::string_view json) = 0;
    virtual void SetPath(std::string path) = 0;
    // Writes the current result to its path (on the caller's worker, as File::Save does).
    virtual void Save(const Device& device) = 0;
};
// The places, as field paths ("Int.Values[2]"), where a stored record's JSON differs from what
// the record read from it writes back: a value of the wrong type, out of range, or under a key
// that is no field. Writing the record back would lose those values.
std::vector<std::string> Unread(const engine::Json& stored, const engine::Json& readBack);
// Steps of an open after the path is built: the worker, the registration, the log line.
void Open(const std::string& path, const std::shared_ptr<Record>& record);
// Writes json() (computed on the worker) to path in the form the device asks for.
void Save(const std::string& path, const std::function<std::string()>& json, const Device& device);

template <class T>
class RecordOf final : public Record {
public:
    std::shared_ptr<T> result = std::make_shared<T>();
    std::string ToJson() const override { return engine::JsonUtility::ToJson(*result); }
    std::vector<std::string> Parse(std::string_view json) override {
        engine::Json stored;
        engine::JsonUtility::ParseObject(json, stored);
        auto fresh = std::make_shared<T>();
        engine::ReadValue(stored, *fresh, nullptr);
        std::vector<std::string> unread = Unread(stored, engine::WriteValue(*fresh, nullptr));
        result = std::move(fresh);
        return unread;
    }
    void SetPath(std::string path) override { result->setPath(std::move(path)); }
    void Save(const Device& device) override {
        std::shared_ptr<T> record = result;
        File::detail::Save(record->path(), [record] { return engine::JsonUtility::ToJson(*record); }, device);
    }
};
}  // namespace detail

// A T read from "(" + full name of T + ")" + fileName + fileType in the persistent data folder,
// or, when there is no such file, a new T just written to it. An unreadable file is kept next to
// itself as "<name>.corrupt-<n>" and replaced by the default record; a file with values the
// record cannot take is read as far as it can be, with a warning and a copy kept the same way. The first record opened
// for a path is written back at quit (and on pause, when the Device says so).
template <SaveRecord T>
std::shared_ptr<T> Open(std::string_view fileName) {
    Device* device = Device::instance();
    const std::string path = Device::filePath("(" + FullName<T>() + ")" + std::string(fileName) + device->fileType);
    auto record = std::make_shared<detail::RecordOf<T>>();
    detail::Open(path, record);
    return record->result;
}

// Writes the record to its path: to a temporary file in the same folder first, then renamed
// over the old file, so a failed write leaves the previous file as it was.
template <SaveRecord T>
void Save(const T& file) {
    auto copy = std::make_shared<T>(file);
    detail::Save(file.path(), [copy] { return engine::JsonUtility::ToJson(*copy); }, *Device::instance());
}

// Deletes the file at path (nothing when there is none).
void Delete(const std::string& path);

// For tests: runs after a save's temporary file is written and before it replaces the file; a
// throw stops the save there. Empty to clear; a reset clears it.
void SetBeforeReplaceHookForTests(std::function<void(const std::filesystem::path& temporary)> hook);

}  // namespace File

template <class T>
std::shared_ptr<T>& Serializable<T>::_instance() {
    static std::shared_ptr<T> opened;
    static const engine::ResetHook reset([] { opened.reset(); });
    return opened;
}

template <class T>
T& Serializable<T>::instance() {
    static_assert(SaveRecord<T>, "a saved record derives from Serializable<T>, names kFullName and lists its fields");
    auto& opened = _instance();
    if (!opened) opened = File::Open<T>("");
    return *opened;
}

template <class T>
void Serializable<T>::Save() {
    File::Save(instance());
}

}  // namespace Tavo
