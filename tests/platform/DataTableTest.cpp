/*
 * Checks the tab-separated data tables, from parsing a string up to loading the game's own files.
 * The DataTableParse tests hand text straight to DataTable<Row>::Parse; the DataTableManagerTest
 * ones go through the manager singleton, which finds a file by table name under the assets folder
 * and keeps the result for lookup by row type. Manager and assets location are shared by the
 * process, so the fixture drops the manager around each test and points the environment variable
 * at the source assets.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#include "platform/Assets.h"
#include "platform/DataTable.h"
#include "platform/UIFormId.h"
#include "platform/Log.h"
#include "support/TestFiles.h"

using namespace idletree;
using test::Put;
using test::Slurp;
using test::TempDir;
namespace fs = std::filesystem;

namespace {

// Points the assets environment variable at another folder for its lifetime. Instances can be
// nested, as the fixture's member and a test's local one are: each puts back the value it found,
// so they must end in reverse order of creation.
class ScopedAssetsEnv {
public:
    explicit ScopedAssetsEnv(const std::string& value) {
        // Copied into a string because the setenv below may invalidate the pointer that getenv
        // returned.
        if (const char* old = std::getenv(Assets::EnvironmentVariable)) m_old = old;
        ::setenv(Assets::EnvironmentVariable, value.c_str(), 1);
        // Drop comes after the change so that the next lookup starts from the new value.
        Assets::Drop();
    }
    ~ScopedAssetsEnv() {
        if (m_old) {
            ::setenv(Assets::EnvironmentVariable, m_old->c_str(), 1);
        } else {
            ::unsetenv(Assets::EnvironmentVariable);
        }
        Assets::Drop();
    }

private:
    std::optional<std::string> m_old;
};

// Normalised because the tests compare it, as text, with the paths the manager reports.
const std::string kSourceAssets = fs::path(IDLETREE_SOURCE_ASSETS).lexically_normal().string();

// A parse failure is reported with the parser's message and yields an empty table. Callers that
// read a row without checking Count first therefore use at(0), which throws instead of reading
// past the end.
template <class Row>
DataTable<Row> ParseOrFail(const std::string& text) {
    std::string error;
    auto table = DataTable<Row>::Parse(text, "test.txt", error);
    EXPECT_TRUE(table) << error;
    return table ? std::move(*table) : DataTable<Row>();
}

class DataTableManagerTest : public ::testing::Test {
protected:
    void SetUp() override { DataTableManager::Drop(); }
    void TearDown() override { DataTableManager::Drop(); }
    // Built before SetUp and destroyed after TearDown, so the override covers both Drop calls and
    // the test body.
    ScopedAssetsEnv env{kSourceAssets};
};

}  // namespace

TEST(DataTableParse, SkipsCommentsAndBlankLinesAndKeepsFileOrder) {
    // The text opens with a UTF-8 byte order mark and ends its lines with CR LF. Of its six lines
    // two give rows: the comments, the empty line and the line of tabs alone are passed over. The
    // last row has an empty note and one cell too many, and is still accepted.
    const auto table = ParseOrFail<DRScene>(
        "\xEF\xBB\xBF#\tScenes\r\n"
        "#\tId\tNote\tAssetName\r\n"
        "\t7\tlater id first\tSeven\r\n"
        "\r\n"
        "\t\t\t\r\n"
        "\t2\t\tTwo\textra cell\r\n");
    ASSERT_EQ(table.Count(), 2u);
    // Id 7 comes first in the file and so sits at index 0; GetDataRow goes by id, not by index.
    EXPECT_EQ(table.GetAllDataRows()[0].Id, 7);
    EXPECT_EQ(table.GetAllDataRows()[1].AssetName, "Two");
    ASSERT_NE(table.GetDataRow(7), nullptr);
    EXPECT_EQ(table.GetDataRow(7)->AssetName, "Seven");
    EXPECT_TRUE(table.HasDataRow(2));
    EXPECT_FALSE(table.HasDataRow(3));
    EXPECT_EQ(table.GetDataRow(3), nullptr);
}

TEST(DataTableParse, EachRowTypeReadsItsCells) {
    // Cell 0 is the empty text before the first tab, cell 1 the id and cell 2 a note that is not
    // read back here. TRUE in this row and True in the form row show that booleans ignore case,
    // and -2 that Priority may be negative.
    const auto sound = ParseOrFail<DRSound>("\t3\tnote\tHit\t-2\tTRUE\t0.5\t0.25\t40\n");
    const DRSound& s = sound.GetAllDataRows().at(0);
    EXPECT_EQ(s.Id, 3);
    EXPECT_EQ(s.AssetName, "Hit");
    EXPECT_EQ(s.Priority, -2);
    EXPECT_TRUE(s.Loop);
    EXPECT_FLOAT_EQ(s.Volume, 0.5f);
    EXPECT_FLOAT_EQ(s.SpatialBlend, 0.25f);
    EXPECT_FLOAT_EQ(s.MaxDistance, 40.0f);

    const auto form = ParseOrFail<DRUIForm>("\t205\tnote\tGetUIForm\tPopup\tTrue\tfalse\n");
    const DRUIForm& f = form.GetAllDataRows().at(0);
    EXPECT_EQ(f.Id, 205);
    EXPECT_EQ(f.AssetName, "GetUIForm");
    EXPECT_EQ(f.UIGroupName, "Popup");
    EXPECT_TRUE(f.AllowMultiInstance);
    EXPECT_FALSE(f.PauseCoveredUIForm);

    const auto guyong = ParseOrFail<DRUIGuyong>("\t1\tnote\tWoodcutter\t7.5\tguyong/w\n");
    const DRUIGuyong& g = guyong.GetAllDataRows().at(0);
    EXPECT_EQ(g.AssetName, "Woodcutter");
    EXPECT_DOUBLE_EQ(g.StartDps, 7.5);
    EXPECT_EQ(g.IconPath, "guyong/w");

    const auto ui = ParseOrFail<DRUISound>("\t4\tnote\tClick\t9\t0.75\n");
    EXPECT_EQ(ui.GetAllDataRows().at(0).Priority, 9);
    EXPECT_FLOAT_EQ(ui.GetAllDataRows().at(0).Volume, 0.75f);

    const auto cw = ParseOrFail<DRUICW>("\t8\tnote\tCharm\tcw/c\t3\t0.1\t0.2\t0.3\t4\t0.5\n");
    const DRUICW& c = cw.GetAllDataRows().at(0);
    EXPECT_EQ(c.Id, 8);
    EXPECT_EQ(c.AssetName, "Charm");
    EXPECT_EQ(c.IconPath, "cw/c");
    EXPECT_EQ(c.Star, 3);
    EXPECT_FLOAT_EQ(c.AllUp, 0.1f);
    EXPECT_FLOAT_EQ(c.ClickUp, 0.2f);
    EXPECT_FLOAT_EQ(c.GuyongUp, 0.3f);
    EXPECT_EQ(c.SingleGuyongDpsUpId, 4);
    EXPECT_FLOAT_EQ(c.SingleGuyongDpsUp, 0.5f);

    const auto gad = ParseOrFail<DRUIGad>("\t2\tnote\tCan\tgad/can\t浇水。\n");
    const DRUIGad& d = gad.GetAllDataRows().at(0);
    EXPECT_EQ(d.AssetName, "Can");
    EXPECT_EQ(d.IconPath, "gad/can");
    EXPECT_EQ(d.Decriation, "浇水。");
}

TEST(DataTableParse, BadLinesNameSourceLineAndCell) {
    struct Case {
        const char* text;
        const char* expected;
    } cases[] = {
        {"#\theader\n\t1\t\tA\t5\tfalse\t1\t0\t1\n\tx\t\tB\t5\tfalse\t1\t0\t1\n",
         "test.txt: line 3, cell 1 (Id): 'x' is not an integer"},
        {"\t1\t\tA\tloud\tfalse\t1\t0\t1\n", "test.txt: line 1, cell 4 (Priority): 'loud' is not an integer"},
        {"\t1\t\tA\t5\tyes\t1\t0\t1\n", "test.txt: line 1, cell 5 (Loop): 'yes' is neither true nor false"},
        {"\t1\t\tA\t5\tfalse\t1.5x\t0\t1\n", "test.txt: line 1, cell 6 (Volume): '1.5x' is not a finite number"},
        {"\t1\t\tA\t5\tfalse\tnan\t0\t1\n", "test.txt: line 1, cell 6 (Volume): 'nan' is not a finite number"},
        {"\t1\t\tA\t5\tfalse\t1\n", "test.txt: line 1, cell 7 (SpatialBlend): missing (the row has 7 cells)"},
        {"\t99999999999\t\tA\t5\tfalse\t1\t0\t1\n", "test.txt: line 1, cell 1 (Id): '99999999999' is not an integer"},
        {"\t1\t\tA\t5\tfalse\t1\t0\t1\n\t1\t\tB\t5\tfalse\t1\t0\t1\n",
         "test.txt: line 2, cell 1 (Id): id 1 is already used on line 1"},
        {"x\t1\t\tA\t5\tfalse\t1\t0\t1\n", "test.txt: line 1, cell 0: 'x' where the cell must be empty"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(DataTable<DRSound>::Parse(c.text, "test.txt", error)) << c.text;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test and more text may follow the expected part.
        EXPECT_EQ(error.rfind(c.expected, 0), 0u) << "got: " << error;
    }
}

TEST_F(DataTableManagerTest, EveryTableOfTheGameLoads) {
    ASSERT_EQ(DataTableManager::DataTableNames.size(), 8u);
    for (std::string_view name : DataTableManager::DataTableNames) {
        const AssetLoadResult r = DataTableManager::Instance().LoadDataTable(name);
        EXPECT_TRUE(r) << r.error;
        EXPECT_EQ(r.name, name);
        EXPECT_EQ(r.assetPath, kSourceAssets + "/DataTables/" + std::string(name) + ".txt");
        EXPECT_TRUE(DataTableManager::Instance().HasDataTable(name));
    }
    const auto& m = DataTableManager::Instance();
    EXPECT_EQ(m.Count(), 8u);
    // The pointers have different types, so the list must name the base type explicitly; it could
    // not be deduced.
    for (const DataTableBase* t :
         std::initializer_list<const DataTableBase*>{m.GetDataTable<DRMusic>(), m.GetDataTable<DRScene>(),
                                                     m.GetDataTable<DRSound>(), m.GetDataTable<DRUIForm>(),
                                                     m.GetDataTable<DRUIGuyong>(), m.GetDataTable<DRUISound>(),
                                                     m.GetDataTable<DRUICW>(), m.GetDataTable<DRUIGad>()}) {
        ASSERT_NE(t, nullptr);
        EXPECT_GT(t->Count(), 0u);
    }
}

TEST_F(DataTableManagerTest, FormTableHasOneRowPerFormId) {
    ASSERT_TRUE(DataTableManager::Instance().LoadDataTable("UIForm"));
    const auto* forms = DataTableManager::Instance().GetDataTable<DRUIForm>();
    ASSERT_NE(forms, nullptr);
    // A set, so an id shared by two names counts once. With a row found for each id and as many
    // rows as ids, there is no room for an extra row.
    std::set<int> ids;
    for (const auto& e : kUIFormIds) {
        if (e.id == UIFormId::Undefined) continue;
        ids.insert(ToInt(e.id));
        EXPECT_TRUE(forms->HasDataRow(ToInt(e.id))) << "no row for " << e.name;
    }
    EXPECT_EQ(forms->Count(), ids.size());
    for (const DRUIForm& row : forms->GetAllDataRows()) {
        EXPECT_EQ(ids.count(row.Id), 1u) << "unexpected form id " << row.Id;
        EXPECT_FALSE(row.AssetName.empty()) << row.Id;
        // The main screen and the layer selector stay under every popup.
        const bool base = row.Id == ToInt(UIFormId::GameUI) || row.Id == ToInt(UIFormId::SelectUI);
        EXPECT_EQ(row.UIGroupName, base ? "Default" : "Popup") << row.Id;
    }
    EXPECT_FALSE(forms->HasDataRow(ToInt(UIFormId::Undefined)));
    EXPECT_EQ(forms->GetDataRow(100)->AssetName, "GameUIForm");
    EXPECT_EQ(forms->GetDataRow(213)->AssetName, "NodeLayerUIForm");
    EXPECT_TRUE(forms->GetDataRow(205)->AllowMultiInstance);
    EXPECT_FALSE(forms->GetDataRow(204)->AllowMultiInstance);
}

TEST_F(DataTableManagerTest, RowsTheGameReads) {
    auto& m = DataTableManager::Instance();
    for (const char* name : {"Scene", "Music", "Sound", "UISound", "UIGuyong"}) ASSERT_TRUE(m.LoadDataTable(name));
    ASSERT_NE(m.GetDataTable<DRScene>()->GetDataRow(1), nullptr);
    EXPECT_EQ(m.GetDataTable<DRScene>()->GetDataRow(1)->AssetName, "Menu");
    for (const DRMusic& r : m.GetDataTable<DRMusic>()->GetAllDataRows()) EXPECT_FALSE(r.AssetName.empty());
    for (const DRSound& r : m.GetDataTable<DRSound>()->GetAllDataRows()) {
        EXPECT_FALSE(r.AssetName.empty());
        EXPECT_GT(r.Volume, 0.0f);
        EXPECT_LE(r.Volume, 1.0f);
    }
    for (const DRUISound& r : m.GetDataTable<DRUISound>()->GetAllDataRows()) {
        EXPECT_FALSE(r.AssetName.empty());
        EXPECT_GT(r.Volume, 0.0f);
        EXPECT_LE(r.Volume, 1.0f);
    }
    // The first hireling's own damage is what the hiring rules start from.
    EXPECT_DOUBLE_EQ(m.GetDataTable<DRUIGuyong>()->GetAllDataRows().at(0).StartDps, 5.0);
}

TEST_F(DataTableManagerTest, MalformedTableFailsWithFileLineAndCellAndKeepsTheLoadedOne) {
    ASSERT_TRUE(DataTableManager::Instance().LoadDataTable("UIForm"));

    TempDir dir;
    dir.Put("DataTables/UIForm.txt", "#\tforms\n\t100\tmain\tGameUIForm\tDefault\tFalse\tFalse\n"
                                     "\t103\tselector\tSelectUIForm\tDefault\tmaybe\tFalse\n");
    // Takes over from the fixture's override until the test ends; declared after dir, so it is
    // undone before dir is destroyed.
    ScopedAssetsEnv broken(dir.path.string());
    const AssetLoadResult r = DataTableManager::Instance().LoadDataTable("UIForm");
    ASSERT_FALSE(r);
    const std::string file = (dir.path.lexically_normal() / "DataTables/UIForm.txt").string();
    EXPECT_EQ(r.assetPath, file);
    EXPECT_EQ(r.error, file + ": line 3, cell 5 (AllowMultiInstance): 'maybe' is neither true nor false");
    EXPECT_EQ(DataTableManager::FailureLogText(r),
              "Can not load data table 'UIForm' from '" + file + "' with error message '" + r.error + "'.");

    const auto* kept = DataTableManager::Instance().GetDataTable<DRUIForm>();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->Count(), 19u);
}

TEST_F(DataTableManagerTest, MissingFileAndUnknownNameAreErrors) {
    TempDir dir;
    ScopedAssetsEnv empty(dir.path.string());
    const AssetLoadResult missing = DataTableManager::Instance().LoadDataTable("Music");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("DataTables/Music.txt"), std::string::npos) << missing.error;
    EXPECT_EQ(DataTableManager::Instance().GetDataTable<DRMusic>(), nullptr);

    // The error speaks of the name rather than a path, which tells a misspelt table from an absent
    // file.
    const AssetLoadResult unknown = DataTableManager::Instance().LoadDataTable("Weapons");
    EXPECT_FALSE(unknown);
    EXPECT_EQ(unknown.error, "there is no data table named 'Weapons'");
    // Neither failure may leave an entry behind, as a table that never loaded would then count as
    // present.
    EXPECT_EQ(DataTableManager::Instance().Count(), 0u);
}

TEST_F(DataTableManagerTest, AddedTableIsFoundByRowType) {
    EXPECT_EQ(DataTableManager::Instance().GetDataTable<DRUIForm>(), nullptr);
    // No name or file is given, so the row type alone decides where the table is found. The scene
    // lookup must stay null.
    DataTableManager::Instance().AddDataTable(ParseOrFail<DRUIForm>("\t100\t\tGameUIForm\tDefault\tfalse\tfalse\n"));
    const auto* forms = DataTableManager::Instance().GetDataTable<DRUIForm>();
    ASSERT_NE(forms, nullptr);
    EXPECT_EQ(forms->GetDataRow(100)->UIGroupName, "Default");
    EXPECT_EQ(DataTableManager::Instance().GetDataTable<DRScene>(), nullptr);
}
