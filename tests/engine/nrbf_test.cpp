#include "engine/platform/nrbf.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void Append(Bytes& out, std::initializer_list<uint8_t> bytes) { out.insert(out.end(), bytes); }

// The stream as [MS-NRBF] lays it out, assembled by hand: header (type 0, root id 1, header id
// -1, version 1.0), BinaryObjectString (type 6, object id 1, length prefix, UTF-8), MessageEnd 11.
Bytes Layout(Bytes lengthPrefix, std::string_view value) {
    Bytes out;
    Append(out, {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00});
    Append(out, {0x06, 0x01, 0x00, 0x00, 0x00});
    out.insert(out.end(), lengthPrefix.begin(), lengthPrefix.end());
    out.insert(out.end(), value.begin(), value.end());
    out.push_back(0x0B);
    return out;
}

TEST(NrbfStringRoot, WritesThePublishedLayoutAndReadsItBack) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    const std::vector<Case> cases = {
        {0, {0x00}},          {5, {0x05}},          {127, {0x7F}},
        {128, {0x80, 0x01}},  {300, {0xAC, 0x02}},  {16383, {0xFF, 0x7F}},
        {16384, {0x80, 0x80, 0x01}},
    };
    for (const Case& c : cases) {
        std::string value;
        for (std::size_t i = 0; i < c.length; ++i) value += static_cast<char>('A' + i % 26);
        const Bytes written = engine::nrbf::WriteStringRoot(value);
        EXPECT_EQ(written, Layout(c.prefix, value)) << c.length;
        EXPECT_EQ(engine::nrbf::ReadStringRoot(written), value) << c.length;
    }
}

TEST(NrbfStringRoot, LengthCountsUtf8Bytes) {
    const std::string value = "h\xC3\xA9llo \xE2\x82\xAC \xF0\x9F\x98\x80";  // 1+2+3+4 byte characters
    const Bytes written = engine::nrbf::WriteStringRoot(value);
    EXPECT_EQ(written, Layout({static_cast<uint8_t>(value.size())}, value));
    EXPECT_EQ(engine::nrbf::ReadStringRoot(written), value);
}

TEST(NrbfStringRoot, RejectsEveryTruncation) {
    for (std::size_t valueLength : {5u, 200u}) {
        const Bytes full = engine::nrbf::WriteStringRoot(std::string(valueLength, 'q'));
        for (std::size_t n = 0; n < full.size(); ++n)
            EXPECT_FALSE(engine::nrbf::ReadStringRoot(std::span(full.data(), n)).has_value()) << n;
    }
}

TEST(NrbfStringRoot, RejectsAnyFlippedByte) {
    // Flipping every bit of any one byte breaks some field: a record type, an id, a version, the
    // length (which then misses the end) or the value (ASCII turns into stray UTF-8 bytes).
    for (std::size_t valueLength : {5u, 130u}) {
        const Bytes full = engine::nrbf::WriteStringRoot(std::string(valueLength, 'h'));
        for (std::size_t i = 0; i < full.size(); ++i) {
            Bytes altered = full;
            altered[i] ^= 0xFF;
            EXPECT_FALSE(engine::nrbf::ReadStringRoot(altered).has_value()) << valueLength << " @ " << i;
        }
    }
}

TEST(NrbfStringRoot, RejectsAlteredFields) {
    const Bytes good = Layout({0x03}, "abc");
    ASSERT_EQ(engine::nrbf::ReadStringRoot(good), "abc");
    struct Case {
        const char* what;
        std::size_t at;
        Bytes bytes;
    };
    const std::vector<Case> cases = {
        {"header record type", 0, {0x01}},
        {"root id differs from object id", 1, {0x02}},
        {"header id 0", 5, {0x00, 0x00, 0x00, 0x00}},
        {"major version 2", 9, {0x02}},
        {"minor version 1", 13, {0x01}},
        {"record type 5 (ClassWithMembers...)", 17, {0x05}},
        {"object id differs from root id", 18, {0x02}},
        {"length too long", 22, {0x04}},
        {"length too short", 22, {0x02}},
        {"message end", 26, {0x0C}},
    };
    for (const Case& c : cases) {
        Bytes altered = good;
        std::copy(c.bytes.begin(), c.bytes.end(), altered.begin() + static_cast<std::ptrdiff_t>(c.at));
        EXPECT_FALSE(engine::nrbf::ReadStringRoot(altered).has_value()) << c.what;
    }

    Bytes trailing = good;
    trailing.push_back(0x00);
    EXPECT_FALSE(engine::nrbf::ReadStringRoot(trailing).has_value());

    // Ids must match and be positive; another positive id on both sides is still one string root.
    const auto withIds = [&](uint8_t root, uint8_t object) {
        Bytes s = good;
        s[1] = root;
        s[2] = s[3] = s[4] = root >= 0x80 ? 0xFF : 0x00;
        s[18] = object;
        s[19] = s[20] = s[21] = object >= 0x80 ? 0xFF : 0x00;
        return engine::nrbf::ReadStringRoot(s);
    };
    EXPECT_EQ(withIds(2, 2), "abc");
    EXPECT_FALSE(withIds(0, 0).has_value());
    EXPECT_FALSE(withIds(0xFE, 0xFE).has_value());  // -2
}

TEST(NrbfStringRoot, RejectsMalformedLengthPrefixes) {
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"not the shortest form", {0x83, 0x00}},
        {"six bytes", {0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},
        {"five bytes, still continuing", {0x83, 0x80, 0x80, 0x80, 0x80}},
        {"above 2^31 - 1", {0xFF, 0xFF, 0xFF, 0xFF, 0x0F}},
        {"2^31 - 1, more than the stream holds", {0xFF, 0xFF, 0xFF, 0xFF, 0x07}},
        {"prefix cut by the end", {0x83}},
    };
    for (const auto& [what, prefix] : cases) {
        EXPECT_FALSE(engine::nrbf::ReadStringRoot(Layout(prefix, "abc")).has_value()) << what;
    }
}

TEST(NrbfStringRoot, RejectsIllFormedUtf8BothWays) {
    const std::vector<std::string> bad = {
        "\xFF", "a\x80z", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82",
    };
    for (const std::string& value : bad) {
        EXPECT_FALSE(engine::nrbf::ReadStringRoot(Layout({static_cast<uint8_t>(value.size())}, value)).has_value());
        EXPECT_THROW(engine::nrbf::WriteStringRoot(value), std::invalid_argument);
    }
}

}  // namespace
