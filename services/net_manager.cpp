/*
 * Keeps one Socket.IO connection to the telemetry server and carries client messages out and
 * server events in. Start builds the client, registers the handlers, then opens it; on connect a
 * session init goes out once a device id is known, and StartSession marks the session as begun and
 * pushes the stored queue. Send emits while online; offline it drops ordinary messages and puts
 * important ones in a queue mirrored to a file. A queued message stays in memory and on file until
 * the client reports its frame written, so both copies must change together.
 */
#include "services/net_manager.h"

#include <stdexcept>

#include "engine/core/application.h"
#include "engine/core/main_thread.h"
#include "engine/log/log.h"
#include "engine/platform/device_info.h"
#include "engine/platform/files.h"
#include "services/account_manager.h"
#include "services/message_queue_file.h"

namespace UlmNet {

namespace {

constexpr const char* kSent = "<color=#0092cc>";
constexpr const char* kReceived = "<color=#779933>";
constexpr const char* kEnd = "</color>";

// Both statics are made on the first call, so the reset hook is registered no later than the first
// instance can exist.
std::unique_ptr<NetManager>& Slot() {
    static std::unique_ptr<NetManager> instance;
    static const engine::ResetHook reset([] { instance.reset(); });
    return instance;
}

ConnectionSettings& SettingsSlot() {
    static ConnectionSettings settings;
    static const engine::ResetHook reset([] { settings = ConnectionSettings{}; });
    return settings;
}

// The log gets the body as MessageJson::Masked returns it, while Send emits the body itself. Log
// message contents through here, not straight from ToJsonObject.
void LogFramed(const char* colour, const std::string& fullName, const engine::Json& body) {
    engine::Log::Warning(colour + engine::DeviceInfo::localDateTimeText() + kEnd);
    engine::Log::Warning(colour + fullName + kEnd);
    engine::Log::Warning(colour + engine::net::DumpJson(MessageJson::Masked(body)) + kEnd);
}

}  // namespace

// Makes the instance on demand, so a call after Destroy gives a new object with no client, no
// session and an empty queue in memory.
NetManager& NetManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<NetManager>();
    return *slot;
}

void NetManager::Destroy() {
    auto& slot = Slot();
    if (!slot) return;
    // Closed while the instance is still in its slot, so a handler that calls Instance() during
    // the close finds this object instead of creating another.
    if (slot->manager) slot->manager->Close();
    slot.reset();
}

ConnectionSettings& NetManager::Settings() { return SettingsSlot(); }

// Call this on the object Instance() returns: the listener setup is stored through Instance() but
// run through this object.
void NetManager::Start(const std::string& startUri) {
    uri = startUri;
    Instance().OnStartListening = [this](engine::net::SocketIOClient& m) {
        m.On("connect", [this](const std::string&) { OnServerConnect(); });
        m.On("disconnect", [this](const std::string&) { OnServerDisconnect(); });
        m.On("error", [this](const std::string&) { OnError(); });
        m.On("reconnect", [this](const std::string&) { OnReconnect(); });
        m.On("reconnecting", [this](const std::string&) { OnReconnecting(); });
        m.On("reconnect_attempt", [this](const std::string&) { OnReconnectAttempt(); });
        m.On("reconnect_failed", [this](const std::string&) { OnReconnectFailed(); });
    };

    engine::net::ClientOptions options;
    // The settings are copied into the options at each Start, so a change to them takes effect
    // with the next Start or Restart, not on a running connection.
    const ConnectionSettings& s = Settings();
    options.reconnectionDelay = s.reconnectionDelay;
    options.reconnectionDelayMax = s.reconnectionDelayMax;
    options.randomizationFactor = s.randomizationFactor;
    options.timeout = s.timeout;
    options.query = {{"version", engine::Application::version()},
                     {"platform", "android"},
                     {"timezone", std::to_string(engine::DeviceInfo::utcOffsetHours())},
                     {"language", engine::DeviceInfo::systemLanguage()},
                     {"code", std::to_string(AccountManager::Instance().Code())}};

    // A second Start replaces the connection instead of leaving the first one running. Reports
    // of the old one never come, so its messages in flight are free to go again.
    manager.reset();
    inFlight_.clear();
    // A new connection has no session yet. Left true, this would let IsOnline pass as soon as the
    // socket opens, ahead of the session init.
    _isSessionStarted = false;
    failuresInRow_ = 0;
    try {
        manager = std::make_unique<engine::net::SocketIOClient>(uri, std::move(options));
    } catch (const std::exception& e) {
        // The manager stays null from here on: IsOnline is false, important messages go to the
        // queue and others are dropped, until a later Start succeeds.
        engine::Log::Error(std::string("Telemetry: cannot use the server address \"") + uri + "\": " + e.what());
        return;
    }
    // Handlers go in before Open, so the first connect event already finds them.
    OnStartListening(*manager);
    LoadEvents();
    manager->Open();

    AccountManager& account = AccountManager::Instance();
    // The session init needs both an open connection and a device id, which can arrive in either
    // order. If the id is there first, OnServerConnect sends the init; if the connection is, the
    // callback below does.
    if (!account.DeviceId()) {
        const bool asked = engine::DeviceInfo::RequestAdvertisingIdentifier([](const std::string& id, bool, const std::string&) {
            // Goes through the singletons instead of capturing this, because the answer may come
            // after Destroy. A fresh instance then has no client, and SendInitSessionIfOpen does
            // nothing.
            AccountManager::Instance().setDeviceId(id);
            NetManager::Instance().SendInitSessionIfOpen();
        });
        if (!asked) {
            account.setDeviceId("UnSupported");
            SendInitSessionIfOpen();
        }
    }
}

void NetManager::SendInitSessionIfOpen() {
    if (manager && manager->IsOpen()) CSInitSession().Send(false);
}

void NetManager::LoadEvents() {
    if (!manager) return;
    for (const ServerMessageType& type : ServerMessageTypes()) {
        // The handler holds a reference to the table entry, not a copy, so the entries of
        // ServerMessageTypes must outlive the client.
        manager->OnEvent(type.event, [this, &type](const std::string& raw) { OnServerEvent(type, raw); });
    }
}

// Reading and handling fail separately: an event that cannot be read is dropped with a warning
// before OnData runs, while a failure inside OnData is logged as an error.
void NetManager::OnServerEvent(const ServerMessageType& type, const std::string& rawArray) {
    std::unique_ptr<SCMessage> message;
    try {
        message = ReadServerEvent(type, rawArray);
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string(kReceived) + "Ignored " + type.event + ": " + e.what() + kEnd);
        return;
    }
    LogFramed(kReceived, message->FullName(), message->ToJsonObject());
    try {
        message->OnData();
    } catch (const std::exception& e) {
        engine::Log::Error(std::string(kReceived) + type.event + " failed: " + e.what() + kEnd);
    }
}

void NetManager::Send(const std::string& eventConst, const CSMessage& message, bool isImportant) {
    Send(eventConst, message, isImportant, {});
}

// False means the client did not take the message, not that it is lost: an important message
// queued while offline also returns false. The message is logged before that choice, so a log
// entry does not prove it was sent.
bool NetManager::Send(const std::string& eventConst, const CSMessage& message, bool isImportant,
                      engine::net::SocketIOClient::WriteHandler done) {
    try {
        const engine::Json body = message.ToJsonObject();
        LogFramed(kSent, message.FullName(), body);
        const bool online = IsOnline();
        // The session init must pass while offline, since IsOnline stays false until the session
        // has started and the init would otherwise block itself.
        if (!online && !message.IsInitSession() && !isImportant) {
            engine::Log::Warning("<color=#0092cc>MorvaneSDK: Not online</color>");
            return false;
        }
        if (!online && isImportant) {
            // The file may hold messages from an earlier run. Writing the new one without loading
            // them first would overwrite them.
            if (queueImportantMessage.empty()) ReadFile();
            // The caller's message is borrowed for this call, while the queue keeps its entry
            // until it is delivered, so it needs its own copy.
            queueImportantMessage.push_back(message.Clone());
            WriteToFile();
            return false;
        }
        return manager && manager->Emit(eventConst, body, std::move(done));
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("<color=#0092cc>Send --- Exception: ") + e.what() + kEnd);
        return false;
    }
}

bool NetManager::IsOnline() const { return _isSessionStarted && manager && manager->IsOpen(); }

void NetManager::StartSession() {
    // Set before PushQueue, whose loop stops at once while IsOnline is false.
    _isSessionStarted = true;
    PushQueue();
}

void NetManager::PushQueue() {
    // The queue held is what the file holds (every change is written); it is read again only
    // when empty, so messages still in flight keep their identity.
    if (queueImportantMessage.empty()) ReadFile();
    // A message leaves the queue, and the file, only when the client reports its frame written
    // whole (OnQueuedWritten); whatever a close or a drop cuts off stays for the next session.
    for (const std::shared_ptr<CSMessage>& next : queueImportantMessage) {
        if (!IsOnline()) break;
        // Matched by pointer, so a second push does not send a waiting message twice. With A, B
        // and C queued and B in flight, A and C are sent and all three stay queued.
        if (inFlight_.contains(next)) continue;
        // Passed as not important on purpose: if the connection drops in between, Send refuses the
        // message instead of appending a clone to the queue this loop is walking.
        if (Send(next->GetEvent(), *next, false, [this, next](bool written) { OnQueuedWritten(next, written); })) inFlight_.insert(next);
    }
    WriteToFile();
}

void NetManager::OnQueuedWritten(const std::shared_ptr<CSMessage>& message, bool written) {
    // Cleared for a failed write too, so the message, still queued, is sent again by the next
    // PushQueue.
    inFlight_.erase(message);
    if (!written) return;
    // Frames go out in queue order, so the one written is nearly always the first.
    if (!queueImportantMessage.empty() && queueImportantMessage.front() == message) queueImportantMessage.pop_front();
    else std::erase(queueImportantMessage, message);
    // One rewrite for all the reports handed over in this frame, not one per message.
    if (*rewriteDue_) return;
    *rewriteDue_ = true;
    // The weak pointer expires with the instance, so this must not be touched before the lock
    // succeeds. Until the posted work runs, the file still lists the written messages.
    engine::MainThread::Post([this, due = std::weak_ptr<bool>(rewriteDue_)] {
        const auto held = due.lock();
        if (!held || !*held) return;
        *held = false;
        WriteToFile();
    });
}

void NetManager::Restart() {
    if (manager) manager->Close();
    // Start gets a reference to the very member it assigns; self-assignment leaves the string
    // intact. The queue in memory is kept across the restart.
    Start(uri);
}

std::filesystem::path NetManager::QueueFilePath() {
    const auto& dir = engine::Application::persistentDataPath();
    // An empty path means there is no data folder: ReadFile then returns quietly and
    // ByteArrayToFile logs an error and returns false.
    if (dir.empty()) return {};
    return dir / "ImportantMessage";
}

void NetManager::WriteToFile() {
    // An empty queue is written as well; that is how the last delivered message leaves the file.
    auto bytes = ObjectToByteArray(&queueImportantMessage);
    if (bytes) ByteArrayToFile(QueueFilePath(), *bytes);
}

// Replaces the queue in memory rather than adding to it, so call it when that queue is empty, as
// Send and PushQueue do. A missing or empty file leaves the queue as it is.
void NetManager::ReadFile() {
    const auto path = QueueFilePath();
    if (path.empty()) return;
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::exists(path, ec) ? std::filesystem::file_size(path, ec) : 0;
    if (ec || size == 0) return;
    try {
        // Not read into memory at all when larger than any queue.
        MessageQueueFile::CheckSize(size);
        queueImportantMessage = ByteArrayToObject(FileToByteArray(path));
    } catch (const std::exception& e) {
        engine::Log::Error("Error read file");
        // Kept aside for inspection, so one bad file does not fail every later session.
        try {
            engine::Log::Warning(std::string("Kept the unreadable message queue (") + e.what() + ") as '" + engine::files::KeepAside(path).string() + "'");
        } catch (const std::filesystem::filesystem_error& keep) {
            engine::Log::Error(std::string("Cannot keep the unreadable message queue aside: ") + keep.what());
        }
        // Rethrows the read failure, not one from keeping the file aside, whose handler has
        // finished by now. PushQueue thus ends before its WriteToFile.
        throw;
    }
}

std::optional<std::vector<uint8_t>> NetManager::ObjectToByteArray(const std::deque<std::shared_ptr<CSMessage>>* queue) {
    if (!queue) return std::nullopt;
    return MessageQueueFile::Write(*queue);
}

std::deque<std::shared_ptr<CSMessage>> NetManager::ByteArrayToObject(const std::vector<uint8_t>& bytes) {
    return MessageQueueFile::Read(bytes);
}

bool NetManager::ByteArrayToFile(const std::filesystem::path& fileName, const std::vector<uint8_t>& bytes) {
    try {
        if (fileName.empty()) throw std::runtime_error("no data folder");
        engine::files::Replace(fileName, bytes);
        return true;
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("Exception caught in process: ") + e.what());
        return false;
    }
}

std::vector<uint8_t> NetManager::FileToByteArray(const std::filesystem::path& fileName) { return engine::files::ReadAll(fileName); }

void NetManager::OnServerConnect() {
    failuresInRow_ = 0;
    engine::Log::Info("Connected");
    engine::Log::Info(manager && manager->IsOpen() ? "True" : "False");
    if (!manager) return;
    // Removed before it is set, so the query carries one session value, that of the current
    // connection.
    manager->RemoveQuery("session");
    manager->SetQuery("session", manager->Id());
    if (AccountManager::Instance().DeviceId()) CSInitSession().Send(false);
}

void NetManager::OnServerDisconnect() { engine::Log::Info("OnDisconnect"); }

// With kLoudFailures at 3, failures 1 to 3 log OnError, the fourth logs the notice once, and later
// ones log nothing until a connect sets the count back to 0.
void NetManager::OnError() {
    ++failuresInRow_;
    if (Loud()) engine::Log::Info("OnError");
    else if (failuresInRow_ == kLoudFailures + 1) engine::Log::Info("Telemetry server unreachable; retrying quietly until it answers");
}

void NetManager::OnReconnect() { engine::Log::Info("Reconnected"); }

void NetManager::OnReconnecting() {
    // A reopened socket is not yet a session: messages are held back or queued until StartSession
    // runs again.
    _isSessionStarted = false;
    if (Loud()) engine::Log::Info("Reconnecting");
}

void NetManager::OnReconnectAttempt() {
    if (Loud()) engine::Log::Info("ReconnectAttempt");
}

void NetManager::OnReconnectFailed() { engine::Log::Info("ReconnectFailed"); }

}  // namespace UlmNet

void NetComponent::Start() {
    engine::Log::Info("Start Connect With: " + uri);
    UlmNet::NetManager::Instance().Start(uri);
    // Asked for even when the account already has an id, unlike in NetManager::Start. This
    // callback stores the id without sending a session init.
    engine::DeviceInfo::RequestAdvertisingIdentifier(
        [](const std::string& id, bool, const std::string&) { UlmNet::AccountManager::Instance().setDeviceId(id); });
}
