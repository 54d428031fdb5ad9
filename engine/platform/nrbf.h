#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// A reader and writer of the .NET binary serialization stream ([MS-NRBF]) for the one shape the
// save files use: a stream whose single root object is a string.
//
//   SerializationHeaderRecord  0x00, RootId int32 (1), HeaderId int32 (-1), Major int32 (1), Minor int32 (0)
//   BinaryObjectString         0x06, ObjectId int32 (1), LengthPrefixedString (7-bit length, UTF-8 bytes)
//   MessageEnd                 0x0B
//
// Integers are little-endian.
namespace engine::nrbf {

inline constexpr uint8_t kSerializedStreamHeader = 0;
inline constexpr uint8_t kBinaryObjectString = 6;
inline constexpr uint8_t kMessageEnd = 11;

// Throws std::invalid_argument when text is not valid UTF-8 and std::length_error when it is
// longer than a LengthPrefixedString can hold (2^31 - 1 bytes), so every stream written here
// reads back.
std::vector<uint8_t> WriteStringRoot(std::string_view text);

// Strict: exactly the three records above and nothing after them; header id -1, version 1.0,
// a positive object id equal to the root id, a length prefix of at most 5 bytes in its shortest
// form, no larger than 2^31 - 1 and than the bytes left, and a valid UTF-8 value. Anything else
// gives nullopt; nothing is read outside the span.
std::optional<std::string> ReadStringRoot(std::span<const uint8_t> stream);

}  // namespace engine::nrbf
