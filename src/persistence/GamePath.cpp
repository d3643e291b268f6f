/*
 * Builds the game's directory names as text from one data directory and creates those directories
 * on disk. The chosen root and the path object sit in two function-local statics. SetRoot replaces
 * the first and drops the second, so the next Instance call builds a new object from
 * DataDirectory, and its constructor ends by running Init.
 */
#include "persistence/GamePath.h"

#include <memory>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace idletree {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<GamePath>& Slot() {
    static std::unique_ptr<GamePath> instance;
    return instance;
}

std::optional<fs::path>& RootSlot() {
    static std::optional<fs::path> root;
    return root;
}

// Absolute, so that log lines and saved paths do not depend on the working directory.
fs::path Absolute(const fs::path& p) {
    std::error_code ec;
    fs::path abs = fs::absolute(p, ec);
    // When fs::absolute fails, the path is kept as given. Normalizing works on the text alone:
    // "game/../data" becomes "data".
    return (ec ? p : abs).lexically_normal();
}

}  // namespace

GamePath& GamePath::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<GamePath>(DataDirectory());
    return *slot;
}

void GamePath::SetRoot(const fs::path& dataDirectory) {
    RootSlot() = Absolute(dataDirectory);
    // Destroys the object, so a reference taken from Instance earlier must not be used after this.
    Slot().reset();
    SettingsStore::SetDirectory(*RootSlot());
}

void GamePath::Drop() { Slot().reset(); }

fs::path GamePath::DataDirectory() {
    return RootSlot() ? *RootSlot() : Absolute(FileSystem::DefaultDataDirectory());
}

GamePath::GamePath(const fs::path& dataDirectory) {
    std::string base = dataDirectory.string();
    if (base.empty()) base = ".";
    // back() needs a non-empty text, which the line above ensures. "/home/a" gives
    // "/home/a/LocalFile/Log/" as the log path.
    if (base.back() != '/') base += '/';
    m_root = base + "LocalFile/";
    m_data = m_root + "dataFile/";
    m_log = m_root + "Log/";
    m_userData = m_root + "UserData/";
    m_assetsData = m_root + "AssetsData/";
    m_patchManifest = m_assetsData + "dataFile/";
    m_patchAssets = m_patchManifest + "Data/";
    Init();
}

bool GamePath::Init() {
    m_initErrors.clear();
    std::vector<const std::string*> failed;
    // Parents stand before their children, because the check below only knows the failures met so
    // far.
    for (const std::string* dir :
         {&m_root, &m_log, &m_userData, &m_assetsData, &m_data, &m_patchManifest, &m_patchAssets}) {
        // One error per cause: nothing inside a directory that could not be made is tried.
        bool underFailed = false;
        // rfind with position 0 is a prefix test. The closing "/" makes it match whole names, so a
        // failed "x/Log/" does not rule out "x/Logs/".
        for (const std::string* f : failed) underFailed = underFailed || dir->rfind(*f, 0) == 0;
        if (underFailed) continue;
        if (auto made = FileSystem::CreateDirectories(*dir); !made) {
            failed.push_back(dir);
            std::string message = fmt::format("Game directory not available: {}", made.error);
            Log::Error(message);
            m_initErrors.push_back(std::move(message));
        }
    }
    return m_initErrors.empty();
}

}  // namespace idletree
