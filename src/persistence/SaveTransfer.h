#pragma once
// Saves players can carry: both save files as one line of printable ASCII, and that line written
// back as the save files.
//
// The line is
//     IDLETREE-SAVE-1:<GlobalMgr.txt>.<PermanentMgr.txt>.<checksum>
// where the two middle parts are the files' stored texts exactly as the game writes them
// (uppercase hexadecimal DES ciphertext, so the line is only readable with the same save key) and
// the checksum is the first 8 bytes of the SHA-256 of everything before the last ".", as 16
// uppercase hexadecimal digits: a cut or mistyped line is refused before anything is decrypted.
// Whitespace anywhere in a line (a mail program's line breaks) is ignored when it is read.
//
// An import checks the whole line first (form, checksum, both records decrypt with the key and
// load as the game loads them), then copies the current files into
// "<saves>/backup-YYYYMMDD-HHMMSS/", then replaces both files atomically, each keeping its previous
// file as ".bak". If the second write fails the first file is put back, so a failed import
// leaves the save files as they were.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "persistence/DesTool.h"

namespace idletree {

enum class TransferError {
    None,
    KeyLength,      // the save key in force is not 8 bytes long
    NoSave,         // export: a save file is missing
    DamagedSave,    // export: a save file does not load
    NotASaveLine,   // the text is not a save line at all
    NewerVersion,   // a save line of a later format
    Damaged,        // cut, mistyped or otherwise malformed (checksum, parts)
    OtherKey,       // intact but not readable with this key
    NotARecord,     // readable but not records of this game
    ReadFailed,     // a current save file cannot be read, so it cannot be backed up
    BackupFailed,   // the backup copy could not be made; nothing was replaced
    WriteFailed,    // a save file could not be written; the files are as they were
};

struct TransferResult {
    TransferError error = TransferError::None;
    std::string message;  // English, for logs and the command line; never holds the key
    explicit operator bool() const { return error == TransferError::None; }
};

struct ExportResult : TransferResult {
    std::string line;  // set on success, without a line end
};

struct ImportResult : TransferResult {
    std::filesystem::path backupDirectory;  // where the replaced files were copied (may be empty
                                            // when there were none)
};

// The two stored texts a line holds, checked.
struct SaveLineRecords {
    std::string global;
    std::string permanent;
};

class SaveTransfer {
public:
    static constexpr std::string_view Prefix = "IDLETREE-SAVE-1:";
    static constexpr const char* GlobalFile = "GlobalMgr.txt";
    static constexpr const char* PermanentFile = "PermanentMgr.txt";

    // How the save files of a data directory stand with a key: how many of the four (both records
    // and their backups) are there, and those that have the form of a stored text but do not
    // decrypt with it (made with another key, or damaged). Reads only.
    struct KeyCheck {
        int present = 0;
        std::vector<std::string> otherKey;
        // Every file there fails so: far more likely another key than damage to them all.
        bool AllOtherKey() const { return present > 0 && static_cast<int>(otherKey.size()) == present; }
    };
    static KeyCheck CheckKey(const std::filesystem::path& dataDirectory, const std::string& key);
    // Why the saves of a data directory would not open with the key the game would use there, for
    // a start that must not set them aside: settings it cannot read and a save that does not open
    // with the built-in key, or no save file that opens with the key. Empty when they open (or
    // may: one damaged file among good ones is its backup's to mend). The key is 8 bytes long.
    static std::string KeyRefusal(const std::filesystem::path& dataDirectory, const DesTool::KeyInForce& key);

    // The line for the two files in saveDirectory ("<data dir>/LocalFile/dataFile/"). A missing
    // file is read from its ".bak", as the game would load it. Writes nothing.
    static ExportResult Export(const std::filesystem::path& saveDirectory, const std::string& key);

    // The line for two stored texts, checksum included; nothing is checked.
    static std::string MakeLine(std::string_view global, std::string_view permanent);

    // Checks a line fully; the records are set only when it can be imported.
    static TransferResult Check(std::string_view line, const std::string& key,
                                SaveLineRecords* records = nullptr);

    // Checks, backs up and replaces the two files in saveDirectory (created when missing).
    static ImportResult Import(std::string_view line, const std::filesystem::path& saveDirectory,
                               const std::string& key);

    // ---- in the running game -------------------------------------------------------------

    // The save directory of the running game ("<data dir>/LocalFile/dataFile/").
    static std::filesystem::path GameSaveDirectory();
    // "<data dir>/export/idletree-save.txt", where the settings screen writes and reads a line.
    static std::filesystem::path GameExportFile();

    // Saves the running game, then exports its files.
    static ExportResult ExportGame();
    // Imports into the running game's files: after the line has been checked the running game
    // is saved once (so the backup holds the latest progress), then backed up and replaced. On
    // success the running game's models stop writing, so nothing of it overwrites the imported
    // files, and a restart is requested. On failure nothing changes in memory, and the files
    // are as the save left them.
    static ImportResult ImportGame(std::string_view line);

    // A restart of the game's state from the files, asked for from inside a form's handler,
    // where the form cannot be torn down. The host (window loop, console) takes the request
    // after the frame or command, runs ResetProcessState() and GameApp::Start() again. It
    // survives ResetProcessState so that the host sees it.
    static void RequestRestart();
    static bool RestartRequested();
    // Returns whether a restart was requested and clears the request.
    static bool TakeRestartRequest();
};

}  // namespace idletree
