#include "app/savetool/SaveTool.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "persistence/DesTool.h"
#include "persistence/RecordJson.h"
#include "persistence/SaveTransfer.h"
#include "platform/FileSystem.h"
#include "platform/SessionLock.h"
#include "platform/SettingsStore.h"

namespace idletree {

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

constexpr int kOk = 0;
constexpr int kFailed = 1;
constexpr int kUsage = 2;

const char* const kUsageText =
    "Usage: idletree save decode FILE\n"
    "       idletree save encode [FILE]\n"
    "       idletree save check\n"
    "       idletree save export [--out FILE]\n"
    "       idletree save import (--in FILE | -)\n"
    "\n"
    "  decode  print the JSON held in an encrypted save file, indented\n"
    "  encode  read JSON from FILE (standard input when FILE is missing or \"-\") and print\n"
    "          it encrypted, in the form the game stores; an object with the keys of the game\n"
    "          save (such as \"number\") or of the permanent record (such as \"diamond\") must\n"
    "          load as that record; values in it no game can hold are encoded as written,\n"
    "          each named in a warning with what the game will read instead\n"
    "  check   report whether GlobalMgr.txt and PermanentMgr.txt in DIR/LocalFile/dataFile/\n"
    "          (and their .bak files) are there, decrypt, parse and load; values in them no game\n"
    "          can hold, which the game reads as the nearest it can, are named (\"repairing N\"),\n"
    "          and the file still counts as ok\n"
    "  export  print both save files as one line of text (or write it to FILE) that import\n"
    "          takes back, here or on another machine with the same save key\n"
    "  import  read a line made by export from FILE or standard input, check all of it, copy\n"
    "          the current save files into DIR/LocalFile/dataFile/backup-YYYYMMDD-HHMMSS/, then\n"
    "          replace them; a line that fails any check changes nothing. Close the game first:\n"
    "          a running game would save over the imported files\n"
    "\n"
    "Flags:\n"
    "  --key KEY       the save key, 8 bytes (default: $IDLETREE_SAVE_KEY, else the setting\n"
    "                  Save.DesKey in DIR/settings.json, else the built-in key)\n"
    "  --data-dir DIR  the game's data directory (default ${XDG_DATA_HOME:-~/.local/share}/idletree)\n"
    "  --out FILE      export: write the line to FILE instead of standard output\n"
    "  --in FILE       import: read the line from FILE\n"
    "  --help          this text\n"
    "\n"
    "Only import writes the save files, and export --out its FILE; the other subcommands never\n"
    "write, move or create a file. Exit status: 0 done, 1 failed or a save file is damaged,\n"
    "2 wrong usage.\n";

int Usage(std::string_view problem) {
    fmt::print(stderr, "idletree save: {}\n\n{}", problem, kUsageText);
    return kUsage;
}

// Writes to stdout and reports a failed write (a full disk behind a redirection) as a failure.
int Emit(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        fmt::print(stderr, "idletree save: cannot write to standard output\n");
        return kFailed;
    }
    return kOk;
}

fs::path DataDirectory(const CommandLine& line) {
    return line.dataDir ? fs::path(*line.dataDir) : FileSystem::DefaultDataDirectory();
}

// ---- the key ---------------------------------------------------------------------------------

// The same order as the game (environment, setting, built-in), but reading settings.json without
// the settings store: loading a damaged file through it would move the file aside.
struct KeyChoice {
    std::optional<std::string> key;
    int status = kOk;  // when there is no key
};

KeyChoice ChooseKey(const CommandLine& line, std::string_view tool) {
    constexpr std::size_t kKeySize = 8;
    if (line.key) {
        if (line.key->size() != kKeySize) {
            return {std::nullopt, Usage("--key: the save key must be 8 bytes long")};
        }
        return {*line.key};
    }
    DesTool::KeyInForce k = DesTool::KeyFor(DataDirectory(line));
    if (!k.settingsProblem.empty()) {
        // The game would use its default settings, so the built-in key.
        fmt::print(stderr, "idletree save {}: warning: the settings '{}' cannot be used ({}); using the "
                           "built-in key, as the game would\n",
                   tool, (DataDirectory(line) / SettingsStore::FileName).string(), k.settingsProblem);
    }
    if (k.key.size() != kKeySize) {
        fmt::print(stderr, "idletree save {}: the save key from {} is not 8 bytes long\n", tool, k.source);
        return {std::nullopt, kFailed};
    }
    return {std::move(k.key)};
}

// ---- the records -----------------------------------------------------------------------------

enum class RecordKind { None, Global, Permanent };

const char* RecordName(RecordKind kind) { return kind == RecordKind::Global ? "GlobalMgr" : "PermanentMgr"; }

std::set<std::string> KeysOf(const OrderedJson& object) {
    std::set<std::string> keys;
    for (const auto& item : object.items()) keys.insert(item.key());
    return keys;
}

// Which record an object is, by its keys: the two records share none. An object with keys of
// both is neither (nothing writes such a file, so it is a mistake worth reporting).
struct KindGuess {
    RecordKind kind = RecordKind::None;
    std::string globalKey, permanentKey;  // an example of each, for the message
};

KindGuess GuessKind(const OrderedJson& value) {
    static const std::set<std::string> globalKeys = KeysOf(ToJson(GlobalData{}));
    static const std::set<std::string> permanentKeys = KeysOf(ToJson(PermanentData{}));
    KindGuess guess;
    if (!value.is_object()) return guess;
    for (const auto& item : value.items()) {
        if (guess.globalKey.empty() && globalKeys.count(item.key())) guess.globalKey = item.key();
        if (guess.permanentKey.empty() && permanentKeys.count(item.key())) guess.permanentKey = item.key();
    }
    if (!guess.globalKey.empty() && guess.permanentKey.empty()) guess.kind = RecordKind::Global;
    if (guess.globalKey.empty() && !guess.permanentKey.empty()) guess.kind = RecordKind::Permanent;
    return guess;
}

// Why the JSON text would not load as the record, as the game loads it; nothing when it would.
// `repairs`, when given, receives what the game would read as another value.
std::optional<std::string> LoadProblem(RecordKind kind, std::string_view jsonText,
                                       std::vector<std::string>* repairs = nullptr) {
    const auto check = [repairs](auto record) -> std::optional<std::string> {
        if (auto bad = FindUnparsableAmount(record)) return bad;
        if (repairs) *repairs = RepairImpossibleValues(record);
        return std::nullopt;
    };
    try {
        if (kind == RecordKind::Global) return check(GlobalDataFromJsonText(jsonText));
        return check(PermanentDataFromJsonText(jsonText));
    } catch (const RecordJsonError& e) {
        return std::string(e.what());
    }
}

// Printing and reading a value recurse once per level: a deeper text would overflow the stack.
// The records nest three levels deep.
constexpr int kMaxDepth = 512;

std::optional<std::string> ParseProblem(std::string_view text, OrderedJson* out = nullptr) {
    struct TooDeep {};
    const auto limitDepth = [](int depth, OrderedJson::parse_event_t, OrderedJson&) {
        if (depth >= kMaxDepth) throw TooDeep{};  // the outermost value is at depth 0
        return true;
    };
    try {
        OrderedJson parsed = OrderedJson::parse(text.begin(), text.end(), limitDepth);
        if (out) *out = std::move(parsed);
        return std::nullopt;
    } catch (const TooDeep&) {
        return fmt::format("it nests deeper than {} levels", kMaxDepth);
    } catch (const Json::exception& e) {
        return std::string(e.what());
    }
}

// ---- decode ----------------------------------------------------------------------------------

int Decode(const CommandLine& line) {
    if (line.args.size() != 2) return Usage("decode needs exactly one FILE");
    const KeyChoice key = ChooseKey(line, "decode");
    if (!key.key) return key.status;
    const std::string file = line.args[1];

    auto stored = FileSystem::ReadText(file);
    if (!stored) {
        fmt::print(stderr, "idletree save decode: {}\n", stored.error);
        return kFailed;
    }
    const DesResult plain = DesTool::DecryptString(*stored.value, *key.key);
    if (!plain) {
        fmt::print(stderr, "idletree save decode: '{}' cannot be decrypted: {}\n", file, plain.error);
        return kFailed;
    }
    OrderedJson json;
    if (auto problem = ParseProblem(*plain.text, &json)) {
        fmt::print(stderr, "idletree save decode: '{}' decrypts but is not JSON (a wrong key or a damaged file): {}\n",
                   file, *problem);
        return kFailed;
    }
    // Parsing checked the UTF-8, so writing it back cannot fail; Chinese stays as it is.
    return Emit(json.dump(2, ' ', false) + "\n");
}

// ---- encode ----------------------------------------------------------------------------------

int Encode(const CommandLine& line) {
    if (line.args.size() > 2) return Usage("encode takes at most one FILE");
    const KeyChoice key = ChooseKey(line, "encode");
    if (!key.key) return key.status;
    const bool fromStdin = line.args.size() < 2 || line.args[1] == "-";
    const std::string name = fromStdin ? "standard input" : "'" + line.args[1] + "'";

    std::string text;
    if (fromStdin) {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            fmt::print(stderr, "idletree save encode: cannot read standard input\n");
            return kFailed;
        }
    } else {
        auto read = FileSystem::ReadText(line.args[1]);
        if (!read) {
            fmt::print(stderr, "idletree save encode: {}\n", read.error);
            return kFailed;
        }
        text = std::move(*read.value);
    }

    OrderedJson json;
    if (auto problem = ParseProblem(text, &json)) {
        fmt::print(stderr, "idletree save encode: {} is not JSON: {}\n", name, *problem);
        return kFailed;
    }
    const KindGuess guess = GuessKind(json);
    if (!guess.globalKey.empty() && !guess.permanentKey.empty()) {
        fmt::print(stderr,
                   "idletree save encode: {} mixes the keys of both records (\"{}\" of GlobalMgr, \"{}\" of "
                   "PermanentMgr)\n",
                   name, guess.globalKey, guess.permanentKey);
        return kFailed;
    }
    if (guess.kind != RecordKind::None) {
        std::vector<std::string> repairs;
        if (auto problem = LoadProblem(guess.kind, text, &repairs)) {
            fmt::print(stderr, "idletree save encode: {} looks like a {} record but does not load: {}\n", name,
                       RecordName(guess.kind), *problem);
            return kFailed;
        }
        // Encoded as written; the game will read these as it says, which an editor should know.
        for (const std::string& note : repairs) fmt::print(stderr, "idletree save encode: warning: {}\n", note);
    }

    // Compact and in the given key order: a decoded file encodes back to the very same text.
    const DesResult stored = DesTool::EncryptString(json.dump(), *key.key);
    if (!stored) {
        fmt::print(stderr, "idletree save encode: {}\n", stored.error);
        return kFailed;
    }
    // The file form has no line end; a terminal gets one so that the prompt starts on its own line.
    return Emit(*stored.text + (::isatty(STDOUT_FILENO) ? "\n" : ""));
}

// ---- export and import -------------------------------------------------------------------------

// A file given as the data directory holds no saves, but it is no new game either: the game
// cannot keep its files there. Says so for `tool` and returns false.
bool DataDirectoryUsable(const CommandLine& line, std::string_view tool) {
    const fs::path dataDir = DataDirectory(line);
    std::error_code ec;
    if (fs::exists(dataDir, ec) && !fs::is_directory(dataDir, ec)) {
        fmt::print(stderr, "idletree save {}: the data directory '{}' is not a directory\n", tool, dataDir.string());
        return false;
    }
    return true;
}

fs::path SaveDirectory(const CommandLine& line) {
    return (DataDirectory(line) / "LocalFile" / "dataFile").lexically_normal();
}

int Export(const CommandLine& line) {
    if (line.args.size() != 1) return Usage("export takes no FILE (use --out FILE)");
    if (!DataDirectoryUsable(line, "export")) return kFailed;
    const KeyChoice key = ChooseKey(line, "export");
    if (!key.key) return key.status;
    const ExportResult exported = SaveTransfer::Export(SaveDirectory(line), *key.key);
    if (!exported) {
        fmt::print(stderr, "idletree save export: {}\n", exported.message);
        return kFailed;
    }
    if (!line.outFile) return Emit(exported.line + "\n");
    if (const FsStatus written = FileSystem::WriteAtomic(*line.outFile, exported.line + "\n"); !written) {
        fmt::print(stderr, "idletree save export: {}\n", written.error);
        return kFailed;
    }
    return kOk;
}

int Import(const CommandLine& line) {
    const bool fromStdin = line.args.size() == 2 && line.args[1] == "-";
    if (line.args.size() > 2 || (line.args.size() == 2 && !fromStdin)) {
        return Usage("import takes the line from --in FILE or - (standard input)");
    }
    if (fromStdin == line.inFile.has_value()) {
        return Usage("import needs exactly one of --in FILE and - (standard input)");
    }
    if (!DataDirectoryUsable(line, "import")) return kFailed;
    const KeyChoice key = ChooseKey(line, "import");
    if (!key.key) return key.status;
    // A game running on the directory would save its own progress over what is imported.
    if (const std::string busy = SessionLock::AcquireIfLocked(DataDirectory(line)); !busy.empty()) {
        fmt::print(stderr, "idletree save import: {}\n", busy);
        return kFailed;
    }

    std::string text;
    if (fromStdin) {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        if (std::cin.bad()) {
            fmt::print(stderr, "idletree save import: cannot read standard input\n");
            return kFailed;
        }
    } else {
        auto read = FileSystem::ReadText(*line.inFile);
        if (!read) {
            fmt::print(stderr, "idletree save import: {}\n", read.error);
            return kFailed;
        }
        text = std::move(*read.value);
    }
    const fs::path saves = SaveDirectory(line);
    const ImportResult imported = SaveTransfer::Import(text, saves, *key.key);
    if (!imported) {
        fmt::print(stderr, "idletree save import: {}; the save files were not changed\n", imported.message);
        return kFailed;
    }
    if (imported.backupDirectory.empty()) {
        return Emit(fmt::format("imported into '{}'\n", saves.string()));
    }
    return Emit(fmt::format("imported into '{}'; the previous files are in '{}'\n", saves.string(),
                            imported.backupDirectory.string()));
}

// ---- check -----------------------------------------------------------------------------------

struct Inspection {
    bool present = false;
    bool loads = false;
    std::string stages;  // "present, decrypts, parses, loads" or up to the failing step
};

Inspection Inspect(const fs::path& path, RecordKind kind, const std::string& key) {
    Inspection r;
    auto stored = FileSystem::ReadText(path);
    if (!stored) {
        if (stored.notFound) {
            r.stages = "missing";
            return r;
        }
        r.present = true;
        r.stages = fmt::format("present, cannot be read ({})", stored.error);
        return r;
    }
    r.present = true;
    const DesResult plain = DesTool::DecryptString(*stored.value, key);
    if (!plain) {
        r.stages = fmt::format("present, does not decrypt ({})", plain.error);
        return r;
    }
    if (auto problem = ParseProblem(*plain.text)) {
        r.stages = fmt::format("present, decrypts, does not parse ({})", *problem);
        return r;
    }
    std::vector<std::string> notes;
    if (auto problem = LoadProblem(kind, *plain.text, &notes)) {
        r.stages = fmt::format("present, decrypts, parses, does not load ({})", *problem);
        return r;
    }
    r.loads = true;
    r.stages = "present, decrypts, parses, loads";
    if (!notes.empty()) r.stages += fmt::format(" (repairing {}: {})", notes.size(), fmt::join(notes, " "));
    return r;
}

int Check(const CommandLine& line) {
    if (line.args.size() != 1) return Usage("check takes no FILE (use --data-dir DIR)");
    if (!DataDirectoryUsable(line, "check")) return kFailed;
    const KeyChoice key = ChooseKey(line, "check");
    if (!key.key) return key.status;
    // Still a new game, as the game would start there; but a mistyped path should not pass
    // unremarked for a check of the saves.
    if (std::error_code ec; !fs::exists(DataDirectory(line), ec)) {
        fmt::print(stderr, "idletree save check: note: the data directory '{}' does not exist\n",
                   DataDirectory(line).string());
    }

    // The layout of the game's directories, spelt out here: asking the game for its paths would
    // create the directories.
    const fs::path dir = (DataDirectory(line) / "LocalFile" / "dataFile").lexically_normal();
    std::string report;
    std::vector<std::string> damaged;
    for (const RecordKind kind : {RecordKind::Global, RecordKind::Permanent}) {
        const std::string fileName = std::string(RecordName(kind)) + ".txt";
        const fs::path path = dir / fileName;
        const Inspection main = Inspect(path, kind, *key.key);
        const Inspection backup = Inspect(FileSystem::BackupPath(path), kind, *key.key);

        // Without its file the game loads the backup, so then the backup is what must be sound.
        std::string verdict;
        bool sound = true;
        if (main.present) {
            sound = main.loads;
            verdict = (sound ? "ok: " : "damaged: ") + main.stages;
        } else if (!backup.present) {
            verdict = "new game: missing, the game starts from the defaults";
        } else if (backup.loads) {
            verdict = "ok: missing, the game loads the backup";
        } else {
            sound = false;
            verdict = "damaged: missing, and the backup the game would load is damaged";
        }
        if (!sound) damaged.push_back(fileName);
        report += fmt::format("{}: {}; backup: {}\n", path.string(), verdict, backup.present ? backup.stages : "none");
    }
    if (const int status = Emit(report); status != kOk) return status;
    if (!damaged.empty()) {
        fmt::print(stderr, "idletree save check: damaged: {}\n", fmt::join(damaged, ", "));
        return kFailed;
    }
    return kOk;
}

}  // namespace

int RunSaveTool(const CommandLine& line) {
    if (line.help) {
        fmt::print("{}", kUsageText);
        return kOk;
    }
    if (line.args.empty()) return Usage("a subcommand is needed: decode, encode, check, export or import");
    const std::string& sub = line.args[0];
    if (line.inFile && sub != "import") return Usage("--in is for import");
    if (line.outFile && sub != "export") return Usage("--out is for export");
    if (sub == "decode") return Decode(line);
    if (sub == "encode") return Encode(line);
    if (sub == "check") return Check(line);
    if (sub == "export") return Export(line);
    if (sub == "import") return Import(line);
    return Usage(fmt::format("unknown subcommand '{}'", sub));
}

}  // namespace idletree
