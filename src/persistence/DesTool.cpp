#include "persistence/DesTool.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>
#include <nettle/cbc.h>
#include <nettle/des.h>

#include "platform/FileSystem.h"
#include "platform/SettingsStore.h"

namespace idletree {

namespace {

constexpr std::size_t kBlock = DES_BLOCK_SIZE;
static_assert(DES_KEY_SIZE == 8 && kBlock == 8);

// Typed adapters, so that nettle gets functions of the exact type it calls.
void DesEncrypt(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_encrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}
void DesDecrypt(const void* ctx, std::size_t length, std::uint8_t* dst, const std::uint8_t* src) {
    des_decrypt(static_cast<const des_ctx*>(ctx), length, dst, src);
}

struct Cipher {
    des_ctx ctx{};
    std::uint8_t iv[kBlock]{};
};

std::optional<Cipher> MakeCipher(std::string_view key) {
    if (key.size() != DES_KEY_SIZE) return std::nullopt;
    Cipher c;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(key.data());
    // Returns 0 for the few weak keys; they still set up the cipher and are allowed.
    (void)des_set_key(&c.ctx, bytes);
    std::memcpy(c.iv, bytes, kBlock);
    return c;
}

DesResult Fail(std::string message) {
    DesResult r;
    r.error = std::move(message);
    return r;
}

const char* kKeyError = "the save key is not 8 bytes long";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// The files are one line; an editor may have added a byte-order mark or a line end.
std::string_view Trim(std::string_view s) {
    constexpr std::string_view bom = "\xEF\xBB\xBF";
    if (s.substr(0, bom.size()) == bom) s.remove_prefix(bom.size());
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string DesTool::CurrentKey() {
    if (const char* env = std::getenv(KeyEnvironmentVariable); env && *env) return env;
    return SettingsStore::Instance().GetString(SettingKey::DesKey, DefaultKey);
}

DesTool::KeyInForce DesTool::KeyFor(const std::filesystem::path& dataDirectory) {
    KeyInForce k{DefaultKey, "the built-in key", {}};
    if (const char* env = std::getenv(KeyEnvironmentVariable); env && *env) {
        k.key = env;
        k.source = KeyEnvironmentVariable;
        return k;
    }
    const std::filesystem::path file = dataDirectory / SettingsStore::FileName;
    auto text = FileSystem::ReadText(file);
    if (!text) {
        if (!text.notFound) k.settingsProblem = text.error;
        return k;
    }
    nlohmann::json settings;
    try {
        settings = nlohmann::json::parse(*text.value);
    } catch (const nlohmann::json::parse_error& e) {
        // Only the position: the parser's message quotes the text, which may hold the key.
        k.settingsProblem = fmt::format("not JSON: syntax error at byte {}", e.byte);
        return k;
    } catch (const nlohmann::json::exception&) {
        k.settingsProblem = "not JSON";
        return k;
    }
    if (!settings.is_object()) {
        k.settingsProblem = "not a JSON object";
        return k;
    }
    for (const auto& [name, value] : settings.items()) {
        if (!value.is_boolean() && !value.is_number() && !value.is_string()) {
            k.settingsProblem = fmt::format("the value of '{}' is not a bool, number or text", name);
            return k;
        }
    }
    const auto it = settings.find(SettingKey::DesKey);
    if (it != settings.end() && !it->is_string()) {
        // The game reads only a text there: a key written as a number is not used.
        k.settingsProblem = fmt::format("the value of '{}' is not text", SettingKey::DesKey);
    } else if (it != settings.end()) {
        k.key = it->get<std::string>();
        k.source = fmt::format("the setting {} in '{}'", SettingKey::DesKey, file.string());
    }
    return k;
}

DesResult DesTool::EncryptString(std::string_view text) { return EncryptString(text, CurrentKey()); }

DesResult DesTool::DecryptString(std::string_view text) { return DecryptString(text, CurrentKey()); }

DesResult DesTool::EncryptString(std::string_view text, std::string_view key) {
    auto cipher = MakeCipher(key);
    if (!cipher) return Fail(kKeyError);

    // PKCS#7: always 1 to 8 bytes of padding, each holding the count.
    const std::size_t pad = kBlock - text.size() % kBlock;
    const std::size_t size = text.size() + pad;

    // One buffer for everything: the padded text goes into its second half and is encrypted in
    // place, then the digits are written from the front. Byte i is read (at size + i) before
    // digits 2i and 2i + 1 are written, and those never reach a byte still unread.
    std::string hex(2 * size, '\0');
    auto* bytes = reinterpret_cast<std::uint8_t*>(hex.data()) + size;
    std::memcpy(bytes, text.data(), text.size());
    std::memset(bytes + text.size(), static_cast<int>(pad), pad);
    cbc_encrypt(&cipher->ctx, DesEncrypt, kBlock, cipher->iv, size, bytes, bytes);

    static constexpr char digits[] = "0123456789ABCDEF";
    char* out = hex.data();
    for (std::size_t i = 0; i < size; ++i) {
        const std::uint8_t b = bytes[i];
        out[2 * i] = digits[b >> 4];
        out[2 * i + 1] = digits[b & 0x0F];
    }
    DesResult r;
    r.text = std::move(hex);
    return r;
}

DesResult DesTool::DecryptString(std::string_view text, std::string_view key) {
    auto cipher = MakeCipher(key);
    if (!cipher) return Fail(kKeyError);

    const std::string_view hex = Trim(text);
    if (hex.empty()) return Fail("the encrypted text is empty");
    // The characters first: a text with a stray one is damaged there, whatever its length.
    for (std::size_t i = 0; i < hex.size(); ++i) {
        if (HexValue(hex[i]) < 0) {
            return Fail(fmt::format("the encrypted text holds a character that is not a hexadecimal digit at "
                                    "position {}",
                                    i));
        }
    }
    if (hex.size() % 2 != 0) {
        return Fail(fmt::format("the encrypted text has an odd number of hexadecimal digits ({})", hex.size()));
    }
    std::vector<std::uint8_t> encrypted(hex.size() / 2);
    for (std::size_t i = 0; i < encrypted.size(); ++i) {
        const int hi = HexValue(hex[2 * i]);
        const int lo = HexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return Fail(fmt::format("the encrypted text holds a character that is not a hexadecimal digit at "
                                    "position {}",
                                    2 * i + (hi < 0 ? 0 : 1)));
        }
        encrypted[i] = static_cast<std::uint8_t>(hi << 4 | lo);
    }
    if (encrypted.size() % kBlock != 0) {
        return Fail(fmt::format("the encrypted text is not a whole number of 8-byte blocks ({} bytes)",
                                encrypted.size()));
    }

    std::vector<std::uint8_t> plain(encrypted.size());
    cbc_decrypt(&cipher->ctx, DesDecrypt, kBlock, cipher->iv, encrypted.size(), plain.data(), encrypted.data());

    const std::uint8_t pad = plain.back();
    bool padOk = pad >= 1 && pad <= kBlock;
    for (std::size_t i = 0; padOk && i < pad; ++i) padOk = plain[plain.size() - 1 - i] == pad;
    if (!padOk) {
        DesResult r = Fail("the padding is wrong after decryption (a wrong key or a damaged file)");
        r.otherKeyPossible = true;
        return r;
    }

    DesResult r;
    r.text = std::string(reinterpret_cast<const char*>(plain.data()), plain.size() - pad);
    return r;
}

}  // namespace idletree
