#pragma once
// The procedure state machine: the game runs as one procedure at a time (launch, splash, preload,
// scene change, menu). Procedures are registered once, by type; Start enters the first one and
// ChangeState hands over from inside a procedure. Main thread only.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <variant>
#include <vector>

namespace idletree {

class ProcedureManager;
// The state machine a procedure is called with (and may keep, to change state later).
using ProcedureOwner = ProcedureManager;

class ProcedureBase {
public:
    virtual ~ProcedureBase() = default;

    // Once, when the procedure is registered.
    virtual void OnInit(ProcedureOwner& owner) { (void)owner; }
    virtual void OnEnter(ProcedureOwner& owner) { (void)owner; }
    // Every frame while current: the frame's logical time (0 while the game is paused) and its
    // real time.
    virtual void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) {
        (void)owner;
        (void)elapseSeconds;
        (void)realElapseSeconds;
    }
    // On handing over to another procedure (false) or when the machine shuts down (true).
    virtual void OnLeave(ProcedureOwner& owner, bool isShutdown) {
        (void)owner;
        (void)isShutdown;
    }
    // Once, when the machine shuts down, after the current procedure has left.
    virtual void OnDestroy(ProcedureOwner& owner) { (void)owner; }
};

// A value of the state machine's data.
using ProcedureData = std::variant<bool, int, std::int64_t, float, double, std::string>;

class ProcedureManager {
public:
    // The process-wide machine, created on first use.
    static ProcedureManager& Instance();
    static bool Exists();
    // Shuts the process-wide machine down (see Shutdown) and forgets it (process-state reset).
    static void Drop();

    ProcedureManager() = default;
    ~ProcedureManager();
    ProcedureManager(const ProcedureManager&) = delete;
    ProcedureManager& operator=(const ProcedureManager&) = delete;

    // Registers a procedure and runs its OnInit. Null (logged) when one of that type is already
    // registered or the machine has shut down.
    template <class T, class... A>
    T* Add(A&&... args) {
        auto made = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = made.get();
        return AddProcedure(typeid(T), std::move(made)) ? raw : nullptr;
    }

    template <class T>
    T* GetProcedure() const {
        return static_cast<T*>(Find(typeid(T)));
    }
    template <class T>
    bool HasProcedure() const {
        return Find(typeid(T)) != nullptr;
    }

    // Enters the first procedure. False (logged) when it is not registered, or the machine has
    // already started or has shut down.
    template <class T>
    bool Start() {
        return StartProcedure(typeid(T));
    }

    // Leaves the current procedure (OnLeave with false) and enters T, at once, also when T is the
    // current one. Meant to be called from the current procedure's callbacks; the caller's code
    // after the call still runs, now outside the current procedure. False (logged) before Start,
    // after shutdown, from inside an OnLeave, or when T is not registered.
    template <class T>
    bool ChangeState() {
        return ChangeProcedure(typeid(T));
    }

    // Null before Start and after shutdown.
    ProcedureBase* CurrentProcedure() const { return m_current; }
    template <class T>
    bool IsCurrent() const {
        return m_current != nullptr && m_current == Find(typeid(T));
    }
    // The current procedure's class name without the namespace ("ProcedurePreload"); empty when
    // there is none.
    std::string CurrentProcedureName() const;
    // Logical seconds since the current procedure was entered.
    double CurrentProcedureTime() const { return m_currentTime; }

    bool IsRunning() const { return m_current != nullptr; }
    bool IsShutdown() const { return m_shutdown; }

    // The frame entry: the current procedure's OnUpdate.
    void Update(float elapseSeconds, float realElapseSeconds);

    // The current procedure leaves (OnLeave with true), then every procedure's OnDestroy runs in
    // registration order. Afterwards the machine does nothing; a second call does nothing.
    void Shutdown();

    // The state machine's data, by name ("NextSceneId").
    void SetData(std::string_view name, ProcedureData value);
    void SetData(std::string_view name, const char* value) { SetData(name, std::string(value)); }
    bool HasData(std::string_view name) const;
    std::optional<ProcedureData> GetData(std::string_view name) const;
    // The value when it is there and of type V; nothing otherwise.
    template <class V>
    std::optional<V> GetData(std::string_view name) const {
        auto found = m_data.find(name);
        if (found == m_data.end()) return std::nullopt;
        if (const V* value = std::get_if<V>(&found->second)) return *value;
        return std::nullopt;
    }
    bool RemoveData(std::string_view name);

private:
    struct Registered {
        std::type_index type;
        std::unique_ptr<ProcedureBase> procedure;
    };

    bool AddProcedure(const std::type_info& type, std::unique_ptr<ProcedureBase> procedure);
    ProcedureBase* Find(const std::type_info& type) const;
    bool StartProcedure(const std::type_info& type);
    bool ChangeProcedure(const std::type_info& type);
    void Enter(ProcedureBase* next);

    std::vector<Registered> m_procedures;
    ProcedureBase* m_current = nullptr;
    double m_currentTime = 0.0;
    bool m_started = false;
    bool m_leaving = false;
    bool m_shutdown = false;
    std::map<std::string, ProcedureData, std::less<>> m_data;
};

}  // namespace idletree
