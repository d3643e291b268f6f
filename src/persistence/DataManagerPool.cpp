/*
 * Keeps the process-wide pool of persisted models and carries their texts to and from files. The
 * pool creates each model, lets it load itself in OnInit and registers it; SaveData later walks
 * the registered models and calls OnSave on each. Saving and loading meet the disk in
 * DataManagerHelper, which turns keys into paths and failures into logged results. A file-level
 * pointer, set only while a model is being saved, carries a write error from the helper back to
 * the pool.
 */
#include "persistence/DataManagerPool.h"

#include <exception>
#include <optional>

#include "persistence/GamePath.h"
#include "persistence/GlobalMgr.h"
#include "persistence/PermanentMgr.h"
#include "platform/Log.h"

namespace idletree {

namespace {

std::unique_ptr<DataManagerPool>& Slot() {
    static std::unique_ptr<DataManagerPool> instance;
    return instance;
}

// Why the file of the model being saved was not written. A model's OnSave hands its text to
// DataManagerHelper::SaveData through SaveLocalData, which does not pass the result back, so the
// helper leaves it here while the pool saves (main thread only).
std::optional<std::string>* g_writeFailure = nullptr;

// Keeps the first reason only, so a model with two failed writes reports the earlier one. Outside
// a pool save the pointer is null and the reason is dropped here.
void NoteWriteFailure(const std::string& reason) {
    if (g_writeFailure != nullptr && !*g_writeFailure) *g_writeFailure = reason;
}

}  // namespace

DataManagerPool& DataManagerPool::Instance() {
    auto& slot = Slot();
    if (!slot) slot = std::make_unique<DataManagerPool>();
    return *slot;
}

// Destroys the models too, so pointers obtained from GetModel dangle afterwards. The next Instance
// call starts an empty pool whose OnInit runs again.
void DataManagerPool::Drop() { Slot().reset(); }

template <class T>
void DataManagerPool::CreateModel() {
    static_assert(ModelRegister<T>::isModel, "only marked classes are models");
    auto model = std::make_unique<T>();
    // Set before OnInit, so that a load made there already uses the marked directory choice.
    model->AutoSyn = ModelRegister<T>::autoSyn;
    try {
        model->OnInit();
    } catch (const std::exception& e) {
        Log::Error("[{}] could not be loaded and is not registered: {}", model->DataKey(), e.what());
        return;
    }
    m_DataManagerDic.emplace_back(std::type_index(typeid(T)), std::move(model));
}

void DataManagerPool::OnInit() {
    if (m_initialised) return;
    // Set before any model exists, so a nested call from a model's OnInit returns at once instead
    // of clearing the list.
    m_initialised = true;
    m_DataManagerDic.clear();
    CreateModel<GlobalMgr>();
    CreateModel<PermanentMgr>();
}

std::vector<SaveFailure> DataManagerPool::SaveData() {
    std::vector<SaveFailure> failures;
    for (auto& entry : m_DataManagerDic) {
        DataManagerBase& model = *entry.second;
        std::optional<std::string> writeFailure;
        std::optional<std::string> reason;
        // Points at a local of this iteration, so it must be cleared before the iteration ends;
        // catching everything OnSave throws lets control reach that reset.
        g_writeFailure = &writeFailure;
        try {
            model.OnSave();
        } catch (const std::exception& e) {
            Log::Error("保存数据[" + model.DataKey() + "]时发生异常=" + e.what());
            reason = e.what();
        } catch (...) {
            Log::Error("保存数据[" + model.DataKey() + "]时发生异常=unknown exception");
            reason = "unknown exception";
        }
        g_writeFailure = nullptr;
        // An exception outranks a noted write error: if a write fails and OnSave then throws, the
        // one entry for the model carries the exception's text.
        if (!reason) reason = std::move(writeFailure);  // the helper has logged it
        if (reason) failures.push_back({model.DataKey(), std::move(*reason)});
    }
    return failures;
}

std::string DataManagerHelper::FilePath(const std::string& key, bool autoSyn) {
    const GamePath& paths = GamePath::Instance();
    return (autoSyn ? paths.MineGameDataPath() : paths.MineGameDataBasePath()) + key + ".txt";
}

bool DataManagerHelper::SaveData(const std::string& key, const std::string& text, bool autoSyn) {
    try {
        const FsStatus written = FileManager::Instance().SaveFile(FilePath(key, autoSyn), text, false);
        if (written) return true;
        Log::Error("存储本地文件发生异常：" + written.error);
        NoteWriteFailure(written.error);
    } catch (const std::exception& e) {
        Log::Error(std::string("存储本地文件发生异常：") + e.what());
        NoteWriteFailure(e.what());
    }
    return false;
}

TextRead DataManagerHelper::ReadFile(const std::string& key, bool autoSyn) {
    try {
        const std::string path = FilePath(key, autoSyn);
        TextRead read = FileManager::Instance().ReadFileText(path, false);
        if (read.status == ReadStatus::Failed) {
            Log::Error("读取本地文件发生异常" + read.error);
        } else {
            Log::Info("Login:读取本地数据文件=savePath:[" + path + "]  str[" + read.text + "]");
        }
        return read;
    } catch (const std::exception& e) {
        Log::Error(std::string("读取本地文件发生异常") + e.what());
        TextRead failed;
        // Must be set explicitly, because a new TextRead starts as Missing and would pass for a
        // first start.
        failed.status = ReadStatus::Failed;
        failed.error = e.what();
        return failed;
    }
}

std::string DataManagerHelper::ReadData(const std::string& key, bool autoSyn) {
    return ReadFile(key, autoSyn).text;
}

}  // namespace idletree
