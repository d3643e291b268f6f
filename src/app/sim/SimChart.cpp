// The progress chart, drawn with Cairo: one line per currency, log10 of the amount against game
// hours. The energy points and gold run to hundreds of decades while the layers' points stay within
// a few, so once a layer holds something they get a panel of their own under the first, each panel
// with its own scale; the two share the time axis.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <fmt/format.h>

#include "app/sim/SimRecord.h"
#include "platform/FileSystem.h"

namespace idletree {

namespace {

constexpr int kSeries = 1 + LayerCount;
constexpr int kWidth = 1280;
constexpr int kHeightOne = 720, kHeightTwo = 900;
constexpr double kMinLeft = 80, kRight = 170, kTop = 50, kBottom = 60, kPanelGap = 24;
// The rotated y-axis title's baseline, and the room between it, the tick labels and the frame.
constexpr double kTitleX = 22, kTitleGap = 8, kLabelGap = 8;

struct Rgb {
    double r, g, b;
};

// Distinct on white, one per series.
constexpr std::array<Rgb, kSeries> kColours = {{{0.10, 0.35, 0.85},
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

struct Tick {
    double log10;
    std::string label;
};

// Whole decades over a wide range; over three decades or fewer, 1, 2 and 5 of each decade too, so
// a layer that never grows past a few dozen still gets a readable scale.
std::vector<Tick> YTicks(double lo, double hi) {
    std::vector<Tick> ticks;
    if (hi - lo <= 3) {
        for (long long e = static_cast<long long>(lo); e <= static_cast<long long>(hi); ++e) {
            for (int m : {1, 2, 5}) {
                const double v = static_cast<double>(e) + std::log10(static_cast<double>(m));
                if (v > hi + 1e-9) break;
                ticks.push_back({v, fmt::format("{}e{}", m, e)});
            }
        }
        return ticks;
    }
    const double step = std::max(1.0, std::ceil(NiceStep(hi - lo, 10)));
    for (double v = std::ceil(lo / step) * step; v <= hi + 1e-9; v += step) {
        ticks.push_back({v, fmt::format("1e{}", static_cast<long long>(v))});
    }
    return ticks;
}

struct Panel {
    std::vector<int> series;  // indices into SimSample::log10
    std::string yTitle;
    double lo = 0, hi = 1;      // log10 range, whole decades
    double top = 0, height = 0; // in pixels
};

void FitRange(Panel& p, const std::vector<SimSample>& samples) {
    double lo = INFINITY, hi = -INFINITY;
    for (const SimSample& s : samples) {
        for (int k : p.series) {
            const double v = s.log10[k];
            if (!std::isfinite(v)) continue;
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
    }
    if (!std::isfinite(lo)) lo = 0, hi = 1;
    p.lo = std::floor(std::min(lo, 0.0));
    p.hi = std::ceil(hi);
    if (p.hi <= p.lo) p.hi = p.lo + 1;
}

}  // namespace

std::string WriteProgressChart(const std::vector<SimSample>& samples, const std::string& title,
                               const std::filesystem::path& file) {
    // Only the series that ever held something are drawn (and listed).
    std::array<bool, kSeries> used{};
    double tEnd = 0;
    for (const SimSample& s : samples) {
        tEnd = std::max(tEnd, s.time / 3600.0);
        for (int k = 0; k < kSeries; ++k) {
            if (std::isfinite(s.log10[k])) used[k] = true;
        }
    }
    if (!(tEnd > 0)) tEnd = 1.0 / 60;

    std::vector<Panel> panels(1);
    panels[0].yTitle = "energy points, gold (log scale)";
    for (int k : {0, 1}) {
        if (used[k]) panels[0].series.push_back(k);
    }
    Panel layers;
    layers.yTitle = "layer points (log scale)";
    for (int k = 2; k < kSeries; ++k) {
        if (used[k]) layers.series.push_back(k);
    }
    if (!layers.series.empty()) panels.push_back(std::move(layers));

    const int height = panels.size() == 1 ? kHeightOne : kHeightTwo;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, height);
    cairo_t* cr = cairo_create(surface);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    const double panelH =
        (height - kTop - kBottom - kPanelGap * static_cast<double>(panels.size() - 1)) /
        static_cast<double>(panels.size());
    for (std::size_t i = 0; i < panels.size(); ++i) {
        FitRange(panels[i], samples);
        panels[i].top = kTop + static_cast<double>(i) * (panelH + kPanelGap);
        panels[i].height = panelH;
    }
    // The left margin holds the rotated axis titles and, right of them, the widest tick label:
    // amounts of a hundred thousand decades and more make labels far wider than usual.
    double titleRight = 0;
    cairo_set_font_size(cr, 15);
    for (const Panel& p : panels) {
        cairo_text_extents_t ext;
        cairo_text_extents(cr, p.yTitle.c_str(), &ext);
        titleRight = std::max(titleRight, kTitleX + ext.y_bearing + ext.height);
    }
    double widestLabel = 0;
    cairo_set_font_size(cr, 13);
    for (const Panel& p : panels) {
        for (const Tick& t : YTicks(p.lo, p.hi)) {
            cairo_text_extents_t ext;
            cairo_text_extents(cr, t.label.c_str(), &ext);
            widestLabel = std::max(widestLabel, ext.width);
        }
    }
    const double left = std::max(kMinLeft, std::ceil(titleRight + kTitleGap + widestLabel + kLabelGap));
    const double plotW = kWidth - left - kRight;
    const Panel& last = panels.back();
    const double plotBottom = last.top + last.height;

    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);

    auto px = [&](double hours) { return left + hours / tEnd * plotW; };
    const double xStep = NiceStep(tEnd, 12);
    const auto xTicks = static_cast<int>(std::floor(tEnd / xStep + 1e-9));
    const auto& names = SimSeriesNames();

    for (const Panel& p : panels) {
        // A margin inside the frame, so a line at the end of the range does not hide in it.
        const double pad = 0.03 * (p.hi - p.lo);
        const double top = p.hi + pad, span = p.hi - p.lo + 2 * pad;
        auto py = [&](double lg) { return p.top + (top - lg) / span * p.height; };

        // Grid and tick labels.
        cairo_set_font_size(cr, 13);
        cairo_set_line_width(cr, 1);
        for (const Tick& t : YTicks(p.lo, p.hi)) {
            cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
            cairo_move_to(cr, left, py(t.log10));
            cairo_line_to(cr, left + plotW, py(t.log10));
            cairo_stroke(cr);
            cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
            Text(cr, left - kLabelGap, py(t.log10) + 4, t.label, 1.0);
        }
        cairo_set_source_rgb(cr, 0.88, 0.88, 0.88);
        for (int i = 0; i <= xTicks; ++i) {
            cairo_move_to(cr, px(i * xStep), p.top);
            cairo_line_to(cr, px(i * xStep), p.top + p.height);
        }
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_rectangle(cr, left, p.top, plotW, p.height);
        cairo_stroke(cr);

        cairo_set_font_size(cr, 15);
        cairo_save(cr);
        cairo_translate(cr, kTitleX, p.top + p.height / 2);
        cairo_rotate(cr, -M_PI / 2);
        Text(cr, 0, 0, p.yTitle, 0.5);
        cairo_restore(cr);

        // The lines; a stretch with nothing held is a gap.
        cairo_save(cr);
        cairo_rectangle(cr, left, p.top, plotW, p.height);
        cairo_clip(cr);
        cairo_set_line_width(cr, 2);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        for (int k : p.series) {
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
        cairo_restore(cr);

        // The legend, beside the panel.
        cairo_set_font_size(cr, 14);
        double ly = p.top + 10;
        for (int k : p.series) {
            cairo_set_source_rgb(cr, kColours[k].r, kColours[k].g, kColours[k].b);
            cairo_rectangle(cr, left + plotW + 15, ly - 9, 22, 10);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            std::string label = names[k];
            std::replace(label.begin(), label.end(), '_', ' ');
            Text(cr, left + plotW + 45, ly, label, 0.0);
            ly += 22;
        }
    }

    // The shared time axis, under the last panel only.
    cairo_set_font_size(cr, 13);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
    for (int i = 0; i <= xTicks; ++i) {
        Text(cr, px(i * xStep), plotBottom + 18, fmt::format("{:g}", i * xStep), 0.5);
    }
    cairo_set_font_size(cr, 15);
    Text(cr, left + plotW / 2, height - 15, "game time (hours)", 0.5);
    cairo_set_font_size(cr, 18);
    Text(cr, left + plotW / 2, 30, title, 0.5);

    cairo_destroy(cr);
    cairo_surface_flush(surface);
    // Encoded in memory and written as the CSV files are, so a failure names its real cause (and
    // an old chart stays whole) instead of Cairo's "error while writing to output stream".
    std::string png;
    const cairo_status_t status = cairo_surface_write_to_png_stream(
        surface,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &png);
    cairo_surface_destroy(surface);
    // Cairo keeps its fonts for the process; the chart is drawn once, so they go now.
    cairo_debug_reset_static_data();
    FcFini();
    if (status != CAIRO_STATUS_SUCCESS) {
        return fmt::format("cannot write '{}': {}", file.string(), cairo_status_to_string(status));
    }
    const FsStatus written = FileSystem::WriteAtomic(file, png);
    return written ? std::string() : fmt::format("cannot write '{}': {}", file.string(), written.error);
}

}  // namespace idletree
