#pragma once
// Sprites for the window: our own procedural art, drawn once per atlas and size and uploaded.
#include <cstdint>
#include <string_view>
#include <vector>

namespace idletree {

// size×size RGBA pixels (bytes R, G, B, A); false for an unknown atlas or sprite.
bool RenderSprite(std::string_view atlas, std::string_view name, int size,
                  std::vector<std::uint32_t>& rgba);
// The same; boss adds a crown and a red glow to a monster picture.
bool RenderSprite(std::string_view atlas, std::string_view name, int size,
                  std::vector<std::uint32_t>& rgba, bool boss);

}  // namespace idletree
