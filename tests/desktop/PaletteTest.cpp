/*
 * Checks the window's palette for legibility by contrast ratio, the measure used by the web
 * accessibility guidelines. The first test pins ContrastRatio to values that can be worked out by
 * hand, so that the second can rely on it when it walks a table of foreground and background
 * pairs, each with its own minimum.
 */
#include <gtest/gtest.h>

#include "app/desktop/Palette.h"

using namespace idletree;
using namespace idletree::palette;

TEST(PaletteContrast, MatchesKnownRatios) {
    // The extremes of the scale: (1.0 + 0.05) / (0.0 + 0.05) = 21 for black and white, and 1 for a
    // colour on itself.
    EXPECT_NEAR(ContrastRatio(Rgba::Black(), Rgba::White()), 21.0, 1e-9);
    EXPECT_NEAR(ContrastRatio(Rgba::White(), Rgba::White()), 1.0, 1e-9);
    // Order does not matter; mid grey on white is the textbook 3.95.
    EXPECT_NEAR(ContrastRatio(Rgba::White(), Rgba::Grey()), ContrastRatio(Rgba::Grey(), Rgba::White()), 1e-12);
    // A ratio of 3.95 means a luminance of about 0.216 for the grey: 1.05 / (0.216 + 0.05).
    EXPECT_NEAR(ContrastRatio(Rgba::Grey(), Rgba::White()), 3.95, 0.01);
}

// Every text colour the window draws against what it is drawn on: body text 4.5:1, disabled labels
// and the focus ring 3:1.
TEST(PaletteContrast, TextIsReadableOnItsBackground) {
    struct Pair {
        const char* what;
        Rgba text;
        Rgba back;
        double minimum;
    };
    const Rgba white = Rgba::White();
    // A new colour pairing needs its own row here, since nothing collects pairs from the drawing
    // code. White text recurs because each background has to carry it separately.
    const Pair pairs[] = {
        {"label on a button", white, kButtonBody, 4.5},
        {"label on a quiet button", white, kButtonQuiet, 4.5},
        {"label on the shown tab", white, kTabActive, 4.5},
        {"label on a tab", white, kTabIdle, 4.5},
        {"label on the open drawer tab", white, kDrawerTabOpen, 4.5},
        {"label on a drawer tab", white, kDrawerTab, 4.5},
        {"text on a popup", white, kPanel, 4.5},
        {"text on a card", white, kCard, 4.5},
        {"text on an affordable card", white, kCardAfford, 4.5},
        {"text on a locked card", white, kCardLocked, 4.5},
        {"text on an owned card", white, kCardOwned, 4.5},
        {"text on a running card", white, kCardRunning, 4.5},
        {"cannot afford on a card", kSoftRed, kCard, 4.5},
        {"cannot afford on a locked card", kSoftRed, kCardLocked, 4.5},
        {"cannot afford on a popup", kSoftRed, kPanel, 4.5},
        {"cannot afford on an owned card", kSoftRed, kCardOwned, 4.5},
        {"caption on the backdrop", kCaption, kBackdropTop, 4.5},
        {"axis text in a chart", kAxisText, kPanel, 4.5},
        {"help keys", kHelpKey, kHelpPanel, 4.5},
        {"help text", white, kHelpPanel, 4.5},
        {"first-start hint", kBubbleText, kBubble, 4.5},
        {"disabled label", kDisabledLabel, kButtonDisabled, 3.0},
        {"focus ring on a button", kFocus, kButtonBody, 3.0},
        {"focus ring on a card", kFocus, kCard, 3.0},
        {"focus ring on the backdrop", kFocus, kBackdropTop, 3.0},
    };
    for (const Pair& p : pairs) {
        // The minimum itself passes, and the label names the failing pair, as the loop goes on
        // after a failure.
        EXPECT_GE(ContrastRatio(p.text, p.back), p.minimum) << p.what;
    }
    // The old pure red of "cannot afford" is what needed the softer one.
    EXPECT_LT(ContrastRatio(Rgba::Red(), kCard), 4.5);
}
