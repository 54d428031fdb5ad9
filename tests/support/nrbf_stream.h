/*
 * Appends primitive values to one growing byte buffer; each call returns the stream itself, so
 * records are written as chains, and nothing checks that they form a valid stream.
 */
#pragma once
// A binary object stream assembled record by record, for streams no writer makes.
#include <cstdint>
#include <string_view>
#include <vector>

namespace testing_support {

struct NrbfStream {
    std::vector<uint8_t> bytes;
    NrbfStream& Byte(uint8_t b) {
        bytes.push_back(b);
        return *this;
    }
    NrbfStream& Int32(int32_t v) {
        // Low byte first on any host; the unsigned cast makes -1 four FF bytes.
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i)));
        return *this;
    }
    NrbfStream& Int64(int64_t v) {
        for (int i = 0; i < 8; ++i) bytes.push_back(static_cast<uint8_t>(static_cast<uint64_t>(v) >> (8 * i)));
        return *this;
    }
    // LengthPrefixedString.
    NrbfStream& Text(std::string_view text) {
        auto n = static_cast<uint32_t>(text.size());
        // Seven bits per byte, lowest first, the top bit marking that more follow: length 300
        // becomes AC 02, and empty text a single 0.
        while (n >= 0x80) {
            bytes.push_back(static_cast<uint8_t>(n | 0x80));
            n >>= 7;
        }
        bytes.push_back(static_cast<uint8_t>(n));
        bytes.insert(bytes.end(), text.begin(), text.end());
        return *this;
    }
    // Seventeen bytes: record type 0, root id, header id -1, then version 1.0.
    NrbfStream& Header(int32_t root) { return Byte(0).Int32(root).Int32(-1).Int32(1).Int32(0); }
};

}  // namespace testing_support
