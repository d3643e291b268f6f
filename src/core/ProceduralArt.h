#pragma once
// The game's pictures, drawn by code: the "monster" atlas (creatures "1" to "37") and the "icon"
// atlas (currencies, boosts, buttons). Pure pixels, no display needed, so the renderer uploads
// them as textures and tests can look at them.
#include <cstdint>
#include <string_view>
#include <vector>

namespace idletree {

class ProceduralArt {
public:
    ProceduralArt() = delete;

    // Sprite names each atlas holds.
    static std::vector<std::string_view> MonsterNames();
    static std::vector<std::string_view> IconNames();

    // Fills size×size pixels, row by row from the top, each 0xAABBGGRR (bytes R, G, B, A in
    // memory on a little-endian machine), straight alpha. boss adds a crown and a red glow to a
    // monster (ignored for icons). False, with rgba left empty, for an unknown atlas or name or a
    // size outside [8, 2048].
    static bool RenderSprite(std::string_view atlas, std::string_view name, int size,
                             std::vector<std::uint32_t>& rgba, bool boss = false);
};

}  // namespace idletree
