#pragma once
// Where the game's read-only assets live (data tables, configuration, dictionaries, the font
// entry), and the outcome type the asset loaders share.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace idletree {

// Outcome of loading one named asset (a data table, a configuration, a dictionary).
struct AssetLoadResult {
    std::string name;       // what was asked for ("UIForm", "DefaultConfig", "Default")
    std::string assetPath;  // the file it was read from (or would have been)
    std::string error;      // empty on success; otherwise names the file and, for bad content,
                            // the line (and cell)

    bool ok() const { return error.empty(); }
    explicit operator bool() const { return ok(); }
};

// The candidate directories, in the order they are tried.
struct AssetPlaces {
    std::optional<std::string> environment;     // $IDLETREE_ASSETS when set and not empty
    std::optional<std::filesystem::path> installed;  // ../share/idletree beside the executable
    std::filesystem::path source;               // the source tree's assets/ (compiled in)
};

struct AssetLookup {
    std::optional<std::filesystem::path> root;
    std::string error;  // when no candidate is a directory: every place looked in
    explicit operator bool() const { return root.has_value(); }
};

// Thrown by Root() and Path() when there is no asset directory. The app checks Lookup() at start
// and stops with its message, so in a running game this means a programming error.
class AssetsNotFound : public std::runtime_error {
public:
    explicit AssetsNotFound(const std::string& message) : std::runtime_error(message) {}
};

class Assets {
public:
    static constexpr const char* EnvironmentVariable = "IDLETREE_ASSETS";

    // The places of this process: the environment, the running executable, the compiled-in path.
    static AssetPlaces DefaultPlaces();
    // The first place that is a directory. Pure apart from looking at the disk.
    static AssetLookup Locate(const AssetPlaces& places);

    // Locate(DefaultPlaces()), found once and then cached until Drop().
    static const AssetLookup& Lookup();
    // The asset directory; throws AssetsNotFound (naming the places looked in) when there is none.
    static const std::filesystem::path& Root();
    // A file or directory under the asset directory, e.g. Path("DataTables/UIForm.txt").
    static std::filesystem::path Path(std::string_view relative);
    // Whether that entry exists; false when there is no asset directory at all.
    static bool Exists(std::string_view relative);

    // Forgets the cached directory (process-state reset, tests that change the environment).
    static void Drop();
};

}  // namespace idletree
