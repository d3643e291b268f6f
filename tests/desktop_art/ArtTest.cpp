/*
 * Renders the monster and icon sprites through ProceduralArt::RenderSprite and judges them as
 * plain pixel buffers. The checks cover how much of the frame is filled, clear borders, pairwise
 * difference between monsters, repeatable output, and refusal of unknown names and bad sizes.
 * Render and Coverage carry the shared work: one 32-bit value per pixel in row order, alpha in the
 * top byte. The last test only writes a PNG sheet, and skips itself unless an environment variable
 * names the output path.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/ProceduralArt.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace idletree {
namespace {

constexpr int kSize = 96;

// Share of pixels that are mostly opaque.
double Coverage(const std::vector<std::uint32_t>& px) {
    // A pixel counts when its alpha exceeds 128. An empty buffer gives 0/0, a NaN, which fails the
    // greater-than checks made on the result.
    std::size_t n = 0;
    for (const auto p : px) n += (p >> 24) > 128 ? 1 : 0;
    return static_cast<double>(n) / static_cast<double>(px.size());
}

// Uses EXPECT because gtest's ASSERT macros need a function returning void, so after a failed
// render the caller still goes on with whatever px holds.
std::vector<std::uint32_t> Render(std::string_view atlas, std::string_view name, bool boss = false) {
    std::vector<std::uint32_t> px;
    EXPECT_TRUE(ProceduralArt::RenderSprite(atlas, name, kSize, px, boss)) << atlas << "/" << name;
    return px;
}

TEST(ProceduralArt, EverySpriteIsDrawnAndFitsItsFrame) {
    std::vector<std::pair<std::string, std::string>> all;
    for (const auto n : ProceduralArt::MonsterNames()) all.emplace_back("monster", std::string(n));
    for (const auto n : ProceduralArt::IconNames()) all.emplace_back("icon", std::string(n));
    // Pins the count that the refusal test relies on when it takes "38" as the first number past
    // the end.
    ASSERT_EQ(ProceduralArt::MonsterNames().size(), 37u);
    for (const auto& [atlas, name] : all) {
        const auto px = Render(atlas, name);
        ASSERT_EQ(px.size(), static_cast<std::size_t>(kSize * kSize));
        const double cov = Coverage(px);
        // At 96 x 96 there are 9216 pixels, so at least 1106 must be mostly opaque.
        EXPECT_GT(cov, 0.12) << atlas << "/" << name << " is nearly empty";
        // A border pixel row stays clear: nothing is cut off at the edges.
        auto alpha = [&px](int x, int y) { return px[static_cast<std::size_t>(y * kSize + x)] >> 24; };
        // Keeps the strongest alpha found on the four border lines; below 40 of 255, a faint soft
        // fringe still passes.
        std::uint32_t edge = 0;
        for (int i = 0; i < kSize; ++i)
            edge = std::max({edge, alpha(i, 0), alpha(i, kSize - 1), alpha(0, i), alpha(kSize - 1, i)});
        EXPECT_LT(edge, 40u) << atlas << "/" << name << " touches the edge";
    }
}

TEST(ProceduralArt, MonstersArePairwiseDistinct) {
    std::vector<std::vector<std::uint32_t>> pics;
    for (const auto n : ProceduralArt::MonsterNames()) pics.push_back(Render("monster", n));
    for (std::size_t a = 0; a < pics.size(); ++a) {
        for (std::size_t b = a + 1; b < pics.size(); ++b) {
            // Mean colour difference over the picture, so a few stray pixels do not count.
            double diff = 0;
            for (std::size_t i = 0; i < pics[a].size(); ++i) {
                // Alpha is compared along with the three colours, so a different outline counts as
                // a difference too.
                for (int ch = 0; ch < 32; ch += 8) {
                    const int x = static_cast<int>((pics[a][i] >> ch) & 0xFF);
                    const int y = static_cast<int>((pics[b][i] >> ch) & 0xFF);
                    diff += std::abs(x - y);
                }
            }
            // Averages over every channel of every pixel. If a quarter of the pixels differ by 64
            // in one channel, the result is 64 / 4 / 4 = 4.0, which is still too alike because the
            // limit must be exceeded.
            diff /= static_cast<double>(pics[a].size() * 4);
            EXPECT_GT(diff, 4.0) << "monster " << a + 1 << " looks like monster " << b + 1;
        }
    }
}

TEST(ProceduralArt, BossFrameAddsToTheSamePictureAndIsStable) {
    const auto plain = Render("monster", "7");
    const auto boss = Render("monster", "7", true);
    EXPECT_NE(plain, boss);
    // The boss frame has to add opaque pixels; recolouring the plain picture would not be enough.
    EXPECT_GT(Coverage(boss), Coverage(plain));
    EXPECT_EQ(Render("monster", "7", true), boss);  // fixed seed: same picture every time
}

TEST(ProceduralArt, UnknownNamesAndBadSizesAreRefused) {
    struct Case {
        const char* atlas;
        const char* name;
        int size;
    };
    for (const Case& c : {Case{"monster", "0", 64}, Case{"monster", "38", 64}, Case{"monster", "07", 64},
                          Case{"monster", "", 64}, Case{"monster", "-1", 64}, Case{"monster", "1a", 64},
                          Case{"icon", "coin", 64}, Case{"hero", "1", 64}, Case{"monster", "1", 0},
                          Case{"monster", "1", -5}, Case{"icon", "gold", 100000}}) {
        // Starts with old content so that a refusal has to empty the buffer, not merely leave it
        // alone.
        std::vector<std::uint32_t> px{1, 2, 3};
        EXPECT_FALSE(ProceduralArt::RenderSprite(c.atlas, c.name, c.size, px)) << c.atlas << "/" << c.name << " " << c.size;
        EXPECT_TRUE(px.empty());
    }
}

// IDLETREE_ART_SHEET=path writes every sprite on one sheet, for looking at the art.
TEST(ProceduralArt, ContactSheet) {
    const char* path = std::getenv("IDLETREE_ART_SHEET");
    if (path == nullptr || *path == '\0') GTEST_SKIP() << "set IDLETREE_ART_SHEET to write the sheet";
    constexpr int cell = 128, cols = 8;
    std::vector<std::pair<std::string, bool>> cells;
    for (const auto n : ProceduralArt::MonsterNames()) cells.emplace_back("monster/" + std::string(n), false);
    for (const auto n : {"5", "12", "23"}) cells.emplace_back(std::string("monster/") + n, true);
    for (const auto n : ProceduralArt::IconNames()) cells.emplace_back("icon/" + std::string(n), false);
    // Rounds up so a part-filled last row gets its space: 40 cells need 5 rows, 41 need 6.
    const int rows = (static_cast<int>(cells.size()) + cols - 1) / cols;
    std::vector<std::uint32_t> sheet(static_cast<std::size_t>(cols * cell * rows * cell), 0xFFF4ECE4u);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const auto slash = cells[i].first.find('/');
        std::vector<std::uint32_t> px;
        ASSERT_TRUE(ProceduralArt::RenderSprite(cells[i].first.substr(0, slash), cells[i].first.substr(slash + 1), cell, px, cells[i].second));
        // Cells fill left to right, then down: cell 10 is column 2, row 1, so its corner lies at x
        // 256, y 128.
        const int ox = static_cast<int>(i) % cols * cell, oy = static_cast<int>(i) / cols * cell;
        for (int y = 0; y < cell; ++y) {
            for (int x = 0; x < cell; ++x) {
                const std::uint32_t s = px[static_cast<std::size_t>(y * cell + x)];
                std::uint32_t& d = sheet[static_cast<std::size_t>((oy + y) * cols * cell + ox + x)];
                const std::uint32_t a = s >> 24;
                std::uint32_t out = 0xFF000000u;
                for (int ch = 0; ch < 24; ch += 8) {
                    // Blends the sprite over the opaque sheet: source 200 at alpha 128 over 100
                    // gives 38300 / 255 = 150. Alpha 0 keeps the background and 255 replaces it.
                    const std::uint32_t v = (((s >> ch) & 0xFF) * a + ((d >> ch) & 0xFF) * (255 - a)) / 255;
                    out |= v << ch;
                }
                d = out;
            }
        }
    }
    // The stride is in bytes, 1024 pixels of 4 bytes each, and stb returns 0 when the write fails.
    ASSERT_NE(stbi_write_png(path, cols * cell, rows * cell, 4, sheet.data(), cols * cell * 4), 0);
}

}  // namespace
}  // namespace idletree
