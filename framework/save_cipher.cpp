/*
 * Encrypts save text to Base64 and back, and wraps the result in a binary stream that holds one
 * string. Both directions derive the key and IV anew through the same helper, so a file can be
 * read back only with settings that yield the same bytes. Errors from the crypto calls are
 * rethrown as CryptographyError, which leaves callers one type to catch for them.
 */
#include "framework/save_cipher.h"

#include "engine/platform/crypto.h"
#include "engine/platform/nrbf.h"
#include "engine/platform/utf8_check.h"

#include <openssl/crypto.h>

namespace Tavo {

namespace {

namespace crypto = engine::crypto;

constexpr std::size_t kMinSaltSize = 8;

// Key material lives only for one call and is wiped when it goes.
struct WipedBytes {
    std::vector<uint8_t> bytes;
    ~WipedBytes() {
        // OPENSSL_cleanse is used because a plain memset on memory about to be freed may be
        // optimised away.
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

// Text to ASCII bytes the way the asset's strings were always turned into bytes: every character
// outside ASCII (and every ill-formed byte sequence) becomes one '?'.
std::vector<uint8_t> AsciiBytes(std::string_view text) {
    std::vector<uint8_t> out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const auto d = engine::utf8::DecodeAt(text, pos);
        out.push_back(d.valid && d.codePoint < 0x80 ? static_cast<uint8_t>(d.codePoint) : uint8_t{'?'});
        // Steps over the whole sequence, so "é1" becomes "?1", two bytes and not three. The size
        // checks in Derive count these converted bytes.
        pos += d.length;
    }
    return out;
}

struct KeyAndIv {
    WipedBytes key;
    WipedBytes iv;
};

KeyAndIv Derive(const Cryptography::Settings& settings) {
    KeyAndIv out;
    const WipedBytes salt{AsciiBytes(settings.saltKey)};
    if (salt.bytes.size() < kMinSaltSize) throw CryptographyError("cipher salt must have at least 8 characters");
    out.iv.bytes = AsciiBytes(settings.viKey);
    if (out.iv.bytes.size() != crypto::kAesBlockSize)
        throw CryptographyError("cipher initialisation vector must have exactly 16 characters");
    const std::string password = engine::utf8::ReplaceInvalid(settings.passwordHash);
    try {
        out.key.bytes = crypto::Pbkdf2HmacSha1(password, salt.bytes, Cryptography::kIterations, Cryptography::kKeySize);
    } catch (const crypto::CryptoError& e) {
        throw CryptographyError(e.what());
    }
    return out;
}

}  // namespace

std::string Cryptography::Encrypt(std::string_view input, const Settings& settings) {
    // Decrypt replaces ill-formed bytes, so such input could not come back unchanged; it is
    // refused here instead.
    if (!engine::utf8::IsValid(input)) throw CryptographyError("text to encrypt is not valid UTF-8");
    const KeyAndIv k = Derive(settings);

    WipedBytes plain{std::vector<uint8_t>(input.begin(), input.end())};
    // Zero padding: up to the next whole block, nothing when already whole.
    const std::size_t rest = plain.bytes.size() % crypto::kAesBlockSize;
    // CBC works on whole 16-byte blocks: 20 bytes leave a rest of 4 and grow to 32, while 32 stay
    // 32 and empty input stays empty.
    if (rest != 0) plain.bytes.resize(plain.bytes.size() + crypto::kAesBlockSize - rest, 0);
    try {
        return crypto::Base64Encode(crypto::AesCbcEncrypt(k.key.bytes, k.iv.bytes, plain.bytes));
    } catch (const crypto::CryptoError& e) {
        throw CryptographyError(e.what());
    }
}

std::string Cryptography::Decrypt(std::string_view encryptedText, const Settings& settings) {
    const auto cipherText = crypto::Base64Decode(encryptedText);
    if (!cipherText) throw CryptographyError("encrypted text is not valid Base64");
    // A length of zero passes, as it is a whole number of blocks.
    if (cipherText->size() % crypto::kAesBlockSize != 0)
        throw CryptographyError("encrypted text is not a whole number of cipher blocks");
    const KeyAndIv k = Derive(settings);

    WipedBytes plain;
    try {
        plain.bytes = crypto::AesCbcDecrypt(k.key.bytes, k.iv.bytes, *cipherText);
    } catch (const crypto::CryptoError& e) {
        throw CryptographyError(e.what());
    }
    std::string text = engine::utf8::ReplaceInvalid(
        std::string_view(reinterpret_cast<const char*>(plain.bytes.data()), plain.bytes.size()));
    // The padding carries no length, so every trailing NUL is dropped, including any the input
    // itself ended with. For 20 characters and 12 NULs, end is 19 and the cut starts at 20; text
    // made only of NULs gives npos and becomes empty.
    const auto end = text.find_last_not_of('\0');
    text.erase(end == std::string::npos ? 0 : end + 1);
    return text;
}

std::vector<uint8_t> Cryptography::WriteEncryptedForm(std::string_view json, const Settings& settings) {
    return engine::nrbf::WriteStringRoot(Encrypt(json, settings));
}

std::string Cryptography::ReadEncryptedForm(std::span<const uint8_t> file, const Settings& settings) {
    const auto root = engine::nrbf::ReadStringRoot(file);
    if (!root) throw CryptographyError("file is not a binary object stream holding one string");
    return Decrypt(*root, settings);
}

}  // namespace Tavo
