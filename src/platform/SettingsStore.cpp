/*
 * Holds named values in memory as one JSON object and moves them to and from disk only as a whole.
 * Getters and setters work on m_values alone, so a change outlives the process only once Save has
 * run. Load sets m_fileHeld when the file on disk must stay untouched, and Save obeys it until a
 * later Load clears it. The typed getters look a key up through Find and hand a value of another
 * kind to WrongKind before returning the default.
 */
#include "platform/SettingsStore.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

#include <fmt/format.h>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SessionLock.h"

namespace idletree {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

std::unique_ptr<SettingsStore>& Slot() {
    static std::unique_ptr<SettingsStore> instance;
    return instance;
}

std::optional<fs::path>& DirectorySlot() {
    static std::optional<fs::path> directory;
    return directory;
}

// A text set from bad UTF-8 is written with replacement characters rather than failing the save.
std::string Serialise(const json& values) {
    return values.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Null, arrays and objects are left out; Load rejects the whole file for one of them.
bool IsSettingValue(const json& v) { return v.is_boolean() || v.is_number() || v.is_string(); }

}  // namespace

SettingsStore& SettingsStore::Instance() {
    auto& slot = Slot();
    if (!slot) {
        const fs::path dir = DirectorySlot() ? *DirectorySlot() : FileSystem::DefaultDataDirectory();
        slot = std::make_unique<SettingsStore>(dir / FileName);
        // The result is not needed here: after a failed load the store is empty, getters give
        // their defaults and LastError tells why.
        slot->Load();
    }
    return *slot;
}

void SettingsStore::SetDirectory(const fs::path& dataDirectory) {
    auto& dir = DirectorySlot();
    // Paths are compared by their elements, not on disk, so "data" and "./data" differ and the
    // change would drop the instance.
    if (dir && *dir == dataDirectory) return;
    dir = dataDirectory;
    // References handed out by Instance dangle from here on.
    Slot().reset();
}

void SettingsStore::Drop() { Slot().reset(); }

SettingsStore::SettingsStore(fs::path file) : m_file(std::move(file)) {}

void SettingsStore::Fail(std::string message) {
    Log::Error(message);
    m_lastError = std::move(message);
}

bool SettingsStore::Load() {
    // Cleared before anything can fail, so an early return leaves no values of the former load.
    m_values = json::object();
    m_wrongKinds.clear();
    m_lastError.clear();
    // A process killed while it saved the settings leaves its temporary file behind.
    if (const int stale = FileSystem::RemoveStaleTemporaries(m_file, SessionLock::HeldOver(m_file)); stale > 0) {
        Log::Info("Settings: removed {} temporary files of an interrupted save", stale);
    }
    auto text = FileSystem::ReadText(m_file);
    if (!text) {
        if (text.notFound) {
            m_fileHeld = false;
            return true;
        }
        // The file may hold good settings, so Save must not replace them with defaults.
        m_fileHeld = true;
        Fail(fmt::format("Settings could not be read, defaults are used: {}", text.error));
        return false;
    }

    std::string problem;
    json parsed;
    try {
        parsed = json::parse(*text.value);
    } catch (const json::parse_error& e) {
        // Only the position: the parser's own message quotes the text, which may hold the save key.
        problem = fmt::format("not JSON: syntax error at byte {}", e.byte);
    } catch (const json::exception&) {
        problem = "not JSON";
    }
    if (problem.empty() && !parsed.is_object()) problem = "not a JSON object";
    if (problem.empty()) {
        for (const auto& [key, value] : parsed.items()) {
            // One bad value rejects them all: {"a": 1, "b": null} loses "a" as well.
            if (!IsSettingValue(value)) {
                problem = fmt::format("the value of '{}' is not a bool, number or text", key);
                break;
            }
        }
    }
    if (problem.empty()) {
        // Taken over only after all the checks, so a rejected file leaves none of its values in
        // m_values.
        m_values = std::move(parsed);
        m_fileHeld = false;
        return true;
    }

    auto aside = FileSystem::MoveAside(m_file, "corrupt-" + FileSystem::FileStampNow());
    if (aside) {
        // The path is free now, so Save may write a new file although this load returns false.
        m_fileHeld = false;
        Fail(fmt::format("Settings file '{}' is damaged ({}); kept as '{}', defaults are used", m_file.string(),
                         problem, aside.value->string()));
    } else {
        m_fileHeld = true;
        Fail(fmt::format("Settings file '{}' is damaged ({}) and could not be kept aside ({}); defaults are "
                         "used and it will not be overwritten",
                         m_file.string(), problem, aside.error));
    }
    return false;
}

bool SettingsStore::Save() {
    if (m_fileHeld) {
        Fail(fmt::format("Settings not saved: '{}' could not be read or kept aside, so it is left as it is",
                         m_file.string()));
        return false;
    }
    if (m_file.has_parent_path()) {
        if (auto dir = FileSystem::CreateDirectories(m_file.parent_path()); !dir) {
            Fail(fmt::format("Settings not saved: {}", dir.error));
            return false;
        }
    }
    if (auto written = FileSystem::WriteAtomic(m_file, Serialise(m_values)); !written) {
        Fail(fmt::format("Settings not saved: {}", written.error));
        return false;
    }
    // Also clears the error of an earlier Load.
    m_lastError.clear();
    return true;
}

// The pointer leads into m_values, so use it before the key is removed or the values are replaced.
const json* SettingsStore::Find(std::string_view key) const {
    const auto it = m_values.find(std::string(key));
    return it == m_values.end() ? nullptr : &*it;
}

bool SettingsStore::HasSetting(std::string_view key) const { return Find(key) != nullptr; }

bool SettingsStore::RemoveSetting(std::string_view key) { return m_values.erase(std::string(key)) > 0; }

// m_wrongKinds and m_fileHeld stay as they are; only Load resets them.
void SettingsStore::RemoveAllSettings() { m_values = json::object(); }

std::vector<std::string> SettingsStore::GetAllSettingNames() const {
    std::vector<std::string> names;
    names.reserve(m_values.size());
    // The json type keeps its keys sorted, so the names come in that order and not in the file's.
    for (const auto& item : m_values.items()) names.push_back(item.key());
    return names;
}

// Const like the getters that call it, hence the mutable m_wrongKinds. Load empties that set, so a
// key may be logged again after a reload.
void SettingsStore::WrongKind(std::string_view key, const json& value, const char* expected) const {
    if (m_wrongKinds.count(key) > 0) return;
    m_wrongKinds.emplace(key);
    std::string text = value.is_structured() ? std::string() : value.dump(-1, ' ', false, json::error_handler_t::replace);
    // At most 40 bytes of the value are logged: a text of 41 becomes its first 37 and three dots.
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    Log::Warning("Setting '{}' in '{}' holds {}{}{} where {} is expected; its default is used", key, m_file.string(),
                 value.type_name(), text.empty() ? "" : " ", text, expected);
}

bool SettingsStore::GetBool(std::string_view key, bool defaultValue) const {
    const json* v = Find(key);
    if (v && !v->is_boolean()) WrongKind(key, *v, "true or false");
    return v && v->is_boolean() ? v->get<bool>() : defaultValue;
}

void SettingsStore::SetBool(std::string_view key, bool value) { m_values[std::string(key)] = value; }

int SettingsStore::GetInt(std::string_view key, int defaultValue) const {
    const json* v = Find(key);
    if (!v) return defaultValue;
    // is_number_integer also holds for unsigned numbers; 5.0 is a float and fails here.
    if (!v->is_number_integer()) WrongKind(key, *v, "a whole number");
    // The parser stores whole numbers without a minus sign as unsigned, so both forms need their
    // own range check: 3000000000 exceeds 2147483647 and gives the default instead of wrapping.
    if (v->is_number_unsigned()) {
        const auto u = v->get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(u) : defaultValue;
    }
    if (v->is_number_integer()) {
        const auto i = v->get<std::int64_t>();
        return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max() ? static_cast<int>(i)
                                                                                              : defaultValue;
    }
    return defaultValue;
}

void SettingsStore::SetInt(std::string_view key, int value) { m_values[std::string(key)] = value; }

float SettingsStore::GetFloat(std::string_view key, float defaultValue) const {
    const json* v = Find(key);
    // Whole numbers pass too, so a file may say 1 for 1.0.
    if (v && !v->is_number()) WrongKind(key, *v, "a number");
    return v && v->is_number() ? v->get<float>() : defaultValue;
}

void SettingsStore::SetFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        // JSON has no such numbers; storing one would damage the file.
        Log::Error("Setting '{}' not changed: the value is not a finite number", key);
        return;
    }
    // Store the float's shortest decimal form, so the file says 0.3 rather than 0.30000001192092896
    // and reading it back gives the same float.
    char text[32];
    const auto res = std::to_chars(text, text + sizeof text, value);
    // Starts from the plain widening, which stays if from_chars fails. For 0.3f the text is "0.3",
    // and d becomes the double nearest 0.3.
    double d = static_cast<double>(value);
    std::from_chars(text, res.ptr, d);
    m_values[std::string(key)] = d;
}

std::string SettingsStore::GetString(std::string_view key, std::string defaultValue) const {
    const json* v = Find(key);
    if (v && !v->is_string()) WrongKind(key, *v, "a text");
    return v && v->is_string() ? v->get<std::string>() : std::move(defaultValue);
}

void SettingsStore::SetString(std::string_view key, std::string_view value) {
    m_values[std::string(key)] = std::string(value);
}

std::optional<json> SettingsStore::GetValue(std::string_view key) const {
    const json* v = Find(key);
    if (!v) return std::nullopt;
    return *v;
}

}  // namespace idletree
