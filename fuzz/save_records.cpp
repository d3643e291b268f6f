// Stored save texts, decrypted and loaded as each model loads its file. The first byte picks the
// record and the form: even bytes give the stored text as it is (hexadecimal cipher text), odd
// bytes the plain JSON, encrypted here with the key in force, so that mutations reach the JSON
// reader instead of dying at the padding check.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "persistence/DesTool.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentMgr.h"
#include "persistence/RecordJson.h"
#include "platform/Log.h"
#include "platform/SettingsStore.h"

namespace {

using namespace idletree;

// The loading step of each model, reachable from here.
struct GlobalLoader : GlobalMgr {
    using GlobalMgr::LoadStoredText;
};
struct PermanentLoader : PermanentMgr {
    using PermanentMgr::LoadStoredText;
};

// What was loaded must save and load again to the same text: a record the game accepts is one
// it can write back without losing anything.
template <class Loader>
void CheckLoaded(const Loader& loaded) {
    const std::string json = ToJsonText(loaded.Data());
    if (FindUnparsableAmount(loaded.Data())) std::abort();
    const DesResult stored = DesTool::EncryptString(json);
    if (!stored) std::abort();
    Loader again;
    if (again.LoadStoredText(*stored.text)) std::abort();
    if (ToJsonText(again.Data()) != json) std::abort();
}

template <class Loader>
void Load(std::string_view stored) {
    Loader loader;
    if (!loader.LoadStoredText(std::string(stored))) CheckLoaded(loader);
    // The public entry point that falls back to the defaults.
    Loader fallback;
    fallback.UpdateDataCallBack(std::string(stored));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // No settings file and no key from outside: the default key, and nothing written anywhere.
    unsetenv(DesTool::KeyEnvironmentVariable);
    SettingsStore::SetDirectory(std::filesystem::temp_directory_path() / "idletree-fuzz-no-settings");
    Log::SetStderr(false);
    Log::SetLevel(LogLevel::Off);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string stored;
    if (mode & 1) {
        const DesResult encrypted = DesTool::EncryptString(rest);
        if (!encrypted) std::abort();
        stored = *encrypted.text;
        // Encryption and decryption must agree on every text.
        const DesResult back = DesTool::DecryptString(stored);
        if (!back || *back.text != rest) std::abort();
    } else {
        stored = std::string(rest);
        (void)DesTool::DecryptString(stored);
    }
    if (mode & 2) Load<PermanentLoader>(stored);
    else Load<GlobalLoader>(stored);
    return 0;
}
