#pragma once
// The stored form of a save: DES-CBC with PKCS#7 padding, key and IV both the key's 8 bytes,
// written as uppercase hexadecimal digits on one line.
#include <optional>
#include <filesystem>
#include <string>
#include <string_view>

namespace idletree {

struct DesResult {
    std::optional<std::string> text;
    std::string error;  // why there is no text; never holds the key
    // The text has the form of an encrypted text but did not decrypt: another key would explain
    // it as well as damage. False for a text that is not of that form at all.
    bool otherKeyPossible = false;
    explicit operator bool() const { return text.has_value(); }
};

class DesTool {
public:
    static constexpr const char* DefaultKey = "idletree";
    static constexpr const char* KeyEnvironmentVariable = "IDLETREE_SAVE_KEY";

    // The key in force: the environment variable when set and not empty, else the setting
    // "Save.DesKey" when it holds a text, else the default. Never log or show it.
    static std::string CurrentKey();
    // The key the game will use for a data directory, found as it finds it (the environment, the
    // setting in DIR/settings.json, the built-in key) but read without the settings store, which
    // would set a damaged settings file aside. `source` says where it comes from (never the key
    // itself); `settingsProblem`, when not empty, why the settings cannot be used, so that the
    // built-in key is the one.
    struct KeyInForce {
        std::string key;
        std::string source;
        std::string settingsProblem;
    };
    static KeyInForce KeyFor(const std::filesystem::path& dataDirectory);

    // Encrypts with the key in force. Fails only when that key is not 8 bytes long.
    static DesResult EncryptString(std::string_view text);
    // Decrypts with the key in force. A leading byte-order mark and surrounding whitespace are
    // ignored; upper and lower case digits are accepted. Fails with a clear error for empty
    // text, an odd number of digits, a character that is not a digit, a length that is not
    // whole blocks, and wrong padding (which is also what a wrong key usually gives).
    static DesResult DecryptString(std::string_view text);

    static DesResult EncryptString(std::string_view text, std::string_view key);
    static DesResult DecryptString(std::string_view text, std::string_view key);
};

}  // namespace idletree
