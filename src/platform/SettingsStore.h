#pragma once
// The player's settings: a flat JSON object of named values in "settings.json" in the data
// directory. Values are bools, integers, floats or texts; a getter whose key is missing or holds
// another kind of value returns its default.
#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace idletree {

// Keys the game reads and writes.
struct SettingKey {
    static constexpr const char* Language = "Setting.Language";
    static constexpr const char* MusicMuted = "Setting.MusicMuted";
    static constexpr const char* SoundMuted = "Setting.SoundMuted";
    static constexpr const char* UISoundMuted = "Setting.UISoundMuted";
    static constexpr const char* MusicVolume = "Setting.MusicVolume";
    static constexpr const char* SoundVolume = "Setting.SoundVolume";
    static constexpr const char* UISoundVolume = "Setting.UISoundVolume";
    static constexpr const char* DesKey = "Save.DesKey";
    static constexpr const char* FontFile = "UI.FontFile";
};

class SettingsStore {
public:
    static constexpr const char* FileName = "settings.json";

    // The process-wide store, created and loaded on first use from the directory last given to
    // SetDirectory (by default the default data directory).
    static SettingsStore& Instance();
    // Where the process-wide store lives; drops the current instance when the directory changes
    // (unsaved changes are lost: call this before first use).
    static void SetDirectory(const std::filesystem::path& dataDirectory);
    // Forgets the process-wide store (process-state reset); the directory is kept.
    static void Drop();

    // A store over the given file, empty until Load().
    explicit SettingsStore(std::filesystem::path file);

    const std::filesystem::path& FilePath() const { return m_file; }

    // Replaces the values by those of the file. A missing file gives no values. A damaged file
    // (not JSON, not an object, a value that is not a bool, number or text) is moved aside as
    // "settings.json.corrupt-<stamp>" and no values are used; returns false then, and when the
    // file could not be read. Errors are logged.
    bool Load();
    // Writes the values atomically. Refuses (false, logged) while a file that could not be read
    // or moved aside is still in place, so that it is never overwritten.
    bool Save();

    bool HasSetting(std::string_view key) const;
    bool RemoveSetting(std::string_view key);  // true when it was there
    void RemoveAllSettings();
    std::size_t Count() const { return m_values.size(); }
    std::vector<std::string> GetAllSettingNames() const;

    bool GetBool(std::string_view key, bool defaultValue = false) const;
    void SetBool(std::string_view key, bool value);
    int GetInt(std::string_view key, int defaultValue = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string defaultValue = {}) const;
    void SetString(std::string_view key, std::string_view value);

    // The stored value as it is, or nothing when the key is missing (the console prints it).
    std::optional<nlohmann::json> GetValue(std::string_view key) const;

    // The last load or save error, empty when there was none.
    const std::string& LastError() const { return m_lastError; }

private:
    const nlohmann::json* Find(std::string_view key) const;
    // A value of the wrong kind (a hand-edited file) is logged once per key and reads as the
    // caller's default.
    void WrongKind(std::string_view key, const nlohmann::json& value, const char* expected) const;
    mutable std::set<std::string, std::less<>> m_wrongKinds;
    void Fail(std::string message);

    std::filesystem::path m_file;
    nlohmann::json m_values = nlohmann::json::object();
    bool m_fileHeld = false;  // the file on disk could not be read or set aside: do not overwrite it
    std::string m_lastError;
};

}  // namespace idletree
