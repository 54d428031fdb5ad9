/*
 * Wraps libcrypto for AES-CBC and PBKDF2, and converts bytes to and from Base64 with plain bit
 * arithmetic. Encryption and decryption run through one shared routine that differs only in a
 * direction flag, and arguments are checked before libcrypto sees them. Nothing is kept between
 * calls: each AES call with data creates and frees its own context. The cipher and key functions
 * report trouble by throwing CryptoError, while Base64Decode returns nullopt for text it refuses.
 */
#include "engine/platform/crypto.h"

#include <openssl/evp.h>

#include <array>
#include <climits>
#include <memory>

namespace engine::crypto {

namespace {

// Lets unique_ptr own the libcrypto context, so that the throws in AesCbc after its creation still
// free it.
struct CipherCtxDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Chooses the AES variant from the key length in bytes, so 16 bytes select AES-128. The returned
// cipher descriptions belong to libcrypto and must not be freed.
const EVP_CIPHER* AesCbcFor(std::size_t keySize) {
    switch (keySize) {
        case 16: return EVP_aes_128_cbc();
        case 24: return EVP_aes_192_cbc();
        case 32: return EVP_aes_256_cbc();
        default: throw CryptoError("AES key must have 16, 24 or 32 bytes");
    }
}

std::vector<uint8_t> AesCbc(bool encrypt, std::span<const uint8_t> key, std::span<const uint8_t> iv,
                            std::span<const uint8_t> input) {
    const EVP_CIPHER* cipher = AesCbcFor(key.size());
    if (iv.size() != kAesBlockSize) throw CryptoError("AES-CBC initialisation vector must have 16 bytes");
    if (input.size() % kAesBlockSize != 0) throw CryptoError("AES-CBC data is not a whole number of blocks");
    // EVP_CipherUpdate takes its length as an int, so this bound keeps the cast below from
    // changing the size.
    if (input.size() > static_cast<std::size_t>(INT_MAX) - kAesBlockSize)
        throw CryptoError("AES-CBC data too large");

    std::vector<uint8_t> out(input.size());
    // Returns only after the checks above, so a wrong key or IV length throws even when there is
    // no data.
    if (input.empty()) return out;

    std::unique_ptr<EVP_CIPHER_CTX, CipherCtxDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw CryptoError("cannot allocate cipher context");
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, key.data(), iv.data(), encrypt ? 1 : 0) != 1)
        throw CryptoError("cannot initialise AES-CBC");
    // Padding is on by default and must be switched off before any data goes in. Otherwise
    // encrypting 32 bytes would yield 48, and decrypting would try to strip padding from the last
    // block.
    if (EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) throw CryptoError("cannot disable cipher padding");

    int written = 0;
    if (EVP_CipherUpdate(ctx.get(), out.data(), &written, input.data(), static_cast<int>(input.size())) != 1)
        throw CryptoError("AES-CBC failed");
    int tail = 0;
    // With padding off and whole blocks in, the final step writes nothing; it still checks state.
    std::array<uint8_t, kAesBlockSize> scratch{};
    if (EVP_CipherFinal_ex(ctx.get(), scratch.data(), &tail) != 1 || tail != 0 ||
        static_cast<std::size_t>(written) != input.size())
        throw CryptoError("AES-CBC failed");
    return out;
}

// The position of a character is its 6-bit value; SextetOf is the inverse and has to agree with
// this order.
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character to 0..63, for example 'b' to 27, or to -1 when it is outside the alphabet,
// which includes '='.
int SextetOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

std::vector<uint8_t> Pbkdf2HmacSha1(std::string_view password, std::span<const uint8_t> salt, int iterations,
                                    std::size_t keyLength) {
    if (iterations < 1) throw CryptoError("PBKDF2 needs at least one iteration");
    // The length parameters of PKCS5_PBKDF2_HMAC are ints, hence the upper bounds here and on the
    // password and salt.
    if (keyLength == 0 || keyLength > static_cast<std::size_t>(INT_MAX))
        throw CryptoError("PBKDF2 key length out of range");
    if (password.size() > static_cast<std::size_t>(INT_MAX) || salt.size() > static_cast<std::size_t>(INT_MAX))
        throw CryptoError("PBKDF2 input too large");
    std::vector<uint8_t> key(keyLength);
    // An empty salt is passed as a valid pointer; libcrypto does not read it.
    static const uint8_t kNothing = 0;
    const uint8_t* saltData = salt.empty() ? &kNothing : salt.data();
    const char* passData = password.empty() ? "" : password.data();
    if (PKCS5_PBKDF2_HMAC(passData, static_cast<int>(password.size()), saltData, static_cast<int>(salt.size()),
                          iterations, EVP_sha1(), static_cast<int>(keyLength), key.data()) != 1)
        throw CryptoError("PBKDF2-HMAC-SHA1 failed");
    return key;
}

std::vector<uint8_t> AesCbcEncrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                   std::span<const uint8_t> plaintext) {
    return AesCbc(true, key, iv, plaintext);
}

std::vector<uint8_t> AesCbcDecrypt(std::span<const uint8_t> key, std::span<const uint8_t> iv,
                                   std::span<const uint8_t> ciphertext) {
    return AesCbc(false, key, iv, ciphertext);
}

std::string Base64Encode(std::span<const uint8_t> data) {
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((data.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes form one 24-bit number that is cut into four sextets from the top: "Man" is
        // 0x4D616E and becomes "TWFu".
        const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8) | data[i + 2];
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += kAlphabet[v & 63];
    }
    const std::size_t rest = data.size() - i;
    if (rest == 1) {
        // A lone byte fills the first sextet and two bits of the second, the rest being zero: 0x4D
        // gives "TQ==".
        const uint32_t v = uint32_t{data[i]} << 16;
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += "==";
    } else if (rest == 2) {
        const uint32_t v = (uint32_t{data[i]} << 16) | (uint32_t{data[i + 1]} << 8);
        out += kAlphabet[(v >> 18) & 63];
        out += kAlphabet[(v >> 12) & 63];
        out += kAlphabet[(v >> 6) & 63];
        out += '=';
    }
    return out;
}

std::optional<std::vector<uint8_t>> Base64Decode(std::string_view text) {
    // Empty text passes this test and decodes to an empty vector, not to nullopt.
    if (text.size() % 4 != 0) return std::nullopt;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int pad = 0;
        // Padding is recognised only in the last group. For "ab=c" pad stays 0, so the '=' reaches
        // SextetOf and is refused.
        if (last && text[i + 3] == '=') pad = text[i + 2] == '=' ? 2 : 1;
        std::array<int, 4> s{};
        for (int k = 0; k < 4 - pad; ++k) {
            s[k] = SextetOf(text[i + k]);
            if (s[k] < 0) return std::nullopt;  // also catches '=' anywhere but the end
        }
        const uint32_t v = (uint32_t(s[0]) << 18) | (uint32_t(s[1]) << 12) | (uint32_t(s[2]) << 6) | uint32_t(s[3]);
        out.push_back(static_cast<uint8_t>(v >> 16));
        if (pad == 2) {
            // "TQ==" gives 0x4D0000 and passes; "TR==" would give the same byte but has v =
            // 0x4D1000, so it is refused.
            if ((v & 0xFFFF) != 0) return std::nullopt;  // non-canonical: unused bits set
        } else {
            out.push_back(static_cast<uint8_t>(v >> 8));
            if (pad == 1) {
                // Here the third sextet has two spare bits: "TWE=" passes, while "TWF=" leaves
                // 0x40 and is refused.
                if ((v & 0xFF) != 0) return std::nullopt;
            } else {
                out.push_back(static_cast<uint8_t>(v));
            }
        }
    }
    return out;
}

}  // namespace engine::crypto
