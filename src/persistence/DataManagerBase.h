#pragma once
// A persisted model: one record, one file named after the model's key.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace idletree {

// Marks a class as a persisted model (specialised next to each model); the pool creates the
// marked classes in a fixed order.
template <class T>
struct ModelRegister {
    static constexpr bool isModel = false;
    static constexpr bool autoSyn = true;
};

class DataManagerBase {
public:
    virtual ~DataManagerBase() = default;

    bool RefreshLocalData = true;  // when false, SaveLocalData writes nothing
    bool AutoSyn = true;           // chooses the model's directory

    // The model's class name; it names the file.
    virtual std::string DataKey() const = 0;
    virtual void OnInit() = 0;
    virtual void OnSave() = 0;
    virtual void OnRelease() = 0;
    virtual void SaveLocalData(const std::string& text);
    virtual std::string ReadLocalData();
    // Reads the model's file and builds the record from it. A file that cannot be read,
    // decrypted or understood is kept aside as "<name>.corrupt-<stamp>" (or, when that fails,
    // protected from being overwritten), then the backup is tried, then the defaults are used;
    // every step is logged as an error. A missing file with a backup beside it loads the backup.
    virtual void UpdataData(bool flag);
    // Turns a stored text into the record; the empty text gives the defaults, and so does a
    // text that cannot be used (logged). The file is not touched here.
    virtual void UpdateDataCallBack(const std::string& text);
    virtual void SynServerTime(std::int64_t time);

    // Tests make saves fail here: the hook runs at the start of every model's OnSave, and what
    // it throws leaves that OnSave. An empty function removes it.
    using SaveHook = std::function<void(const std::string& dataKey)>;
    static void SetSaveHook(SaveHook hook);

    // A save file the start found damaged and kept aside, for the player to be told: where it was
    // kept, and whether its backup took its place (else the game starts that record anew).
    struct LoadNotice {
        std::string dataKey;
        std::string keptAs;        // the file, else its backup when the file was missing
        std::string backupKeptAs;  // its backup too, when that was damaged as well
        bool fromBackup = false;
    };
    // The notices since the last call (or process-state reset), oldest first.
    static std::vector<LoadNotice> TakeLoadNotices();
    static void ClearLoadNotices();

protected:
    // Replaces the record by the one the stored text holds. Returns why the text cannot be used
    // and leaves the record as it is then. Every model with a record overrides it.
    virtual std::optional<std::string> LoadStoredText(const std::string& text);
    // Replaces the record by a new one with the construction defaults.
    virtual void LoadDefaults() {}
    void RunSaveHook() const;
    // The stored form of a record's JSON text, encrypted with the key in force; throws
    // std::runtime_error when it cannot be. The cipher is deterministic, so an unchanged text
    // under an unchanged key reuses the last result. json is taken over (its buffer comes back
    // for the next save); the result stays valid until the next call.
    const std::string& StoredText(std::string& json);
    // The JSON text buffer kept between saves.
    std::string m_jsonText;

private:
    // Loads the backup of path when there is a usable one; a bad one is kept aside.
    // A damaged backup is kept aside under the name set in keptAs (left as it was otherwise).
    bool TryBackup(const std::string& path, std::string& keptAs);
    // The name it was kept under; empty when it could not be moved.
    std::string KeepAside(const std::string& path);

    bool m_storedValid = false;
    std::string m_storedPlain;
    std::string m_storedKey;
    std::string m_stored;
};

}  // namespace idletree
