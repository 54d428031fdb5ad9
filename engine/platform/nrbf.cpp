#include "engine/platform/nrbf.h"

#include "engine/platform/utf8_check.h"

#include <cstddef>
#include <stdexcept>

namespace engine::nrbf {

namespace {

constexpr int32_t kRootId = 1;
constexpr int32_t kNoHeaders = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;
constexpr uint32_t kMaxStringLength = 0x7FFFFFFF;

void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// Cursor over the input that never reads past its end.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> data) : data_(data) {}

    std::size_t remaining() const { return data_.size() - pos_; }

    std::optional<uint8_t> Byte() {
        if (remaining() < 1) return std::nullopt;
        return data_[pos_++];
    }

    std::optional<int32_t> Int32() {
        if (remaining() < 4) return std::nullopt;
        uint32_t u = 0;
        for (int i = 0; i < 4; ++i) u |= uint32_t{data_[pos_ + i]} << (8 * i);
        pos_ += 4;
        return static_cast<int32_t>(u);
    }

    // Variable-length length of a LengthPrefixedString: 7 bits per byte, low bits first, high
    // bit set while more bytes follow; at most 5 bytes.
    std::optional<uint32_t> Length() {
        uint64_t value = 0;
        for (int i = 0; i < 5; ++i) {
            const auto b = Byte();
            if (!b) return std::nullopt;
            value |= uint64_t{static_cast<uint8_t>(*b & 0x7F)} << (7 * i);
            if ((*b & 0x80) == 0) {
                if (i > 0 && *b == 0) return std::nullopt;  // not the shortest form
                if (value > kMaxStringLength) return std::nullopt;
                return static_cast<uint32_t>(value);
            }
        }
        return std::nullopt;  // a sixth byte would be needed
    }

    std::optional<std::string_view> Bytes(std::size_t count) {
        if (remaining() < count) return std::nullopt;
        std::string_view view(reinterpret_cast<const char*>(data_.data() + pos_), count);
        pos_ += count;
        return view;
    }

private:
    std::span<const uint8_t> data_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<uint8_t> WriteStringRoot(std::string_view text) {
    if (text.size() > kMaxStringLength) throw std::length_error("string too long for a binary object stream");
    if (!utf8::IsValid(text)) throw std::invalid_argument("string root is not valid UTF-8");

    std::vector<uint8_t> out;
    out.reserve(17 + 5 + 5 + text.size() + 1);
    out.push_back(kSerializedStreamHeader);
    PutInt32(out, kRootId);
    PutInt32(out, kNoHeaders);
    PutInt32(out, kMajorVersion);
    PutInt32(out, kMinorVersion);

    out.push_back(kBinaryObjectString);
    PutInt32(out, kRootId);
    auto length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
        out.push_back(static_cast<uint8_t>(length | 0x80));
        length >>= 7;
    }
    out.push_back(static_cast<uint8_t>(length));
    out.insert(out.end(), text.begin(), text.end());

    out.push_back(kMessageEnd);
    return out;
}

std::optional<std::string> ReadStringRoot(std::span<const uint8_t> stream) {
    Reader in(stream);

    if (in.Byte() != kSerializedStreamHeader) return std::nullopt;
    const auto rootId = in.Int32();
    const auto headerId = in.Int32();
    const auto major = in.Int32();
    const auto minor = in.Int32();
    if (!rootId || !headerId || !major || !minor) return std::nullopt;
    if (*headerId != kNoHeaders || *major != kMajorVersion || *minor != kMinorVersion) return std::nullopt;
    if (*rootId <= 0) return std::nullopt;

    if (in.Byte() != kBinaryObjectString) return std::nullopt;
    const auto objectId = in.Int32();
    if (!objectId || *objectId != *rootId) return std::nullopt;
    const auto length = in.Length();
    if (!length) return std::nullopt;
    const auto value = in.Bytes(*length);
    if (!value || !utf8::IsValid(*value)) return std::nullopt;

    if (in.Byte() != kMessageEnd) return std::nullopt;
    if (in.remaining() != 0) return std::nullopt;
    return std::string(*value);
}

}  // namespace engine::nrbf
