// The progress chart, drawn with Cairo: one line per currency, log10 of the amount against game
// hours.
#include <algorithm>
#include <cmath>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <fmt/format.h>

#include "app/sim/SimRecord.h"

namespace idletree {

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kLeft = 80, kRight = 170, kTop = 50, kBottom = 60;

struct Rgb {
    double r, g, b;
};

// Distinct on white, one per series.
constexpr std::array<Rgb, 1 + LayerCount> kColours = {{{0.10, 0.35, 0.85},
                                                      {0.85, 0.65, 0.00},
                                                      {0.55, 0.30, 0.10},
                                                      {0.20, 0.65, 0.30},
                                                      {0.05, 0.55, 0.55},
                                                      {0.60, 0.20, 0.70},
                                                      {0.85, 0.20, 0.20},
                                                      {0.45, 0.45, 0.45},
                                                      {0.95, 0.45, 0.70},
                                                      {0.30, 0.75, 0.95},
                                                      {0.00, 0.00, 0.00}}};

// A step between ticks that gives at most about `count` of them over `span`.
double NiceStep(double span, int count) {
    if (!(span > 0)) return 1;
    const double raw = span / count;
    const double mag = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= m * mag) return m * mag;
    }
    return 10 * mag;
}

void Text(cairo_t* cr, double x, double y, const std::string& s, double alignX) {
    cairo_text_extents_t ext;
    cairo_text_extents(cr, s.c_str(), &ext);
    cairo_move_to(cr, x - ext.width * alignX - ext.x_bearing, y);
    cairo_show_text(cr, s.c_str());
}

}  // namespace

std::string WriteProgressChart(const std::vector<SimSample>& samples, const std::string& title,
                               const std::filesystem::path& file) {
    constexpr int kSeries = 1 + LayerCount;
    // Only the series that ever held something are drawn (and listed).
    std::array<bool, kSeries> used{};
    double lo = INFINITY, hi = -INFINITY, tEnd = 0;
    for (const SimSample& s : samples) {
        tEnd = std::max(tEnd, s.time / 3600.0);
        for (int k = 0; k < kSeries; ++k) {
            const double v = s.log10[k];
            if (!std::isfinite(v)) continue;
            used[k] = true;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if (!std::isfinite(lo)) lo = 0, hi = 1;
    lo = std::floor(std::min(lo, 0.0));
    hi = std::ceil(hi);
    if (hi <= lo) hi = lo + 1;
    if (!(tEnd > 0)) tEnd = 1.0 / 60;

    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);

    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    auto px = [&](double hours) { return kLeft + hours / tEnd * plotW; };
    auto py = [&](double lg) { return kTop + (hi - lg) / (hi - lo) * plotH; };

    // Grid and tick labels.
    cairo_set_font_size(cr, 13);
    cairo_set_line_width(cr, 1);
    const double yStep = std::max(1.0, std::ceil(NiceStep(hi - lo, 10)));
    for (double v = std::ceil(lo / yStep) * yStep; v <= hi + 1e-9; v += yStep) {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, kLeft, py(v));
        cairo_line_to(cr, kLeft + plotW, py(v));
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        Text(cr, kLeft - 8, py(v) + 4, fmt::format("1e{}", static_cast<long long>(v)), 1.0);
    }
    const double xStep = NiceStep(tEnd, 12);
    for (double h = 0; h <= tEnd + 1e-9; h += xStep) {
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        cairo_move_to(cr, px(h), kTop);
        cairo_line_to(cr, px(h), kTop + plotH);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
        Text(cr, px(h), kTop + plotH + 18, fmt::format("{:g}", h), 0.5);
    }
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_rectangle(cr, kLeft, kTop, plotW, plotH);
    cairo_stroke(cr);

    // Axis titles and the chart's title.
    cairo_set_font_size(cr, 15);
    Text(cr, kLeft + plotW / 2, kHeight - 15, "game time (hours)", 0.5);
    cairo_save(cr);
    cairo_translate(cr, 22, kTop + plotH / 2);
    cairo_rotate(cr, -M_PI / 2);
    Text(cr, 0, 0, "amount (log scale)", 0.5);
    cairo_restore(cr);
    cairo_set_font_size(cr, 18);
    Text(cr, kLeft + plotW / 2, 30, title, 0.5);

    // The lines; a stretch with nothing held is a gap.
    cairo_rectangle(cr, kLeft, kTop, plotW, plotH);
    cairo_clip(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    for (int k = 0; k < kSeries; ++k) {
        if (!used[k]) continue;
        cairo_set_source_rgb(cr, kColours[k].r, kColours[k].g, kColours[k].b);
        bool drawing = false;
        for (const SimSample& s : samples) {
            const double v = s.log10[k];
            if (!std::isfinite(v)) {
                drawing = false;
                continue;
            }
            if (drawing) {
                cairo_line_to(cr, px(s.time / 3600.0), py(v));
            } else {
                cairo_move_to(cr, px(s.time / 3600.0), py(v));
                drawing = true;
            }
        }
        cairo_stroke(cr);
    }
    cairo_reset_clip(cr);

    // The legend, beside the plot.
    cairo_set_font_size(cr, 14);
    double ly = kTop + 10;
    const auto& names = SimSeriesNames();
    for (int k = 0; k < kSeries; ++k) {
        if (!used[k]) continue;
        cairo_set_source_rgb(cr, kColours[k].r, kColours[k].g, kColours[k].b);
        cairo_rectangle(cr, kLeft + plotW + 15, ly - 9, 22, 10);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
        std::string label = names[k];
        std::replace(label.begin(), label.end(), '_', ' ');
        Text(cr, kLeft + plotW + 45, ly, label, 0.0);
        ly += 22;
    }

    cairo_destroy(cr);
    cairo_surface_flush(surface);
    const cairo_status_t status = cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
    // Cairo keeps its fonts for the process; the chart is drawn once, so they go now.
    cairo_debug_reset_static_data();
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        return fmt::format("cannot write '{}': {}", file.string(), cairo_status_to_string(status));
    }
    return {};
}

}  // namespace idletree
