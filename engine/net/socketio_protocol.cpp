#include "engine/net/socketio_protocol.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/json_parse.h"

namespace engine::net {

ServerUrl ParseServerUrl(std::string_view url) {
    std::string_view rest;
    for (std::string_view scheme : {"http://", "ws://"}) {
        if (url.substr(0, scheme.size()) == scheme) rest = url.substr(scheme.size());
    }
    if (rest.empty()) throw std::invalid_argument("server address must start with http:// or ws://: " + std::string(url));
    ServerUrl out;
    const std::size_t slash = rest.find('/');
    std::string_view authority = rest.substr(0, slash);
    if (slash != std::string_view::npos) {
        std::string_view path = rest.substr(slash);
        if (path.find_first_of("?#") != std::string_view::npos)
            throw std::invalid_argument("server address must not carry a query or fragment: " + std::string(url));
        out.path = std::string(path);
    }
    const std::size_t colon = authority.rfind(':');
    if (colon != std::string_view::npos) {
        std::string_view port = authority.substr(colon + 1);
        if (port.empty() || port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; }) ||
            std::stoi(std::string(port)) == 0 || std::stoi(std::string(port)) > 65535)
            throw std::invalid_argument("bad port in server address: " + std::string(url));
        out.port = std::string(port);
        authority = authority.substr(0, colon);
    }
    if (authority.empty()) throw std::invalid_argument("no host in server address: " + std::string(url));
    out.host = std::string(authority);
    return out;
}

bool IsReservedQueryKey(std::string_view key) { return key == "EIO" || key == "transport" || key == "sid"; }

void ValidateQueryKey(std::string_view key) {
    if (key.empty()) throw std::invalid_argument("empty handshake query key");
    if (IsReservedQueryKey(key)) throw std::invalid_argument("reserved handshake query key: " + std::string(key));
}

std::string PercentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string HandshakeTarget(std::string_view path, const Query& query) {
    std::string out(path);
    out += "?EIO=4&transport=websocket";
    for (const auto& [key, value] : query) {
        ValidateQueryKey(key);
        out += '&';
        out += PercentEncode(key);
        if (!value.empty()) {
            out += '=';
            out += PercentEncode(value);
        }
    }
    return out;
}

void SetQueryEntry(Query& query, std::string key, std::string value) {
    ValidateQueryKey(key);
    RemoveQueryEntry(query, key);
    query.emplace_back(std::move(key), std::move(value));
}

void RemoveQueryEntry(Query& query, std::string_view key) {
    std::erase_if(query, [&](const auto& e) { return e.first == key; });
}

std::optional<EioPacket> ParseEio(std::string_view frame) {
    if (frame.empty() || frame[0] < '0' || frame[0] > '6') return std::nullopt;
    return EioPacket{static_cast<EioType>(frame[0]), std::string(frame.substr(1))};
}

std::optional<EioOpen> ParseEioOpen(std::string_view json) {
    const auto j = TryParseJson(json);
    if (!j.is_object()) return std::nullopt;
    const auto sid = j.find("sid");
    if (sid == j.end() || !sid->is_string()) return std::nullopt;
    EioOpen out;
    out.sid = sid->get<std::string>();
    auto readInt = [&](const char* key, int& v) {
        auto it = j.find(key);
        if (it != j.end() && it->is_number_integer() && it->get<long long>() > 0 && it->get<long long>() < (1LL << 31))
            v = static_cast<int>(it->get<long long>());
    };
    readInt("pingInterval", out.pingInterval);
    readInt("pingTimeout", out.pingTimeout);
    readInt("maxPayload", out.maxPayload);
    return out;
}

std::optional<SioPacket> ParseSio(std::string_view data) {
    if (data.empty() || data[0] < '0' || data[0] > '6') return std::nullopt;
    SioPacket p;
    p.type = static_cast<SioType>(data[0] - '0');
    std::size_t i = 1;
    auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    if (p.type == SioType::BinaryEvent || p.type == SioType::BinaryAck) {
        const std::size_t dash = data.find('-', i);
        if (dash == std::string_view::npos || dash == i) return std::nullopt;
        for (std::size_t k = i; k < dash; ++k)
            if (!isDigit(data[k])) return std::nullopt;
        i = dash + 1;
    }
    if (i < data.size() && data[i] == '/') {
        const std::size_t comma = data.find(',', i);
        const std::size_t end = comma == std::string_view::npos ? data.size() : comma;
        p.nsp = std::string(data.substr(i, end - i));
        i = comma == std::string_view::npos ? data.size() : comma + 1;
    }
    std::size_t digits = i;
    while (digits < data.size() && isDigit(data[digits])) ++digits;
    if (digits > i) {
        if (digits - i > 15) return std::nullopt;
        p.ackId = std::stoll(std::string(data.substr(i, digits - i)));
        i = digits;
    }
    p.json = std::string(data.substr(i));
    return p;
}

std::string DumpJson(const nlohmann::ordered_json& value) { return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace); }

std::string EncodeEvent(std::string_view name, const nlohmann::ordered_json& arg) {
    nlohmann::ordered_json array = nlohmann::ordered_json::array({std::string(name), arg});
    return "42" + DumpJson(array);
}

std::optional<std::string> EventName(std::string_view jsonArray) {
    std::string name;
    if (!PeekFirstArrayString(jsonArray, name)) return std::nullopt;
    return name;
}

int64_t ReconnectDelay(int attempt, double minMs, double maxMs, double factor, double r) {
    // 2^40 times any sane minimum is far beyond any maximum; the cap then decides.
    const int exponent = std::clamp(attempt, 0, 40);
    double ms = minMs * std::ldexp(1.0, exponent);
    if (factor > 0) {
        const double rand = std::clamp(r, 0.0, std::nextafter(1.0, 0.0));
        const double deviation = std::floor(rand * factor * ms);
        ms = (static_cast<int>(std::floor(rand * 10)) & 1) == 0 ? ms - deviation : ms + deviation;
    }
    ms = std::min(ms, maxMs);
    if (!(ms > 0)) return 0;
    return static_cast<int64_t>(ms);
}

}  // namespace engine::net
