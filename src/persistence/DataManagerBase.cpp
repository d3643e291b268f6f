/*
 * Brings a manager's stored text into memory at start and prepares the text to be written back.
 * UpdataData tries the save file, then its backup, then the defaults, and LoadStoredText judges
 * each text, answering with a problem or with nothing when it loaded. A file that cannot be used
 * is moved aside where possible, and a notice is queued for the player. The save hook and the
 * notices are shared by all managers, while the encrypted text is cached in each one.
 */
#include "persistence/DataManagerBase.h"

#include <stdexcept>
#include <utility>

#include "persistence/DataManagerPool.h"
#include "persistence/DesTool.h"
#include "persistence/FileManager.h"
#include "platform/FileSystem.h"
#include "platform/Log.h"
#include "platform/SessionLock.h"

namespace idletree {

namespace {

DataManagerBase::SaveHook& Hook() {
    static DataManagerBase::SaveHook hook;
    return hook;
}

std::vector<DataManagerBase::LoadNotice>& Notices() {
    static std::vector<DataManagerBase::LoadNotice> notices;
    return notices;
}

}  // namespace

void DataManagerBase::SetSaveHook(SaveHook hook) { Hook() = std::move(hook); }

// Leaves the shared list empty, so each notice is handed out once.
std::vector<DataManagerBase::LoadNotice> DataManagerBase::TakeLoadNotices() { return std::exchange(Notices(), {}); }

void DataManagerBase::ClearLoadNotices() { Notices().clear(); }

void DataManagerBase::RunSaveHook() const {
    if (Hook()) Hook()(DataKey());
}

const std::string& DataManagerBase::StoredText(std::string& json) {
    std::string key = DesTool::CurrentKey();
    // Encryption is skipped while both the key and the plain text match the last call, so a
    // changed key forces a new text even for unchanged data.
    if (m_storedValid && key == m_storedKey && json == m_storedPlain) return m_stored;
    // Cleared before encrypting, so a failure that throws below cannot leave the old text marked
    // as current.
    m_storedValid = false;
    DesResult encrypted = DesTool::EncryptString(json, key);
    if (!encrypted) throw std::runtime_error(encrypted.error);
    m_stored = std::move(*encrypted.text);
    // The swap avoids a copy but leaves the caller's string holding the previous plain text, so it
    // must not be read as the current data afterwards. On a cache hit the string is untouched.
    m_storedPlain.swap(json);
    m_storedKey = std::move(key);
    m_storedValid = true;
    return m_stored;
}

void DataManagerBase::SaveLocalData(const std::string& text) {
    // With the flag off the save is dropped without an error.
    if (!RefreshLocalData) return;
    DataManagerHelper::SaveData(DataKey(), text, AutoSyn);
}

std::string DataManagerBase::ReadLocalData() { return DataManagerHelper::ReadData(DataKey(), AutoSyn); }

void DataManagerBase::UpdateDataCallBack(const std::string& text) {
    if (text.empty()) {
        LoadDefaults();
        return;
    }
    if (auto problem = LoadStoredText(text)) {
        Log::Error("[{}] the stored text cannot be used ({}); starting from the defaults", DataKey(), *problem);
        LoadDefaults();
    }
}

// An empty optional means the text was accepted, so a manager that does not override this takes
// any text as loaded.
std::optional<std::string> DataManagerBase::LoadStoredText(const std::string&) { return std::nullopt; }

void DataManagerBase::SynServerTime(std::int64_t) {}

// Returns the new name, or an empty string if the file could not be moved; UpdataData relies on
// that difference.
std::string DataManagerBase::KeepAside(const std::string& path) {
    auto aside = FileManager::Instance().MoveAside(path);
    if (aside) {
        Log::Error("[{}] kept '{}' as '{}'", DataKey(), path, *aside.value);
        return *aside.value;
    }
    Log::Error("[{}] could not keep '{}' aside ({}); it will not be overwritten", DataKey(), path, aside.error);
    return {};
}

bool DataManagerBase::TryBackup(const std::string& path, std::string& keptAs) {
    FileManager& files = FileManager::Instance();
    const std::string backup = FileManager::BackupPath(path);
    TextRead read = files.ReadBackup(path);
    // A backup that does not exist is no damage, so keptAs stays as it was and adds nothing to the
    // notice.
    if (read.status == ReadStatus::Missing) {
        Log::Error("[{}] there is no backup '{}'", DataKey(), backup);
        return false;
    }
    std::string problem;
    if (read.ok()) {
        auto loaded = LoadStoredText(read.text);
        if (!loaded) {
            Log::Error("[{}] loaded the backup '{}'", DataKey(), backup);
            return true;
        }
        problem = std::move(*loaded);
    } else {
        problem = std::move(read.error);
    }
    Log::Error("[{}] the backup '{}' cannot be used: {}", DataKey(), backup, problem);
    keptAs = KeepAside(backup);
    return false;
}

void DataManagerBase::UpdataData(bool) {
    FileManager& files = FileManager::Instance();
    const std::string path = DataManagerHelper::FilePath(DataKey(), AutoSyn);

    // A process killed in the middle of a save leaves its unfinished temporary files behind;
    // the files themselves are whole, so the leftovers only take space.
    const bool alone = SessionLock::HeldOver(path);
    // Both the save and its backup are swept, each with its own temporaries.
    const int stale = FileSystem::RemoveStaleTemporaries(path, alone) +
                      FileSystem::RemoveStaleTemporaries(FileManager::BackupPath(path), alone);
    if (stale > 0) Log::Info("[{}] removed {} temporary files of an interrupted save", DataKey(), stale);

    // A key of the wrong length says nothing about the files: leave them as they are for the
    // player to fix the setting, and never write over them meanwhile.
    if (DesTool::CurrentKey().size() != 8) {
        Log::Error("[{}] the save key is not 8 bytes long; '{}' is left untouched and the game starts from "
                   "the defaults",
                   DataKey(), path);
        files.HoldFile(path);
        files.HoldFile(FileManager::BackupPath(path));
        LoadDefaults();
        return;
    }

    TextRead read = DataManagerHelper::ReadFile(DataKey(), AutoSyn);
    std::string keptAs;
    if (read.status == ReadStatus::Missing) {
        // Only when neither file exists is it a first start, which loads the defaults without a
        // notice.
        if (!files.IsFileExists(FileManager::BackupPath(path))) {
            UpdateDataCallBack(std::string());  // a first start
            return;
        }
        Log::Error("[{}] the save file '{}' is missing but its backup is there", DataKey(), path);
    } else {
        std::string problem;
        if (read.ok()) {
            auto loaded = LoadStoredText(read.text);
            // A usable save ends the load here; the backup is not even read.
            if (!loaded) return;
            problem = std::move(*loaded);
        } else {
            problem = std::move(read.error);
        }
        Log::Error("[{}] the save file '{}' cannot be used: {}", DataKey(), path, problem);
        keptAs = KeepAside(path);
        if (keptAs.empty()) keptAs = path;  // left where it is, and not written over
    }
    std::string backupKeptAs;
    const bool fromBackup = TryBackup(path, backupKeptAs);
    // The player is told of a damaged file, and of a damaged backup.
    if (keptAs.empty()) keptAs = std::exchange(backupKeptAs, {});
    // With the save missing and the backup damaged, the backup's name has just moved to the first
    // place and the second is empty. A missing save with a good backup leaves both empty, so no
    // notice is queued.
    if (!keptAs.empty()) Notices().push_back({DataKey(), keptAs, backupKeptAs, fromBackup});
    if (fromBackup) return;
    Log::Error("[{}] starting from the defaults", DataKey());
    LoadDefaults();
}

}  // namespace idletree
