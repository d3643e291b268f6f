// Save texts found by fuzzing that once stopped the game instead of being refused.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <string>

#include "persistence/DesTool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentMgr.h"
#include "persistence/RecordJson.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

// JSON whose numbers are too large for a double: the reader reports them as out of range rather
// than as a syntax error, and that must still be a refused record, not an escaping exception.
TEST(FuzzFindings, NumbersBeyondDoublesAreRefusedRecords) {
    const char* texts[] = {
        R"({"offlineTime":5.0E693})",
        R"({"gadMoney":"0","count5":1e400})",
        R"({"level":-9e999})",
        R"([1E309])",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        EXPECT_THROW(PermanentDataFromJsonText(text), RecordJsonError);
        EXPECT_THROW(GlobalDataFromJsonText(text), RecordJsonError);
    }
}

TEST(FuzzFindings, ModelsStartFromTheDefaultsOnAnOutOfRangeNumber) {
    test::TempDir dir("fuzz-findings");
    unsetenv(DesTool::KeyEnvironmentVariable);
    SettingsStore::SetDirectory(dir.path);
    Log::StartCapture();

    PermanentMgr permanent;
    permanent.Data().count5 = 42;
    permanent.UpdateDataCallBack(*DesTool::EncryptString(R"({"count5":3,"offlineTime":5.0E693})").text);
    EXPECT_EQ(permanent.Data().count5, PermanentData().count5);

    GlobalMgr global;
    global.Data().level = 42;
    global.UpdateDataCallBack(*DesTool::EncryptString(R"({"level":7,"bestLevel":1e400})").text);
    EXPECT_EQ(global.Data().level, GlobalData().level);

    const auto lines = Log::Captured();
    Log::StopCapture();
    int refused = 0;
    for (const LogLine& line : lines) {
        if (line.level == LogLevel::Error && line.text.find("cannot be used") != std::string::npos) ++refused;
    }
    EXPECT_EQ(refused, 2);
    SettingsStore::Drop();
}

}  // namespace
}  // namespace idletree
