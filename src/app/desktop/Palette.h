#pragma once
// The window's own colours, and the contrast measure they are chosen by: body text needs 4.5:1
// against what it is drawn on, a disabled label or a focus mark 3:1 (the WCAG ratios).
#include <algorithm>
#include <cmath>

#include "platform/Widgets.h"

namespace idletree::palette {

constexpr Rgba kButtonBody{46, 120, 76, 255};
constexpr Rgba kButtonDisabled{88, 94, 102, 255};
constexpr Rgba kDisabledLabel{200, 204, 208, 255};
constexpr Rgba kButtonQuiet{64, 84, 100, 255};
constexpr Rgba kBarFill{226, 83, 61, 255};
constexpr Rgba kTrack{20, 26, 24, 220};
constexpr Rgba kPanel{34, 48, 58, 245};
constexpr Rgba kCard{48, 66, 78, 255};
// The entries' "cannot afford" red: pure red is too dark on the cards.
constexpr Rgba kSoftRed{255, 150, 140, 255};
// A layer panel's entries by their style: affordable, out of reach, owned, running.
constexpr Rgba kCardAfford{38, 104, 68, 255};
constexpr Rgba kCardAffordEdge{118, 222, 146, 255};
constexpr Rgba kCardLocked{26, 33, 40, 255};
constexpr Rgba kCardOwned{66, 58, 36, 255};
constexpr Rgba kCardOwnedEdge{222, 184, 92, 255};
constexpr Rgba kCardRunning{112, 94, 28, 255};
constexpr Rgba kCardRunningEdge{246, 214, 92, 255};
constexpr Rgba kTabActive{36, 132, 84, 255};
constexpr Rgba kTabIdle{40, 72, 60, 255};
constexpr Rgba kDrawerTabOpen{44, 122, 82, 255};
constexpr Rgba kDrawerTab{40, 62, 70, 255};
constexpr Rgba kWell{16, 24, 30, 200};
// The window behind everything, lightest at the top.
constexpr Rgba kBackdropTop{24, 52, 44, 255};
constexpr Rgba kCaption{230, 236, 220, 255};
constexpr Rgba kAxisText{200, 212, 206, 255};
// The keyboard focus ring: bright against the dark cards and the green buttons alike.
constexpr Rgba kFocus{255, 214, 64, 255};
// The help overlay and the first-start hint.
constexpr Rgba kHelpPanel{14, 22, 28, 245};
constexpr Rgba kHelpKey{255, 214, 64, 255};
constexpr Rgba kBubble{250, 246, 226, 255};
constexpr Rgba kBubbleText{40, 34, 20, 255};

// Relative luminance of an sRGB colour (alpha ignored: the colours are drawn opaque).
inline double Luminance(Rgba c) {
    const auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// From 1 (the same) to 21 (black on white), whichever is the lighter.
inline double ContrastRatio(Rgba a, Rgba b) {
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace idletree::palette
