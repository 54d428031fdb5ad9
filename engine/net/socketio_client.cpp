#include <utility>  // before Asio: Boost 1.74's awaitable.hpp uses std::exchange without it

#include "engine/net/socketio_client.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <array>
#include <chrono>
#include <deque>
#include <map>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "engine/core/json_parse.h"
#include "engine/core/main_thread.h"

namespace engine::net {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

// Main-thread state: handlers and the view of the connection that the delivered events give.
struct SocketIOClient::MainSide {
    std::map<std::string, std::vector<Handler>> handlers;
    std::map<std::string, std::vector<Handler>> eventHandlers;
    uint64_t connectedGen = 0;  // 0: not connected
    std::string id;
    Query query;

    static void Call(const std::vector<Handler>& list, const std::string& arg) {
        const std::vector<Handler> copy = list;  // a handler may add handlers
        for (const auto& h : copy) h(arg);
    }
    void Fire(const std::string& event, const std::string& arg) {
        auto it = handlers.find(event);
        if (it != handlers.end()) Call(it->second, arg);
    }
};

namespace {

// Reports one write's outcome to the main thread exactly once: written when told so, otherwise
// not written when dropped (with the connection's write queue, a failed write, or an emit that
// found its connection gone), so no path can leave an emit unanswered.
class WriteReport {
public:
    WriteReport() = default;
    // `client` is the client's main-thread side: the outcome is delivered only while it exists.
    WriteReport(std::weak_ptr<const void> client, SocketIOClient::WriteHandler done)
        : client_(std::move(client)), done_(std::move(done)) {}
    WriteReport(WriteReport&& other) noexcept : client_(std::move(other.client_)), done_(std::exchange(other.done_, {})) {}
    WriteReport& operator=(WriteReport&&) = delete;
    ~WriteReport() { Report(false); }

    void Report(bool written) {
        if (!done_) return;
        MainThread::Post([client = client_, done = std::exchange(done_, {}), written] {
            if (client.lock()) done(written);
        });
    }

private:
    std::weak_ptr<const void> client_;
    SocketIOClient::WriteHandler done_;
};

struct PendingWrite {
    std::string text;
    WriteReport report;
};

struct Connection : std::enable_shared_from_this<Connection> {
    Connection(asio::io_context& io, uint64_t g) : gen(g), resolver(io), ws(io), connectTimer(io), pingTimer(io) {}
    uint64_t gen;
    tcp::resolver resolver;
    websocket::stream<beast::tcp_stream> ws;
    beast::flat_buffer buffer;
    asio::steady_timer connectTimer;
    asio::steady_timer pingTimer;
    std::deque<PendingWrite> writes;
    bool writing = false;
    bool eioOpen = false;
    bool sioConnected = false;
    bool closed = false;
    int pingInterval = 25000;
    int pingTimeout = 20000;
};

}  // namespace

struct SocketIOClient::Impl {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    std::weak_ptr<MainSide> main;
    ServerUrl url;
    ClientOptions options;  // the query here is the I/O thread's copy

    // I/O thread only from here.
    std::shared_ptr<Connection> current;
    std::vector<std::weak_ptr<Connection>> lingering;  // dropped, still delivering what was written
    asio::steady_timer reconnectTimer{io};
    uint64_t genCounter = 0;
    int attempts = 0;
    bool reconnecting = false;
    bool skipReconnect = false;
    std::mt19937_64 rng{std::random_device{}()};

    std::thread thread;  // last: started when everything it touches exists

    Impl(std::weak_ptr<MainSide> m, ServerUrl u, ClientOptions o) : main(std::move(m)), url(std::move(u)), options(std::move(o)) {
        thread = std::thread([this] { io.run(); });
    }

    ~Impl() {
        asio::post(io, [this] {
            skipReconnect = true;
            reconnectTimer.cancel();
            if (current) Drop(current, false);
            for (const auto& weak : lingering)
                if (auto c = weak.lock()) CloseSocket(c);
        });
        work.reset();
        thread.join();
    }

    // Hands `fn` to the main thread, where it runs only while the client exists.
    void Deliver(std::function<void(MainSide&)> fn) {
        MainThread::Post([weak = main, fn = std::move(fn)] {
            if (auto m = weak.lock()) fn(*m);
        });
    }
    void Fire(std::string event, std::string arg) {
        Deliver([event = std::move(event), arg = std::move(arg)](MainSide& m) { m.Fire(event, arg); });
    }

    bool IsCurrent(const std::shared_ptr<Connection>& c) const { return c && c == current && !c->closed; }

    // Stops every operation of the connection; their completions still hold it, so the stream
    // outlives them. Lingering, frames already written whole still reach the server: the send
    // side is shut after them and the socket is read to its end (or for kLinger) before it is
    // closed, as closing it with input unread would reset the connection and drop what is still
    // on the way.
    static constexpr std::chrono::milliseconds kLinger{2000};
    void Drop(std::shared_ptr<Connection> c, bool linger = true) {  // a copy: c may be `current`
        c->closed = true;
        c->connectTimer.cancel();
        c->pingTimer.cancel();
        c->resolver.cancel();
        if (c == current) current.reset();
        auto& socket = beast::get_lowest_layer(c->ws).socket();
        if (!linger || !socket.is_open()) return CloseSocket(c);
        error_code ec;
        socket.cancel(ec);  // the stream's own read and write end here
        socket.shutdown(tcp::socket::shutdown_send, ec);
        std::erase_if(lingering, [](const std::weak_ptr<Connection>& w) { return w.expired(); });
        lingering.push_back(c);
        c->connectTimer.expires_after(kLinger);
        c->connectTimer.async_wait([this, c](error_code) { CloseSocket(c); });
        DiscardInput(c, std::make_shared<std::array<char, 4096>>());
    }

    void DiscardInput(const std::shared_ptr<Connection>& c, const std::shared_ptr<std::array<char, 4096>>& scratch) {
        beast::get_lowest_layer(c->ws).socket().async_read_some(asio::buffer(*scratch), [this, c, scratch](error_code ec, std::size_t) {
            if (ec) return CloseSocket(c);  // the server's end, the timer's close, or a reset
            DiscardInput(c, scratch);
        });
    }

    static void CloseSocket(const std::shared_ptr<Connection>& c) {
        c->connectTimer.cancel();
        error_code ec;
        auto& socket = beast::get_lowest_layer(c->ws).socket();
        socket.shutdown(tcp::socket::shutdown_both, ec);
        socket.close(ec);
    }

    void OpenConnection() {
        if (current) return;
        auto c = std::make_shared<Connection>(io, ++genCounter);
        current = c;
        std::string target;
        try {
            target = HandshakeTarget(url.path, options.query);
        } catch (const std::exception& e) {
            OpenFailed(c, e.what());
            return;
        }
        c->connectTimer.expires_after(std::chrono::milliseconds(static_cast<int64_t>(options.timeout)));
        c->connectTimer.async_wait([this, c](error_code ec) {
            if (ec || !IsCurrent(c) || c->eioOpen) return;
            OpenFailed(c, "timeout");
        });
        c->resolver.async_resolve(url.host, url.port, [this, c, target](error_code ec, tcp::resolver::results_type results) {
            if (!IsCurrent(c)) return;
            if (ec) return OpenFailed(c, "resolve: " + ec.message());
            beast::get_lowest_layer(c->ws).async_connect(results, [this, c, target](error_code ec2, const tcp::endpoint&) {
                if (!IsCurrent(c)) return;
                if (ec2) return OpenFailed(c, "connect: " + ec2.message());
                c->ws.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
                    req.set(beast::http::field::user_agent, "cellbound");
                }));
                c->ws.async_handshake(url.host + ":" + url.port, target, [this, c](error_code ec3) {
                    if (!IsCurrent(c)) return;
                    if (ec3) return OpenFailed(c, "handshake: " + ec3.message());
                    c->ws.text(true);
                    Read(c);
                });
            });
        });
    }

    // A connection that never reached the Engine.IO open.
    void OpenFailed(const std::shared_ptr<Connection>& c, const std::string& why) {
        if (!IsCurrent(c)) return;
        Drop(c, false);  // nothing was sent that needs to arrive
        Fire("error", why);
        if (reconnecting) {
            reconnecting = false;
            Reconnect();
            Fire("reconnect_error", why);
        } else if (options.reconnection && attempts == 0) {
            Reconnect();
        }
    }

    // A connection that was open and is gone.
    void Closed(const std::shared_ptr<Connection>& c, const std::string& reason) {
        if (!IsCurrent(c)) return;
        const bool wasConnected = c->sioConnected;
        Drop(c);
        if (wasConnected) FireDisconnect(reason);
        attempts = 0;
        reconnecting = false;
        if (options.reconnection && !skipReconnect) Reconnect();
    }

    void FireDisconnect(std::string reason) {
        Deliver([reason = std::move(reason)](MainSide& m) {
            m.connectedGen = 0;
            m.id.clear();
            m.Fire("disconnect", reason);
        });
    }

    void Reconnect() {
        if (reconnecting || skipReconnect) return;
        if (attempts >= options.reconnectionAttempts) {
            attempts = 0;
            Fire("reconnect_failed", "");
            return;
        }
        const double r = std::uniform_real_distribution<double>(0.0, 1.0)(rng);
        const int64_t delay = ReconnectDelay(attempts, options.reconnectionDelay, options.reconnectionDelayMax, options.randomizationFactor, r);
        ++attempts;
        reconnecting = true;
        reconnectTimer.expires_after(std::chrono::milliseconds(delay));
        reconnectTimer.async_wait([this](error_code ec) {
            if (ec || skipReconnect || !reconnecting) return;
            Fire("reconnect_attempt", std::to_string(attempts));
            Fire("reconnecting", std::to_string(attempts));
            OpenConnection();
        });
    }

    void Read(const std::shared_ptr<Connection>& c) {
        c->ws.async_read(c->buffer, [this, c](error_code ec, std::size_t) {
            if (!IsCurrent(c)) return;
            if (ec) {
                if (!c->eioOpen) return OpenFailed(c, "read: " + ec.message());
                return Closed(c, "transport close");
            }
            std::string frame = beast::buffers_to_string(c->buffer.data());
            c->buffer.consume(c->buffer.size());
            OnFrame(c, frame);
            if (IsCurrent(c)) Read(c);
        });
    }

    void ArmPingTimeout(const std::shared_ptr<Connection>& c) {
        c->pingTimer.expires_after(std::chrono::milliseconds(static_cast<int64_t>(c->pingInterval) + c->pingTimeout));
        c->pingTimer.async_wait([this, c](error_code ec) {
            if (ec || !IsCurrent(c)) return;
            Closed(c, "ping timeout");
        });
    }

    void OnFrame(const std::shared_ptr<Connection>& c, const std::string& frame) {
        const auto eio = ParseEio(frame);
        if (!eio) return;
        switch (eio->type) {
            case EioType::Open: {
                if (c->eioOpen) return;
                const auto open = ParseEioOpen(eio->data);
                if (!open) return OpenFailed(c, "bad open packet");
                c->eioOpen = true;
                c->pingInterval = open->pingInterval;
                c->pingTimeout = open->pingTimeout;
                c->connectTimer.cancel();
                ArmPingTimeout(c);
                if (reconnecting) {
                    const int n = attempts;
                    reconnecting = false;
                    attempts = 0;
                    Fire("reconnect", std::to_string(n));
                }
                Write(c, "40");
                return;
            }
            case EioType::Ping:
                ArmPingTimeout(c);
                Write(c, "3");
                return;
            case EioType::Close:
                return Closed(c, "transport close");
            case EioType::Message:
                return OnSio(c, eio->data);
            default:
                return;
        }
    }

    void OnSio(const std::shared_ptr<Connection>& c, const std::string& data) {
        const auto p = ParseSio(data);
        if (!p || p->nsp != "/") return;
        switch (p->type) {
            case SioType::Connect: {
                const auto j = TryParseJson(p->json);
                const auto sid = j.is_object() ? j.find("sid") : j.end();
                if (sid == j.end() || !sid->is_string() || c->sioConnected) return;
                c->sioConnected = true;
                Deliver([gen = c->gen, sid = sid->get<std::string>()](MainSide& m) {
                    m.connectedGen = gen;
                    m.id = sid;
                    m.Fire("connect", sid);
                });
                return;
            }
            case SioType::Disconnect: {
                skipReconnect = true;
                const bool wasConnected = c->sioConnected;
                Drop(c);
                if (wasConnected) FireDisconnect("io server disconnect");
                return;
            }
            case SioType::ConnectError: {
                skipReconnect = true;
                std::string message = "connect error";
                const auto j = TryParseJson(p->json);
                const auto text = j.is_object() ? j.find("message") : j.end();
                if (text != j.end() && text->is_string()) message = text->get<std::string>();
                Drop(c);
                Fire("error", message);
                return;
            }
            case SioType::Event: {
                if (!c->sioConnected) return;
                auto name = EventName(p->json);
                if (!name) return;
                Deliver([name = std::move(*name), raw = p->json](MainSide& m) {
                    auto it = m.eventHandlers.find(name);
                    if (it != m.eventHandlers.end()) MainSide::Call(it->second, raw);
                });
                return;
            }
            default:
                return;  // acks, binary packets: not used by this client
        }
    }

    void Write(const std::shared_ptr<Connection>& c, std::string text, WriteReport report = {}) {
        c->writes.push_back({std::move(text), std::move(report)});
        if (!c->writing) WriteNext(c);
    }

    void WriteNext(const std::shared_ptr<Connection>& c) {
        if (c->writes.empty() || !IsCurrent(c)) return;
        c->writing = true;
        c->ws.async_write(asio::buffer(c->writes.front().text), [this, c](error_code ec, std::size_t) {
            c->writing = false;
            // A frame that went out whole counts even when its connection has dropped since.
            if (!ec) c->writes.front().report.Report(true);
            if (!IsCurrent(c)) return;
            if (ec) return Closed(c, "transport error");
            c->writes.pop_front();
            WriteNext(c);
        });
    }
};

SocketIOClient::SocketIOClient(const std::string& url, ClientOptions options) : options_(std::move(options)) {
    ServerUrl parsed = ParseServerUrl(url);
    HandshakeTarget(parsed.path, options_.query);  // validates the query before anything starts
    main_ = std::make_shared<MainSide>();
    main_->query = options_.query;
    impl_ = std::make_unique<Impl>(main_, std::move(parsed), options_);
}

SocketIOClient::~SocketIOClient() {
    impl_.reset();  // joins the I/O thread
    main_.reset();  // events still queued for the main thread now do nothing
}

void SocketIOClient::On(const std::string& event, Handler handler) { main_->handlers[event].push_back(std::move(handler)); }

void SocketIOClient::OnEvent(const std::string& name, Handler handler) { main_->eventHandlers[name].push_back(std::move(handler)); }

bool SocketIOClient::Emit(const std::string& name, const nlohmann::ordered_json& arg, WriteHandler done) {
    if (main_->connectedGen == 0) return false;
    std::string text = EncodeEvent(name, arg);
    Impl* impl = impl_.get();
    asio::post(impl->io, [impl, gen = main_->connectedGen, text = std::move(text), report = WriteReport(main_, std::move(done))]() mutable {
        auto c = impl->current;
        if (!impl->IsCurrent(c) || c->gen != gen || !c->sioConnected) return;  // the report says not written
        impl->Write(c, std::move(text), std::move(report));
    });
    return true;
}

void SocketIOClient::Open() {
    Impl* impl = impl_.get();
    asio::post(impl->io, [impl] {
        impl->skipReconnect = false;
        if (impl->current || impl->reconnecting) return;
        impl->OpenConnection();
    });
}

void SocketIOClient::Close() {
    Impl* impl = impl_.get();
    asio::post(impl->io, [impl] {
        impl->skipReconnect = true;
        impl->reconnecting = false;
        impl->attempts = 0;
        impl->reconnectTimer.cancel();
        if (auto c = impl->current) {
            const bool wasConnected = c->sioConnected;
            impl->Drop(c);
            if (wasConnected) impl->FireDisconnect("io client disconnect");
        }
    });
}

bool SocketIOClient::IsOpen() const { return main_->connectedGen != 0; }

const std::string& SocketIOClient::Id() const { return main_->id; }

const Query& SocketIOClient::query() const { return main_->query; }

void SocketIOClient::SetQuery(std::string key, std::string value) {
    SetQueryEntry(main_->query, std::move(key), std::move(value));
    Impl* impl = impl_.get();
    asio::post(impl->io, [impl, q = main_->query] { impl->options.query = q; });
}

void SocketIOClient::RemoveQuery(const std::string& key) {
    RemoveQueryEntry(main_->query, key);
    Impl* impl = impl_.get();
    asio::post(impl->io, [impl, q = main_->query] { impl->options.query = q; });
}

}  // namespace engine::net
