/*
 * Loads data table files and keeps the parsed tables under their names. LoadDataTable picks the
 * row type for a name, Load reads the file and has DataTable::Parse build the rows, and
 * AddDataTable stores the finished table. Parse gets its lines from SplitDataTable, whose cells
 * are views into the file's text, so that text must stay alive until the rows have been built.
 */
#include "platform/DataTable.h"

#include "core/NumberText.h"
#include "platform/FileSystem.h"

namespace idletree {

namespace detail {

// On failure, out keeps the lines split before the bad one, so the caller must go by the return
// value.
bool SplitDataTable(std::string_view text, std::string_view source, std::vector<DataTableLine>& out,
                    std::string& error) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());

    int lineNumber = 0;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        // Counted before any line is skipped, so that the numbers in error messages match the
        // file.
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        if (!line.empty() && line.front() == '#') continue;
        // A spreadsheet's empty row exports as tabs and spaces only.
        if (line.find_first_not_of(" \t") == std::string_view::npos) continue;

        DataTableLine row;
        row.line = lineNumber;
        std::size_t start = 0;
        while (true) {
            const std::size_t tab = line.find('\t', start);
            // Every tab starts a new cell: "\t7\tnote\tbgm" gives "", "7", "note" and "bgm", and a
            // tab at the end adds an empty cell. After the last tab the count is npos, which takes
            // the rest of the line.
            row.cells.push_back(line.substr(start, tab == std::string_view::npos ? tab : tab - start));
            if (tab == std::string_view::npos) break;
            start = tab + 1;
        }
        // The loop above adds at least one cell, so front() is valid. A lone space in cell 0
        // counts as content and is refused.
        if (!row.cells.front().empty()) {
            error = fmt::format("{}: line {}, cell 0: '{}' where the cell must be empty (or start with "
                                "'#' for a comment line)",
                                source, lineNumber, row.cells.front());
            return false;
        }
        out.push_back(std::move(row));
    }
    return true;
}

}  // namespace detail

namespace {

std::unique_ptr<DataTableManager>& Slot() {
    static std::unique_ptr<DataTableManager> instance;
    return instance;
}

}  // namespace

DataTableManager& DataTableManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<DataTableManager>();
    return *slot;
}

// Destroys the tables too, so pointers got from GetDataTable or GetDataRow must not be used
// afterwards.
void DataTableManager::Drop() { Slot().reset(); }

std::string DataTableManager::FailureLogText(const AssetLoadResult& result) {
    return FormatText(LoadFailureText, result.name, result.assetPath, result.error);
}

std::string DataTableManager::AssetNameOf(std::string_view name) {
    return fmt::format("DataTables/{}.txt", name);
}

template <class Row>
AssetLoadResult DataTableManager::Load(std::string_view name) {
    AssetLoadResult result;
    result.name = std::string(name);
    // Holds the relative path until the asset root is known, then the full path, which the
    // parser's messages also use as their source.
    result.assetPath = AssetNameOf(name);
    const AssetLookup& assets = Assets::Lookup();
    if (!assets) {
        result.error = assets.error;
        return result;
    }
    const auto path = *assets.root / result.assetPath;
    result.assetPath = path.string();

    auto text = FileSystem::ReadText(path);
    if (!text) {
        result.error = text.error;
        return result;
    }
    std::string error;
    auto table = DataTable<Row>::Parse(*text.value, result.assetPath, error);
    if (!table) {
        result.error = std::move(error);
        return result;
    }
    // Reached only with a fully parsed table. Replacing an earlier one destroys it, along with the
    // rows that callers may still point to.
    AddDataTable(std::move(*table));
    return result;
}

// Names are compared exactly, including letter case. The row type has to be known at compile time,
// so a new table needs a branch here as well as its entry in DataTableNames.
AssetLoadResult DataTableManager::LoadDataTable(std::string_view name) {
    if (name == DRMusic::TableName) return Load<DRMusic>(name);
    if (name == DRScene::TableName) return Load<DRScene>(name);
    if (name == DRSound::TableName) return Load<DRSound>(name);
    if (name == DRUIForm::TableName) return Load<DRUIForm>(name);
    if (name == DRUIGuyong::TableName) return Load<DRUIGuyong>(name);
    if (name == DRUISound::TableName) return Load<DRUISound>(name);
    if (name == DRUICW::TableName) return Load<DRUICW>(name);
    if (name == DRUIGad::TableName) return Load<DRUIGad>(name);

    AssetLoadResult result;
    result.name = std::string(name);
    result.assetPath = AssetNameOf(name);
    result.error = fmt::format("there is no data table named '{}'", name);
    return result;
}

}  // namespace idletree
