/*
 * Forwards sprite requests to ProceduralArt::RenderSprite and returns its result; the overload
 * without a boss argument passes false, so both share one drawing path.
 */
#include "app/desktop/Art.h"

#include "core/ProceduralArt.h"

namespace idletree {

bool RenderSprite(std::string_view atlas, std::string_view name, int size,
                  std::vector<std::uint32_t>& rgba) {
    return ProceduralArt::RenderSprite(atlas, name, size, rgba, false);
}

bool RenderSprite(std::string_view atlas, std::string_view name, int size,
                  std::vector<std::uint32_t>& rgba, bool boss) {
    return ProceduralArt::RenderSprite(atlas, name, size, rgba, boss);
}

}  // namespace idletree
