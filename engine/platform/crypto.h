#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// Thin wrappers over libcrypto for the few primitives the game needs. Nothing here logs its
// inputs: keys, passwords and salts never reach a log line or an exception message.
namespace engine::crypto {

// Thrown for unusable arguments (wrong key or IV size, data not a whole number of blocks,
// salt too short) and for failures inside libcrypto. The message names the problem only.
class CryptoError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

inline constexpr std::size_t kAesBlockSize = 16;

// PBKDF2 with HMAC-SHA1 (RFC 2898 / RFC 8018). The password is taken as bytes, as given.
// Throws CryptoError when iterations < 1 or keyLength is 0.
std::vector<uint8_t> Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt,
                                    int iterations, std::size_t keyLength);

// AES in CBC mode without any padding: the caller pads. The key has 16, 24 or 32 bytes
// (AES-128/192/256), the IV 16, and the data a multiple of 16 bytes (empty data gives empty
// output). Anything else throws CryptoError.
std::vector<uint8_t> AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                   std::span<const uint8_t> plaintext);
std::vector<uint8_t> AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                   std::span<const uint8_t> ciphertext);

// Base64 of RFC 4648: standard alphabet, '=' padding, no line breaks.
std::string Base64Encode(std::span<const uint8_t> data);

// Strict decoding: the length must be a multiple of 4, only alphabet characters with at most
// two '=' at the very end, and the bits a padded group leaves unused must be zero (so every
// accepted text is exactly what Base64Encode writes). No whitespace is skipped. Returns
// nullopt for anything else.
std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text);

}  // namespace engine::crypto
