/*
 * Keeps two processes from using one data directory by holding an exclusive flock on a file inside
 * it. Acquire creates that file when needed, while AcquireIfLocked takes the lock just when the
 * file exists. Both return an empty string on success and a message otherwise, and locks taken are
 * recorded in a table that HeldOver searches.
 */
#include "platform/SessionLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>
#include <system_error>

#include <fmt/format.h>

namespace idletree {

namespace fs = std::filesystem;

namespace {

// The locks this process holds, by directory; their descriptors stay open until it ends. A
// forked child inherits the table but not the locks' ownership: it finds the holder's pid.
struct Holding {
    int fd;
    pid_t pid;
};

std::map<fs::path, Holding>& Held() {
    static std::map<fs::path, Holding> held;
    return held;
}

// Makes different spellings of one directory share a table entry; if resolving fails, the path is
// just tidied lexically.
fs::path Key(const fs::path& dir) {
    std::error_code ec;
    fs::path key = fs::weakly_canonical(fs::absolute(dir, ec), ec);
    return ec ? dir.lexically_normal() : key;
}

}  // namespace

fs::path SessionLock::LockFile(const fs::path& dataDirectory) { return dataDirectory / "LocalFile" / "session.lock"; }

bool SessionLock::HeldOver(const fs::path& path) {
    const fs::path target = Key(path);
    for (const auto& [dir, holding] : Held()) {
        if (holding.pid != ::getpid()) continue;
        // Compares whole path components: a lock on /a/data covers /a/data and /a/data/x but not
        // /a/data2.
        const auto [end, rest] = std::mismatch(dir.begin(), dir.end(), target.begin(), target.end());
        if (end == dir.end()) return true;
    }
    return false;
}

std::string SessionLock::Acquire(const fs::path& dataDirectory) { return Take(dataDirectory, true); }

std::string SessionLock::AcquireIfLocked(const fs::path& dataDirectory) { return Take(dataDirectory, false); }

std::string SessionLock::Take(const fs::path& dataDirectory, bool makeFile) {
    const fs::path key = Key(dataDirectory);
    // A second open in this process would conflict with its own flock, so a directory already held
    // counts as success.
    if (const auto it = Held().find(key); it != Held().end() && it->second.pid == ::getpid()) return {};
    const fs::path file = LockFile(dataDirectory);
    std::error_code ec;
    // Success here means no lock was taken, and none is recorded.
    if (!makeFile && !fs::exists(file, ec)) return {};
    if (makeFile) fs::create_directories(file.parent_path(), ec);
    const int fd = ::open(file.c_str(), O_RDWR | (makeFile ? O_CREAT : 0) | O_CLOEXEC, 0644);
    if (fd < 0) return fmt::format("cannot make the lock file '{}': {}", file.string(), std::strerror(errno));
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved first, as close may overwrite errno.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return fmt::format("another Idle Tree session is using the data directory '{}': close it first "
                               "(two sessions would save over each other's progress)",
                               dataDirectory.string());
        }
        return fmt::format("cannot lock '{}': {}", file.string(), std::strerror(error));
    }
    Held()[key] = {fd, ::getpid()};
    return {};
}

}  // namespace idletree
