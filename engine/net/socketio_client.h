#pragma once
#include <functional>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/net/socketio_protocol.h"

namespace engine::net {

// What socket.io-client 4.x calls the manager's options; the defaults are its defaults.
struct ClientOptions {
    bool reconnection = true;
    int reconnectionAttempts = std::numeric_limits<int>::max();
    double reconnectionDelay = 1000;     // ms
    double reconnectionDelayMax = 5000;  // ms
    double randomizationFactor = 0.5;
    double timeout = 20000;  // ms, from opening until the Engine.IO open packet
    Query query;             // sent with every handshake
};

// A Socket.IO client on the default namespace, over WebSocket only (Boost.Beast).
//
// Threads: one I/O thread owns every socket, timer and protocol state; the public operations
// are for the main thread and only post work to it. Every event reaches its handlers on the main
// thread through engine::MainThread::Post (drained at the start of each frame), in the order the
// I/O thread saw them. Posted events hold only a weak handle, so none runs once the client is
// destroyed.
//
// Events (handler argument): "connect" (socket id), "disconnect" (reason), "error" (message: a
// failed open, the connect timeout or a CONNECT_ERROR), "reconnect_attempt" and "reconnecting"
// (attempt number, 1-based), "reconnect" (attempts it took), "reconnect_error" (message),
// "reconnect_failed" (""). Reconnection follows socket.io-client: not after Close, a server
// DISCONNECT or a CONNECT_ERROR.
//
// Each connection attempt is an object of its own; completions of an earlier one find it is no
// longer current and do nothing. Emit carries the connection it was made for: an emit made
// while not connected, or meant for a connection that has since dropped, is dropped, never held
// for the next connection (socket.io-client buffers those).
class SocketIOClient {
public:
    using Handler = std::function<void(const std::string&)>;
    // An emit's outcome: true once its whole frame has been written to the socket, false when
    // it never will be (the connection dropped first, or the write failed).
    using WriteHandler = std::function<void(bool written)>;

    // Throws std::invalid_argument for a bad address or query.
    SocketIOClient(const std::string& url, ClientOptions options);
    ~SocketIOClient();
    SocketIOClient(const SocketIOClient&) = delete;
    SocketIOClient& operator=(const SocketIOClient&) = delete;

    void On(const std::string& event, Handler handler);
    // A server event by name; the handler gets the event's JSON array as text (ack id removed).
    void OnEvent(const std::string& name, Handler handler);

    // Sends [name, arg] when connected; false when dropped for not being connected. When it
    // returns true, `done` (if given) runs exactly once on the main thread, after the events the
    // I/O thread saw before the outcome, unless the client is destroyed first.
    bool Emit(const std::string& name, const nlohmann::ordered_json& arg, WriteHandler done = {});

    void Open();
    // Closes the connection and stops reconnecting; Open starts again.
    void Close();

    // As seen on the main thread: between the delivered "connect" and "disconnect".
    bool IsOpen() const;
    // The socket id of the current connection ("" when not connected).
    const std::string& Id() const;

    // The handshake query; changes reach the server with the next handshake. Throw
    // std::invalid_argument for a reserved or empty key.
    const Query& query() const;
    void SetQuery(std::string key, std::string value);
    void RemoveQuery(const std::string& key);

    const ClientOptions& options() const { return options_; }

private:
    struct Impl;
    struct MainSide;
    ClientOptions options_;
    std::shared_ptr<MainSide> main_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine::net
