#pragma once
// The game's configuration: named values read from "Configs/<Name>.txt" under the asset
// directory. The file holds one "Key=Value" a line; blank lines and lines starting with "#" are
// skipped; spaces around the key and the value are dropped.
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Assets.h"

namespace idletree {

struct KeyValueEntry {
    std::string key;
    std::string value;
    int line = 0;  // 1-based
};

// Parses "Key=Value" lines (the value runs to the end of the line and may hold "="). A line
// without "=", an empty key or a key given twice fails with "<source>: line N: reason".
// Also read for the dictionary and the font entry.
std::optional<std::vector<KeyValueEntry>> ParseKeyValueText(std::string_view text, std::string_view source,
                                                            std::string& error);

// Reads "<kind>/<name>.txt" under the asset directory and parses it as above.
std::optional<std::vector<KeyValueEntry>> LoadKeyValueAsset(std::string_view relativePath,
                                                            AssetLoadResult& result);

class Config {
public:
    static Config& Instance();
    // Forgets every value (process-state reset).
    static void Drop();

    // "Configs/<name>.txt"
    static std::string AssetNameOf(std::string_view name);

    // Adds the values of the named configuration; a key already known takes the new value. On
    // failure nothing changes.
    AssetLoadResult LoadConfig(std::string_view name);

    bool HasConfig(std::string_view key) const;
    std::size_t Count() const { return m_values.size(); }

    // The getters return the default for a missing key, and for a value that does not read as
    // the asked kind (logged as a warning: the file is wrong).
    bool GetBool(std::string_view key, bool defaultValue = false) const;
    int GetInt(std::string_view key, int defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string defaultValue = {}) const;

private:
    const std::string* Find(std::string_view key) const;

    std::map<std::string, std::string, std::less<>> m_values;
};

}  // namespace idletree
