/*
 * Checks the text side of a Socket.IO client: packet framing, the handshake query, server URLs and
 * reconnect delays. Framing has two layers: ParseEio strips the Engine.IO type digit, and ParseSio
 * takes a message's remaining data apart into type, namespace, ack id and JSON, while EncodeEvent
 * writes both digits at once. Malformed packets give an empty optional, since they come from the
 * network; bad query keys and URLs throw std::invalid_argument.
 */
#include "engine/net/socketio_protocol.h"

#include <gtest/gtest.h>

#include <cmath>

namespace net = engine::net;

TEST(SocketIOFraming, EngineIOPackets) {
    // Only the first digit is taken off: 42["x"] is a message whose data, 2["x"], is itself a
    // Socket.IO packet.
    struct Case {
        const char* frame;
        bool ok;
        net::EioType type;
        const char* data;
    } cases[] = {
        {"0{\"sid\":\"a\"}", true, net::EioType::Open, "{\"sid\":\"a\"}"},
        {"2", true, net::EioType::Ping, ""},
        {"3probe", true, net::EioType::Pong, "probe"},
        {"42[\"x\"]", true, net::EioType::Message, "2[\"x\"]"},
        {"1", true, net::EioType::Close, ""},
        {"7", false, net::EioType::Noop, ""},
        {"", false, net::EioType::Noop, ""},
        {"x2", false, net::EioType::Noop, ""},
    };
    for (const auto& c : cases) {
        auto p = net::ParseEio(c.frame);
        ASSERT_EQ(p.has_value(), c.ok) << c.frame;
        // Rejected rows stop here, because an empty optional can't be dereferenced; their type and
        // data columns are fillers.
        if (!c.ok) continue;
        EXPECT_EQ(p->type, c.type) << c.frame;
        EXPECT_EQ(p->data, c.data) << c.frame;
    }
}

TEST(SocketIOFraming, OpenPacketReadsTimingsAndNeedsSid) {
    auto open = net::ParseEioOpen(R"({"sid":"abc","upgrades":[],"pingInterval":300,"pingTimeout":200,"maxPayload":1000000})");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->sid, "abc");
    EXPECT_EQ(open->pingInterval, 300);
    EXPECT_EQ(open->pingTimeout, 200);
    // A sid is required even when the timings are present and valid.
    EXPECT_FALSE(net::ParseEioOpen(R"({"pingInterval":300})"));
    EXPECT_FALSE(net::ParseEioOpen("not json"));
    // Nonsense timings keep the defaults rather than arming a zero or negative watchdog.
    auto odd = net::ParseEioOpen(R"({"sid":"a","pingInterval":-5,"pingTimeout":"x"})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->pingInterval, 25000);
    EXPECT_EQ(odd->pingTimeout, 20000);
}

TEST(SocketIOFraming, SocketIOPackets) {
    // After the type digit come an optional attachment count ending in '-', a namespace ending in
    // ',', and an ack id, then the JSON. So 213["a"] is type 2 with ack 13, and 51- is type 5 with
    // one attachment. A binary event without its count is refused.
    struct Case {
        const char* data;
        bool ok;
        net::SioType type;
        const char* nsp;
        long long ack;  // -1: none
        const char* json;
    } cases[] = {
        {"0{\"sid\":\"s1\"}", true, net::SioType::Connect, "/", -1, "{\"sid\":\"s1\"}"},
        {"1", true, net::SioType::Disconnect, "/", -1, ""},
        {"2[\"sc_init_session\",{\"code\":5}]", true, net::SioType::Event, "/", -1, "[\"sc_init_session\",{\"code\":5}]"},
        {"213[\"a\"]", true, net::SioType::Event, "/", 13, "[\"a\"]"},
        {"2/admin,7[\"a\"]", true, net::SioType::Event, "/admin", 7, "[\"a\"]"},
        {"4{\"message\":\"no\"}", true, net::SioType::ConnectError, "/", -1, "{\"message\":\"no\"}"},
        {"51-[\"a\",{\"_placeholder\":true,\"num\":0}]", true, net::SioType::BinaryEvent, "/", -1, "[\"a\",{\"_placeholder\":true,\"num\":0}]"},
        {"5-[\"a\"]", false, net::SioType::Event, "/", -1, ""},
        {"9", false, net::SioType::Event, "/", -1, ""},
    };
    for (const auto& c : cases) {
        auto p = net::ParseSio(c.data);
        ASSERT_EQ(p.has_value(), c.ok) << c.data;
        if (!c.ok) continue;
        EXPECT_EQ(p->type, c.type) << c.data;
        EXPECT_EQ(p->nsp, c.nsp) << c.data;
        EXPECT_EQ(p->ackId.value_or(-1), c.ack) << c.data;
        EXPECT_EQ(p->json, c.json) << c.data;
    }
}

TEST(SocketIOFraming, EventEncodingReplacesInvalidUtf8) {
    EXPECT_EQ(net::EncodeEvent("cs_level_log", {{"level", 3}}), R"(42["cs_level_log",{"level":3}])");
    // The byte FF never occurs in UTF-8, so it is replaced by U+FFFD, the bytes EF BF BD, and the
    // frame stays valid text. The literals are split because b is a hex digit and would be read as
    // part of the escape.
    const std::string bad = "a\xff" "b";
    const std::string frame = net::EncodeEvent("e", {{"t", bad}});
    EXPECT_EQ(frame, "42[\"e\",{\"t\":\"a\xEF\xBF\xBD" "b\"}]");
    EXPECT_EQ(net::EventName(R"(["sc_x",{}])").value_or(""), "sc_x");
    // The name must be a string in first place of an array; a number there or an object gives no
    // name.
    EXPECT_FALSE(net::EventName(R"([1,2])"));
    EXPECT_FALSE(net::EventName("{}"));
}

TEST(SocketIOQuery, HandshakeTargetKeepsOrderAndEncodesWhatWouldBreakIt) {
    // Entries keep the order they were added in, and an empty value is written as the bare key,
    // without '='.
    net::Query q = {{"version", "1.0.0"}, {"platform", "android"}, {"timezone", "-5"}, {"language", "English"}, {"code", "-1"}, {"flag", ""}};
    EXPECT_EQ(net::HandshakeTarget("/publish/", q),
              "/publish/?EIO=4&transport=websocket&version=1.0.0&platform=android&timezone=-5&language=English&code=-1&flag");
    // A space, '+', '&', '=', '#' and non-ASCII would change what the server reads or fail the handshake.
    net::Query odd = {{"name", "a b+c&d=e#f\xC3\xA9"}};
    EXPECT_EQ(net::HandshakeTarget("/p/", odd), "/p/?EIO=4&transport=websocket&name=a%20b%2Bc%26d%3De%23f%C3%A9");
}

TEST(SocketIOQuery, ReservedAndEmptyKeysAreRefused) {
    // EIO and transport are written by HandshakeTarget itself, so a caller's copy would appear
    // twice. Both functions check, because a Query can also be filled directly, as here.
    for (const char* key : {"EIO", "transport", "sid", ""}) {
        net::Query q = {{key, "1"}};
        EXPECT_THROW(net::HandshakeTarget("/", q), std::invalid_argument) << key;
        net::Query r;
        EXPECT_THROW(net::SetQueryEntry(r, key, "1"), std::invalid_argument) << key;
    }
}

TEST(SocketIOQuery, SetEntryReplacesAndMovesLast) {
    net::Query q = {{"session", "old"}, {"code", "1"}};
    // The old entry is removed and the new one appended, so the order becomes code, session.
    net::SetQueryEntry(q, "session", "new");
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q.back(), (std::pair<std::string, std::string>{"session", "new"}));
    net::RemoveQueryEntry(q, "code");
    EXPECT_EQ(q.size(), 1u);
}

TEST(SocketIOUrl, Parse) {
    auto u = net::ParseServerUrl("http://127.0.0.1:12244/publish/");
    EXPECT_EQ(u.host, "127.0.0.1");
    EXPECT_EQ(u.port, "12244");
    EXPECT_EQ(u.path, "/publish/");
    // A missing port and path fall back to 80 and /socket.io/. The refused URLs below include
    // other schemes, an empty host, ports outside 1 to 65535 and a query string.
    auto d = net::ParseServerUrl("ws://example.org");
    EXPECT_EQ(d.port, "80");
    EXPECT_EQ(d.path, "/socket.io/");
    for (const char* bad : {"https://a/", "ftp://a", "http://:80/", "http://a:0/", "http://a:99999/", "http://a:x/", "http://a/p?x=1", ""})
        EXPECT_THROW(net::ParseServerUrl(bad), std::invalid_argument) << bad;
}

TEST(SocketIOReconnect, DelayFollowsTheClientFormula) {
    // Passing the random draw r in makes the jitter repeatable. The base doubles with each
    // attempt, r times the jitter factor of 0.5 gives the deviation, and the parity of floor(10r)
    // picks its sign. The cap comes last, so jitter can't push a delay above it.
    struct Case {
        int attempt;
        double r;
        int64_t expected;
    } cases[] = {
        {0, 0.0, 1000},   // floor(0) even: minus 0
        {0, 0.25, 875},   // floor(2.5)=2 even: 1000 - floor(0.125*1000)
        {0, 0.375, 1187}, // floor(3.75)=3 odd: 1000 + floor(0.1875*1000)
        {1, 0.25, 1750},  // 2000 - 250
        {2, 0.375, 4750}, // 4000 + 750
        {3, 0.05, 5000},  // 8000 - 200 capped at 5000
        {2, 0.99, 5000},  // 4000 + 1980 capped
    };
    for (const auto& c : cases)
        EXPECT_EQ(net::ReconnectDelay(c.attempt, 1000, 5000, 0.5, c.r), c.expected) << c.attempt << " " << c.r;
    // With no jitter r has no effect: 1000 * 16 is capped at 5000, and 100 * 2 stays 200.
    EXPECT_EQ(net::ReconnectDelay(4, 1000, 5000, 0, 0.7), 5000);
    EXPECT_EQ(net::ReconnectDelay(1, 100, 100000, 0, 0.7), 200);
}

TEST(SocketIOReconnect, HugeAttemptCountsStayAtTheCap) {
    // Unclamped, 2^n overflows to infinity past about a thousand attempts and the jitter turns
    // it into NaN: a zero delay, a busy loop. Clamped, it stays at the cap.
    for (int attempt : {64, 1023, 1024, 1075, 5000, 2147483646}) {
        // The draws cover both signs. Even when jitter is subtracted, as for 0.25, the delay is
        // still far above the cap.
        for (double r : {0.0, 0.25, 0.5, 0.999999}) {
            EXPECT_EQ(net::ReconnectDelay(attempt, 1000, 5000, 0.5, r), 5000) << attempt << " " << r;
        }
    }
}
