/*
 * Checks the encryption of stored records: round trips, agreement with the openssl tool, tolerance
 * of bytes around the stored text, errors for bad input and the choice of key. The stored form is
 * hexadecimal text while openssl works on raw bytes, so ToHex and FromHex convert between them. A
 * result converts to true on success and then holds the text; otherwise its error says why. The
 * round-trip and openssl tests run through the same tables of keys and texts. The last test
 * changes the environment and the settings store, which the whole process shares, and puts them
 * back at its end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "persistence/DesTool.h"
#include "platform/SettingsStore.h"
#include "support/TestFiles.h"

using namespace idletree;
using test::Put;
using test::Slurp;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

std::string ToHex(const std::string& bytes) {
    std::string out;
    // The unsigned type keeps bytes from 0x80 up positive, so each byte gives exactly two digits:
    // 0xEF becomes "EF".
    for (const unsigned char c : bytes) out += fmt::format("{:02X}", c);
    return out;
}

std::string FromHex(const std::string& hex) {
    std::string out;
    // Takes two digits at a time, so "4A" becomes the one byte 0x4A. A single digit left at the
    // end is dropped, and stoi throws on a pair that does not start with a number, so pass only
    // whole hexadecimal text.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

// The shell's "command -v" exits with 0 only when it finds the program.
bool HaveOpenssl() { return std::system("command -v openssl >/dev/null 2>&1") == 0; }

// Runs the standard tool over files; key and IV are the same 8 bytes, as in our files.
bool Openssl(bool decrypt, const std::string& key, const fs::path& in, const fs::path& out) {
    const std::string hexKey = ToHex(key);
    // OpenSSL 3 keeps single DES in its legacy provider. Naming a provider stops the default one
    // from loading by itself, so both are listed. Error output goes to a file beside the output,
    // which the test prints when the command fails.
    const std::string cmd = fmt::format(
        "openssl enc {} -des-cbc -provider legacy -provider default -K {} -iv {} -in '{}' -out '{}' 2>'{}.err'",
        decrypt ? "-d" : "-e", hexKey, hexKey, in.string(), out.string(), out.string());
    return std::system(cmd.c_str()) == 0;
}

// The lengths lie around the 8-byte block: none, 1, 7, 8 and 9 bytes, then text with multi-byte
// characters and a long run of 125 blocks.
const std::vector<std::string> kPlainTexts = {
    "",
    "{",
    "1234567",
    "12345678",  // a whole block: a full block of padding follows
    "123456789",
    "{\"numberD\":{\"Mantissa\":1.5,\"Exponent\":12},\"ZFPoints\":\"1.235E5\",\"name\":\"能量点\"}",
    std::string(1000, 'x'),
};

// Every key is exactly 8 bytes long; other lengths are refused.
const std::vector<std::string> kKeys = {
    DesTool::DefaultKey,
    "Kx9!pQ2z",
    std::string(8, '\x01'),  // a weak key: allowed
};

}  // namespace

TEST(DesTool, RoundTripsAndWritesUppercaseWholeBlocks) {
    for (const auto& key : kKeys) {
        for (const auto& plain : kPlainTexts) {
            SCOPED_TRACE(plain.substr(0, 20));
            auto enc = DesTool::EncryptString(plain, key);
            ASSERT_TRUE(enc) << enc.error;
            const std::string& hex = *enc.text;
            // Padding always adds 1 to 8 bytes, and a block is 16 digits: 7 bytes give 16 digits,
            // 8 bytes give 32, and 1000 bytes give 2016.
            EXPECT_EQ(hex.size(), (plain.size() / 8 + 1) * 16);
            EXPECT_EQ(hex.find_first_not_of("0123456789ABCDEF"), std::string::npos) << hex;

            auto dec = DesTool::DecryptString(hex, key);
            ASSERT_TRUE(dec) << dec.error;
            EXPECT_EQ(*dec.text, plain);

            std::string lower = hex;
            // tolower is undefined for negative values other than EOF, hence the cast to unsigned
            // char first.
            for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            auto decLower = DesTool::DecryptString(lower, key);
            ASSERT_TRUE(decLower) << decLower.error;
            EXPECT_EQ(*decLower.text, plain);
        }
    }
    // An empty text still becomes one block, made of padding alone.
    EXPECT_EQ(DesTool::EncryptString("", DesTool::DefaultKey).text->size(), 16u);
}

TEST(DesTool, AgreesWithOpensslBothWays) {
    if (!HaveOpenssl()) GTEST_SKIP() << "openssl is not installed";
    TempDir tmp;
    for (const auto& key : kKeys) {
        for (std::size_t i = 0; i < kPlainTexts.size(); ++i) {
            const std::string& plain = kPlainTexts[i];
            // The key is shown in hexadecimal because one of them consists of unprintable bytes.
            SCOPED_TRACE(fmt::format("key {} text {}", ToHex(key), i));

            // Ours, decrypted by openssl.
            const fs::path ours = tmp.path / "ours.bin";
            const fs::path back = tmp.path / "ours.txt";
            Put(ours, FromHex(*DesTool::EncryptString(plain, key).text));
            ASSERT_TRUE(Openssl(true, key, ours, back)) << Slurp(back.string() + ".err");
            EXPECT_EQ(Slurp(back), plain);

            // Openssl's, decrypted by ours.
            const fs::path src = tmp.path / "theirs.txt";
            const fs::path theirs = tmp.path / "theirs.bin";
            Put(src, plain);
            ASSERT_TRUE(Openssl(false, key, src, theirs)) << Slurp(theirs.string() + ".err");
            auto dec = DesTool::DecryptString(ToHex(Slurp(theirs)), key);
            ASSERT_TRUE(dec) << dec.error;
            EXPECT_EQ(*dec.text, plain);
        }
    }
}

TEST(DesTool, IgnoresByteOrderMarkAndSurroundingWhitespace) {
    const std::string hex = *DesTool::EncryptString("{\"a\":1}", DesTool::DefaultKey).text;
    // The last form has a mark in front and a line end behind, so both must be removed from the
    // same text.
    for (const std::string& stored : {"\xEF\xBB\xBF" + hex, hex + "\n", hex + "\r\n", "  " + hex + "\t",
                                      "\xEF\xBB\xBF" + hex + "\r\n"}) {
        auto dec = DesTool::DecryptString(stored, DesTool::DefaultKey);
        ASSERT_TRUE(dec) << dec.error;
        EXPECT_EQ(*dec.text, "{\"a\":1}");
    }
}

TEST(DesTool, BadInputFailsWithAClearError) {
    const std::string key = "Kx9!pQ2z";
    const std::string good = *DesTool::EncryptString("{\"gold\":\"1.5E10\"}", key).text;
    std::string lastBlockFlipped = good;
    // Swaps the last digit for a different valid one. Length and alphabet stay correct, so only
    // the padding check can notice the damage.
    lastBlockFlipped[good.size() - 1] = good.back() == '0' ? '1' : '0';

    struct Case {
        const char* what;
        std::string input;
        std::string keyUsed;
        const char* errorPart;
    };
    // The 17-byte text pads to 24 bytes, so good has 48 digits. Cutting it to 8 digits leaves 4
    // bytes and adding 8 digits makes 28, neither a multiple of 8. Digits are checked before the
    // length: one stray space makes 49 characters but is reported at position 16. A wrong key
    // shows only as bad padding, which could by chance look valid, so these fixed inputs matter.
    const std::vector<Case> cases = {
        {"empty", "", key, "empty"},
        {"only whitespace", " \r\n", key, "empty"},
        {"only a byte-order mark", "\xEF\xBB\xBF", key, "empty"},
        {"odd length", good.substr(0, good.size() - 1), key, "odd number"},
        {"a non-hex character", "0123456789ABCDEG", key, "not a hexadecimal digit at position 15"},
        {"inner whitespace", good.substr(0, 16) + "  " + good.substr(16), key, "not a hexadecimal digit"},
        // a stray character is named as such, not counted as an odd length
        {"one stray space", good.substr(0, 16) + " " + good.substr(16), key, "not a hexadecimal digit at position 16"},
        {"text of odd length", "hello world", key, "not a hexadecimal digit at position 0"},
        {"part of a block", good.substr(0, 8), key, "whole number of 8-byte blocks"},
        {"a block and a half", good + "00112233", key, "whole number of 8-byte blocks"},
        {"wrong key", good, "idletree", "padding"},
        {"damaged last block", lastBlockFlipped, key, "padding"},
        {"all zero block", std::string(16, '0'), key, "padding"},
        {"short key", good, "short", "8 bytes"},
        {"long key", good, "longer key", "8 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto r = DesTool::DecryptString(c.input, c.keyUsed);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error.find(c.errorPart), std::string::npos) << r.error;
        EXPECT_EQ(r.error.find(c.keyUsed), std::string::npos) << "the key must not appear in errors";
    }
    // Encrypting refuses a key of the wrong length too, so no record can be stored that could not
    // be read back.
    EXPECT_FALSE(DesTool::EncryptString("x", "short"));
}

TEST(DesTool, KeyComesFromEnvironmentThenSettingThenDefault) {
    TempDir tmp;
    SettingsStore::SetDirectory(tmp.path);
    // Dropping the store after changing its directory makes the next use start from the empty
    // temporary one, where no key is set.
    SettingsStore::Drop();
    const char* old = std::getenv(DesTool::KeyEnvironmentVariable);
    // Copied at once, because the pointer from getenv may stop being valid when the variable is
    // changed below.
    const std::string saved = old ? old : "";
    ::unsetenv(DesTool::KeyEnvironmentVariable);

    EXPECT_EQ(DesTool::CurrentKey(), "idletree");
    SettingsStore::Instance().SetString(SettingKey::DesKey, "settingK");
    EXPECT_EQ(DesTool::CurrentKey(), "settingK");
    ::setenv(DesTool::KeyEnvironmentVariable, "", 1);  // empty counts as not set
    EXPECT_EQ(DesTool::CurrentKey(), "settingK");
    ::setenv(DesTool::KeyEnvironmentVariable, "envKey!!", 1);
    // The variable wins although the setting is still stored.
    EXPECT_EQ(DesTool::CurrentKey(), "envKey!!");

    // The one-argument forms use the key in force.
    const std::string hex = *DesTool::EncryptString("{}").text;
    EXPECT_EQ(*DesTool::DecryptString(hex, "envKey!!").text, "{}");
    EXPECT_EQ(*DesTool::DecryptString(hex).text, "{}");

    // Only whether old was null is looked at here, so a variable that was set but empty is
    // restored as empty and not removed.
    if (old) ::setenv(DesTool::KeyEnvironmentVariable, saved.c_str(), 1); else ::unsetenv(DesTool::KeyEnvironmentVariable);
    // Later tests must not find the key set here in the shared store.
    SettingsStore::Drop();
}
