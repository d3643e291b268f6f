#include "persistence/FileManager.h"

#include <memory>

#include <fmt/format.h>

#include "platform/Log.h"

namespace idletree {

namespace {

std::unique_ptr<FileManager>& Slot() {
    static std::unique_ptr<FileManager> instance;
    return instance;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::string CorruptTag() { return "corrupt-" + FileSystem::FileStampNow(); }

}  // namespace

FileManager& FileManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<FileManager>();
    return *slot;
}

void FileManager::Drop() { Slot().reset(); }

std::string FileManager::DirectoryPart(const std::string& path) {
    auto cut = path.rfind('/');
    if (cut == std::string::npos) cut = path.rfind('\\');
    return cut == std::string::npos ? std::string() : path.substr(0, cut);
}

std::string FileManager::BackupPath(const std::string& path) { return FileSystem::BackupPath(path).string(); }

FsStatus FileManager::CheckFileSavePath(const std::string& path) {
    const std::string dir = DirectoryPart(path);
    if (dir.empty()) return FsStatus::Ok();
    // The directory is nearly always there: ask that first, so a save costs one lookup less.
    if (!FileSystem::IsDirectory(dir) && FileSystem::Exists(dir)) {
        // Whatever this file is, it is kept rather than deleted.
        auto aside = FileSystem::MoveAside(dir, CorruptTag());
        if (!aside) return FsStatus::Fail(fmt::format("a file stands where the directory should be: {}", aside.error));
        Log::Error("A file stood where the directory '{}' should be; kept as '{}'", dir, aside.value->string());
    }
    return FileSystem::CreateDirectories(dir);
}

FsStatus FileManager::SaveFile(const std::string& path, std::string_view content, bool /*needUtf8*/) {
    if (IsHeld(path)) {
        // A file that could not be read, nor set aside then, is set aside now if it can be, so
        // that saving resumes once the fault has gone; otherwise it stays as it is.
        if (m_heldByCaller.count(path) > 0) {
            return FsStatus::Fail(fmt::format("not writing '{}': it is kept as it is", path));
        }
        if (FileSystem::IsRegularFile(path)) {
            auto aside = FileSystem::MoveAside(path, CorruptTag());
            if (!aside) {
                return FsStatus::Fail(fmt::format("not writing '{}': it could not be read and is kept as it is ({})",
                                                  path, aside.error));
            }
            Log::Error("'{}', which could not be read, is kept as '{}'; saving it anew", path, aside.value->string());
        }
        Release(path);
    }
    // A backup that could not be read is left alone too.
    const bool keepBackup = m_held.empty() || !IsHeld(BackupPath(path));
    const WriteOptions options{.keepBackup = keepBackup};

    // The autosave writes every few seconds, and most records change far less often: the same
    // content again, where the file and its backup both hold it, would only cost two syncs.
    const auto last = m_written.find(path);
    const bool same = last != m_written.end() && last->second.content == content;
    // The file still there as the last write left it: a write now makes it the backup.
    const std::optional<FileIdentity> file = same ? FileSystem::Identity(path) : std::nullopt;
    const bool backupWillHold = file && file == last->second.file;
    if (backupWillHold && keepBackup && last->second.backup &&
        FileSystem::Identity(BackupPath(path)) == last->second.backup) {
        return FsStatus::Ok();
    }

    FsStatus written = WriteContent(path, content, options);
    if (!written || !keepBackup) {
        m_written.erase(path);
        return written;
    }
    Written& w = m_written[path];
    if (!same) w.content.assign(content);
    w.file = FileSystem::Identity(path);
    w.backup = backupWillHold ? FileSystem::Identity(BackupPath(path)) : std::nullopt;
    return written;
}

FsStatus FileManager::WriteContent(const std::string& path, std::string_view content, const WriteOptions& options) {
    // The autosave writes into the same directory every few seconds: once it has been prepared,
    // write straight away. Should that fail because the directory has gone (deleted, or a file
    // put in its place), nothing was touched; prepare it again and write as the first time did.
    const std::string dir = DirectoryPart(path);
    if (!dir.empty() && dir == m_preparedDirectory) {
        FsStatus written = FileSystem::WriteAtomic(path, content, options);
        if (written || FileSystem::IsDirectory(dir)) return written;
        m_preparedDirectory.clear();
    }
    if (auto prepared = CheckFileSavePath(path); !prepared) return prepared;
    m_preparedDirectory = dir;
    return FileSystem::WriteAtomic(path, content, options);
}

bool FileManager::IsFileExists(const std::string& path) const { return FileSystem::IsRegularFile(path); }

TextRead FileManager::ReadFileText(const std::string& path, bool /*isUTF8*/) {
    TextRead out;
    auto read = FileSystem::ReadText(path);
    if (read) {
        out.status = ReadStatus::Ok;
        out.text = std::move(*read.value);
        if (std::string_view(out.text).substr(0, kBom.size()) == kBom) out.text.erase(0, kBom.size());
        Release(path);
    } else if (read.notFound) {
        out.status = ReadStatus::Missing;
        Release(path);
    } else {
        out.status = ReadStatus::Failed;
        out.error = std::move(read.error);
        m_held.insert(path);
    }
    return out;
}

FsStatus FileManager::DelFile(const std::string& path) {
    if (!FileSystem::IsRegularFile(path)) return FsStatus::Ok();
    return FileSystem::Remove(path);
}

FsResult<std::string> FileManager::MoveAside(const std::string& path) {
    auto aside = FileSystem::MoveAside(path, CorruptTag());
    if (!aside) {
        m_held.insert(path);
        return FsResult<std::string>::Fail(std::move(aside.error));
    }
    Release(path);
    return FsResult<std::string>::Of(aside.value->string());
}

TextRead FileManager::ReadBackup(const std::string& path) { return ReadFileText(BackupPath(path)); }

}  // namespace idletree
