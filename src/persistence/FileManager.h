#pragma once
// Whole-file text access for the save files, on top of FileSystem. Paths are texts as GamePath
// gives them. A file that could not be read is never overwritten: writes to it are refused until
// it has been moved aside or read successfully.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/FileSystem.h"

namespace idletree {

enum class ReadStatus {
    Ok,       // the text was read
    Missing,  // no such file: a first start
    Failed,   // the file is there but could not be read; see error
};

struct TextRead {
    ReadStatus status = ReadStatus::Missing;
    std::string text;   // empty unless Ok
    std::string error;  // set when Failed
    bool ok() const { return status == ReadStatus::Ok; }
};

class FileManager {
public:
    // The single file manager, created on first use.
    static FileManager& Instance();
    // Forgets it (process-state reset).
    static void Drop();

    // Prepares the directory, then replaces the file atomically, keeping the previous file as
    // "<path>.bak". needUtf8 changes nothing: texts are UTF-8 and so is the platform's default
    // encoding, and no byte-order mark is written either way. Content that the file and its
    // backup both hold already, as this manager's last two writes left them, is not written
    // again: that would leave the same bytes in both.
    FsStatus SaveFile(const std::string& path, std::string_view content, bool needUtf8 = false);

    // Makes sure the directory part of path (before its last "/", else before its last "\\") is
    // a directory: a plain file of that name is moved aside as "<name>.corrupt-<stamp>", a
    // missing directory is created. A path with neither separator needs nothing.
    FsStatus CheckFileSavePath(const std::string& path);

    // Whether a regular file is there.
    bool IsFileExists(const std::string& path) const;

    // The whole text of the file, a leading UTF-8 byte-order mark skipped. isUTF8 changes
    // nothing (see SaveFile).
    TextRead ReadFileText(const std::string& path, bool isUTF8 = false);

    // Deletes the file when it exists.
    FsStatus DelFile(const std::string& path);

    // Moves a file that could not be read or understood to "<path>.corrupt-<stamp>" and returns
    // that path; writes to path are allowed again afterwards. When the move fails the file stays
    // protected from writes.
    FsResult<std::string> MoveAside(const std::string& path);

    // The text of "<path>.bak", read like ReadFileText.
    TextRead ReadBackup(const std::string& path);

    // Protects a file the caller must leave as it is (the save key in force cannot be used), so
    // that no save overwrites it or sets it aside.
    void HoldFile(const std::string& path) {
        m_held.insert(path);
        m_heldByCaller.insert(path);
    }
    // Whether saves leave the file alone: held by the caller, or it could not be read or set
    // aside. The latter is set aside at the next save of it when that has become possible.
    bool IsHeld(const std::string& path) const { return m_held.count(path) > 0; }

    static std::string BackupPath(const std::string& path);
    // The directory part used by CheckFileSavePath, "" when there is none.
    static std::string DirectoryPart(const std::string& path);

private:
    std::set<std::string> m_held;
    std::set<std::string> m_heldByCaller;
    void Release(const std::string& path) {
        m_held.erase(path);
        m_heldByCaller.erase(path);
    }
    // The directory the last save prepared with CheckFileSavePath.
    std::string m_preparedDirectory;

    // What the last write of a path left: its content and the file's identity after it, and the
    // backup's identity when the backup holds that content too.
    struct Written {
        std::string content;
        std::optional<FileIdentity> file;
        std::optional<FileIdentity> backup;
    };
    std::map<std::string, Written, std::less<>> m_written;
    FsStatus WriteContent(const std::string& path, std::string_view content, const WriteOptions& options);
};

}  // namespace idletree
