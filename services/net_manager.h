#pragma once
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reset.h"
#include "engine/net/socketio_client.h"
#include "services/messages.h"

namespace MorvaneSDK::Singleton {

// The first instance survives scene loads; a later one removes its whole object. Instance finds
// or makes one when none is held.
template <class T>
class MVSDK_PersistentSingleton : public engine::Behaviour {
public:
    static T* Instance() {
        auto& slot = Slot();
        T* held = slot.get();
        if (!held || held->destroyRequested()) {
            held = engine::FindObjectOfType<T>();
            if (!held) held = engine::GameObject::Create("")->AddComponent<T>();
            slot = held;
        }
        return held;
    }

    // The creation handler.
    void Awake() override {
        auto& slot = Slot();
        T* held = slot.get();
        if (!held || held->destroyRequested()) {
            slot = static_cast<T*>(this);
            engine::DontDestroyOnLoad(gameObject());
        } else if (held != static_cast<T*>(this)) {
            engine::Destroy(gameObject());
        }
    }

private:
    static engine::Ref<T>& Slot() {
        static engine::Ref<T> slot;
        static const engine::ResetHook reset([] { slot = nullptr; });
        return slot;
    }
};

}  // namespace MorvaneSDK::Singleton

namespace UlmNet {

// How the client reconnects; the defaults are socket.io-client's. Tests shorten them.
struct ConnectionSettings {
    double reconnectionDelay = 1000;
    double reconnectionDelayMax = 5000;
    double randomizationFactor = 0.5;
    double timeout = 20000;
};

// The one telemetry connection of the application, and the only way out for client messages.
class NetManager {
public:
    static NetManager& Instance();
    // Closes the connection and drops the instance.
    static void Destroy();

    static ConnectionSettings& Settings();
    // Connection lines logged in full for this many failed attempts in a row; then one line
    // says the client keeps retrying quietly, until the next connect.
    static constexpr int kLoudFailures = 3;

    void Start(const std::string& uri);
    void Send(const std::string& eventConst, const CSMessage& message, bool isImportant = false);
    bool IsOnline() const;
    void StartSession();
    void PushQueue();
    void Restart();
    void LoadEvents();
    void WriteToFile();
    void ReadFile();

    static std::optional<std::vector<uint8_t>> ObjectToByteArray(const std::deque<std::shared_ptr<CSMessage>>* queue);
    // Throws for bytes that are not a stored message queue (MessageQueueFile::Read).
    static std::deque<std::shared_ptr<CSMessage>> ByteArrayToObject(const std::vector<uint8_t>& bytes);
    // Replaces the file whole: written next to it first and renamed over it, so a crash leaves
    // the old file or the new one, never a part.
    static bool ByteArrayToFile(const std::filesystem::path& fileName, const std::vector<uint8_t>& bytes);
    static std::vector<uint8_t> FileToByteArray(const std::filesystem::path& fileName);
    static std::filesystem::path QueueFilePath();

    std::deque<std::shared_ptr<CSMessage>> queueImportantMessage;
    std::unique_ptr<engine::net::SocketIOClient> manager;
    std::function<void(engine::net::SocketIOClient&)> OnStartListening;
    std::string uri;
    bool isSessionStarted() const { return _isSessionStarted; }

private:
    void OnServerConnect();
    void OnServerDisconnect();
    void OnError();
    void OnReconnect();
    void OnReconnecting();
    void OnReconnectAttempt();
    void OnReconnectFailed();
    void OnServerEvent(const ServerMessageType& type, const std::string& rawArray);
    // Send's steps; true when the message went to the client, which then reports through `done`.
    bool Send(const std::string& eventConst, const CSMessage& message, bool isImportant, engine::net::SocketIOClient::WriteHandler done);
    void OnQueuedWritten(const std::shared_ptr<CSMessage>& message, bool written);
    void SendInitSessionIfOpen();
    // False once the failures in a row pass kLoudFailures.
    bool Loud() const { return failuresInRow_ <= kLoudFailures; }

    bool _isSessionStarted = false;
    int failuresInRow_ = 0;
    // Queued messages handed to the client and not yet reported on; they stay queued (and on
    // file) until their frame is reported written.
    std::set<std::shared_ptr<CSMessage>> inFlight_;
    // Set while a rewrite of the file is posted; shared so the posted work can tell this
    // instance is gone.
    std::shared_ptr<bool> rewriteDue_ = std::make_shared<bool>(false);
};

}  // namespace UlmNet

// Starts the telemetry client before its first frame.
class NetComponent : public MorvaneSDK::Singleton::MVSDK_PersistentSingleton<NetComponent> {
public:
    std::string uri = "http://127.0.0.1:12244/publish/";
    void Start() override;
    ENGINE_FIELDS_WITH_BASE(engine::Behaviour, uri)
};
