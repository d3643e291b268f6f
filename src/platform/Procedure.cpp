/*
 * Runs a state machine whose states are looked up by their C++ type. Procedures are added first,
 * one start enters the first of them, and each change then leaves the current one before entering
 * the next. The started, leaving and shutdown flags decide which calls are refused, because
 * callbacks get the machine itself and may call back into it. Shutdown is final: a machine that
 * has been through it can not be started again.
 */
#include "platform/Procedure.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/Log.h"

namespace idletree {

namespace {

// Hands out the pointer by reference so that Instance and Drop can set and clear it.
ProcedureManager*& Slot() {
    static ProcedureManager* instance = nullptr;
    return instance;
}

// Turns a mangled type name into the bare class name, or works on the raw name when demangling
// fails. For "idletree::Box<a::B>" the "::" at index 8 sets start to 10, the one inside the
// brackets is skipped at depth 1, and "Box<a::B>" remains.
std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && demangled != nullptr ? demangled : type.name();
    // __cxa_demangle allocates with malloc, so the buffer is freed here, after name has copied it.
    std::free(demangled);
    // The last "::" outside template arguments ends the namespaces.
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<') ++depth;
        if (name[i] == '>') --depth;
        if (depth == 0 && name[i] == ':' && name[i + 1] == ':') start = i + 2;
    }
    return name.substr(start);
}

}  // namespace

ProcedureManager& ProcedureManager::Instance() {
    ProcedureManager*& slot = Slot();
    if (slot == nullptr) slot = new ProcedureManager();
    return *slot;
}

bool ProcedureManager::Exists() { return Slot() != nullptr; }

void ProcedureManager::Drop() {
    ProcedureManager*& slot = Slot();
    if (slot == nullptr) return;
    // Shut down while still reachable: a leaving procedure may close forms that look it up.
    slot->Shutdown();
    // Cleared before the delete, so destructors that ask Exists get false. The Shutdown in the
    // manager's destructor then returns at once.
    ProcedureManager* gone = slot;
    slot = nullptr;
    delete gone;
}

ProcedureManager::~ProcedureManager() { Shutdown(); }

bool ProcedureManager::AddProcedure(const std::type_info& type,
                                    std::unique_ptr<ProcedureBase> procedure) {
    if (m_shutdown) {
        Log::Error("Can not add procedure '{}': the procedure manager has shut down.",
                   ShortTypeName(type));
        return false;
    }
    if (Find(type) != nullptr) {
        Log::Error("Procedure '{}' is already added.", ShortTypeName(type));
        return false;
    }
    ProcedureBase* raw = procedure.get();
    // Stored before OnInit, so the procedure can already be found by type there. OnInit may add
    // others and make the vector reallocate; raw still points at the same object.
    m_procedures.push_back(Registered{std::type_index(type), std::move(procedure)});
    raw->OnInit(*this);
    return true;
}

ProcedureBase* ProcedureManager::Find(const std::type_info& type) const {
    const std::type_index key(type);
    for (const Registered& r : m_procedures) {
        if (r.type == key) return r.procedure.get();
    }
    return nullptr;
}

bool ProcedureManager::StartProcedure(const std::type_info& type) {
    if (m_shutdown || m_started) {
        Log::Error("Can not start procedure '{}': the procedure manager has {}.",
                   ShortTypeName(type), m_shutdown ? "shut down" : "already started");
        return false;
    }
    ProcedureBase* first = Find(type);
    if (first == nullptr) {
        Log::Error("Can not start procedure '{}': it is not added.", ShortTypeName(type));
        return false;
    }
    // Set before entering, so a second start from inside OnEnter is refused.
    m_started = true;
    Enter(first);
    return true;
}

bool ProcedureManager::ChangeProcedure(const std::type_info& type) {
    ProcedureBase* next = Find(type);
    if (m_current == nullptr || m_leaving || next == nullptr) {
        Log::Error("Can not change to procedure '{}': {}.", ShortTypeName(type),
                   next == nullptr      ? "it is not added"
                   : m_leaving          ? "a procedure is leaving"
                   : m_shutdown         ? "the procedure manager has shut down"
                                        : "the procedure manager has not started");
        return false;
    }
    {
        // Clears the flag on scope exit, also when OnLeave throws. It has to be down before Enter,
        // because OnEnter may change procedure again: if B's OnEnter moves on to C, the inner call
        // leaves B and enters C, and the outer one still returns true with C current.
        struct Leaving {
            bool& flag;
            explicit Leaving(bool& f) : flag(f) { flag = true; }
            ~Leaving() { flag = false; }
        } leaving(m_leaving);
        m_current->OnLeave(*this, false);
    }
    // A Shutdown from inside OnLeave ends the machine here.
    if (m_shutdown) return false;
    Enter(next);
    return true;
}

void ProcedureManager::Enter(ProcedureBase* next) {
    // Set before OnEnter, which may already ask for the current procedure or replace it; nothing
    // after the call may touch these fields.
    m_current = next;
    m_currentTime = 0.0;
    next->OnEnter(*this);
}

std::string ProcedureManager::CurrentProcedureName() const {
    if (m_current == nullptr) return {};
    return ShortTypeName(typeid(*m_current));
}

void ProcedureManager::Update(float elapseSeconds, float realElapseSeconds) {
    if (m_current == nullptr) return;
    // Counted before the callback, so OnUpdate sees a time that includes this frame. If it changes
    // procedure, Enter resets the time to 0 and the new one gets its first update on the next
    // call.
    m_currentTime += static_cast<double>(elapseSeconds);
    m_current->OnUpdate(*this, elapseSeconds, realElapseSeconds);
}

void ProcedureManager::Shutdown() {
    if (m_shutdown) return;
    // Raised before any callback, so a nested Shutdown returns at once and AddProcedure can not
    // grow the list while the loop below walks it.
    m_shutdown = true;
    if (m_current != nullptr) {
        m_leaving = true;
        m_current->OnLeave(*this, true);
        m_leaving = false;
        m_current = nullptr;
    }
    for (Registered& r : m_procedures) r.procedure->OnDestroy(*this);
}

void ProcedureManager::SetData(std::string_view name, ProcedureData value) {
    auto found = m_data.find(name);
    // The map's transparent comparison finds the entry without building a string. Overwriting may
    // change the stored type, after which a typed GetData for the old type returns nothing.
    if (found != m_data.end()) {
        found->second = std::move(value);
    } else {
        m_data.emplace(std::string(name), std::move(value));
    }
}

bool ProcedureManager::HasData(std::string_view name) const { return m_data.find(name) != m_data.end(); }

std::optional<ProcedureData> ProcedureManager::GetData(std::string_view name) const {
    auto found = m_data.find(name);
    if (found == m_data.end()) return std::nullopt;
    return found->second;
}

bool ProcedureManager::RemoveData(std::string_view name) {
    auto found = m_data.find(name);
    if (found == m_data.end()) return false;
    m_data.erase(found);
    return true;
}

}  // namespace idletree
