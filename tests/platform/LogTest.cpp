/*
 * Checks the process-wide log: literal against formatted messages, capture in memory, the file
 * sink with its level, and lines held until the first file opens. Capture, sink and level are
 * static state, so the fixture's teardown puts them back after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/Log.h"

using namespace idletree;

class LogTest : public ::testing::Test {
protected:
    void TearDown() override {
        Log::StopCapture();
        Log::RemoveFileSink();
        Log::SetLevel(LogLevel::Info);
    }
};

TEST_F(LogTest, TextIsWrittenVerbatimAndFormatFormsFormat) {
    Log::StartCapture(3);
    // As a format string this text would be malformed. A message without further arguments must
    // therefore skip formatting, which lets callers log data that contains braces.
    const std::string data = "{}{ 100% {0}";
    Log::Warning(data);
    Log::Debug("debug {} of {}", 1, std::string("x"));
    Log::Error("Can not load data table '{0}' from '{1}' with error message '{2}'.");
    const auto lines = Log::Captured();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], (LogLine{LogLevel::Warning, data}));
    EXPECT_EQ(lines[1], (LogLine{LogLevel::Debug, "debug 1 of x"}));
    EXPECT_EQ(lines[2].text, "Can not load data table '{0}' from '{1}' with error message '{2}'.");
}

TEST_F(LogTest, FileSinkHonoursLevelAndFailsCleanly) {
    std::string err;
    // No directory can be made under /proc, not even by root, so this fails where a check built on
    // file permissions might not.
    EXPECT_FALSE(Log::AddFileSink("/proc/no-such-dir/x.log", &err));
    EXPECT_FALSE(err.empty());

    const auto dir = std::filesystem::temp_directory_path() / "idletree-logtest";
    std::filesystem::remove_all(dir);
    // The sub directory does not exist yet, so adding the sink has to create it.
    const auto file = dir / "sub" / "a.log";
    ASSERT_TRUE(Log::AddFileSink(file.string()));
    Log::Info("to file 中文");
    Log::Debug("below the level");
    Log::RemoveFileSink();
    Log::Info("after removal");

    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("to file 中文"), std::string::npos);
    EXPECT_EQ(text.str().find("below the level"), std::string::npos);
    EXPECT_EQ(text.str().find("after removal"), std::string::npos);
    std::filesystem::remove_all(dir);
}

TEST_F(LogTest, CaptureKeepsEveryLevelEvenWhenOff) {
    Log::StartCapture();
    // TearDown sets the level back to Info; otherwise Off would carry over to later tests.
    Log::SetLevel(LogLevel::Off);
    Log::Error("silenced but captured");
    ASSERT_TRUE(Log::LastCaptured());
    EXPECT_EQ(Log::LastCaptured()->text, "silenced but captured");
}

// Lines logged before the first log file opens (the settings are read before the data directory
// is known) are that file's first lines. Run in a fresh process: only the first file gets them.
TEST(LogEarlyLinesTest, LinesBeforeTheFirstFileOpensAreWrittenToIt) {
    // The threadsafe style starts the binary anew for the child. A mere fork would inherit the
    // parent's log, in which an earlier test may already have opened a file.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto dir = std::filesystem::temp_directory_path() / "idletree-logearly";
    // The child repeats the lines up to the exit check, so it clears the directory too before it
    // writes.
    std::filesystem::remove_all(dir);
    const auto file = dir / "a.log";
    // Exit code 2 marks a file that could not be opened. _Exit runs no destructors, so the lines
    // must have reached the file without help from cleanup at exit.
    EXPECT_EXIT(
        {
            Log::Warning("before any file");
            Log::Debug("below the level, before");
            if (!Log::AddFileSink(file.string())) std::_Exit(2);
            Log::Info("after it opened");
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const std::string s = text.str();
    const auto before = s.find("[warning] before any file");
    ASSERT_NE(before, std::string::npos) << s;
    EXPECT_LT(before, s.find("after it opened"));
    EXPECT_EQ(s.find("below the level"), std::string::npos);
    std::filesystem::remove_all(dir);
}
