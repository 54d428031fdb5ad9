/*
 * Checks the encryption of saved JSON from text to Base64 and back, and the binary file form
 * wrapped around it. Known ciphertexts fix the exact output, and the other tests cover padding,
 * the effect of each setting, and which settings or inputs are refused. The settings are a
 * password, a salt and a viKey: the first two produce the AES key, and the viKey serves as the
 * initial block of CBC mode. Encrypt and Decrypt must be given equal settings, and refusals arrive
 * as CryptographyError.
 */
#include "framework/save_cipher.h"

#include "engine/platform/crypto.h"
#include "engine/platform/nrbf.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace {

using Tavo::Cryptography;
using Tavo::CryptographyError;

// Tests copy these default settings and change a single field, so a difference in the result can
// be traced to that field.
const Cryptography::Settings kDefaults{};

// Known answers computed outside this code base: the key with python3 hashlib.pbkdf2_hmac, the
// ciphertext with `openssl enc -aes-256-cbc -nopad -K <key> -iv <viKey bytes> | base64` over the
// zero-padded JSON.
TEST(Cryptography, MatchesKnownAnswers) {
    struct Case {
        Cryptography::Settings settings;
        std::string json;
        std::string encrypted;
    };
    const std::vector<Case> cases = {
        {kDefaults, R"({"policy":false})", "klDjmRUrVg/3Tmb4D7HxuQ=="},
        {kDefaults, R"({"enableMusic":true,"enableSound":true})",
         "s7x+735OGa5cf/u7dhJxT2i0ryxvXi4wOF8pe8ln2uCbR3WNJblgmUUkf6WPa0zK"},
        // Password as UTF-8; a non-ASCII salt character counts as '?': key = PBKDF2("pässwörd", "s?lzchen").
        {{"p\xC3\xA4ssw\xC3\xB6rd", "s\xC3\xA4lzchen", "abcdefghijklmnop"}, "hello, world", "ah8JHClC6hFW9QUvKJlxKQ=="},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cryptography::Encrypt(c.json, c.settings), c.encrypted) << c.json;
        EXPECT_EQ(Cryptography::Decrypt(c.encrypted, c.settings), c.json) << c.json;
    }
    // A 16-byte JSON is exactly one block: 24 Base64 characters with padding.
    EXPECT_EQ(cases[0].encrypted.size(), 24u);
}

TEST(Cryptography, ZeroPadsAndStripsThePaddingOnTheWayBack) {
    for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u}) {
        std::string json;
        for (std::size_t i = 0; i < length; ++i) json += static_cast<char>('a' + i % 26);
        const std::string encrypted = Cryptography::Encrypt(json, kDefaults);
        const auto cipherText = engine::crypto::Base64Decode(encrypted);
        ASSERT_TRUE(cipherText.has_value());
        // Rounds up to whole 16-byte blocks: 0 stays 0, 1 and 16 give 16, and 17 gives 32. A text
        // that already fills its blocks gets no extra one. No length is stored, so zero bytes at
        // the end of a text could not be told from padding.
        EXPECT_EQ(cipherText->size(), (length + 15) / 16 * 16) << length;
        EXPECT_EQ(Cryptography::Decrypt(encrypted, kDefaults), json) << length;
    }
    EXPECT_EQ(Cryptography::Encrypt("", kDefaults), "");
    EXPECT_EQ(Cryptography::Decrypt("", kDefaults), "");
    EXPECT_EQ(Cryptography::Decrypt(Cryptography::Encrypt("caf\xC3\xA9", kDefaults), kDefaults), "caf\xC3\xA9");
}

// CBC mixes the viKey only into the first block; later blocks depend on the ciphertext before
// them. Flipping a bit in the viKey therefore flips the same bit in the first 16 characters and
// leaves the rest readable. The opening brace, 0x7B, becomes 0x7A, the letter z, so the result no
// longer parses as JSON.
TEST(Cryptography, AnotherViKeyChangesOnlyTheFirstBlock) {
    const std::string json = R"({"enableMusic":true,"enableSound":true,"volume":1.0})";
    const std::string encrypted = Cryptography::Encrypt(json, kDefaults);
    Cryptography::Settings other = kDefaults;
    other.viKey = "0111000011101111";  // every byte differs from the default by 0x01
    const std::string decrypted = Cryptography::Decrypt(encrypted, other);
    ASSERT_EQ(decrypted.size(), json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char expected = i < 16 ? static_cast<char>(json[i] ^ 0x01) : json[i];
        EXPECT_EQ(decrypted[i], expected) << i;
    }
    EXPECT_FALSE(nlohmann::json::accept(decrypted));
}

TEST(Cryptography, AnotherPasswordOrSaltSpoilsTheWholeText) {
    const std::string json = R"({"enableMusic":true,"enableSound":true,"volume":1.0})";
    const std::string encrypted = Cryptography::Encrypt(json, kDefaults);
    Cryptography::Settings otherPassword = kDefaults;
    otherPassword.passwordHash = "00111000111000111001";
    Cryptography::Settings otherSalt = kDefaults;
    otherSalt.saltKey = "111000011100001111";
    for (const auto& settings : {otherPassword, otherSalt}) {
        // A wrong key still gives a string, so the caller has to find out from the content, for
        // instance by parsing it.
        const std::string decrypted = Cryptography::Decrypt(encrypted, settings);  // does not fail by itself
        EXPECT_FALSE(nlohmann::json::accept(decrypted));
        // Both words lie beyond the first block, where a wrong viKey would have left them intact.
        // Their absence shows that the key affects the later blocks too.
        EXPECT_EQ(decrypted.find("enableSound"), std::string::npos);
        EXPECT_EQ(decrypted.find("volume"), std::string::npos);
    }
}

TEST(Cryptography, UnusableSaltOrViKeyFailsBothWays) {
    const std::string encrypted = Cryptography::Encrypt(R"({"policy":false})", kDefaults);
    std::vector<Cryptography::Settings> bad;
    // The viKey must have exactly 16 characters; these have 15, 17, 0 and again 15.
    for (const char* vi : {"100011110001000", "10001111000100001", "", "1000111100010\xC3\xA9"}) {
        Cryptography::Settings s = kDefaults;
        s.viKey = vi;  // the last has 16 bytes but 15 characters
        bad.push_back(s);
    }
    // Seven characters are refused here and eight are accepted below, so eight is the shortest
    // usable salt.
    for (const char* salt : {"1110000", ""}) {
        Cryptography::Settings s = kDefaults;
        s.saltKey = salt;
        bad.push_back(s);
    }
    for (const auto& s : bad) {
        EXPECT_THROW(Cryptography::Encrypt(R"({"policy":false})", s), CryptographyError) << s.viKey;
        EXPECT_THROW(Cryptography::Decrypt(encrypted, s), CryptographyError) << s.viKey;
    }
    // Lengths count characters: 16 characters with a non-ASCII one is a usable IV, and so is an
    // 8-character salt.
    Cryptography::Settings usable = kDefaults;
    // This is 17 bytes but 16 characters, the reverse of the refused case above.
    usable.viKey = "100011110001000\xC3\xA9";
    usable.saltKey = "11100001";
    EXPECT_EQ(Cryptography::Decrypt(Cryptography::Encrypt("x", usable), usable), "x");
}

TEST(Cryptography, MalformedInputFailsWithoutRevealingSettings) {
    // The lengths are all valid, so the failures below come from the text and not from the
    // settings. The shared word lets one search of the message cover all three fields.
    Cryptography::Settings secret;
    secret.passwordHash = "SECRETPASSWORD123456";
    secret.saltKey = "SECRETSALT12345678";
    secret.viKey = "SECRETIV12345678";
    const std::vector<std::string> bad = {
        "klDjmRUrVg/3Tmb4D7HxuQ=",     // Base64 length
        "klDjmRUr Vg/3Tmb4D7HxuQ==",   // whitespace
        "klDjmRUrVg/3Tmb4D7HxuQ==\n",  //
        "klDjmRUrVg/3Tmb4D7Hx",        // 15 bytes: not a whole block
        "AAAA",                        // 3 bytes
        R"({"policy":false})",         // the plain form
    };
    for (const std::string& text : bad) {
        try {
            Cryptography::Decrypt(text, secret);
            // Reached only if Decrypt returns normally. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << "accepted " << text;
        } catch (const CryptographyError& e) {
            const std::string message = e.what();
            EXPECT_EQ(message.find("SECRET"), std::string::npos) << message;
        }
    }
    // The byte 0xFF never occurs in UTF-8, so Encrypt refuses text that is not valid UTF-8.
    EXPECT_THROW(Cryptography::Encrypt("\xFF", kDefaults), CryptographyError);
}

TEST(Cryptography, EncryptedFormIsAStringRootStreamOfTheBase64) {
    const std::vector<uint8_t> file = Cryptography::WriteEncryptedForm(R"({"policy":false})", kDefaults);
    std::vector<uint8_t> expected = {0x00, 0x01, 0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x01, 0x00, 0x00,
                                     0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x01, 0x00, 0x00, 0x00, 24};
    const std::string base64 = "klDjmRUrVg/3Tmb4D7HxuQ==";
    expected.insert(expected.end(), base64.begin(), base64.end());
    expected.push_back(0x0B);
    // Comparing the whole stream pins the layout on disk: a changed byte fails here even if the
    // reader would still accept it.
    EXPECT_EQ(file, expected);
    EXPECT_EQ(Cryptography::ReadEncryptedForm(file, kDefaults), R"({"policy":false})");

    // A JSON file read as the encrypted form, a cut stream, a stream of non-Base64 text.
    const std::string plain = R"({"policy":false})";
    const std::vector<uint8_t> plainFile(plain.begin(), plain.end());
    EXPECT_THROW(Cryptography::ReadEncryptedForm(plainFile, kDefaults), CryptographyError);
    // Only the closing byte is cut off, so the Base64 text is complete and the read must still
    // fail.
    EXPECT_THROW(Cryptography::ReadEncryptedForm(std::span(file.data(), file.size() - 1), kDefaults), CryptographyError);
    // The stream itself is well formed here and only its text is bad, yet the caller sees the same
    // exception type.
    EXPECT_THROW(Cryptography::ReadEncryptedForm(engine::nrbf::WriteStringRoot("not base64!"), kDefaults),
                 CryptographyError);
    EXPECT_THROW(Cryptography::ReadEncryptedForm({}, kDefaults), CryptographyError);
}

}  // namespace
