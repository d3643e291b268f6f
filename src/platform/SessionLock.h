#pragma once
// One game at a time on a data directory: a second session on the same saves would write over
// the first one's progress at its next save, and neither would know.
#include <filesystem>
#include <string>

namespace idletree {

class SessionLock {
public:
    // Takes the data directory's lock (the file LocalFile/session.lock, locked with flock) for the
    // rest of the process; taking it again for the same directory is a no-op. The system drops
    // the lock when the process ends, however it ends. Returns an empty text once it is held, else
    // why not: another process holds it, or the lock file cannot be made.
    static std::string Acquire(const std::filesystem::path& dataDirectory);
    // The same for a tool that must not write under a running game but leaves no file behind: a
    // directory without a lock file has had no game running on it, and the call makes none.
    static std::string AcquireIfLocked(const std::filesystem::path& dataDirectory);

    // Whether this process holds the lock of a data directory that contains `path`: then no
    // other game or save tool writes there.
    static bool HeldOver(const std::filesystem::path& path);

    // The lock file of a data directory.
    static std::filesystem::path LockFile(const std::filesystem::path& dataDirectory);

private:
    static std::string Take(const std::filesystem::path& dataDirectory, bool makeFile);
};

}  // namespace idletree
