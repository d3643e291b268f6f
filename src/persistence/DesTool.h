#pragma once
// The stored form of a save: DES-CBC with PKCS#7 padding, key and IV both the key's 8 bytes,
// written as uppercase hexadecimal digits on one line.
#include <optional>
#include <string>
#include <string_view>

namespace idletree {

struct DesResult {
    std::optional<std::string> text;
    std::string error;  // why there is no text; never holds the key
    explicit operator bool() const { return text.has_value(); }
};

class DesTool {
public:
    static constexpr const char* DefaultKey = "idletree";
    static constexpr const char* KeyEnvironmentVariable = "IDLETREE_SAVE_KEY";

    // The key in force: the environment variable when set and not empty, else the setting
    // "Save.DesKey" when it holds a text, else the default. Never log or show it.
    static std::string CurrentKey();
    // Empty when the key in force is one the saves can be read and written with (8 bytes); else
    // what is wrong and where that key comes from, without the key itself.
    static std::string CurrentKeyProblem();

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
