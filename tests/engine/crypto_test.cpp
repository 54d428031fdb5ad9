/*
 * Checks PBKDF2 key derivation, AES in CBC mode and Base64 against fixed expected values, and
 * checks that unusable input is refused. Text and hex literals are turned into byte vectors by two
 * small helpers, so each table row stays readable. The key and cipher functions report bad
 * arguments by throwing CryptoError, while Base64 decoding returns an empty optional. Encoding and
 * encryption are also run backwards to show that the input comes back.
 */
#include "engine/platform/crypto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::crypto::CryptoError;

// Reads two digits per byte, so "0c60" gives 0x0c and 0x60. An unpaired last digit is dropped
// without an error.
std::vector<uint8_t> Hex(std::string_view hex) {
    std::vector<uint8_t> out;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<uint8_t>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

// Copies the characters unchanged, embedded zero bytes included, as the view carries its own
// length.
std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// Expected keys from RFC 6070 and, for the save-file parameters, from python3 hashlib.pbkdf2_hmac.
TEST(Pbkdf2HmacSha1, MatchesKnownAnswers) {
    // Password and salt are raw text, while the expected key is hex; length counts bytes, so a
    // 20-byte key has 40 digits.
    struct Case {
        std::string password;
        std::string salt;
        int iterations;
        std::size_t length;
        std::string key;
    };
    // The row with embedded zero bytes passes explicit lengths, 9 and 5. Built from the bare
    // literals, both strings would end at the first zero and test a different input.
    const std::vector<Case> cases = {
        {"password", "salt", 1, 20, "0c0420aeb2698345cf5eac70bf2d83c965ad8ee6"},
        {"password", "salt", 2, 20, "ea600e44311f192490414fa62d3027f05da0c066"},
        {"password", "salt", 4096, 20, "4b26e5f19ecd8cad1b1bff6b7839d8b12183b633"},
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 25,
         "3d2eec4fe41c849b80c8d83662c0e44a8b291a964cf2f07038"},
        {std::string("pass\0word", 9), std::string("sa\0lt", 5), 4096, 16, "56fa6aa75548099dcc37d7f03425e0c3"},
        {"00111000111000111000", "111000011100001110", 1000, 32,
         "88bc65bd7914cf17ea8578fdc9c800c61b9a0c38945ddd8b28d62da72f3d4aeb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::crypto::Pbkdf2HmacSha1(c.password, Bytes(c.salt), c.iterations, c.length), Hex(c.key))
            << c.password << " / " << c.iterations;
    }
    // A longer key starts with the shorter one.
    const auto key40 = engine::crypto::Pbkdf2HmacSha1("password", Bytes("salt"), 1, 40);
    // SHA-1 yields 20 bytes per block and each block is derived separately, so asking for 40 adds
    // a second block and leaves the first as it was.
    EXPECT_EQ(std::vector<uint8_t>(key40.begin(), key40.begin() + 20), Hex(cases[0].key));
}

TEST(Pbkdf2HmacSha1, RejectsUnusableArguments) {
    // The iteration count and the key length must both be at least 1. An empty password and an
    // empty salt are still accepted.
    EXPECT_THROW(engine::crypto::Pbkdf2HmacSha1("p", Bytes("saltsalt"), 0, 32), CryptoError);
    EXPECT_THROW(engine::crypto::Pbkdf2HmacSha1("p", Bytes("saltsalt"), -5, 32), CryptoError);
    EXPECT_THROW(engine::crypto::Pbkdf2HmacSha1("p", Bytes("saltsalt"), 1, 0), CryptoError);
    EXPECT_EQ(engine::crypto::Pbkdf2HmacSha1("", {}, 1, 20).size(), 20u);
}

// Expected ciphertexts from `openssl enc -aes-*-cbc -nopad`.
TEST(AesCbc, MatchesKnownAnswersAndInverts) {
    struct Case {
        std::string key, iv, plain, cipher;
    };
    // The key length picks the AES variant: 16, 24 or 32 bytes. The last row encrypts the same
    // block twice, and its two cipher halves differ because CBC mixes the previous cipher block
    // into the next one.
    const std::vector<Case> cases = {
        {"000102030405060708090a0b0c0d0e0f", "00000000000000000000000000000000",
         "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {"000102030405060708090a0b0c0d0e0f1011121314151617", "00000000000000000000000000000000",
         "00112233445566778899aabbccddeeff", "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {"000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "0f0e0d0c0b0a09080706050403020100",
         "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff",
         "5619ba42f9b3e67661562c2dd0a5eddc4622e8fe14801b17919f788eac430205"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(engine::crypto::AesCbcEncrypt(Hex(c.key), Hex(c.iv), Hex(c.plain)), Hex(c.cipher)) << c.key;
        EXPECT_EQ(engine::crypto::AesCbcDecrypt(Hex(c.key), Hex(c.iv), Hex(c.cipher)), Hex(c.plain)) << c.key;
    }
    const std::vector<uint8_t> key(32, 7), iv(16, 9);
    // Empty data is zero whole blocks, so it passes the size check and gives empty output in both
    // directions.
    EXPECT_TRUE(engine::crypto::AesCbcEncrypt(key, iv, {}).empty());
    EXPECT_TRUE(engine::crypto::AesCbcDecrypt(key, iv, {}).empty());
}

TEST(AesCbc, RejectsBadSizesWithoutPadding) {
    const std::vector<uint8_t> block(16, 1);
    // Accepted key sizes are 16, 24 and 32 bytes; the sizes here include neighbours of 16 and 32,
    // to catch a check that only tests a range.
    for (std::size_t keySize : {0u, 15u, 17u, 31u, 33u, 64u}) {
        const std::vector<uint8_t> key(keySize, 2);
        EXPECT_THROW(engine::crypto::AesCbcEncrypt(key, block, block), CryptoError) << keySize;
        EXPECT_THROW(engine::crypto::AesCbcDecrypt(key, block, block), CryptoError) << keySize;
    }
    const std::vector<uint8_t> key(32, 2);
    // The IV must be exactly one 16-byte block. 32 is in the list because it is a valid key size
    // but not a valid IV size.
    for (std::size_t ivSize : {0u, 15u, 17u, 32u}) {
        const std::vector<uint8_t> iv(ivSize, 3);
        EXPECT_THROW(engine::crypto::AesCbcEncrypt(key, iv, block), CryptoError) << ivSize;
        EXPECT_THROW(engine::crypto::AesCbcDecrypt(key, iv, block), CryptoError) << ivSize;
    }
    // No padding is ever added or stripped: the caller pads.
    for (std::size_t dataSize : {1u, 15u, 17u, 31u}) {
        const std::vector<uint8_t> data(dataSize, 4);
        EXPECT_THROW(engine::crypto::AesCbcEncrypt(key, block, data), CryptoError) << dataSize;
        EXPECT_THROW(engine::crypto::AesCbcDecrypt(key, block, data), CryptoError) << dataSize;
    }
    // Three whole blocks stay three. A scheme such as PKCS#7 would add a full block here and
    // return 64 bytes.
    EXPECT_EQ(engine::crypto::AesCbcEncrypt(key, block, std::vector<uint8_t>(48, 0)).size(), 48u);
}

TEST(Base64, EncodesAndDecodesRfc4648Vectors) {
    // The rows cover each tail length: one leftover byte ends in "==", two end in "=", and three
    // need no padding. The last row has bit groups 62, 63, 62, 63, which brings in both "+" and
    // "/".
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xfb\xff\xbf", "+/+/"},
    };
    for (const auto& [plain, encoded] : cases) {
        EXPECT_EQ(engine::crypto::Base64Encode(Bytes(plain)), encoded);
        const auto decoded = engine::crypto::Base64Decode(encoded);
        // Stops the test before the optional is dereferenced, which would be undefined if decoding
        // had failed.
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, Bytes(plain));
    }
}

TEST(Base64, RoundTripsEveryByteValueAtEveryTailLength) {
    std::vector<uint8_t> all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(255 - i));
    // Sizes 253 to 256 leave remainders 1, 2, 0 and 1 when divided by 3, so each padding form
    // occurs. The values count down from 255, so 0 joins at size 256.
    for (std::size_t n = 253; n <= 256; ++n) {
        const std::vector<uint8_t> data(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n));
        const std::string text = engine::crypto::Base64Encode(data);
        EXPECT_EQ(text.size() % 4, 0u);
        // Compares an optional with a vector; a failed decode is empty and so counts as unequal.
        EXPECT_EQ(engine::crypto::Base64Decode(text), data);
    }
}

TEST(Base64, StrictDecodingRejectsMalformedText) {
    // In "Zh==" the second character is 33, binary 100001, whose low four bits belong to no byte
    // and must be zero; "Zg==" is the accepted form. The last entry gives its length so that the
    // zero byte stays in the string.
    const std::vector<std::string> bad = {
        "Zg=",         // length not a multiple of 4
        "Zg",          // padding missing
        "Z",           //
        "Zm9v\n",      // line break
        "Zm9v Zm9v",   // space
        "Zm 9",        //
        "Zg==Zg==",    // padding inside
        "=Zg=",        //
        "Z===",        // too much padding
        "====",        //
        "Zm-v",        // URL-safe alphabet
        "Zm_v",        //
        "Zh==",        // non-canonical: unused bits set
        "Zm9=",        //
        "\xC3\xA9==",  // non-ASCII
        std::string("Zm9\0", 4),
    };
    for (const std::string& text : bad) EXPECT_FALSE(engine::crypto::Base64Decode(text).has_value()) << text;
}

}  // namespace
