/*
 * Turns the two stored save texts into a single checksummed line and back, without decrypting them
 * for transport. Check is the gate: it parses the line, verifies its checksum and trial-loads both
 * records, and Import writes only what it has accepted. Import works as a transaction: it reads
 * the current files into memory, copies them to a backup directory, replaces them in turn, and
 * puts the memory copies back if a write fails. ExportGame and ImportGame wrap this for the live
 * process, where the models must be saved first and stopped from writing afterwards. Results
 * travel as TransferResult values, and a restart is passed on through one process-wide flag.
 */
#include "persistence/SaveTransfer.h"

#include <nettle/sha2.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "persistence/DataManagerPool.h"
#include "persistence/DesTool.h"
#include "persistence/GamePath.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentMgr.h"
#include "persistence/RecordJson.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace idletree {

namespace {

namespace fs = std::filesystem;

// The part of the prefix shared by all format numbers. Check tests it before the full prefix, so
// "IDLETREE-SAVE-2:..." is reported as a newer version rather than as text that is no save line.
constexpr std::string_view kFamily = "IDLETREE-SAVE-";
// Two digits per byte, so 16 digits carry the first 8 bytes of the digest. Checksum and Check both
// rely on this count.
constexpr std::size_t kChecksumDigits = 16;
constexpr std::size_t kKeySize = 8;

// Set by RequestRestart and cleared only by TakeRestartRequest; asking RestartRequested leaves it
// as it is.
bool g_restartRequested = false;

TransferResult Fail(TransferError error, std::string message) { return {error, std::move(message)}; }

// The digits must be uppercase: Check compares them with a line that Compact has already
// uppercased.
std::string Checksum(std::string_view text) {
    sha256_ctx ctx;
    sha256_init(&ctx);
    sha256_update(&ctx, text.size(), reinterpret_cast<const std::uint8_t*>(text.data()));
    std::array<std::uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&ctx, digest.size(), digest.data());
    std::string out;
    // The width of two keeps leading zeros, so a byte of 10 gives "0A" and the result always has
    // 16 digits.
    for (std::size_t i = 0; i < kChecksumDigits / 2; ++i) out += fmt::format("{:02X}", digest[i]);
    return out;
}

// A stored text as it goes into a line: no byte-order mark, no whitespace, uppercase digits.
std::string Compact(std::string_view text) {
    // The mark has to go first, since its three bytes are not whitespace and would otherwise stay
    // in front of the prefix or the first digit.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // The character functions are undefined for negative values, which a plain char above 127
        // may be.
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u)) continue;
        out += static_cast<char>(std::toupper(u));
    }
    return out;
}

// An empty text passes, so callers that need digits test for emptiness or length separately.
bool IsHex(std::string_view text) {
    for (const char c : text) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

enum class Kind { Global, Permanent };

const char* FileOf(Kind kind) { return kind == Kind::Global ? SaveTransfer::GlobalFile : SaveTransfer::PermanentFile; }

// The steps of the game's load, with an explicit key: decrypt, parse as the record, every amount
// text parses. Tells a text of another key (or not encrypted text of ours) from one that is not
// a record.
TransferResult LoadProblem(Kind kind, std::string_view stored, const std::string& key) {
    // Reached from Check only after the checksum has matched, so text that fails here was most
    // likely intact when the line was made. That is why output that is not JSON also counts as
    // another key rather than as damage.
    const DesResult plain = DesTool::DecryptString(stored, key);
    if (!plain || !nlohmann::json::accept(*plain.text)) {
        return Fail(TransferError::OtherKey,
                    fmt::format("it was made with another save key: its {} part cannot be decrypted with this one",
                                FileOf(kind)));
    }
    try {
        // Two kinds of refusal meet here: an amount that does not parse comes back as a value,
        // while a field of the wrong type is thrown. Both end as NotARecord.
        std::optional<std::string> bad;
        if (kind == Kind::Global) bad = FindUnparsableAmount(GlobalDataFromJsonText(*plain.text));
        else bad = FindUnparsableAmount(PermanentDataFromJsonText(*plain.text));
        if (bad) return Fail(TransferError::NotARecord, fmt::format("the {} part does not load: {}", FileOf(kind), *bad));
    } catch (const RecordJsonError& e) {
        return Fail(TransferError::NotARecord, fmt::format("the {} part does not load: {}", FileOf(kind), e.what()));
    }
    return {};
}

// The same steps for a save file, which has no checksum: a text that decrypts with the key but is
// not a record is damaged, and one that does not decrypt may be either.
std::optional<std::string> FileProblem(Kind kind, std::string_view stored, const std::string& key) {
    const DesResult plain = DesTool::DecryptString(stored, key);
    if (!plain) {
        // Some failures cannot be explained by a different key; for those the message says
        // outright that the file is damaged.
        if (!plain.otherKeyPossible) return fmt::format("it is damaged: {}", plain.error);
        return fmt::format("it does not decrypt with this save key ({}): it is damaged or was made with another key",
                           plain.error);
    }
    if (!nlohmann::json::accept(*plain.text)) return std::string("it decrypts with this save key but is not a record");
    try {
        std::optional<std::string> bad;
        if (kind == Kind::Global) bad = FindUnparsableAmount(GlobalDataFromJsonText(*plain.text));
        else bad = FindUnparsableAmount(PermanentDataFromJsonText(*plain.text));
        if (bad) return fmt::format("its record does not load: {}", *bad);
    } catch (const RecordJsonError& e) {
        return fmt::format("its record does not load: {}", e.what());
    }
    return std::nullopt;
}

// Tested before any decryption in Export and Check, so a key of the wrong length gets its own
// error instead of looking like another key.
bool KeyUsable(const std::string& key) { return key.size() == kKeySize; }

const TransferResult kKeyProblem{TransferError::KeyLength, "the save key is not 8 bytes long"};

// What one file and its backup hold before an import, to put them back if it fails.
struct Snapshot {
    fs::path path;
    std::optional<std::string> main, backup;
};

// A missing file is a valid state and gives nullopt with error untouched; any other failure gives
// nullopt and fills error. Callers must look at error to tell the two apart.
std::optional<std::string> ReadForSnapshot(const fs::path& path, std::string& error) {
    auto read = FileSystem::ReadText(path);
    if (read) return std::move(*read.value);
    if (!read.notFound) error = read.error;
    return std::nullopt;
}

// Puts a file back as it was, touching it only when it changed: the disk that refused the import
// may refuse this too.
FsStatus Restore(const fs::path& path, const std::optional<std::string>& content) {
    auto now = FileSystem::ReadText(path);
    // Already as it was means the same content, or absent both then and now. A file that exists
    // but cannot be read matches neither case and is written or removed below.
    if (now ? content && *now.value == *content : now.notFound && !content) return FsStatus::Ok();
    if (content) return FileSystem::WriteAtomic(path, *content);
    // The file did not exist before the import, so putting it back means deleting it.
    return FileSystem::Remove(path);
}

// A fresh "backup-<stamp>" directory beside the files (a suffix when one of that second exists).
FsResult<fs::path> MakeBackupDirectory(const fs::path& saveDirectory) {
    const std::string base = "backup-" + FileSystem::FileStampNow();
    // The first try has the bare name, later ones end in "-2" up to "-99"; after that the import
    // is refused rather than mixed into an older backup.
    for (int n = 1; n < 100; ++n) {
        const fs::path dir = saveDirectory / (n == 1 ? base : fmt::format("{}-{}", base, n));
        if (FileSystem::Exists(dir)) continue;
        if (const FsStatus made = FileSystem::CreateDirectories(dir); !made) return FsResult<fs::path>::Fail(made.error);
        return FsResult<fs::path>::Of(dir);
    }
    return FsResult<fs::path>::Fail(fmt::format("no free backup name under '{}'", saveDirectory.string()));
}

}  // namespace

// ---- export --------------------------------------------------------------------------------------

ExportResult SaveTransfer::Export(const fs::path& saveDirectory, const std::string& key) {
    ExportResult result;
    if (!KeyUsable(key)) {
        // Assigns only the base part of the result, so the error is set while the line stays
        // empty.
        static_cast<TransferResult&>(result) = kKeyProblem;
        return result;
    }
    std::string parts[2];
    for (const Kind kind : {Kind::Global, Kind::Permanent}) {
        const fs::path path = saveDirectory / FileOf(kind);
        fs::path from = path;
        auto read = FileSystem::ReadText(path);
        // Only a missing file falls back to its backup. One that exists but cannot be read or
        // decrypted is reported, so an older save is not exported silently in its place.
        if (!read && read.notFound) {
            from = FileSystem::BackupPath(path);
            read = FileSystem::ReadText(from);
        }
        if (!read) {
            // At this point the last read decides: NoSave means that the file and its backup are
            // both absent, though the message names the main file.
            static_cast<TransferResult&>(result) =
                read.notFound ? Fail(TransferError::NoSave, fmt::format("there is no save to export: '{}' is missing",
                                                                        path.string()))
                              : Fail(TransferError::DamagedSave, read.error);
            return result;
        }
        // Compacted before the check, so the text that is checked is exactly the text that goes
        // into the line.
        std::string stored = Compact(*read.value);
        if (const auto problem = FileProblem(kind, stored, key)) {
            static_cast<TransferResult&>(result) =
                Fail(TransferError::DamagedSave, fmt::format("'{}' cannot be exported: {}", from.string(), *problem));
            return result;
        }
        parts[kind == Kind::Global ? 0 : 1] = std::move(stored);
    }
    result.line = MakeLine(parts[0], parts[1]);
    return result;
}

std::string SaveTransfer::MakeLine(std::string_view global, std::string_view permanent) {
    // The checksum covers the prefix and the separating dot as well as both texts, so a changed
    // format number is caught too.
    std::string body = fmt::format("{}{}.{}", Prefix, global, permanent);
    return body + "." + Checksum(body);
}

// ---- check ---------------------------------------------------------------------------------------

TransferResult SaveTransfer::Check(std::string_view text, const std::string& key, SaveLineRecords* records) {
    const std::string line = Compact(text);
    // Compact uppercased the prefix too; compare without changing what is shown.
    if (line.empty()) return Fail(TransferError::NotASaveLine, "the text is empty");
    // The order of the tests decides the error: wrong family first, then unknown format, then
    // missing parts, then checksum, and only then the key and the records.
    if (!line.starts_with(kFamily)) return Fail(TransferError::NotASaveLine, "the text is not a save line");
    if (!line.starts_with(Prefix)) {
        return Fail(TransferError::NewerVersion, "the save line is of a format this version does not know");
    }
    // Split from the end. With "IDLETREE-SAVE-1:AB.CD." and 16 digits, last is 21 and middle is
    // 18, so the global text is the 2 characters from 16 and the permanent text the 2 from 19.
    const std::size_t last = line.rfind('.');
    const std::size_t middle = last == std::string::npos ? last : line.rfind('.', last - 1);
    if (last == std::string::npos || middle == std::string::npos || middle < Prefix.size()) {
        return Fail(TransferError::Damaged, "the save line is incomplete: a part is missing");
    }
    const std::string_view body(line.data(), last);
    const std::string_view sum = std::string_view(line).substr(last + 1);
    if (sum.size() != kChecksumDigits || !IsHex(sum) || sum != Checksum(body)) {
        return Fail(TransferError::Damaged, "the save line is damaged or incomplete: its checksum does not match");
    }
    SaveLineRecords got;
    got.global = line.substr(Prefix.size(), middle - Prefix.size());
    got.permanent = line.substr(middle + 1, last - middle - 1);
    // A matching checksum only shows that the line is as it was made, and MakeLine accepts any
    // texts, so the parts still need their own test.
    if (got.global.empty() || got.permanent.empty() || !IsHex(got.global) || !IsHex(got.permanent)) {
        return Fail(TransferError::Damaged, "the save line is malformed: a record is not hexadecimal digits");
    }
    // Comes after the checks of form, so a damaged line is reported as damaged even when the key
    // is unusable.
    if (!KeyUsable(key)) return kKeyProblem;
    if (TransferResult problem = LoadProblem(Kind::Global, got.global, key); !problem) return problem;
    if (TransferResult problem = LoadProblem(Kind::Permanent, got.permanent, key); !problem) return problem;
    // The caller's records are touched only here, after both have loaded; on failure they keep
    // what they held.
    if (records) *records = std::move(got);
    return {};
}

// ---- import --------------------------------------------------------------------------------------

ImportResult SaveTransfer::Import(std::string_view line, const fs::path& saveDirectory, const std::string& key) {
    ImportResult result;
    // Replaces only the error and message, so a backupDirectory already set in the result still
    // reaches the caller.
    auto fail = [&result](TransferResult r) {
        static_cast<TransferResult&>(result) = std::move(r);
        return result;
    };
    SaveLineRecords records;
    if (TransferResult checked = Check(line, key, &records); !checked) return fail(std::move(checked));

    // What is there now, read whole before anything is written.
    std::vector<Snapshot> snapshots;
    // Global goes first here and in the array of texts below; the write loop pairs the two by
    // index.
    for (const Kind kind : {Kind::Global, Kind::Permanent}) {
        Snapshot s;
        s.path = saveDirectory / FileOf(kind);
        std::string error;
        s.main = ReadForSnapshot(s.path, error);
        // Skipped when the main file failed to read, so that the first error is the one reported.
        if (error.empty()) s.backup = ReadForSnapshot(FileSystem::BackupPath(s.path), error);
        if (!error.empty()) {
            return fail(Fail(TransferError::ReadFailed,
                             fmt::format("the current save cannot be read, so it cannot be backed up: {}", error)));
        }
        snapshots.push_back(std::move(s));
    }

    // The backup directory is made inside this one, so it must exist first.
    if (const FsStatus made = FileSystem::CreateDirectories(saveDirectory); !made) {
        return fail(Fail(TransferError::WriteFailed, made.error));
    }
    bool anything = false;
    for (const Snapshot& s : snapshots) anything = anything || s.main || s.backup;
    // With no files or backups present there is nothing to copy, and backupDirectory stays empty.
    if (anything) {
        auto dir = MakeBackupDirectory(saveDirectory);
        if (!dir) return fail(Fail(TransferError::BackupFailed, "the backup could not be made: " + dir.error));
        for (const Snapshot& s : snapshots) {
            for (const auto& [content, name] : {std::pair{&s.main, s.path.filename()},
                                                std::pair{&s.backup, FileSystem::BackupPath(s.path).filename()}}) {
                // Files that were absent are left out of the copy; the others keep their own
                // names, backups included.
                if (!*content) continue;
                if (const FsStatus copied = FileSystem::WriteAtomic(*dir.value / name, **content); !copied) {
                    return fail(Fail(TransferError::BackupFailed, "the backup could not be made: " + copied.error));
                }
            }
        }
        // Set only once all copies are written, so a path in the result means a complete backup.
        result.backupDirectory = *dir.value;
    }

    const std::string* texts[2] = {&records.global, &records.permanent};
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        // The texts are still encrypted as they were in the line, so they are written as they
        // stand.
        const FsStatus written = FileManager::Instance().SaveFile(snapshots[i].path.string(), *texts[i]);
        if (written) continue;
        // Put back what this import already replaced (a write that failed after its rename has
        // replaced its file too).
        std::string restoreErrors;
        // Includes the file that failed. If the second write fails, i is 1 and both files and both
        // backups are restored, four paths in all. A failed restore is noted and the loop goes on,
        // to save as much as possible.
        for (std::size_t j = 0; j <= i; ++j) {
            for (const auto& [path, content] :
                 {std::pair{snapshots[j].path, &snapshots[j].main},
                  std::pair{FileSystem::BackupPath(snapshots[j].path), &snapshots[j].backup}}) {
                if (const FsStatus back = Restore(path, *content); !back) restoreErrors += "; " + back.error;
            }
        }
        if (restoreErrors.empty() && !result.backupDirectory.empty()) {
            // Nothing changed after all: the copy would only be clutter.
            std::error_code ec;
            // The error_code form does not throw on a filesystem error; a leftover copy does no
            // harm and must not hide the write error reported below.
            fs::remove_all(result.backupDirectory, ec);
            result.backupDirectory.clear();
        }
        TransferResult r = Fail(TransferError::WriteFailed, "the save could not be written: " + written.error);
        if (!restoreErrors.empty()) {
            // The backup directory is kept in this case, because it may hold the only good copy of
            // the previous save.
            r.message += fmt::format("; putting the files back failed too{} - the previous save is in '{}'",
                                     restoreErrors, result.backupDirectory.string());
        }
        return fail(std::move(r));
    }
    return result;
}

// ---- in the running game -------------------------------------------------------------------------

fs::path SaveTransfer::GameSaveDirectory() { return fs::path(GamePath::Instance().MineGameDataPath()); }

fs::path SaveTransfer::GameExportFile() { return GamePath::DataDirectory() / "export" / "idletree-save.txt"; }

ExportResult SaveTransfer::ExportGame() {
    // The files lag the game by up to one autosave.
    DataManagerPool::Instance().SaveData();
    return Export(GameSaveDirectory(), DesTool::CurrentKey());
}

namespace {

// The game's own load, on models that are not the game's: what the restart will do with the
// files.
struct GlobalProbe : GlobalMgr {
    using GlobalMgr::LoadStoredText;
};
// The using-declaration makes the inherited loader callable from ImportGame.
struct PermanentProbe : PermanentMgr {
    using PermanentMgr::LoadStoredText;
};

}  // namespace

ImportResult SaveTransfer::ImportGame(std::string_view line) {
    ImportResult result;
    const std::string key = DesTool::CurrentKey();
    SaveLineRecords records;
    if (TransferResult checked = Check(line, key, &records); !checked) {
        static_cast<TransferResult&>(result) = std::move(checked);
        return result;
    }
    // Temporary models take the trial load, so a line that fails it leaves the running game's
    // models unchanged. They are discarded when the function returns.
    GlobalProbe global;
    PermanentProbe permanent;
    std::optional<std::string> problem = global.LoadStoredText(records.global);
    if (!problem) problem = permanent.LoadStoredText(records.permanent);
    if (problem) {
        static_cast<TransferResult&>(result) = Fail(TransferError::NotARecord, *problem);
        return result;
    }

    DataManagerPool& pool = DataManagerPool::Instance();
    // Must come after the checks and before Import: a refused line then causes no save, and
    // Import's snapshot includes the latest progress.
    pool.SaveData();
    // Runs Check again on the same line and key, since Import does not depend on its caller having
    // done so.
    result = Import(line, GameSaveDirectory(), key);
    if (!result) {
        Log::Error("[SaveTransfer] import refused: {}", result.message);
        return result;
    }
    // From here the running game must not write: the next start reads the imported files.
    for (DataManagerBase* model : {static_cast<DataManagerBase*>(pool.GetModel<GlobalMgr>()),
                                   static_cast<DataManagerBase*>(pool.GetModel<PermanentMgr>())}) {
        // Done only after success; after a failed import the game goes on saving as before.
        if (model) model->RefreshLocalData = false;
    }
    Log::Info("[SaveTransfer] imported a save; the previous files are in '{}'", result.backupDirectory.string());
    RequestRestart();
    return result;
}

void SaveTransfer::RequestRestart() { g_restartRequested = true; }

bool SaveTransfer::RestartRequested() { return g_restartRequested; }

// Reads and clears in one step, so one request leads to one restart even if the host asks again.
bool SaveTransfer::TakeRestartRequest() { return std::exchange(g_restartRequested, false); }

SaveTransfer::KeyCheck SaveTransfer::CheckKey(const fs::path& dataDirectory, const std::string& key) {
    KeyCheck check;
    const fs::path saves = dataDirectory / "LocalFile" / "dataFile";
    for (const char* name : {GlobalFile, PermanentFile}) {
        for (const fs::path& file : {saves / name, FileSystem::BackupPath(saves / name)}) {
            const auto text = FileSystem::ReadText(file);
            // Files that are missing or cannot be read are not counted, so they affect neither the
            // total nor the verdict on the key.
            if (!text) continue;
            ++check.present;
            const DesResult plain = DesTool::DecryptString(*text.value, key);
            // Only failures that another key could explain are listed. A plainly damaged file
            // still counts as present, which is enough to make AllOtherKey false.
            if (!plain && plain.otherKeyPossible) check.otherKey.push_back(file.string());
        }
    }
    return check;
}

std::string SaveTransfer::KeyRefusal(const fs::path& dir, const DesTool::KeyInForce& key) {
    const KeyCheck check = CheckKey(dir, key.key);
    // One such file is enough here, because the unreadable settings already make the key doubtful.
    // Without a settings problem all files present must fail: 3 of 4 gives no refusal, 4 of 4
    // does.
    if (!key.settingsProblem.empty() && !check.otherKey.empty()) {
        // Settings the game cannot read leave it the built-in key: saves made with the key they
        // held would be set aside as damaged and a new game saved over them.
        return fmt::format("the settings '{}' cannot be used ({}), and the save '{}' does not open with the built-in "
                           "key the game would use instead",
                           (dir / SettingsStore::FileName).string(), key.settingsProblem, check.otherKey.front());
    }
    if (check.AllOtherKey()) {
        // A key forgotten (an environment variable not set this time, settings deleted): every
        // file would be set aside as damaged and a new game saved over them.
        return fmt::format("no save file in '{}' opens with the save key from {} ({}): they were made with another "
                           "key, or are all damaged",
                           (dir / "LocalFile" / "dataFile").string(), key.source, fmt::join(check.otherKey, ", "));
    }
    // Also reached when there are no save files, so a first start with any key is not refused.
    return {};
}

}  // namespace idletree
