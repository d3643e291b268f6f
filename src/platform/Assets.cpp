/*
 * Finds the asset directory by trying the environment override, the installed place and the source
 * tree in that order, and keeps the outcome in one process-wide cache. Root, Path and Exists all
 * go through Lookup, which fills the cache on first use; Root turns a failed lookup into an
 * exception, while Exists turns it into false.
 */
#include "platform/Assets.h"

#include <cstdlib>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/FileSystem.h"
#include "platform/Log.h"

namespace idletree {

namespace fs = std::filesystem;

namespace {

std::optional<AssetLookup>& Cache() {
    static std::optional<AssetLookup> cached;
    return cached;
}

// Makes a path absolute and folds its dots by text alone, without resolving links:
// /opt/bin/../share/idletree becomes /opt/share/idletree. If fs::absolute fails, the path is
// folded as given.
fs::path Normal(const fs::path& p) {
    std::error_code ec;
    fs::path absolute = fs::absolute(p, ec);
    return (ec ? p : absolute).lexically_normal();
}

}  // namespace

AssetPlaces Assets::DefaultPlaces() {
    AssetPlaces places;
    if (const char* env = std::getenv(EnvironmentVariable); env != nullptr && *env != '\0') {
        places.environment = env;
    }
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !exe.empty()) places.installed = exe.parent_path() / ".." / "share" / "idletree";
    places.source = IDLETREE_SOURCE_ASSETS;
    return places;
}

AssetLookup Assets::Locate(const AssetPlaces& places) {
    struct Candidate {
        std::string label;
        std::optional<fs::path> path;
    };
    const std::vector<Candidate> candidates{
        {fmt::format("${}", EnvironmentVariable),
         places.environment ? std::optional<fs::path>(*places.environment) : std::nullopt},
        {"installed", places.installed},
        {"source tree", places.source.empty() ? std::nullopt : std::optional<fs::path>(places.source)},
    };

    AssetLookup result;
    // Gathers one entry for each rejected place; it is used only when no place is a directory, so
    // the error tells unset places from missing ones.
    std::string looked;
    for (const auto& c : candidates) {
        if (!looked.empty()) looked += "; ";
        if (!c.path) {
            looked += fmt::format("{} (not set)", c.label);
            continue;
        }
        const fs::path p = Normal(*c.path);
        if (FileSystem::IsDirectory(p)) {
            result.root = p;
            return result;
        }
        looked += fmt::format("{} '{}' (no such directory)", c.label, p.string());
    }
    result.error = fmt::format(
        "The asset directory was not found. Looked in: {}. Set {} to the directory that holds "
        "DataTables/, Configs/ and Localization/.",
        looked, EnvironmentVariable);
    return result;
}

const AssetLookup& Assets::Lookup() {
    auto& cache = Cache();
    if (!cache) {
        const AssetPlaces places = DefaultPlaces();
        cache = Locate(places);
        if (!*cache) {
            // A failure is cached as well, so it is logged once and not at each call; a directory
            // created later is found only after Drop.
            Log::Error(cache->error);
        } else if (places.environment && *cache->root != Normal(*places.environment)) {
            // A mistyped override would otherwise go unnoticed.
            Log::Warning("{} is '{}', which is not a directory; using the assets in '{}'.",
                         EnvironmentVariable, *places.environment, cache->root->string());
        }
    }
    return *cache;
}

const fs::path& Assets::Root() {
    const AssetLookup& lookup = Lookup();
    if (!lookup) throw AssetsNotFound(lookup.error);
    return *lookup.root;
}

// The argument must not start with a slash, since operator/ would then discard the root.
fs::path Assets::Path(std::string_view relative) { return Root() / fs::path(relative); }

bool Assets::Exists(std::string_view relative) {
    const AssetLookup& lookup = Lookup();
    return lookup && FileSystem::Exists(*lookup.root / fs::path(relative));
}

// References handed out by Lookup and Root point into the cache and must not be used after this.
void Assets::Drop() { Cache().reset(); }

}  // namespace idletree
