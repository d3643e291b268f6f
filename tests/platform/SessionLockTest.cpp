#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/SessionLock.h"
#include "support/TestFiles.h"

namespace idletree {
namespace {

namespace fs = std::filesystem;

// Acquire in a child process; its exit status is 0 when it got the lock.
int AcquireInChild(const fs::path& dir) {
    const pid_t pid = fork();
    if (pid == 0) _exit(SessionLock::Acquire(dir).empty() ? 0 : 1);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A second process on the same data directory is refused while the first holds it, and gets it
// once the first has ended; the holder itself may ask again (a restart in the same process).
TEST(SessionLock, OneProcessAtATimeOnADataDirectory) {
    // The lock stays held for the rest of the process; the directory goes with the test.
    const test::TempDir held("lock");
    const fs::path dir = held.path / "data";
    EXPECT_EQ(AcquireInChild(dir), 0) << "nobody holds it yet";
    EXPECT_EQ(AcquireInChild(dir), 0) << "a process that ended left it free";

    ASSERT_EQ(SessionLock::Acquire(dir), "");
    EXPECT_EQ(SessionLock::Acquire(dir), "") << "the holder again";
    EXPECT_EQ(SessionLock::Acquire(dir / "." / ""), "") << "the same directory written otherwise";
    EXPECT_EQ(AcquireInChild(dir), 1) << "another process while it is held";
    EXPECT_TRUE(fs::exists(SessionLock::LockFile(dir)));
    EXPECT_TRUE(SessionLock::HeldOver(dir / "LocalFile" / "dataFile" / "GlobalMgr.txt"));
    EXPECT_FALSE(SessionLock::HeldOver(dir.string() + "-other/LocalFile"));

    const fs::path other = dir.string() + "-other";
    EXPECT_EQ(AcquireInChild(other), 0) << "another directory is free";
    fs::remove_all(other);
}

// A tool that only needs to know no game runs leaves a directory without a lock file as it is.
TEST(SessionLock, AToolLeavesNoLockFileBehind) {
    const fs::path dir = fs::temp_directory_path() / ("idletree-lock-tool-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    EXPECT_EQ(SessionLock::AcquireIfLocked(dir), "");
    EXPECT_FALSE(fs::exists(SessionLock::LockFile(dir)));
    fs::remove_all(dir);
}

TEST(SessionLock, ALockFileThatCannotBeMadeIsReported) {
    const fs::path file = fs::temp_directory_path() / ("idletree-lock-file-" + std::to_string(getpid()));
    { std::FILE* f = std::fopen(file.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    const std::string why = SessionLock::Acquire(file);  // a file, not a directory
    EXPECT_NE(why.find("cannot make the lock file"), std::string::npos) << why;
    fs::remove(file);
}

}  // namespace
}  // namespace idletree
