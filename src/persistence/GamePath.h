#pragma once
// Where the game keeps its files: "LocalFile/" inside the data directory, and the directories
// under it. Every path is a text ending in "/", so a file's path is a directory plus its name.
#include <filesystem>
#include <string>
#include <vector>

namespace idletree {

class GamePath {
public:
    // The single path object, created on first use; creating it runs Init.
    static GamePath& Instance();
    // The data directory (--data-dir). Also moves the settings store there. Drops the current
    // path object so the next use starts over in the new place.
    static void SetRoot(const std::filesystem::path& dataDirectory);
    // Forgets the path object (process-state reset); the data directory is kept.
    static void Drop();
    // The data directory in force: the one given to SetRoot, else the default.
    static std::filesystem::path DataDirectory();

    const std::string& RootPath() const { return m_root; }
    const std::string& MineGameDataPath() const { return m_data; }
    const std::string& MineGameDataBasePath() const { return m_data; }
    const std::string& LogPath() const { return m_log; }
    const std::string& UserDataPath() const { return m_userData; }
    const std::string& AssetsDataPath() const { return m_assetsData; }
    const std::string& PatchMainfestPath() const { return m_patchManifest; }
    const std::string& PatchAseetsPath() const { return m_patchAssets; }

    // Creates the missing directories: root, log, user data, asset data, data, then the two
    // asset sub-directories. One that cannot be made (a plain file in the way, a refused
    // write) is logged and skipped with everything inside it; returns false when any was.
    bool Init();
    // What the last Init could not create, one message per directory.
    const std::vector<std::string>& InitErrors() const { return m_initErrors; }

    explicit GamePath(const std::filesystem::path& dataDirectory);

private:
    std::string m_root;
    std::string m_data;
    std::string m_log;
    std::string m_userData;
    std::string m_assetsData;
    std::string m_patchManifest;
    std::string m_patchAssets;
    std::vector<std::string> m_initErrors;
};

}  // namespace idletree
