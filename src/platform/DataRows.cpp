/*
 * Converts the text cells of a table line into the typed fields of a row. Each ParseDataRow chains
 * its reads with &&, so the first bad cell ends the row, and its reason stays in the DataRowCells
 * for DataTable::Parse to prefix with source and line. Numbers and booleans are trimmed before
 * conversion, while strings are copied untouched. A read assigns its field only when it succeeds.
 * The cell numbers written here are the file format: moving a column in a table means changing
 * them.
 */
#include "platform/DataRows.h"

#include <charconv>
#include <cmath>
#include <system_error>
#include <type_traits>

#include <fmt/format.h>

namespace idletree {

namespace {

// Spreadsheet exports sometimes pad numbers; texts are kept exactly as written.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Succeeds only if the whole text is one number. For "12a" it returns false although out may
// already hold 12, which is why the callers pass a local and copy it to the field afterwards.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    if (first == last) return false;
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) {
        // The general format takes both "2.5" and "1e3". It also lets "inf" and "nan" through, so
        // the callers test for finiteness.
        r = std::from_chars(first, last, out, std::chars_format::general);
    } else {
        r = std::from_chars(first, last, out);
    }
    return r.ec == std::errc() && r.ptr == last;
}

// Folds ASCII letters only and ignores the locale; other bytes must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i];
        char y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// Returns false in every case so that a reader can report and leave in one statement. A non-empty
// m_error is what Failed tests, so the first reason also blocks the reads that follow.
bool DataRowCells::Fail(std::size_t cell, std::string_view field, std::string_view reason) {
    if (m_error.empty()) m_error = fmt::format("cell {} ({}): {}", cell, field, reason);
    return false;
}

// The common gate of all readers: gives null after an earlier failure or for an index past the
// end. A row of 4 cells has indices 0 to 3, so asking for cell 4 reports "missing (the row has 4
// cells)".
const std::string_view* DataRowCells::Cell(std::size_t cell, std::string_view field) {
    if (Failed()) return nullptr;
    if (cell >= m_cells.size()) {
        Fail(cell, field, fmt::format("missing (the row has {} cells)", m_cells.size()));
        return nullptr;
    }
    return &m_cells[cell];
}

bool DataRowCells::ReadInt(std::size_t cell, std::string_view field, int& out) {
    const std::string_view* text = Cell(cell, field);
    if (text == nullptr) return false;
    int value = 0;
    if (!ParseNumber(Trimmed(*text), value)) {
        // Quotes the cell untrimmed, so the message shows the text as it stands in the file.
        return Fail(cell, field, fmt::format("'{}' is not an integer", *text));
    }
    out = value;
    return true;
}

bool DataRowCells::ReadFloat(std::size_t cell, std::string_view field, float& out) {
    const std::string_view* text = Cell(cell, field);
    if (text == nullptr) return false;
    float value = 0.0f;
    // A value beyond float's range, such as "1e40", fails in ParseNumber already.
    if (!ParseNumber(Trimmed(*text), value) || !std::isfinite(value)) {
        return Fail(cell, field, fmt::format("'{}' is not a finite number", *text));
    }
    out = value;
    return true;
}

bool DataRowCells::ReadDouble(std::size_t cell, std::string_view field, double& out) {
    const std::string_view* text = Cell(cell, field);
    if (text == nullptr) return false;
    double value = 0.0;
    // The range here is that of double, so "1e40" is accepted where ReadFloat refuses it.
    if (!ParseNumber(Trimmed(*text), value) || !std::isfinite(value)) {
        return Fail(cell, field, fmt::format("'{}' is not a finite number", *text));
    }
    out = value;
    return true;
}

bool DataRowCells::ReadBool(std::size_t cell, std::string_view field, bool& out) {
    const std::string_view* text = Cell(cell, field);
    if (text == nullptr) return false;
    // " TRUE " reads as true; "1", "yes" and an empty cell are errors.
    const std::string_view t = Trimmed(*text);
    if (EqualsNoCase(t, "true")) {
        out = true;
    } else if (EqualsNoCase(t, "false")) {
        out = false;
    } else {
        return Fail(cell, field, fmt::format("'{}' is neither true nor false", *text));
    }
    return true;
}

bool DataRowCells::ReadString(std::size_t cell, std::string_view field, std::string& out) {
    const std::string_view* text = Cell(cell, field);
    if (text == nullptr) return false;
    // Makes a copy, because the cell is a view into text that the row outlives.
    out.assign(text->data(), text->size());
    return true;
}

// The index jumps from 1 to 3 in this and the other rows because cell 2 is the designer's note.
// Cells after the last one read are not looked at.
bool DRMusic::ParseDataRow(DataRowCells& c) {
    return c.ReadInt(1, "Id", Id) && c.ReadString(3, "AssetName", AssetName);
}

bool DRScene::ParseDataRow(DataRowCells& c) {
    return c.ReadInt(1, "Id", Id) && c.ReadString(3, "AssetName", AssetName);
}

// Needs at least 9 cells. With 8, the reads up to SpatialBlend succeed and MaxDistance is reported
// missing at cell 8.
bool DRSound::ParseDataRow(DataRowCells& c) {
    return c.ReadInt(1, "Id", Id) && c.ReadString(3, "AssetName", AssetName) &&
           c.ReadInt(4, "Priority", Priority) && c.ReadBool(5, "Loop", Loop) &&
           c.ReadFloat(6, "Volume", Volume) && c.ReadFloat(7, "SpatialBlend", SpatialBlend) &&
           c.ReadFloat(8, "MaxDistance", MaxDistance);
}

bool DRUIForm::ParseDataRow(DataRowCells& c) {
    return c.ReadInt(1, "Id", Id) && c.ReadString(3, "AssetName", AssetName) &&
           c.ReadString(4, "UIGroupName", UIGroupName) &&
           c.ReadBool(5, "AllowMultiInstance", AllowMultiInstance) &&
           c.ReadBool(6, "PauseCoveredUIForm", PauseCoveredUIForm);
}

bool DRUIGuyong::ParseDataRow(DataRowCells& c) {
    return c.ReadInt(1, "Id", Id) && c.ReadString(3, "AssetName", AssetName) &&
           c.ReadDouble(4, "StartDps", StartDps) && c.ReadString(5, "IconPath", IconPath);
}

// Volume sits in cell 5 here but in cell 6 of DRSound, which has Loop in between, so lines can't
// be copied from one table to the other unchanged.
bool DRUISound::ParseDataRow(DataRowCells& c) {
    return c.ReadInt(1, "Id", Id) && c.ReadString(3, "AssetName", AssetName) &&
           c.ReadInt(4, "Priority", Priority) && c.ReadFloat(5, "Volume", Volume);
}

// The longest row: cell 10 must exist, so a line needs at least 11 cells, that is 10 tabs.
bool DRUICW::ParseDataRow(DataRowCells& c) {
    return c.ReadInt(1, "Id", Id) && c.ReadString(3, "AssetName", AssetName) &&
           c.ReadString(4, "IconPath", IconPath) && c.ReadInt(5, "Star", Star) &&
           c.ReadFloat(6, "AllUp", AllUp) && c.ReadFloat(7, "ClickUp", ClickUp) &&
           c.ReadFloat(8, "GuyongUp", GuyongUp) &&
           c.ReadInt(9, "SingleGuyongDpsUpId", SingleGuyongDpsUpId) &&
           c.ReadFloat(10, "SingleGuyongDpsUp", SingleGuyongDpsUp);
}

// Text cells may be empty but must be there: a line with an empty Decriation still needs the tab
// before it, or cell 5 counts as missing.
bool DRUIGad::ParseDataRow(DataRowCells& c) {
    return c.ReadInt(1, "Id", Id) && c.ReadString(3, "AssetName", AssetName) &&
           c.ReadString(4, "IconPath", IconPath) && c.ReadString(5, "Decriation", Decriation);
}

}  // namespace idletree
