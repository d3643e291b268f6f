#pragma once
// Form ids: the key of the UIForm data table and of every OpenUIForm call.
#include <array>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace idletree {

enum class UIFormId : std::uint8_t {
    Undefined = 0,
    DialogForm = 1,
    GameUI = 100,
    SettingForm = 101,
    AboutForm = 102,
    SelectUI = 103,
    CWInfoUI = 201,
    QianDaoUI = 202,
    GadInfoUI = 203,
    OfflineUI = 204,
    GetUI = 205,
    AdBoxUI = 206,
    NodeUI = 207,
    NoGetUI = 208,
    SettingUI = 209,
    EMUpgUI = 210,
    ADUI = 211,
    BKREUpgUI = 212,
    NodeLayerUI = 213,
    StatsUI = 214,
};

struct UIFormIdEntry {
    UIFormId id;
    std::string_view name;
};

// Every id, in ascending order.
inline constexpr std::array<UIFormIdEntry, 20> kUIFormIds{{
    {UIFormId::Undefined, "Undefined"},
    {UIFormId::DialogForm, "DialogForm"},
    {UIFormId::GameUI, "GameUI"},
    {UIFormId::SettingForm, "SettingForm"},
    {UIFormId::AboutForm, "AboutForm"},
    {UIFormId::SelectUI, "SelectUI"},
    {UIFormId::CWInfoUI, "CWInfoUI"},
    {UIFormId::QianDaoUI, "QianDaoUI"},
    {UIFormId::GadInfoUI, "GadInfoUI"},
    {UIFormId::OfflineUI, "OfflineUI"},
    {UIFormId::GetUI, "GetUI"},
    {UIFormId::AdBoxUI, "AdBoxUI"},
    {UIFormId::NodeUI, "NodeUI"},
    {UIFormId::NoGetUI, "NoGetUI"},
    {UIFormId::SettingUI, "SettingUI"},
    {UIFormId::EMUpgUI, "EMUpgUI"},
    {UIFormId::ADUI, "ADUI"},
    {UIFormId::BKREUpgUI, "BKREUpgUI"},
    {UIFormId::NodeLayerUI, "NodeLayerUI"},
    {UIFormId::StatsUI, "StatsUI"},
}};

constexpr int ToInt(UIFormId id) { return static_cast<int>(id); }

// "" for a value outside the table (the enum is a byte, so any value can be cast into it).
constexpr std::string_view UIFormIdName(UIFormId id) {
    for (const auto& e : kUIFormIds) {
        if (e.id == id) return e.name;
    }
    return {};
}

// Exact, case-sensitive names.
constexpr std::optional<UIFormId> UIFormIdFromName(std::string_view name) {
    for (const auto& e : kUIFormIds) {
        if (e.name == name) return e.id;
    }
    return std::nullopt;
}

// Only the numbers of the table.
constexpr std::optional<UIFormId> UIFormIdFromInt(int value) {
    for (const auto& e : kUIFormIds) {
        if (ToInt(e.id) == value) return e.id;
    }
    return std::nullopt;
}

// A name ("NodeLayerUI") or a decimal number ("213"), as a user would type either.
inline std::optional<UIFormId> ParseUIFormId(std::string_view text) {
    if (auto byName = UIFormIdFromName(text)) return byName;
    int value = 0;
    const char* last = text.data() + text.size();
    auto r = std::from_chars(text.data(), last, value);
    if (text.empty() || r.ec != std::errc() || r.ptr != last) return std::nullopt;
    return UIFormIdFromInt(value);
}

}  // namespace idletree
