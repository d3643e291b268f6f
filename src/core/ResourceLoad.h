#pragma once
// Sprite lookup by atlas and sprite name. Headless there are no pictures, only names: a lookup
// resolves to the reference "atlas/name" that an Image shows and the renderer draws, and checks it
// against the names each atlas is known to hold.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>

#include "core/SingleInstance.h"

namespace idletree {

class ResourceLoad : public SingleInstance<ResourceLoad> {
public:
    // Knows the "monster" atlas, sprites "1" to "37".
    ResourceLoad();

    // "atlas/name" (the atlas is everything before the last "/"). The same text back when the
    // atlas holds that sprite; otherwise an empty reference (no picture) and a warning in the log.
    std::string GetSprite(std::string_view path);
    // The sprite named by the number in decimal ("monster", 12 -> "monster/12").
    std::string GetSprite(std::string_view atlas, std::int64_t number);
    std::string GetSprite(std::string_view atlas, std::string_view name);

    // Adds sprite names to an atlas (creating it), for atlases that come with later screens.
    void AddAtlas(const std::string& atlas, const std::set<std::string, std::less<>>& names);
    bool HasSprite(std::string_view atlas, std::string_view name) const;

private:
    std::map<std::string, std::set<std::string, std::less<>>, std::less<>> m_atlases;
};

}  // namespace idletree
