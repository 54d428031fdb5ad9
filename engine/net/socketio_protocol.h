#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The wire of Socket.IO protocol 5 over Engine.IO revision 4, as pure functions, so the framing,
// the handshake target and the reconnection schedule are testable without a socket.
namespace engine::net {

// Handshake query entries, in order. Keys are unique (SetQueryEntry replaces and moves to the end).
using Query = std::vector<std::pair<std::string, std::string>>;

struct ServerUrl {
    std::string host;
    std::string port = "80";
    std::string path = "/socket.io/";
};

// "http://host[:port][/path]" or "ws://..."; throws std::invalid_argument for anything else
// (TLS schemes included: there is no TLS transport here).
ServerUrl ParseServerUrl(std::string_view url);

// Keys the Engine.IO server reads for itself; a custom entry with one of them breaks the handshake.
bool IsReservedQueryKey(std::string_view key);

// Throws std::invalid_argument for an empty or reserved key.
void ValidateQueryKey(std::string_view key);

// Every byte outside the URL's unreserved set (A-Z a-z 0-9 - . _ ~) as %XX. The server decodes
// it back, so a value reaches it as it was given; plain values pass unchanged.
std::string PercentEncode(std::string_view text);

// path + "?EIO=4&transport=websocket" + "&key=value" per entry ("&key" alone for an empty value).
// Throws std::invalid_argument for a reserved or empty key.
std::string HandshakeTarget(std::string_view path, const Query& query);

// Replaces the entry of `key` (or adds it), and puts it last.
void SetQueryEntry(Query& query, std::string key, std::string value);
void RemoveQueryEntry(Query& query, std::string_view key);

// Engine.IO packet types (one WebSocket text frame each: the digit, then the data).
enum class EioType : char { Open = '0', Close = '1', Ping = '2', Pong = '3', Message = '4', Upgrade = '5', Noop = '6' };

struct EioPacket {
    EioType type;
    std::string data;
};
std::optional<EioPacket> ParseEio(std::string_view frame);

struct EioOpen {
    std::string sid;
    int pingInterval = 25000;
    int pingTimeout = 20000;
    int maxPayload = 1000000;
};
// The open packet's JSON; nullopt when it is not an object with a text sid.
std::optional<EioOpen> ParseEioOpen(std::string_view json);

// Socket.IO packet types.
enum class SioType { Connect = 0, Disconnect = 1, Event = 2, Ack = 3, ConnectError = 4, BinaryEvent = 5, BinaryAck = 6 };

struct SioPacket {
    SioType type = SioType::Event;
    std::string nsp = "/";
    std::optional<int64_t> ackId;
    std::string json;  // the data after the header, as received (may be empty)
};
// The data of an Engine.IO message packet; nullopt for a malformed header.
std::optional<SioPacket> ParseSio(std::string_view data);

// "42[name,arg]" ready to send. Invalid UTF-8 in texts is replaced (U+FFFD), never thrown.
std::string EncodeEvent(std::string_view name, const nlohmann::ordered_json& arg);
// The JSON text of a value with invalid UTF-8 replaced.
std::string DumpJson(const nlohmann::ordered_json& value);

// The event's name from the JSON array of an event packet, or nullopt when it has none. Only the
// name is read; the rest of the array is left to the event's handler.
std::optional<std::string> EventName(std::string_view jsonArray);

// socket.io-client's back-off: min * 2^attempt, jittered by +-floor(r * factor * ms) (minus when
// floor(r * 10) is even), capped at max. `r` is uniform in [0, 1). The exponent is clamped so a
// long outage cannot overflow the product into an infinite or NaN delay.
int64_t ReconnectDelay(int attempt, double minMs, double maxMs, double factor, double r);

}  // namespace engine::net
