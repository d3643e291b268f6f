// Writes the application icon: one of the game's own procedurally drawn sprites as a PNG, so the
// package needs no picture files.
//
//   idletree_make_icon OUTPUT.png [SIZE] [ATLAS NAME]
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "core/ProceduralArt.h"

namespace {

int Usage() {
    std::fputs("usage: idletree_make_icon OUTPUT.png [SIZE] [ATLAS NAME]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3 && argc != 5) return Usage();
    const std::string output = argv[1];
    int size = 256;
    if (argc >= 3) {
        const std::string_view text = argv[2];
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), size);
        if (ec != std::errc() || end != text.data() + text.size()) {
            std::fprintf(stderr, "idletree_make_icon: '%s' is not a size in pixels\n", argv[2]);
            return 2;
        }
    }
    // The first monster: the creature a new player meets first.
    const std::string_view atlas = argc == 5 ? argv[3] : "monster";
    const std::string_view name = argc == 5 ? argv[4] : "1";

    std::vector<std::uint32_t> rgba;
    if (!idletree::ProceduralArt::RenderSprite(atlas, name, size, rgba)) {
        std::fprintf(stderr, "idletree_make_icon: no sprite %.*s/%.*s at %d pixels\n",
                     static_cast<int>(atlas.size()), atlas.data(), static_cast<int>(name.size()), name.data(),
                     size);
        return 1;
    }
    // The pixels are R, G, B, A bytes in memory, row by row from the top: what PNG wants.
    if (stbi_write_png(output.c_str(), size, size, 4, rgba.data(), size * 4) == 0) {
        std::fprintf(stderr, "idletree_make_icon: cannot write '%s'\n", output.c_str());
        return 1;
    }
    return 0;
}
