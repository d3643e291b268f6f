/*
 * Draws the monster and icon sprites in code: RenderSprite checks the request, a drawing function
 * paints on a Canvas, and Canvas::Write packs the result into 32-bit pixels. Shapes are signed
 * distance functions over a unit square, so one drawing serves every size; min joins two shapes,
 * max keeps their overlap. Each Fill blends over what is already there, so the order of the calls
 * is the stacking order. A monster's traits come from its number, partly by remainders and partly
 * from a generator seeded with it. Between renders nothing is kept but the list of monster names.
 */
#include "core/ProceduralArt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace idletree {
namespace {

constexpr float kPi = 3.14159265358979f;

struct V2 {
    float x, y;
};
V2 operator+(V2 a, V2 b) { return {a.x + b.x, a.y + b.y}; }
V2 operator-(V2 a, V2 b) { return {a.x - b.x, a.y - b.y}; }
V2 operator*(V2 a, float s) { return {a.x * s, a.y * s}; }
float Dot(V2 a, V2 b) { return a.x * b.x + a.y * b.y; }
float Len(V2 a) { return std::sqrt(Dot(a, a)); }

// Colours handed to the painting calls have straight alpha and are opaque unless told otherwise.
// Canvas stores its pixels in the same type but premultiplied, so the two must not be mixed up.
struct Col {
    float r, g, b, a = 1.0f;
};
// t is not limited here: outside 0..1 the result runs past the end colours. Callers clamp it or
// pass something already in range, such as p.y.
Col Mix(Col a, Col b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}
// A factor above 1 brightens until a channel is full; alpha is left alone.
Col Scale(Col c, float s) {
    return {std::clamp(c.r * s, 0.0f, 1.0f), std::clamp(c.g * s, 0.0f, 1.0f),
            std::clamp(c.b * s, 0.0f, 1.0f), c.a};
}
Col Hex(std::uint32_t rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f};
}
Col Hsv(float h, float s, float v) {
    // Only the fraction of the hue counts, so callers may add to it freely: monster 2 has hue
    // 1.256, which becomes 0.256 and lands in sector 1 of the six.
    h = h - std::floor(h);
    const float i = std::floor(h * 6.0f);
    const float f = h * 6.0f - i;
    const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    // A tiny negative hue can round to exactly 1 after the line above, which gives i = 6; the
    // remainder sends it to the first case, where red belongs, instead of the last.
    switch (static_cast<int>(i) % 6) {
        case 0: return {v, t, p};
        case 1: return {q, v, p};
        case 2: return {p, v, t};
        case 3: return {p, q, v};
        case 4: return {t, p, v};
        default: return {v, p, q};
    }
}

const Col kInk = Hex(0x2B1E2E);
const Col kWhite = Hex(0xFFFFFF);

// Signed distances in unit canvas coordinates (0..1, y down); negative inside.
float SdCircle(V2 p, V2 c, float r) { return Len(p - c) - r; }
// Scaling by the smaller radius keeps the result from exceeding the true distance outside the
// ellipse, which the tile test in Canvas::Fill depends on.
float SdEllipse(V2 p, V2 c, float rx, float ry) {
    const V2 q{(p.x - c.x) / rx, (p.y - c.y) / ry};
    // Scaled circle distance: exact enough for edges a pixel wide.
    return (Len(q) - 1.0f) * std::min(rx, ry);
}
float SdSegment(V2 p, V2 a, V2 b, float r) {
    const V2 pa = p - a, ba = b - a;
    // h tells how far along the segment the nearest point lies. Clamping it gives round ends of
    // radius r, and the small floor avoids dividing by zero when a equals b.
    const float h = std::clamp(Dot(pa, ba) / std::max(Dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return Len(pa - ba * h) - r;
}
// half includes the rounding: the box is shrunk by round and grown back by it, so round must not
// exceed the smaller half size.
float SdBox(V2 p, V2 c, V2 half, float round) {
    const V2 d{std::fabs(p.x - c.x) - half.x + round, std::fabs(p.y - c.y) - half.y + round};
    const V2 o{std::max(d.x, 0.0f), std::max(d.y, 0.0f)};
    return Len(o) + std::min(std::max(d.x, d.y), 0.0f) - round;
}
// The nearest edge gives the distance and an even-odd count of crossings gives the sign, so the
// vertices may run either way round; shapes mirrored with s = -1 rely on that. Neighbouring
// vertices must differ, because each edge is divided by its squared length.
template <std::size_t N>
float SdPoly(V2 p, const std::array<V2, N>& v) {
    // d stays squared through the loop, so a single square root at the end is enough.
    float d = Dot(p - v[0], p - v[0]);
    float s = 1.0f;
    for (std::size_t i = 0, j = N - 1; i < N; j = i, ++i) {
        const V2 e = v[j] - v[i], w = p - v[i];
        const V2 b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0f, 1.0f);
        d = std::min(d, Dot(b, b));
        // The sign flips for each edge crossed on one side of p at its height. One end of an edge
        // is inclusive and the other exclusive, so a vertex shared by two edges is not counted
        // twice.
        const bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}
// Where a and b are equal the result lies k / 4 below both, which fills the crease between two
// shapes. Once they differ by k or more it is the plain minimum.
float SmoothMin(float a, float b, float k) {
    const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
    return b + (a - b) * h - k * h * (1 - h);
}
// Ring between radii, limited to angles [a0, a1] (radians, y down).
float SdArc(V2 p, V2 c, float r, float width, float a0, float a1) {
    const V2 q = p - c;
    // atan2 gives angles from -pi to pi, and the loop turns them only upwards until they reach a0,
    // so a0 should not lie below -pi. In AutoArrow's arc, from -0.35 pi to 1.25 pi, a point at
    // -0.8 pi becomes 1.2 pi and counts as inside.
    float ang = std::atan2(q.y, q.x);
    while (ang < a0) ang += 2 * kPi;
    if (ang <= a1) return std::fabs(Len(q) - r) - width;
    // Beyond the ends the nearer end point decides, which gives the arc round caps.
    const V2 e0 = c + V2{std::cos(a0), std::sin(a0)} * r;
    const V2 e1 = c + V2{std::cos(a1), std::sin(a1)} * r;
    return std::min(Len(p - e0), Len(p - e1)) - width;
}

class Canvas {
public:
    // The zeros are spelled out because a default Col is opaque; the canvas has to start fully
    // transparent.
    explicit Canvas(int size) : m_size(size), m_px(std::vector<Col>(size * size, Col{0, 0, 0, 0})) {}

    // Paints where sdf < 0, anti-aliased over about one pixel; colour may vary by position.
    template <class Sdf, class Paint>
    void Fill(Sdf sdf, Paint paint, float opacity = 1.0f) {
        const float pix = 1.0f / static_cast<float>(m_size);
        // Tiles whose centre is far outside the shape are skipped whole. The distances are lower
        // bounds or close to them (the ghost's wavy hem and the gear's folding stretch them a
        // little), hence the margin.
        constexpr int kTile = 8;
        // From the centre of an 8-pixel tile to its corner is about 5.7 pixels. With the factor
        // 1.5 and two more pixels, a tile is skipped only when its centre lies about 10.5 pixels
        // outside.
        const float reach = 1.5f * 0.7072f * static_cast<float>(kTile) * pix + 2 * pix;
        for (int ty = 0; ty < m_size; ty += kTile) {
            for (int tx = 0; tx < m_size; tx += kTile) {
                const V2 centre{(static_cast<float>(tx) + kTile * 0.5f) * pix,
                                (static_cast<float>(ty) + kTile * 0.5f) * pix};
                if (sdf(centre) > reach) continue;
                // The limits cut the last row and column of tiles when the size is not a multiple
                // of 8.
                for (int y = ty; y < std::min(ty + kTile, m_size); ++y) {
                    for (int x = tx; x < std::min(tx + kTile, m_size); ++x) {
                        const V2 p{(static_cast<float>(x) + 0.5f) * pix, (static_cast<float>(y) + 0.5f) * pix};
                        const float d = sdf(p);
                        if (d > pix) continue;
                        // Coverage is one half on the edge itself, full from half a pixel inside
                        // and zero from half a pixel outside. paint runs only for pixels with some
                        // coverage.
                        const float cov = std::clamp(0.5f - d / pix, 0.0f, 1.0f);
                        if (cov <= 0.0f) continue;
                        const Col c = paint(p);
                        Blend(m_px[static_cast<std::size_t>(y * m_size + x)], c, cov * c.a * opacity);
                    }
                }
            }
        }
    }
    template <class Sdf>
    void Solid(Sdf sdf, Col c, float opacity = 1.0f) {
        Fill(sdf, [c](V2) { return c; }, opacity);
    }
    // Dark outline of width w, then the fill: the cartoon look.
    template <class Sdf, class Paint>
    void Inked(Sdf sdf, Paint paint, float w) {
        // The ink is the whole shape grown by w, not a ring, so it has to come before the fill,
        // and a see-through fill would let it show.
        Solid([&](V2 p) { return sdf(p) - w; }, kInk);
        Fill(sdf, paint);
    }
    template <class Sdf>
    void InkedSolid(Sdf sdf, Col c, float w) {
        Inked(sdf, [c](V2) { return c; }, w);
    }
    // Soft radial glow (no edge).
    void Glow(V2 c, float r, Col col, float strength) {
        Fill([&](V2 p) { return Len(p - c) - r; },
             [&](V2 p) {
                 // t reaches 0 at the radius, so the circle being filled has no visible rim; the
                 // centre gets an alpha of 0.75 times strength.
                 const float t = std::clamp(1.0f - Len(p - c) / r, 0.0f, 1.0f);
                 return Col{col.r, col.g, col.b, t * strength * 0.75f};
             });
    }

    void Write(std::vector<std::uint32_t>& out) const {
        out.resize(m_px.size());
        for (std::size_t i = 0; i < m_px.size(); ++i) {
            const Col& c = m_px[i];
            const float a = std::clamp(c.a, 0.0f, 1.0f);
            auto ch = [a](float v) {
                // An untouched pixel has alpha 0 and must not be divided by it. White at half
                // coverage is stored as 0.5 with alpha 0.5 and comes out as 255 with alpha 128.
                const float s = a > 0 ? v / a : 0.0f;  // back to straight alpha
                return static_cast<std::uint32_t>(std::lround(std::clamp(s, 0.0f, 1.0f) * 255.0f));
            };
            // Red is in the lowest byte and alpha in the highest: opaque red is 0xFF0000FF.
            out[i] = ch(c.r) | (ch(c.g) << 8) | (ch(c.b) << 16) |
                     (static_cast<std::uint32_t>(std::lround(a * 255.0f)) << 24);
        }
    }

private:
    // Premultiplied "over".
    static void Blend(Col& dst, Col src, float a) {
        // src is straight and is premultiplied here. The factor a already combines coverage, the
        // colour's own alpha and the opacity of the call.
        dst.r = src.r * a + dst.r * (1 - a);
        dst.g = src.g * a + dst.g * (1 - a);
        dst.b = src.b * a + dst.b * (1 - a);
        dst.a = a + dst.a * (1 - a);
    }

    int m_size;
    std::vector<Col> m_px;
};

// Fixed-seed generator: a creature looks the same on every machine and every run.
class Rng {
public:
    explicit Rng(std::uint64_t seed) : m_s(seed) {}
    std::uint64_t Next() {
        // This is SplitMix64: the state moves on by a fixed odd step and the shifts and
        // multiplications scramble a copy of it, so even close seeds give unrelated values.
        std::uint64_t z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // The top 24 bits fit a float exactly, so the result starts at 0 and stays below 1.
    float Unit() { return static_cast<float>(Next() >> 40) / static_cast<float>(1ull << 24); }
    float Range(float a, float b) { return a + (b - a) * Unit(); }
    int Pick(int n) { return static_cast<int>(Next() % static_cast<std::uint64_t>(n)); }

private:
    std::uint64_t m_s;
};

enum class Body { Blob, Tall, Wide, Pear, Ghost, Square };

void DrawEye(Canvas& cv, V2 c, float r, float look, bool angry, bool sleepy) {
    const float w = r * 0.22f;
    cv.InkedSolid([&](V2 p) { return SdCircle(p, c, r); }, kWhite, w);
    if (sleepy) {
        // Half-closed lid.
        cv.Solid([&](V2 p) { return std::max(SdCircle(p, c, r), p.y - c.y); }, Scale(kInk, 2.5f));
    }
    const V2 pc = c + V2{look * r * 0.3f, r * 0.15f};
    cv.Solid([&](V2 p) { return SdCircle(p, pc, r * 0.52f); }, kInk);
    cv.Solid([&](V2 p) { return SdCircle(p, pc + V2{-r * 0.18f, -r * 0.2f}, r * 0.17f); }, kWhite);
    if (angry) {
        // Makes both brows slope down towards the middle of the face: the outer end sits 1.35 r
        // above the eye's centre, the inner one 0.85 r. An eye exactly at 0.5 is treated like a
        // right one.
        const float s = c.x < 0.5f ? 1.0f : -1.0f;
        cv.Solid([&](V2 p) {
            return SdSegment(p, c + V2{-s * r * 1.1f, -r * 1.35f}, c + V2{s * r * 0.9f, -r * 0.85f},
                             r * 0.2f);
        }, kInk);
    }
}

// base is the middle of the lower edge and the crown rises from it. With w = 0.3 the height h is
// 0.165, and the middle spike reaches 1.1 h, about 0.18 above base.
void DrawCrown(Canvas& cv, V2 base, float w) {
    const float h = w * 0.55f;
    const std::array<V2, 7> crown{{{base.x - w / 2, base.y},
                                   {base.x - w / 2, base.y - h},
                                   {base.x - w / 4, base.y - h * 0.45f},
                                   {base.x, base.y - h * 1.1f},
                                   {base.x + w / 4, base.y - h * 0.45f},
                                   {base.x + w / 2, base.y - h},
                                   {base.x + w / 2, base.y}}};
    const Col gold = Hex(0xFFC93C), goldDark = Hex(0xE39A12);
    cv.Inked([&](V2 p) { return SdPoly(p, crown); },
             [&](V2 p) { return Mix(Hex(0xFFF1A8), gold, std::clamp((p.y - (base.y - h)) / h * 1.4f, 0.0f, 1.0f)); },
             w * 0.05f);
    cv.Solid([&](V2 p) { return SdBox(p, base + V2{0, -h * 0.14f}, {w * 0.5f, h * 0.12f}, 0.0f); }, goldDark);
    for (int i = -1; i <= 1; ++i) {
        const V2 g = base + V2{static_cast<float>(i) * w * 0.25f, -h * 0.14f};
        cv.Solid([&](V2 p) { return SdCircle(p, g, w * 0.06f); }, i == 0 ? Hex(0xE8304A) : Hex(0x3A8DFF));
    }
    // Entries 1, 3 and 5 are the spike tips, so this line depends on the order of the vertices in
    // crown.
    for (const V2 tip : {crown[1], crown[3], crown[5]})
        cv.InkedSolid([&](V2 p) { return SdCircle(p, tip, w * 0.05f); }, Hex(0xFFF1A8), w * 0.03f);
}

void DrawMonster(Canvas& cv, int n, bool boss) {
    // The seed depends on n alone, so the boss form of a monster keeps its colours and spots. The
    // draws share one sequence: adding, removing or moving one changes the random traits drawn
    // after it.
    Rng rng(0x1D1E7EEull * 977ull + static_cast<std::uint64_t>(n) * 7919ull);
    // Hues spread by the golden ratio so neighbours never share a colour.
    const float hue = 0.02f + static_cast<float>(n) * 0.618034f;
    const Col base = Hsv(hue, rng.Range(0.45f, 0.7f), rng.Range(0.78f, 0.95f));
    const Col dark = Scale(base, 0.72f);
    const Col light = Mix(base, kWhite, 0.45f);
    const Col accent = Hsv(hue + 0.5f, 0.55f, 0.95f);
    // The traits use different remainders so that they do not repeat together. Monster 1 is Tall,
    // has one eye (index 1), nothing on its head, spikes because 1 % 4 is 1, no wings and a smile;
    // unless it is a boss it is also sleepy.
    const Body body = static_cast<Body>(n % 6);
    const int eyes = std::array<int, 7>{2, 1, 2, 3, 2, 1, 2}[static_cast<std::size_t>((n / 6 + n) % 7)];
    // Moves on once every three numbers: 3, 4 and 5 all give 1, so they all have horns.
    const int top = (n * 5 + n / 3) % 5;  // 0 none, 1 horns, 2 antennae, 3 ears, 4 unicorn horn
    const bool spikes = (n % 4 == 1) || (n % 9 == 4);
    const bool wings = (n % 5 == 3) || (n % 7 == 6);
    const int mouth = (n / 2) % 4;  // 0 smile, 1 fangs, 2 open, 3 teeth grin
    const bool spots = rng.Unit() < 0.45f;
    // A boss is angry whatever its number, and so gets slanted brows but neither lids nor cheeks.
    const bool angry = boss || (n % 3 == 2);
    const bool sleepy = !angry && n % 7 == 1;
    const float ow = 0.014f;

    float cx = 0.5f, cy = 0.6f, rx = 0.27f, ry = 0.25f;
    switch (body) {
        case Body::Blob: break;
        case Body::Tall: rx = 0.22f; ry = 0.29f; cy = 0.57f; break;
        case Body::Wide: rx = 0.33f; ry = 0.21f; cy = 0.63f; break;
        case Body::Pear: rx = 0.26f; ry = 0.26f; break;
        case Body::Ghost: rx = 0.25f; ry = 0.28f; cy = 0.56f; break;
        case Body::Square: rx = 0.26f; ry = 0.24f; break;
    }
    const float topY = cy - ry;
    // Copies the measures, so they must be final before this point. The outline, the fill and the
    // clipping of belly and spots all use this one shape, which keeps them in agreement.
    auto bodySdf = [=](V2 p) {
        switch (body) {
            case Body::Pear:
                return SmoothMin(SdCircle(p, {cx, cy + 0.06f}, rx), SdCircle(p, {cx, cy - 0.12f}, rx * 0.7f), 0.08f);
            case Body::Ghost: {
                // The sine runs through two and a half waves across the body's width. The ghost is
                // a dome joined with a box for straight sides, cut off along this wavy line.
                const float wave = 0.025f * std::sin((p.x - cx) / rx * kPi * 2.5f);
                const float dome = SdEllipse(p, {cx, cy}, rx, ry);
                return std::max(std::min(dome, SdBox(p, {cx, cy + ry * 0.5f}, {rx, ry * 0.5f}, 0.0f)),
                                p.y - (cy + ry * 0.95f + wave));
            }
            case Body::Square: return SdBox(p, {cx, cy}, {rx, ry}, 0.09f);
            default: return SdEllipse(p, {cx, cy}, rx, ry);
        }
    };

    if (boss) {
        // A menacing red aura with a brighter core behind the body.
        cv.Glow({cx, cy - 0.02f}, 0.49f, Hex(0xFF1E1E), 1.0f);
        cv.Glow({cx, cy - 0.02f}, 0.36f, Hex(0xFF4A2A), 0.9f);
    }
    // Ground shadow.
    cv.Solid([&](V2 p) { return SdEllipse(p, {cx, 0.92f}, rx * 0.95f, 0.035f); }, Col{0, 0, 0, 0.22f});

    if (wings) {
        const Col wc = Mix(accent, kInk, 0.25f);
        // Wide bodies get shorter wings so the tips stay inside the frame.
        const float span = std::min(0.2f, 0.43f - rx);
        for (const float s : {-1.0f, 1.0f}) {
            const std::array<V2, 5> wing{{{cx + s * rx * 0.6f, cy - ry * 0.3f},
                                          {cx + s * (rx + span), cy - ry * 0.95f},
                                          {cx + s * (rx + span * 0.85f), cy - ry * 0.2f},
                                          {cx + s * (rx + span * 0.45f), cy + ry * 0.05f},
                                          {cx + s * rx * 0.7f, cy + ry * 0.2f}}};
            cv.InkedSolid([&](V2 p) { return SdPoly(p, wing); }, wc, ow);
        }
    }
    if (spikes) {
        // Five spikes fan out from straight up to 0.76 radians on either side. Their bases sit at
        // 0.9 of the ellipse's radius, where the body painted later covers them.
        for (int i = -2; i <= 2; ++i) {
            const float a = -kPi / 2 + static_cast<float>(i) * 0.38f;
            const V2 dir{std::cos(a), std::sin(a)};
            const V2 b0 = V2{cx, cy} + V2{dir.x * rx, dir.y * ry} * 0.9f;
            const V2 perp{-dir.y, dir.x};
            const std::array<V2, 3> tri{{b0 + perp * 0.05f, b0 + dir * 0.11f, b0 - perp * 0.05f}};
            cv.InkedSolid([&](V2 p) { return SdPoly(p, tri); }, accent, ow);
        }
    }
    // A Pear's head is its upper circle, not the top of the ellipse: with cy = 0.6 and rx = 0.26
    // it starts at 0.298 and is 0.182 wide to each side. Everything placed on the head uses these
    // two values.
    const float headY = body == Body::Pear ? cy - 0.12f - rx * 0.7f : topY;
    const float headR = body == Body::Pear ? rx * 0.7f : rx;
    // Each kind of head piece starts a little below headY and is painted before the body, which
    // then covers the joint. A top of 0 paints nothing.
    if (top == 1) {
        for (const float s : {-1.0f, 1.0f}) {
            const std::array<V2, 4> horn{{{cx + s * headR * 0.35f, headY + 0.06f},
                                          {cx + s * headR * 0.95f, headY - 0.12f},
                                          {cx + s * headR * 0.75f, headY + 0.03f},
                                          {cx + s * headR * 0.7f, headY + 0.09f}}};
            cv.InkedSolid([&](V2 p) { return SdPoly(p, horn); }, Hex(0xF4E9D0), ow);
        }
    } else if (top == 2) {
        for (const float s : {-1.0f, 1.0f}) {
            const V2 tip{cx + s * headR * 0.6f, headY - 0.1f};
            cv.InkedSolid([&](V2 p) { return SdSegment(p, {cx + s * headR * 0.25f, headY + 0.03f}, tip, 0.008f); }, dark, ow * 0.7f);
            cv.InkedSolid([&](V2 p) { return SdCircle(p, tip, 0.028f); }, accent, ow);
        }
    } else if (top == 3) {
        for (const float s : {-1.0f, 1.0f}) {
            const std::array<V2, 3> ear{{{cx + s * headR * 0.25f, headY + 0.05f},
                                         {cx + s * headR * 0.8f, headY - 0.1f},
                                         {cx + s * headR * 0.85f, headY + 0.1f}}};
            cv.InkedSolid([&](V2 p) { return SdPoly(p, ear); }, dark, ow);
        }
    } else if (top == 4) {
        const std::array<V2, 3> horn{{{cx - 0.04f, headY + 0.04f}, {cx, headY - 0.13f}, {cx + 0.04f, headY + 0.04f}}};
        cv.InkedSolid([&](V2 p) { return SdPoly(p, horn); }, Hex(0xFFE27A), ow);
    }

    // Feet and stubby arms behind the body's outline.
    if (body != Body::Ghost) {
        for (const float s : {-1.0f, 1.0f})
            cv.InkedSolid([&](V2 p) { return SdEllipse(p, {cx + s * rx * 0.5f, cy + ry * 0.95f}, 0.07f, 0.045f); }, dark, ow);
    }
    for (const float s : {-1.0f, 1.0f}) {
        const V2 a{cx + s * rx * 0.9f, cy + ry * 0.1f};
        // An even number lets the hands hang 0.05 below the shoulder; an odd one lifts them 0.01
        // above it.
        cv.InkedSolid([&](V2 p) { return SdSegment(p, a, a + V2{s * 0.07f, 0.05f - 0.06f * static_cast<float>(n % 2)}, 0.028f); }, dark, ow);
    }

    cv.Inked(bodySdf,
             [&](V2 p) {
                 // Light from the upper left.
                 const float t = std::clamp((p.y - topY) / (2 * ry) + (p.x - cx) * 0.6f, 0.0f, 1.0f);
                 // Squaring t keeps the upper left bright for longer and gathers the shadow at the
                 // lower right.
                 return Mix(Mix(base, kWhite, 0.18f), dark, t * t);
             },
             ow);
    // Belly.
    cv.Solid([&](V2 p) { return std::max(SdEllipse(p, {cx, cy + ry * 0.35f}, rx * 0.6f, ry * 0.5f), bodySdf(p) + 0.01f); }, light, 0.85f);
    if (spots) {
        for (int i = 0; i < 4; ++i) {
            // The position and the radius are drawn before the face test, so a rejected spot uses
            // up as many draws as a painted one and the later traits do not shift.
            const V2 s{cx + rng.Range(-rx, rx) * 0.8f, cy + rng.Range(-ry, ry * 0.2f) * 0.8f};
            const float r = rng.Range(0.018f, 0.035f);
            if (std::fabs(s.x - cx) < rx * 0.45f && s.y < cy - ry * 0.2f) continue;  // keep the face clear
            cv.Solid([&](V2 p) { return std::max(SdCircle(p, s, r), bodySdf(p) + 0.01f); }, dark, 0.8f);
        }
    }
    // Highlight.
    cv.Solid([&](V2 p) { return SdEllipse(p, {cx - rx * 0.45f, topY + ry * 0.35f}, rx * 0.16f, ry * 0.09f); }, kWhite, 0.5f);

    // Face.
    const float faceY = body == Body::Pear ? cy - 0.13f : cy - ry * 0.25f;
    // Only two-eyed monsters draw a random size. Since look is drawn next, changing a monster's
    // number of eyes to or from two also changes its gaze.
    const float eyeR = eyes == 1 ? 0.085f : (eyes == 3 ? 0.048f : rng.Range(0.052f, 0.066f));
    const float look = rng.Range(-0.8f, 0.8f);
    if (eyes == 1) {
        DrawEye(cv, {cx, faceY}, eyeR, look, angry, sleepy);
    } else if (eyes == 2) {
        // The narrowest body, with rx = 0.22, gives a gap of 0.092, while the largest eye with its
        // ink reaches 0.081, so the two eyes do not overlap.
        const float gap = std::min(rx * 0.42f, 0.1f);
        DrawEye(cv, {cx - gap, faceY}, eyeR, look, angry, sleepy);
        DrawEye(cv, {cx + gap, faceY}, eyeR, look, angry, sleepy);
    } else {
        // The third eye is smaller, sits higher between the other two and is painted last. All
        // three share one gaze.
        DrawEye(cv, {cx - 0.09f, faceY + 0.01f}, eyeR, look, angry, sleepy);
        DrawEye(cv, {cx + 0.09f, faceY + 0.01f}, eyeR, look, angry, sleepy);
        DrawEye(cv, {cx, faceY - 0.07f}, eyeR * 0.9f, look, angry, sleepy);
    }
    // Rosy cheeks.
    if (!angry) {
        for (const float s : {-1.0f, 1.0f})
            cv.Solid([&](V2 p) { return SdEllipse(p, {cx + s * rx * 0.62f, faceY + 0.07f}, 0.035f, 0.02f); }, Hex(0xFF7FA0), 0.55f);
    }
    const float my = faceY + 0.1f;
    // The present bodies have rx from 0.22 up, so the cap of 0.09 applies to each of them; a body
    // narrower than 0.2 would get a smaller mouth.
    const float mw = std::min(rx * 0.45f, 0.09f);
    if (mouth == 0) {
        // With y pointing down, angles between 0 and pi lie below the centre, so this arc curves
        // like a smile. Its lowest point is 0.4 mw below my.
        cv.Solid([&](V2 p) { return SdArc(p, {cx, my - mw * 0.6f}, mw, 0.009f, 0.5f, kPi - 0.5f); }, kInk);
    } else if (mouth == 1 || mouth == 2) {
        const float mh = mouth == 2 ? mw * 0.8f : mw * 0.45f;
        // An ellipse with its upper part cut off slightly above my, which gives the mouth a
        // straight upper lip. The tongue is clipped against the same shape.
        auto m = [&](V2 p) { return std::max(SdEllipse(p, {cx, my}, mw, mh), my - p.y - mh * 0.15f); };
        cv.InkedSolid(m, Hex(0x7A1F33), 0.008f);
        if (mouth == 2)
            cv.Solid([&](V2 p) { return std::max(SdCircle(p, {cx, my + mh * 0.95f}, mw * 0.5f), m(p)); }, Hex(0xFF6F8E));
        // Both mouth 1 and mouth 2 get fangs; they hang from just below the lip and come after the
        // tongue so that they stay on top.
        for (const float s : {-1.0f, 1.0f}) {
            const std::array<V2, 3> fang{{{cx + s * mw * 0.55f, my - mh * 0.1f}, {cx + s * mw * 0.2f, my - mh * 0.1f}, {cx + s * mw * 0.38f, my + mh * 0.55f}}};
            cv.Solid([&](V2 p) { return SdPoly(p, fang); }, kWhite);
        }
    } else {
        // One white box serves as all the teeth; the thin lines below divide it and are clipped to
        // it, so they end at its rounded corners.
        auto m = [&](V2 p) { return SdBox(p, {cx, my}, {mw, mw * 0.32f}, mw * 0.3f); };
        cv.InkedSolid(m, kWhite, 0.009f);
        for (int i = -1; i <= 1; ++i)
            cv.Solid([&](V2 p) { return std::max(std::fabs(p.x - (cx + static_cast<float>(i) * mw * 0.5f)) - 0.004f, m(p)); }, kInk);
        cv.Solid([&](V2 p) { return std::max(std::fabs(p.y - my) - 0.004f, m(p)); }, kInk);
    }

    // Painted last so that it covers whatever stands on the head. The smallest headY of the
    // present bodies is 0.28, which puts the base at 0.3; the floor of 0.2 would only matter for a
    // taller head.
    if (boss) DrawCrown(cv, {cx, std::max(headY + 0.02f, 0.2f)}, 0.3f);
}

// ---- icons ----

void Coin(Canvas& cv, V2 c, float r) {
    const Col gold = Hex(0xFFC83D), deep = Hex(0xD98C10);
    cv.Inked([&](V2 p) { return SdCircle(p, c, r); },
             [&](V2 p) { return Mix(Hex(0xFFE98A), deep, std::clamp((p.y - c.y + r) / (2 * r), 0.0f, 1.0f)); }, r * 0.07f);
    // The absolute value turns a circle into a ring: this one reaches from 0.69 r to 0.79 r.
    cv.Solid([&](V2 p) { return std::fabs(SdCircle(p, c, r * 0.74f)) - r * 0.05f; }, deep);
    // Embossed star.
    std::array<V2, 10> star{};
    // Even points lie on the outer radius and odd ones on the inner, 36 degrees apart, beginning
    // at the top.
    for (int i = 0; i < 10; ++i) {
        const float a = -kPi / 2 + static_cast<float>(i) * kPi / 5;
        const float rr = (i % 2 == 0 ? 0.5f : 0.22f) * r;
        star[static_cast<std::size_t>(i)] = c + V2{std::cos(a), std::sin(a)} * rr;
    }
    cv.Solid([&](V2 p) { return SdPoly(p, star); }, deep);
    // The same star shrunk by 0.05 r in the lighter gold, so that the darker one shows as a rim.
    cv.Solid([&](V2 p) { return SdPoly(p, star) + r * 0.05f; }, gold);
    cv.Solid([&](V2 p) { return SdEllipse(p, c + V2{-r * 0.45f, -r * 0.5f}, r * 0.18f, r * 0.1f); }, kWhite, 0.6f);
}

void Gem(Canvas& cv, V2 c, float r) {
    const std::array<V2, 5> g{{{c.x - r, c.y - r * 0.3f}, {c.x - r * 0.55f, c.y - r * 0.8f}, {c.x + r * 0.55f, c.y - r * 0.8f}, {c.x + r, c.y - r * 0.3f}, {c.x, c.y + r}}};
    cv.Inked([&](V2 p) { return SdPoly(p, g); },
             [&](V2 p) { return Mix(Hex(0x9BF0FF), Hex(0x2F7BEA), std::clamp((p.y - c.y + r) / (2 * r) + (p.x - c.x) * 0.8f, 0.0f, 1.0f)); },
             r * 0.07f);
    const Col line = Hex(0x1D5BB8);
    // Each facet line is clipped to the gem, so its round ends do not stick out over the outline.
    auto seg = [&](V2 a, V2 b) { cv.Solid([&](V2 p) { return std::max(SdSegment(p, a, b, r * 0.025f), SdPoly(p, g)); }, line, 0.8f); };
    seg({c.x - r, c.y - r * 0.3f}, {c.x + r, c.y - r * 0.3f});
    seg({c.x - r * 0.3f, c.y - r * 0.3f}, {c.x, c.y + r});
    seg({c.x + r * 0.3f, c.y - r * 0.3f}, {c.x, c.y + r});
    seg({c.x - r * 0.3f, c.y - r * 0.3f}, {c.x - r * 0.1f, c.y - r * 0.8f});
    seg({c.x + r * 0.3f, c.y - r * 0.3f}, {c.x + r * 0.1f, c.y - r * 0.8f});
    const std::array<V2, 3> shine{{{c.x - r * 0.75f, c.y - r * 0.35f}, {c.x - r * 0.5f, c.y - r * 0.7f}, {c.x - r * 0.3f, c.y - r * 0.35f}}};
    cv.Solid([&](V2 p) { return SdPoly(p, shine); }, kWhite, 0.7f);
}

// Rounded badge that boost icons sit on.
void Badge(Canvas& cv, Col col) {
    // A half size of 0.42 plus 0.025 of ink leaves about 0.055 free on each side. The badge nearly
    // fills the canvas, so p.y itself can drive the gradient. It has to be painted before the
    // symbol that sits on it.
    cv.Inked([&](V2 p) { return SdBox(p, {0.5f, 0.5f}, {0.42f, 0.42f}, 0.12f); },
             [&](V2 p) { return Mix(Mix(col, kWhite, 0.3f), Scale(col, 0.75f), p.y); }, 0.025f);
}

// Circular "automatic" arrow around the badge.
void AutoArrow(Canvas& cv) {
    const V2 c{0.5f, 0.5f};
    // The arc covers 1.6 pi, four fifths of a circle, and leaves its gap at the upper right.
    cv.Solid([&](V2 p) { return SdArc(p, c, 0.3f, 0.03f, -kPi * 0.35f, kPi * 1.25f); }, kWhite);
    const float a = -kPi * 0.35f;
    // The head is attached to the arc's starting end, so a must stay equal to the start angle used
    // above.
    const V2 e = c + V2{std::cos(a), std::sin(a)} * 0.3f;
    const std::array<V2, 3> head{{e + V2{-0.08f, -0.03f}, e + V2{0.08f, -0.05f}, e + V2{0.02f, 0.09f}}};
    cv.Solid([&](V2 p) { return SdPoly(p, head); }, kWhite);
}

// y lies between the peak, 0.08 above it, and the feet, 0.1 below it, so the chevron points up.
// The two strokes meet in one shape, which hides the joint.
void Chevron(Canvas& cv, float y, Col c) {
    cv.Solid([&](V2 p) { return std::min(SdSegment(p, {0.3f, y + 0.1f}, {0.5f, y - 0.08f}, 0.05f), SdSegment(p, {0.5f, y - 0.08f}, {0.7f, y + 0.1f}, 0.05f)); }, c);
}

void Plus(Canvas& cv, V2 c, float r, Col col) {
    // Joining the bars before inking gives one outline around the whole cross and no ink where
    // they meet.
    cv.InkedSolid([&](V2 p) { return std::min(SdBox(p, c, {r, r * 0.32f}, r * 0.1f), SdBox(p, c, {r * 0.32f, r}, r * 0.1f)); }, col, 0.015f);
}

void Bolt(Canvas& cv, V2 c, float s, Col col) {
    const std::array<V2, 6> b{{{c.x + 0.05f * s, c.y - 0.3f * s}, {c.x - 0.16f * s, c.y + 0.04f * s}, {c.x - 0.01f * s, c.y + 0.04f * s}, {c.x - 0.06f * s, c.y + 0.3f * s}, {c.x + 0.16f * s, c.y - 0.06f * s}, {c.x + 0.01f * s, c.y - 0.06f * s}}};
    cv.InkedSolid([&](V2 p) { return SdPoly(p, b); }, col, 0.015f);
}

// s scales the whole flame about c. The k of the inner function narrows the circle and the tip
// without moving their common base line, so one shape serves for both layers.
void Flame(Canvas& cv, V2 c, float s) {
    auto f = [&](V2 p, float k) {
        const std::array<V2, 3> tip{{{c.x - 0.12f * s * k, c.y + 0.02f * s}, {c.x + 0.02f * s, c.y - 0.3f * s * k}, {c.x + 0.12f * s * k, c.y + 0.02f * s}}};
        return SmoothMin(SdCircle(p, {c.x, c.y + 0.08f * s}, 0.13f * s * k), SdPoly(p, tip), 0.04f * s);
    };
    cv.InkedSolid([&](V2 p) { return f(p, 1.0f); }, Hex(0xFF7A1A), 0.015f);
    // Moving the sampled point up moves the shape down, so the small yellow core sits 0.05 s lower
    // than the orange flame.
    cv.Solid([&](V2 p) { return f(p + V2{0, -0.05f * s}, 0.55f); }, Hex(0xFFE066));
}

void Gear(Canvas& cv) {
    const V2 c{0.5f, 0.5f};
    // Folds the plane into eight sectors of 45 degrees so that a single box makes all the teeth: a
    // point at 100 degrees is nearest to sector 2 and is tested at 10 degrees. The tooth starts at
    // 0.25, inside the disc of 0.3, so that they join; the negated circle cuts the hole.
    auto g = [&](V2 p) {
        const V2 q = p - c;
        const float a = std::atan2(q.y, q.x);
        const float sector = 2 * kPi / 8;
        const float ang = a - sector * std::round(a / sector);
        const V2 r{std::cos(ang) * Len(q), std::sin(ang) * Len(q)};
        const float tooth = SdBox(r + c, c + V2{0.33f, 0}, {0.08f, 0.065f}, 0.02f);
        const float body = std::min(SdCircle(p, c, 0.3f), tooth);
        return std::max(body, -SdCircle(p, c, 0.12f));
    };
    cv.Inked(g, [&](V2 p) { return Mix(Hex(0xDDE3EA), Hex(0x7D8A99), p.y); }, 0.025f);
}

void Calendar(Canvas& cv) {
    cv.Inked([](V2 p) { return SdBox(p, {0.5f, 0.54f}, {0.34f, 0.32f}, 0.06f); }, [](V2) { return kWhite; }, 0.025f);
    // The same box as the page, kept only above y = 0.34, so the red strip follows the page's
    // rounded upper corners.
    cv.Solid([](V2 p) { return std::max(SdBox(p, {0.5f, 0.54f}, {0.34f, 0.32f}, 0.06f), p.y - 0.34f); }, Hex(0xE8455A));
    for (const float x : {0.35f, 0.65f})
        cv.InkedSolid([x](V2 p) { return SdSegment(p, {x, 0.17f}, {x, 0.3f}, 0.03f); }, Hex(0xC9CED6), 0.015f);
    cv.Solid([](V2 p) { return std::min(SdSegment(p, {0.34f, 0.58f}, {0.46f, 0.7f}, 0.04f), SdSegment(p, {0.46f, 0.7f}, {0.68f, 0.44f}, 0.04f)); }, Hex(0x2DB36A));
}

void AdIcon(Canvas& cv) {
    cv.Inked([](V2 p) { return SdBox(p, {0.5f, 0.5f}, {0.4f, 0.3f}, 0.08f); },
             [](V2 p) { return Mix(Hex(0xFF8A5B), Hex(0xE0364F), p.y); }, 0.025f);
    const std::array<V2, 3> tri{{{0.42f, 0.36f}, {0.66f, 0.5f}, {0.42f, 0.64f}}};
    // Subtracting 0.015 grows the triangle and rounds its corners.
    cv.Solid([&](V2 p) { return SdPoly(p, tri) - 0.015f; }, kWhite);
}

// Returns false for an unknown name before painting anything. A new icon needs its branch here and
// its name in ProceduralArt::IconNames, as nothing ties the two lists together.
bool DrawIcon(Canvas& cv, std::string_view name) {
    if (name == "gold") {
        Coin(cv, {0.5f, 0.5f}, 0.42f);
    } else if (name == "diamond") {
        Gem(cv, {0.5f, 0.52f}, 0.42f);
    } else if (name == "double") {
        Badge(cv, Hex(0x3FBF5A));
        Chevron(cv, 0.38f, kWhite);
        Chevron(cv, 0.6f, kWhite);
    } else if (name == "autoZF") {
        Badge(cv, Hex(0xF2A516));
        AutoArrow(cv);
        Coin(cv, {0.5f, 0.5f}, 0.15f);
    } else if (name == "autoEM") {
        Badge(cv, Hex(0x4C8FE8));
        AutoArrow(cv);
        Plus(cv, {0.5f, 0.5f}, 0.14f, Hex(0xFFFFFF));
    } else if (name == "autoEMUpg") {
        Badge(cv, Hex(0x7B5BE0));
        AutoArrow(cv);
        const std::array<V2, 7> up{{{0.5f, 0.33f}, {0.64f, 0.5f}, {0.56f, 0.5f}, {0.56f, 0.66f}, {0.44f, 0.66f}, {0.44f, 0.5f}, {0.36f, 0.5f}}};
        cv.InkedSolid([&](V2 p) { return SdPoly(p, up); }, Hex(0xFFE066), 0.015f);
    } else if (name == "autoJX") {
        Badge(cv, Hex(0xE0504A));
        AutoArrow(cv);
        Flame(cv, {0.5f, 0.52f}, 0.8f);
    } else if (name == "autoSP") {
        Badge(cv, Hex(0x19A7A8));
        AutoArrow(cv);
        Bolt(cv, {0.5f, 0.5f}, 0.7f, Hex(0xFFE066));
    } else if (name == "settings") {
        Gear(cv);
    } else if (name == "qiandao") {
        Calendar(cv);
    } else if (name == "ad") {
        AdIcon(cv);
    } else {
        return false;
    }
    return true;
}

// Built on first use and kept for the rest of the program, because MonsterNames hands out views
// into these strings. The 37 must match the limit in MonsterNumber.
const std::vector<std::string>& MonsterNameStore() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> v;
        for (int i = 1; i <= 37; ++i) v.push_back(std::to_string(i));
        return v;
    }();
    return names;
}

// "1" … "37" in plain decimal, no sign or leading zero; 0 otherwise.
int MonsterNumber(std::string_view name) {
    // The limit of two characters also keeps n below 100, so it cannot overflow.
    if (name.empty() || name.size() > 2 || name[0] == '0') return 0;
    int n = 0;
    for (const char ch : name) {
        if (ch < '0' || ch > '9') return 0;
        n = n * 10 + (ch - '0');
    }
    return n >= 1 && n <= 37 ? n : 0;
}

}  // namespace

std::vector<std::string_view> ProceduralArt::MonsterNames() {
    const auto& store = MonsterNameStore();
    return {store.begin(), store.end()};
}

// The views refer to string literals, so they stay valid for the whole run.
std::vector<std::string_view> ProceduralArt::IconNames() {
    return {"gold", "diamond", "double", "autoZF", "autoEM", "autoEMUpg", "autoJX", "autoSP", "settings", "qiandao", "ad"};
}

bool ProceduralArt::RenderSprite(std::string_view atlas, std::string_view name, int size,
                                 std::vector<std::uint32_t>& rgba, bool boss) {
    // Cleared before the checks, so each false return leaves rgba empty instead of holding an
    // earlier sprite.
    rgba.clear();
    // The upper limit keeps size * size at 4,194,304 or less, well within int, where Canvas
    // computes it.
    if (size < 8 || size > 2048) return false;
    Canvas cv(size);
    if (atlas == "monster") {
        const int n = MonsterNumber(name);
        if (n == 0) return false;
        // boss matters only here; icons ignore it.
        DrawMonster(cv, n, boss);
    } else if (atlas == "icon") {
        if (!DrawIcon(cv, name)) return false;
    } else {
        return false;
    }
    cv.Write(rgba);
    return true;
}

}  // namespace idletree
