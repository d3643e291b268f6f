#pragma once
// The rows of the game's data tables. A table file has one row per line, cells separated by tabs:
// cell 0 empty (a line whose cell 0 starts with "#" is a comment), cell 1 the id, cell 2 a
// designer's note (ignored), then the row's fields in the order declared here.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace idletree {

// The cells of one line, read by index with the field's name so that a bad cell can be reported.
// The first failing read keeps its reason; later reads fail too.
class DataRowCells {
public:
    explicit DataRowCells(std::vector<std::string_view> cells) : m_cells(std::move(cells)) {}

    std::size_t Count() const { return m_cells.size(); }

    bool ReadInt(std::size_t cell, std::string_view field, int& out);
    bool ReadFloat(std::size_t cell, std::string_view field, float& out);
    bool ReadDouble(std::size_t cell, std::string_view field, double& out);
    // "true" or "false" in any letter case.
    bool ReadBool(std::size_t cell, std::string_view field, bool& out);
    // The cell as it is (it may be empty).
    bool ReadString(std::size_t cell, std::string_view field, std::string& out);

    bool Failed() const { return !m_error.empty(); }
    // e.g. "cell 4 (Priority): 'loud' is not an integer"
    const std::string& Error() const { return m_error; }

private:
    const std::string_view* Cell(std::size_t cell, std::string_view field);
    bool Fail(std::size_t cell, std::string_view field, std::string_view reason);

    std::vector<std::string_view> m_cells;
    std::string m_error;
};

// Background music: what PlayMusic plays.
struct DRMusic {
    static constexpr const char* TableName = "Music";
    int Id = 0;
    std::string AssetName;
    bool ParseDataRow(DataRowCells& cells);
};

struct DRScene {
    static constexpr const char* TableName = "Scene";
    int Id = 0;
    std::string AssetName;
    bool ParseDataRow(DataRowCells& cells);
};

struct DRSound {
    static constexpr const char* TableName = "Sound";
    int Id = 0;
    std::string AssetName;
    int Priority = 0;
    bool Loop = false;
    float Volume = 1.0f;
    float SpatialBlend = 0.0f;
    float MaxDistance = 0.0f;
    bool ParseDataRow(DataRowCells& cells);
};

// One row per form id: which form, in which UI group, and how it stacks.
struct DRUIForm {
    static constexpr const char* TableName = "UIForm";
    int Id = 0;
    std::string AssetName;
    std::string UIGroupName;
    bool AllowMultiInstance = false;
    bool PauseCoveredUIForm = false;
    bool ParseDataRow(DataRowCells& cells);
};

// Hirelings: cells 1 (id), 3 (asset), 4 (starting damage), 5 (icon).
struct DRUIGuyong {
    static constexpr const char* TableName = "UIGuyong";
    int Id = 0;
    std::string AssetName;
    double StartDps = 0.0;
    std::string IconPath;
    bool ParseDataRow(DataRowCells& cells);
};

// Sounds of buttons and screens: what PlayUISound plays.
struct DRUISound {
    static constexpr const char* TableName = "UISound";
    int Id = 0;
    std::string AssetName;
    int Priority = 0;
    float Volume = 1.0f;
    bool ParseDataRow(DataRowCells& cells);
};

// Collectibles: cells 1, 3 … 10 in field order.
struct DRUICW {
    static constexpr const char* TableName = "UICW";
    int Id = 0;
    std::string AssetName;
    std::string IconPath;
    int Star = 0;
    float AllUp = 0.0f;
    float ClickUp = 0.0f;
    float GuyongUp = 0.0f;
    int SingleGuyongDpsUpId = 0;
    float SingleGuyongDpsUp = 0.0f;
    bool ParseDataRow(DataRowCells& cells);
};

// Gadgets: cells 1, 3, 4, 5 in field order.
struct DRUIGad {
    static constexpr const char* TableName = "UIGad";
    int Id = 0;
    std::string AssetName;
    std::string IconPath;
    std::string Decriation;
    bool ParseDataRow(DataRowCells& cells);
};

}  // namespace idletree
