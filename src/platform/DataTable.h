#pragma once
// Data tables: rows by id, read from tab-separated text files under the asset directory
// ("DataTables/<Name>.txt"). The row layout is described in platform/DataRows.h.
#include <array>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/Assets.h"
#include "platform/DataRows.h"

namespace idletree {

namespace detail {

struct DataTableLine {
    int line = 0;  // 1-based
    std::vector<std::string_view> cells;
};

// Splits a table file into its data lines: blank lines and comment lines ("#" in cell 0) are
// skipped, a UTF-8 byte-order mark and CR line ends are accepted. A line whose cell 0 holds
// anything else is an error naming the source and the line.
bool SplitDataTable(std::string_view text, std::string_view source, std::vector<DataTableLine>& out,
                    std::string& error);

}  // namespace detail

class DataTableBase {
public:
    virtual ~DataTableBase() = default;
    virtual std::size_t Count() const = 0;
};

template <class Row>
class DataTable final : public DataTableBase {
public:
    DataTable() = default;

    // Parses the text of a table file; `source` names the file in error messages. On a bad line
    // returns nothing and sets `error` to "<source>: line N, cell C (Field): reason".
    static std::optional<DataTable> Parse(std::string_view text, std::string_view source,
                                          std::string& error) {
        std::vector<detail::DataTableLine> lines;
        if (!detail::SplitDataTable(text, source, lines, error)) return std::nullopt;
        DataTable table;
        std::unordered_map<int, int> firstLine;
        for (auto& l : lines) {
            DataRowCells cells(std::move(l.cells));
            Row row;
            if (!row.ParseDataRow(cells)) {
                error = fmt::format("{}: line {}, {}", source, l.line, cells.Error());
                return std::nullopt;
            }
            auto [it, fresh] = firstLine.emplace(row.Id, l.line);
            if (!fresh) {
                error = fmt::format("{}: line {}, cell 1 (Id): id {} is already used on line {}", source,
                                    l.line, row.Id, it->second);
                return std::nullopt;
            }
            table.m_index.emplace(row.Id, table.m_rows.size());
            table.m_rows.push_back(std::move(row));
        }
        return table;
    }

    // nullptr when there is no row with that id.
    const Row* GetDataRow(int id) const {
        auto it = m_index.find(id);
        return it == m_index.end() ? nullptr : &m_rows[it->second];
    }
    bool HasDataRow(int id) const { return m_index.count(id) != 0; }
    std::size_t Count() const override { return m_rows.size(); }
    // In file order.
    const std::vector<Row>& GetAllDataRows() const { return m_rows; }

private:
    std::vector<Row> m_rows;
    std::unordered_map<int, std::size_t> m_index;
};

class DataTableManager {
public:
    // The tables the game loads at start, in loading order.
    static constexpr std::array<std::string_view, 8> DataTableNames{
        "Music", "Scene", "Sound", "UIForm", "UIGuyong", "UISound", "UICW", "UIGad"};
    // What the preload logs for a table that failed: name, asset path, error.
    static constexpr const char* LoadFailureText =
        "Can not load data table '{0}' from '{1}' with error message '{2}'.";

    static DataTableManager& Instance();
    // Forgets every loaded table (process-state reset).
    static void Drop();

    // LoadFailureText filled from a failed load.
    static std::string FailureLogText(const AssetLoadResult& result);
    // "DataTables/<name>.txt"
    static std::string AssetNameOf(std::string_view name);

    // Reads the named table (one of DataTableNames) from the asset directory. Synchronous; the
    // result says whether it worked. A table that fails to load leaves the one loaded before, if
    // any, in place.
    AssetLoadResult LoadDataTable(std::string_view name);

    // nullptr until the row type's table has been loaded.
    template <class Row>
    const DataTable<Row>* GetDataTable() const {
        auto it = m_tables.find(std::string_view(Row::TableName));
        return it == m_tables.end() ? nullptr : dynamic_cast<const DataTable<Row>*>(it->second.get());
    }
    bool HasDataTable(std::string_view name) const { return m_tables.find(name) != m_tables.end(); }
    std::size_t Count() const { return m_tables.size(); }

    // Puts a table in place as if it had been loaded (tests, tools), replacing any earlier one.
    template <class Row>
    void AddDataTable(DataTable<Row> table) {
        m_tables[std::string(Row::TableName)] = std::make_unique<DataTable<Row>>(std::move(table));
    }

private:
    template <class Row>
    AssetLoadResult Load(std::string_view name);

    std::map<std::string, std::unique_ptr<DataTableBase>, std::less<>> m_tables;
};

}  // namespace idletree
