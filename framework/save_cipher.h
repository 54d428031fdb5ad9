#pragma once
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Tavo {

// Failure of Cryptography: unusable salt or initialisation vector, a text that is not Base64 of
// whole AES blocks, an encrypted file that is not a string-root object stream. The message never
// carries the cipher parameters or the data.
class CryptographyError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Turns a save file's JSON into the text the encrypted form stores, and back: AES-256-CBC with
// zero padding, the key from PBKDF2-HMAC-SHA1 over the password and salt, the IV given directly,
// Base64 on the outside. Deterministic, so an unchanged record is written back byte for byte.
class Cryptography {
public:
    // The cipher fields of the Device settings asset, with the asset's code defaults. Callers pass
    // the asset's current values on every call; nothing is cached. Never log these.
    struct Settings {
        std::string passwordHash = "00111000111000111000";  // key derivation password, as UTF-8
        std::string saltKey = "111000011100001110";         // salt, as ASCII (8 bytes at least)
        std::string viKey = "1000111100010000";             // IV, as ASCII (exactly 16 bytes)
    };

    static constexpr int kIterations = 1000;
    static constexpr std::size_t kKeySize = 32;

    // Base64 of the ciphertext of input's UTF-8 bytes. Throws CryptographyError for an unusable
    // salt or IV, or when input is not valid UTF-8.
    static std::string Encrypt(std::string_view input, const Settings& settings);

    // The JSON back, without the trailing NULs of the padding; ill-formed UTF-8 (what a wrong key
    // gives) comes back as U+FFFD. Throws CryptographyError for an unusable salt or IV, a text
    // that is not strict Base64, or a ciphertext that is not a whole number of blocks. Wrong
    // parameters do not fail here: they give text that the JSON reader rejects.
    static std::string Decrypt(std::string_view encryptedText, const Settings& settings);

    // The encrypted save file: an MS-NRBF stream whose single root object is the string
    // Encrypt(json).
    static std::vector<uint8_t> WriteEncryptedForm(std::string_view json, const Settings& settings);
    // Reads that stream back to the JSON; throws CryptographyError when the bytes are not such a
    // stream or do not decrypt.
    static std::string ReadEncryptedForm(std::span<const uint8_t> file, const Settings& settings);
};

}  // namespace Tavo
