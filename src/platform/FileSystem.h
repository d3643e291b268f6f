#pragma once
// The one place the game touches the disk. Every operation reports failure as a value; nothing
// here throws. Writes are atomic, so a failed write leaves the previous file as it was.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace idletree {

// Outcome of an operation that yields nothing.
struct FsStatus {
    bool ok = true;
    std::string error;  // names the path and the reason when !ok

    static FsStatus Ok() { return {}; }
    static FsStatus Fail(std::string message) { return {false, std::move(message)}; }
    explicit operator bool() const { return ok; }
};

// Outcome of an operation that yields a value.
template <class T>
struct FsResult {
    std::optional<T> value;
    std::string error;      // names the path and the reason when there is no value
    bool notFound = false;  // reads: the file does not exist (no error to report, a first start)

    static FsResult Of(T v) {
        FsResult r;
        r.value = std::move(v);
        return r;
    }
    static FsResult Fail(std::string message, bool missing = false) {
        FsResult r;
        r.error = std::move(message);
        r.notFound = missing;
        return r;
    }
    explicit operator bool() const { return value.has_value(); }
};

// A regular file as the system knows it: a write, a rename over it or a new link changes one of
// these, so an unchanged identity means unchanged content.
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct WriteOptions {
    // Keep the file being replaced as "<name>.bak" (hard link, or a copy where links fail).
    bool keepBackup = false;
};

class FileSystem {
public:
    // The steps a test can make fail. For the steps of an atomic write the path given to the
    // injector is the file being written (not its temporary name).
    enum class Op {
        Read,             // reading a file
        CreateTemp,       // creating the temporary file beside the target
        Write,            // writing the bytes into it
        Fsync,            // syncing it to the disk
        Backup,           // keeping the old file as .bak
        Rename,           // renaming it over the target
        SyncDirectory,    // syncing the directory after the rename
        CreateDirectory,  // creating a directory (the path is the directory asked for)
        Move,             // moving a file (the path is the source)
        Remove,           // deleting a file
    };
    // Returns true to make the operation fail as if the system had refused it.
    using FaultInjector = std::function<bool(Op, const std::filesystem::path&)>;

    // CI runs as root, where permissions cannot make writes fail; tests inject failures here.
    // An empty function removes the injector.
    static void SetFaultInjector(FaultInjector injector);
    static const char* OpName(Op op);

    // Whole-file reads. A missing file gives notFound (also when a directory on the way is a
    // plain file: the file cannot be there).
    static FsResult<std::string> ReadText(const std::filesystem::path& path);
    static FsResult<std::vector<std::uint8_t>> ReadBytes(const std::filesystem::path& path);

    // Replaces the file as a whole: temporary file in the same directory, write, fsync, rename
    // over the old file, fsync the directory. The directory must exist. On any failure before
    // the rename the old file and its backup are untouched and the temporary files are gone. With
    // keepBackup the backup is replaced only after the new file is in place, so a process killed
    // at any moment leaves a complete file and, once there was one, a complete backup. A failure
    // after the rename (keeping the backup, syncing the directory) is reported too, although the
    // new content is then in place.
    static FsStatus WriteAtomic(const std::filesystem::path& path, std::string_view data,
                                WriteOptions options = {});

    // Deletes the temporary files that WriteAtomic left beside path (or its backup, when given
    // the backup's path) in a process that was killed before its rename. Files of processes still
    // running are left alone, unless `alone` says that no other process writes there (the
    // caller holds the directory's session lock): a pid in a name may since belong to another
    // program. Returns how many were deleted.
    static int RemoveStaleTemporaries(const std::filesystem::path& path, bool alone = false);

    // Creates the directory and its missing parents. A plain file in the way is an error.
    static FsStatus CreateDirectories(const std::filesystem::path& path);

    // Renames without ever replacing an existing destination.
    static FsStatus Move(const std::filesystem::path& from, const std::filesystem::path& to);

    // Moves a file to "<name>.<tag>" beside it ("<name>.<tag>-2", … when taken) and returns
    // the new path.
    static FsResult<std::filesystem::path> MoveAside(const std::filesystem::path& path,
                                                     std::string_view tag);

    // Deletes a file; a missing file is not an error.
    static FsStatus Remove(const std::filesystem::path& path);

    static bool Exists(const std::filesystem::path& path);
    static bool IsDirectory(const std::filesystem::path& path);
    static bool IsRegularFile(const std::filesystem::path& path);
    // The identity of the regular file at path (links followed); none when there is none.
    static std::optional<FileIdentity> Identity(const std::filesystem::path& path);

    // "<name>.bak" beside the file.
    static std::filesystem::path BackupPath(const std::filesystem::path& path);

    // ${XDG_DATA_HOME:-~/.local/share}/idletree
    static std::filesystem::path DefaultDataDirectory();

    // The game clock's local date and time as "YYYYMMDD-HHMMSS", for names of files kept aside.
    static std::string FileStampNow();
};

// Installs a fault injector for the lifetime of the object (tests).
class ScopedFaultInjector {
public:
    explicit ScopedFaultInjector(FileSystem::FaultInjector injector) {
        FileSystem::SetFaultInjector(std::move(injector));
    }
    ~ScopedFaultInjector() { FileSystem::SetFaultInjector({}); }
    ScopedFaultInjector(const ScopedFaultInjector&) = delete;
    ScopedFaultInjector& operator=(const ScopedFaultInjector&) = delete;
};

}  // namespace idletree
