/*
 * Reads Key=Value text into a list of entries in file order and merges the entries of each loaded
 * configuration into one shared map of strings. LoadConfig turns a name into an asset path, has
 * the file read and parsed whole, and only then touches the map, so a bad line leaves the earlier
 * values alone. Values stay text until a getter converts them, so a value of the wrong kind shows
 * up when it is read, not when it is loaded. Until a load has succeeded, the getters return their
 * defaults.
 */
#include "platform/Config.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <system_error>
#include <unordered_map>

#include <fmt/format.h>

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace idletree {

namespace {

// The result is a view into the caller's buffer and lives no longer than it does. Only spaces and
// tabs go; the parser removes a CR itself beforehand.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

std::unique_ptr<Config>& Slot() {
    static std::unique_ptr<Config> instance;
    return instance;
}

}  // namespace

std::optional<std::vector<KeyValueEntry>> ParseKeyValueText(std::string_view text, std::string_view source,
                                                            std::string& error) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first key, or hide the "#" of a comment on
    // the first line.
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

    std::vector<KeyValueEntry> entries;
    std::unordered_map<std::string, int> seen;
    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline is still parsed: for "a=1\nb=2" the first pass drops 4
        // characters, the second finds no newline and takes the rest.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        const std::string_view content = Trimmed(line);
        if (content.empty() || content.front() == '#') continue;
        // Splits at the first "=", so "k=a=b" gives key "k" and value "a=b". "k=" is accepted with
        // an empty value.
        const std::size_t eq = content.find('=');
        if (eq == std::string_view::npos) {
            error = fmt::format("{}: line {}: expected Key=Value, found '{}'", source, lineNumber, content);
            return std::nullopt;
        }
        KeyValueEntry entry{std::string(Trimmed(content.substr(0, eq))),
                            std::string(Trimmed(content.substr(eq + 1))), lineNumber};
        if (entry.key.empty()) {
            error = fmt::format("{}: line {}: the key before '=' is empty", source, lineNumber);
            return std::nullopt;
        }
        // On a repeated key emplace keeps the earlier entry, so it->second is the line of the
        // first use. The key is copied here because the entry is moved into the list afterwards.
        auto [it, fresh] = seen.emplace(entry.key, lineNumber);
        if (!fresh) {
            error = fmt::format("{}: line {}: '{}' is already given on line {}", source, lineNumber, entry.key,
                                it->second);
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::optional<std::vector<KeyValueEntry>> LoadKeyValueAsset(std::string_view relativePath,
                                                            AssetLoadResult& result) {
    // The relative path stands in for the full one, so that a failed asset lookup still names what
    // was asked for.
    result.assetPath = std::string(relativePath);
    result.error.clear();
    const AssetLookup& assets = Assets::Lookup();
    if (!assets) {
        result.error = assets.error;
        return std::nullopt;
    }
    const auto path = *assets.root / std::string(relativePath);
    result.assetPath = path.string();
    auto text = FileSystem::ReadText(path);
    if (!text) {
        result.error = text.error.empty() ? fmt::format("cannot read '{}'", result.assetPath) : text.error;
        return std::nullopt;
    }
    auto entries = ParseKeyValueText(*text.value, result.assetPath, result.error);
    if (!entries && result.error.empty()) result.error = fmt::format("cannot parse '{}'", result.assetPath);
    return entries;
}

// Builds an empty Config on first use and again after Drop. A reference held from before Drop is
// dangling.
Config& Config::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<Config>();
    return *slot;
}

void Config::Drop() { Slot().reset(); }

std::string Config::AssetNameOf(std::string_view name) { return fmt::format("Configs/{}.txt", name); }

AssetLoadResult Config::LoadConfig(std::string_view name) {
    AssetLoadResult result;
    result.name = std::string(name);
    auto entries = LoadKeyValueAsset(AssetNameOf(name), result);
    if (!entries) return result;
    // The parser refuses repeated keys within a file, so an overwrite here can only replace a
    // value from an earlier load.
    for (auto& e : *entries) m_values[std::move(e.key)] = std::move(e.value);
    return result;
}

// Looks up by view without building a string, thanks to the map's transparent comparison. The
// pointer leads into the map: loading the same key again changes the text behind it, and Drop ends
// its life.
const std::string* Config::Find(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

bool Config::HasConfig(std::string_view key) const { return Find(key) != nullptr; }

bool Config::GetBool(std::string_view key, bool defaultValue) const {
    const std::string* v = Find(key);
    if (v == nullptr) return defaultValue;
    // Just these three spellings of each word count; "tRUE" or "1" logs a warning and gives the
    // default. DataRowCells::ReadBool is more lenient.
    if (*v == "true" || *v == "True" || *v == "TRUE") return true;
    if (*v == "false" || *v == "False" || *v == "FALSE") return false;
    Log::Warning("Config '{}' is '{}', which is not true or false.", key, *v);
    return defaultValue;
}

int Config::GetInt(std::string_view key, int defaultValue) const {
    const std::string* v = Find(key);
    if (v == nullptr) return defaultValue;
    int value = 0;
    const auto r = std::from_chars(v->data(), v->data() + v->size(), value);
    // The whole value must be used up: "12px" reads as 12 but stops at "p", so the default is
    // returned. Numbers too large for int and a leading "+" are refused too.
    if (v->empty() || r.ec != std::errc() || r.ptr != v->data() + v->size()) {
        Log::Warning("Config '{}' is '{}', which is not an integer.", key, *v);
        return defaultValue;
    }
    return value;
}

float Config::GetFloat(std::string_view key, float defaultValue) const {
    const std::string* v = Find(key);
    if (v == nullptr) return defaultValue;
    float value = 0.0f;
    const auto r = std::from_chars(v->data(), v->data() + v->size(), value);
    // from_chars accepts "inf" and "nan" as numbers, so finiteness needs its own test.
    if (v->empty() || r.ec != std::errc() || r.ptr != v->data() + v->size() || !std::isfinite(value)) {
        Log::Warning("Config '{}' is '{}', which is not a finite number.", key, *v);
        return defaultValue;
    }
    return value;
}

std::string Config::GetString(std::string_view key, std::string defaultValue) const {
    const std::string* v = Find(key);
    // A key present with an empty value gives the empty string, not the default.
    return v == nullptr ? std::move(defaultValue) : *v;
}

}  // namespace idletree
