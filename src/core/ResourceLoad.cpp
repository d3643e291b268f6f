/*
 * Turns atlas and sprite names into checked "atlas/name" references. The path and number overloads
 * of GetSprite only reduce their input to two names; the last overload does the check through
 * HasSprite and builds the text. Names enter the table through AddAtlas alone, so an atlas must be
 * added before its sprites resolve.
 */
#include "core/ResourceLoad.h"

#include "core/NumberText.h"
#include "platform/Log.h"

namespace idletree {

ResourceLoad::ResourceLoad() {
    std::set<std::string, std::less<>> monsters;
    for (int i = 1; i <= 37; ++i) monsters.insert(NumberText(i));
    AddAtlas("monster", monsters);
}

std::string ResourceLoad::GetSprite(std::string_view path) {
    // Splitting at the last slash lets an atlas name hold slashes itself: "a/b/7" gives atlas
    // "a/b" and sprite "7".
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos) {
        Log::Warning("Sprite path '{}' names no atlas.", path);
        return {};
    }
    return GetSprite(path.substr(0, slash), path.substr(slash + 1));
}

std::string ResourceLoad::GetSprite(std::string_view atlas, std::int64_t number) {
    const std::string name = NumberText(static_cast<long long>(number));
    return GetSprite(atlas, std::string_view(name));
}

std::string ResourceLoad::GetSprite(std::string_view atlas, std::string_view name) {
    if (!HasSprite(atlas, name)) {
        Log::Warning("Sprite '{}' is missing from atlas '{}'.", name, atlas);
        return {};
    }
    std::string ref(atlas);
    ref += '/';
    ref += name;
    return ref;
}

void ResourceLoad::AddAtlas(const std::string& atlas, const std::set<std::string, std::less<>>& names) {
    // Merges into an existing atlas, so repeated calls add up and duplicate names are ignored.
    m_atlases[atlas].insert(names.begin(), names.end());
}

bool ResourceLoad::HasSprite(std::string_view atlas, std::string_view name) const {
    const auto found = m_atlases.find(atlas);
    return found != m_atlases.end() && found->second.contains(name);
}

}  // namespace idletree
