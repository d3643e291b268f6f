#pragma once
// The registry of persisted models: creates, loads and saves every model.
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "persistence/DataManagerBase.h"
#include "persistence/FileManager.h"

namespace idletree {

// A model whose save did not reach its file, and why.
struct SaveFailure {
    std::string dataKey;
    std::string reason;
};

class DataManagerPool {
public:
    static DataManagerPool& Instance();
    // Forgets the pool and its models (process-state reset).
    static void Drop();

    // Creates, loads and registers every model, GlobalMgr before PermanentMgr. A model is
    // registered only once its OnInit has returned; one that throws is logged and left out.
    // Runs once; later calls do nothing, so the models handed out stay valid.
    void OnInit();
    bool IsInitialised() const { return m_initialised; }

    // The registered model of class T, or nullptr before OnInit or when T is not registered.
    template <class T>
    T* GetModel() {
        return static_cast<T*>(GetModel(std::type_index(typeid(T))));
    }
    DataManagerBase* GetModel(std::type_index type) {
        for (auto& [registered, model] : m_DataManagerDic) {
            if (registered == type) return model.get();
        }
        return nullptr;
    }

    // Registers a model made elsewhere when its class is not registered yet, then loads it.
    template <class T>
    void AddModel(std::unique_ptr<T> model) {
        if (GetModel<T>() != nullptr) return;
        T* raw = model.get();
        m_DataManagerDic.emplace_back(std::type_index(typeid(T)), std::move(model));
        raw->OnInit();
    }

    // Saves every model in registration order; one model's failure is logged and does not stop
    // the others. Returns the models whose save failed (an exception from OnSave, or a file that
    // was not written), in that order; empty when all went through. The game only logs them.
    std::vector<SaveFailure> SaveData();

private:
    template <class T>
    void CreateModel();

    bool m_initialised = false;
    std::vector<std::pair<std::type_index, std::unique_ptr<DataManagerBase>>> m_DataManagerDic;
};

// Turns a model's key into its file and reads or writes it.
class DataManagerHelper {
public:
    // The data directory chosen by autoSyn (both choices are the same) + key + ".txt".
    static std::string FilePath(const std::string& key, bool autoSyn);
    // Replaces the file; a failure is logged and that save is lost. Returns whether it was written.
    static bool SaveData(const std::string& key, const std::string& text, bool autoSyn);
    // The file's text, or the empty text when it is missing or could not be read (logged).
    static std::string ReadData(const std::string& key, bool autoSyn);
    // As ReadData, telling a missing file from one that could not be read.
    static TextRead ReadFile(const std::string& key, bool autoSyn);
};

}  // namespace idletree
