/*
 * Wraps POSIX file calls so that outcomes come back as values, with errors worded around the path
 * and the reason. A save writes, syncs and closes a temporary file in the target's directory, then
 * renames it over the target; the old content is staged beside the backup before that rename and
 * becomes the backup after it. Temporary names carry the process id, from which a later start
 * tells which leftovers it may delete. One process-wide fault injector is consulted along the way,
 * so tests can drive the failure branches.
 */
#include "platform/FileSystem.h"

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "platform/Clock.h"

namespace idletree {

namespace fs = std::filesystem;
using Op = FileSystem::Op;

namespace {

// Built on first use and returned by reference, so SetFaultInjector can assign to it. Access is
// not locked.
FileSystem::FaultInjector& Injector() {
    static FileSystem::FaultInjector injector;
    return injector;
}

// The emptiness test comes first because calling an empty std::function throws.
bool Injected(Op op, const fs::path& path) {
    const auto& injector = Injector();
    return injector && injector(op, path);
}

std::string Reason(int err) { return std::generic_category().message(err); }

// The operation's name in the message tells an injected failure from a real one, as in "injected
// failure (Fsync)".
std::string InjectedReason(Op op) { return fmt::format("injected failure ({})", FileSystem::OpName(op)); }

// `what` is a verb phrase that must read well before the quoted path: "move 'a' to" with path b
// gives "cannot move 'a' to 'b': the destination exists".
std::string Failure(std::string_view what, const fs::path& path, std::string_view reason) {
    return fmt::format("cannot {} '{}': {}", what, path.string(), reason);
}

// A signal can interrupt open before it finishes, which is no real failure. After any other error
// errno is left as open set it, for the caller to read. The mode matters only with O_CREAT.
int OpenRetrying(const char* path, int flags, mode_t mode = 0) {
    int fd;
    do {
        fd = ::open(path, flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// Closes a descriptor when it goes out of scope, unless it was closed by hand.
class Fd {
public:
    // Takes ownership. A negative value is allowed and never closed, so the result of a failed
    // open can be wrapped first and tested afterwards.
    explicit Fd(int fd) : m_fd(fd) {}
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    // A copy would close the same number twice, and by then the number could belong to another
    // open file.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return m_fd; }
    // The destructor drops close's result; callers that must know about a late write error use
    // this instead. The member is cleared even when close fails, because Linux has released the
    // descriptor by then.
    int Close() {
        const int rc = ::close(m_fd);
        m_fd = -1;
        return rc;
    }

private:
    int m_fd;
};

// Opens first and inspects the descriptor afterwards, so the type check and the reading concern
// the same file even if the name is changed in between. StageBackup also uses this for its copy.
FsResult<std::string> ReadAll(const fs::path& path) {
    using R = FsResult<std::string>;
    if (Injected(Op::Read, path)) return R::Fail(Failure("read", path, InjectedReason(Op::Read)));
    // Non-blocking so that a FIFO standing in for a save cannot hang the game; regular files
    // ignore the flag.
    Fd fd(OpenRetrying(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return R::Fail(Failure("read", path, "no such file"), true);
        // notFound stays false here: a file that exists but may not be opened must not look like a
        // first start.
        return R::Fail(Failure("read", path, Reason(err)));
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return R::Fail(Failure("read", path, Reason(errno)));
    // Opening a directory read-only succeeds, so it has to be recognised here.
    if (S_ISDIR(st.st_mode)) return R::Fail(Failure("read", path, "it is a directory"));
    if (!S_ISREG(st.st_mode)) return R::Fail(Failure("read", path, "it is not a regular file"));

    std::string data;
    // The size is only a hint for the allocation. The loop below runs until read returns 0, so a
    // file that changes length meanwhile is still read to its end.
    data.reserve(static_cast<std::size_t>(st.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) continue;
            return R::Fail(Failure("read", path, Reason(errno)));
        }
        if (n == 0) break;
        data.append(buffer, static_cast<std::size_t>(n));
    }
    return R::Of(std::move(data));
}

// write may accept fewer bytes than asked: if 4 of 10 are taken, p moves on by 4 and the loop goes
// round with 6 left. Empty data succeeds without a call, and err is set only on failure.
bool WriteAllTo(int fd, std::string_view data, int& err) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// rename(2) that never replaces the destination; returns 0 or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to) {
    // The kernel checks and renames in one step, so no file can appear at the destination in
    // between.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    const int err = errno;
    // Only these two values mean that the flag or the call is unsupported. Others, EEXIST among
    // them, are the real answer.
    if (err != EINVAL && err != ENOSYS) return err;
    // File systems without the flag: check first (single-threaded, so the gap is harmless).
    struct stat st {};
    // lstat does not follow links, so a dangling symbolic link also counts as an existing
    // destination.
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A fresh temporary name beside the file: ".<name>.tmp-<pid>-<n>". The pid lets a later start
// tell the leftovers of a killed process from the files of one still running.
fs::path TempName(const fs::path& dir, const std::string& name) {
    // The counter is shared by all targets in the process, so no name repeats soon: "save.txt" in
    // process 4242 gives ".save.txt.tmp-4242-0", then another target gets 1. A clash with an old
    // leftover is left to the callers, which try again.
    static unsigned counter = 0;
    return dir / fmt::format(".{}.tmp-{}-{}", name, static_cast<long>(::getpid()), counter++);
}

bool WriteAndSync(const fs::path& temp, std::string_view data, int& err);

// Puts the content of the file about to be replaced under a temporary name beside its backup.
// The backup itself is only replaced once the new file is in place, so that a failed or
// interrupted save never leaves the file without a good backup. A hard link costs nothing and
// never reads the old content; a copy serves where the file system has no links.
FsResult<fs::path> StageBackup(const fs::path& path) {
    using R = FsResult<fs::path>;
    // The staged file lies in the backup's own directory, because the later rename works only
    // within one file system.
    const fs::path bak = FileSystem::BackupPath(path);
    const fs::path dir = bak.has_parent_path() ? bak.parent_path() : fs::path(".");
    const std::string name = bak.filename().string();
    for (int attempt = 0; attempt < 100; ++attempt) {
        fs::path staged = TempName(dir, name);
        // link never replaces an existing name. The new name shares the old file's data, which
        // therefore survives when the save renames another file over the original name.
        if (::link(path.c_str(), staged.c_str()) == 0) return R::Of(std::move(staged));
        const int err = errno;
        if (err == EEXIST) continue;
        // These errors mean that a link cannot be made here, so copying is worth a try; any other
        // ends the backup.
        if (err != EPERM && err != EXDEV && err != EMLINK && err != ENOTSUP && err != EOPNOTSUPP &&
            err != ENOSYS) {
            return R::Fail(Failure("keep a backup of", path, Reason(err)));
        }
        // This read asks the injector about Op::Read too, so a save that has to copy can also fail
        // there.
        auto old = ReadAll(path);
        if (!old) return R::Fail(Failure("keep a backup of", path, old.error));
        int werr = 0;
        // The copy is synced because, once the new file is in place, it is the only holder of the
        // replaced content.
        if (!WriteAndSync(staged, *old.value, werr)) {
            ::unlink(staged.c_str());
            return R::Fail(Failure("keep a backup of", path, Reason(werr)));
        }
        return R::Of(std::move(staged));
    }
    return R::Fail(Failure("keep a backup of", path, "every temporary name is taken"));
}

// Creates temp (which must not exist), writes data into it and syncs it.
bool WriteAndSync(const fs::path& temp, std::string_view data, int& err) {
    Fd fd(OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
    if (fd.get() < 0) {
        err = errno;
        return false;
    }
    if (!WriteAllTo(fd.get(), data, err)) return false;
    // fsync needs the descriptor still open, so it comes first. Close is checked too, since some
    // file systems report write errors only then. errno is saved before the destructor can run
    // another close.
    if (::fsync(fd.get()) != 0 || fd.Close() != 0) {
        err = errno;
        return false;
    }
    return true;
}

// Syncing a file covers its content, not its name; the rename lasts through a power loss only once
// the directory is synced. The error is the bare reason, and WriteAtomic adds the path.
FsStatus SyncDirectory(const fs::path& dir) {
    Fd fd(OpenRetrying(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) return FsStatus::Fail(Reason(errno));
    // Some file systems cannot sync a directory; that is not a failed write.
    if (::fsync(fd.get()) != 0 && errno != EINVAL) return FsStatus::Fail(Reason(errno));
    return FsStatus::Ok();
}

}  // namespace

// Injectors do not nest: a new one replaces the old, and the end of a ScopedFaultInjector leaves
// none installed.
void FileSystem::SetFaultInjector(FaultInjector injector) { Injector() = std::move(injector); }

const char* FileSystem::OpName(Op op) {
    switch (op) {
        case Op::Read: return "Read";
        case Op::CreateTemp: return "CreateTemp";
        case Op::Write: return "Write";
        case Op::Fsync: return "Fsync";
        case Op::Backup: return "Backup";
        case Op::Rename: return "Rename";
        case Op::SyncDirectory: return "SyncDirectory";
        case Op::CreateDirectory: return "CreateDirectory";
        case Op::Move: return "Move";
        case Op::Remove: return "Remove";
    }
    return "?";
}

FsResult<std::string> FileSystem::ReadText(const fs::path& path) { return ReadAll(path); }

// Each char is converted to an unsigned byte, so -1 in a signed char becomes 255. The notFound
// flag is passed on with the error.
FsResult<std::vector<std::uint8_t>> FileSystem::ReadBytes(const fs::path& path) {
    auto text = ReadAll(path);
    if (!text) return FsResult<std::vector<std::uint8_t>>::Fail(std::move(text.error), text.notFound);
    const std::string& s = *text.value;
    return FsResult<std::vector<std::uint8_t>>::Of(std::vector<std::uint8_t>(s.begin(), s.end()));
}

FsStatus FileSystem::WriteAtomic(const fs::path& path, std::string_view data, WriteOptions options) {
    const std::string name = path.filename().string();
    // A path such as "saves/" has an empty file name, and the dot names are directories; none can
    // be the target of a rename.
    if (name.empty() || name == "." || name == "..") {
        return FsStatus::Fail(Failure("write", path, "the path names no file"));
    }
    // A bare file name has an empty parent path, which could not be opened for the directory sync.
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");

    if (Injected(Op::CreateTemp, path)) {
        return FsStatus::Fail(Failure("create a temporary file for", path, InjectedReason(Op::CreateTemp)));
    }
    fs::path temp;
    int fdValue = -1;
    // Only a taken name is worth another attempt. Nothing after the last open disturbs errno, so
    // the message below reports why it failed.
    for (int attempt = 0; attempt < 100 && fdValue < 0; ++attempt) {
        temp = TempName(dir, name);
        fdValue = OpenRetrying(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fdValue < 0 && errno != EEXIST) break;
    }
    if (fdValue < 0) return FsStatus::Fail(Failure("create a temporary file for", path, Reason(errno)));

    Fd fd(fdValue);
    // Until its rename has happened a temporary file is ours to delete.
    struct TempFile {
        // Empty until there is a file to guard, as for stagedBackup before StageBackup succeeds;
        // the destructor skips an empty path.
        fs::path path;
        // Set once the rename has consumed the temporary name, so that the destructor leaves it
        // alone.
        bool keep = false;
        ~TempFile() {
            if (!keep && !path.empty()) ::unlink(path.c_str());
        }
    } tempFile{temp}, stagedBackup{};

    int err = 0;
    // With 9 bytes of data, 4 are written. The early return then runs the same cleanup as a real
    // write error.
    if (Injected(Op::Write, path)) {
        // A disk that fills up part way: some bytes land in the temporary file, then the write fails.
        (void)WriteAllTo(fd.get(), data.substr(0, data.size() / 2), err);
        return FsStatus::Fail(Failure("write", path, InjectedReason(Op::Write)));
    }
    if (!WriteAllTo(fd.get(), data, err)) return FsStatus::Fail(Failure("write", path, Reason(err)));

    if (Injected(Op::Fsync, path)) return FsStatus::Fail(Failure("sync", path, InjectedReason(Op::Fsync)));
    // The content must reach the disk before the rename, or a crash could leave the target's name
    // on a file with missing data.
    if (::fsync(fd.get()) != 0) return FsStatus::Fail(Failure("sync", path, Reason(errno)));
    // Closed by hand so that an error at this point still prevents the replacement.
    if (fd.Close() != 0) return FsStatus::Fail(Failure("write", path, Reason(errno)));

    // A first save has nothing to keep. Staging must precede the rename below, after which the old
    // content has no name of its own.
    if (options.keepBackup && IsRegularFile(path)) {
        if (Injected(Op::Backup, path)) {
            return FsStatus::Fail(Failure("keep a backup of", path, InjectedReason(Op::Backup)));
        }
        auto staged = StageBackup(path);
        if (!staged) return FsStatus::Fail(std::move(staged.error));
        stagedBackup.path = std::move(*staged.value);
    }

    if (Injected(Op::Rename, path)) return FsStatus::Fail(Failure("replace", path, InjectedReason(Op::Rename)));
    // Other processes see either the old file or the new one. On failure the guards delete both
    // temporary names.
    if (::rename(temp.c_str(), path.c_str()) != 0) return FsStatus::Fail(Failure("replace", path, Reason(errno)));
    tempFile.keep = true;

    if (!stagedBackup.path.empty()) {
        const fs::path bak = BackupPath(path);
        if (::rename(stagedBackup.path.c_str(), bak.c_str()) != 0) {
            return FsStatus::Fail(Failure("keep a backup of", path,
                                          Reason(errno) + "; the new content is in place, the older backup stays"));
        }
        // rename(2) does nothing when both names are links to one file; the staged name then
        // still exists and is dropped by the guard.
        if (!FileSystem::Exists(stagedBackup.path)) stagedBackup.keep = true;
    }

    if (Injected(Op::SyncDirectory, path)) {
        return FsStatus::Fail(Failure("sync the directory of", path,
                                      InjectedReason(Op::SyncDirectory) + "; the new content is in place"));
    }
    // One sync covers both renames, since the backup lies in the same directory. Nothing is rolled
    // back if it fails.
    if (auto sync = SyncDirectory(dir); !sync) {
        return FsStatus::Fail(Failure("sync the directory of", path, sync.error + "; the new content is in place"));
    }
    return FsStatus::Ok();
}

int FileSystem::RemoveStaleTemporaries(const fs::path& path, bool alone) {
    // The prefix for "save.txt" is ".save.txt.tmp-", which does not match ".save.txt.bak.tmp-…";
    // leftovers of the backup need a call with the backup's path.
    const std::string prefix = "." + path.filename().string() + ".tmp-";
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
    std::error_code ec;
    fs::directory_iterator it(dir, ec);
    // A directory that is missing or cannot be listed counts as having nothing to delete.
    if (ec) return 0;
    int removed = 0;
    for (const auto& entry : it) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) != 0) continue;
        // ".<name>.tmp-<pid>-<n>": the file of a process that is still running is its own.
        const std::string_view rest = std::string_view(name).substr(prefix.size());
        long pid = 0;
        // From "4242-0" this reads 4242 and stops at the dash.
        const auto parsed = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        // Text without a number and numbers too large for a long are skipped. So are 0 and
        // negative values, which kill would take for process groups.
        if (parsed.ec != std::errc() || parsed.ptr == rest.data() || pid <= 0) continue;
        // Files of this very process are kept even when `alone` is set.
        if (pid == static_cast<long>(::getpid())) continue;
        // Signal 0 delivers nothing and only tests whether the process exists. EPERM means that it
        // does, under another user.
        if (!alone && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM)) continue;
        std::error_code type;
        if (!entry.is_regular_file(type)) continue;
        if (Injected(Op::Remove, entry.path())) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

FsStatus FileSystem::CreateDirectories(const fs::path& path) {
    if (Injected(Op::CreateDirectory, path)) {
        return FsStatus::Fail(Failure("create directory", path, InjectedReason(Op::CreateDirectory)));
    }
    if (IsDirectory(path)) return FsStatus::Ok();
    std::error_code ec;
    // The returned bool is ignored, because false also stands for a directory that already
    // existed; the check below decides.
    fs::create_directories(path, ec);
    if (!ec && IsDirectory(path)) return FsStatus::Ok();

    // Name the plain file that stands in the way, which is the usual cause.
    fs::path prefix;
    // For "a/b/c" this tests "a", "a/b" and "a/b/c" in turn and names the first that exists
    // without being a directory.
    for (const auto& part : path) {
        prefix /= part;
        std::error_code sec;
        const auto st = fs::status(prefix, sec);
        if (!sec && fs::exists(st) && !fs::is_directory(st)) {
            return FsStatus::Fail(
                Failure("create directory", path, fmt::format("'{}' is a file, not a directory", prefix.string())));
        }
    }
    return FsStatus::Fail(Failure("create directory", path, ec ? ec.message() : "it is not a directory"));
}

FsStatus FileSystem::Move(const fs::path& from, const fs::path& to) {
    const std::string what = fmt::format("move '{}' to", from.string());
    if (Injected(Op::Move, from)) return FsStatus::Fail(Failure(what, to, InjectedReason(Op::Move)));
    // This is a plain rename, so a move to another file system fails rather than turning into a
    // copy.
    const int err = RenameNoReplace(from, to);
    if (err == 0) return FsStatus::Ok();
    if (err == EEXIST) return FsStatus::Fail(Failure(what, to, "the destination exists"));
    return FsStatus::Fail(Failure(what, to, Reason(err)));
}

FsResult<fs::path> FileSystem::MoveAside(const fs::path& path, std::string_view tag) {
    using R = FsResult<fs::path>;
    if (Injected(Op::Move, path)) return R::Fail(Failure("move aside", path, InjectedReason(Op::Move)));
    const std::string base = path.string() + "." + std::string(tag);
    for (int n = 1; n <= 1000; ++n) {
        // With the tag "old", "save.txt" becomes "save.txt.old", then "save.txt.old-2", up to
        // "-1000". Each name is tried by renaming, so a taken one is never overwritten.
        fs::path target = n == 1 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, n));
        const int err = RenameNoReplace(path, target);
        if (err == 0) return R::Of(std::move(target));
        // Any other error would recur with every name, so the search stops.
        if (err != EEXIST) return R::Fail(Failure("move aside", path, Reason(err)));
    }
    return R::Fail(Failure("move aside", path, "every name for it is taken"));
}

FsStatus FileSystem::Remove(const fs::path& path) {
    if (Injected(Op::Remove, path)) return FsStatus::Fail(Failure("delete", path, InjectedReason(Op::Remove)));
    // errno is looked at only when unlink has failed. A directory is not deleted but reported as
    // an error.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return FsStatus::Ok();
    return FsStatus::Fail(Failure("delete", path, Reason(errno)));
}

// Like the two queries below, this answers false when the system reports an error, so false does
// not prove that the name is free. Links are followed.
bool FileSystem::Exists(const fs::path& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

bool FileSystem::IsDirectory(const fs::path& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

bool FileSystem::IsRegularFile(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

std::optional<FileIdentity> FileSystem::Identity(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    // Seconds and nanoseconds join into one number: 5 s and 20 ns give 5000000020. The change time
    // is kept as well because programs can set the modification time back.
    constexpr std::int64_t kNs = 1'000'000'000;
    return FileIdentity{
        .device = static_cast<std::uint64_t>(st.st_dev),
        .inode = static_cast<std::uint64_t>(st.st_ino),
        .size = static_cast<std::int64_t>(st.st_size),
        .modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * kNs + st.st_mtim.tv_nsec,
        .changedNs = static_cast<std::int64_t>(st.st_ctim.tv_sec) * kNs + st.st_ctim.tv_nsec,
    };
}

// Appends to the whole name instead of replacing the extension: "save.txt" gives "save.txt.bak".
fs::path FileSystem::BackupPath(const fs::path& path) { return fs::path(path.string() + ".bak"); }

fs::path FileSystem::DefaultDataDirectory() {
    // Relative values of XDG_DATA_HOME are to be ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        return fs::path(xdg) / "idletree";
    }
    fs::path home;
    if (const char* h = std::getenv("HOME"); h && *h) {
        home = h;
    } else {
        struct passwd pw {};
        struct passwd* found = nullptr;
        char buffer[4096];
        // The call returns 0 also when the user has no entry, hence the test of found. The
        // directory text lies in the local buffer and is copied into home before that goes away.
        if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
            home = found->pw_dir;
        }
    }
    return home / ".local" / "share" / "idletree";
}

// The fields run from year down to second, so names with this stamp sort by time.
std::string FileSystem::FileStampNow() { return Clock::Current().Now().ToString("yyyyMMdd-HHmmss"); }

}  // namespace idletree
