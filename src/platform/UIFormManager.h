#pragma once
// Opens and closes the game's forms by id. An opening is a request: it completes at the end of the
// frame (CompleteOpens), never inside OpenUIForm, so the caller finishes its own work first; a
// request made while openings are completing waits for the next frame. Main thread only.
//
//   UIFormManager::Instance().RegisterForm<GameUIForm>(UIFormId::GameUI, "GameUIForm");
//   int serial = UIFormManager::Instance().OpenUIForm(UIFormId::GameUI, this);
#include <any>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/DataRows.h"
#include "platform/UIForm.h"
#include "platform/UIFormId.h"

namespace idletree {

class UIFormManager {
public:
    using Factory = std::function<std::unique_ptr<UIFormLogic>()>;
    using FormOpenedHandler = std::function<void(UIFormLogic& form, const std::any& userData)>;

    static UIFormManager& Instance();
    // Closes every form (as at shutdown) and forgets everything: forms, requests, registrations,
    // the injected table and the form-opened subscribers.
    static void Drop();
    static bool Exists();

    UIFormManager(const UIFormManager&) = delete;
    UIFormManager& operator=(const UIFormManager&) = delete;

    // --- the form table ---------------------------------------------------------------------
    // Rows to use instead of the loaded "UIForm" data table (tests, tools).
    void SetFormTable(std::vector<DRUIForm> rows);
    // Back to the loaded data table.
    void ClearFormTable();
    // The row of that id, or nothing when the table has none (or no table is loaded).
    std::optional<UIFormInfo> GetFormInfo(UIFormId id) const;

    // --- form classes -----------------------------------------------------------------------
    // A later registration for the same id replaces the earlier one.
    void RegisterForm(UIFormId id, std::string className, Factory factory);
    template <class T>
    void RegisterForm(UIFormId id, std::string className) {
        RegisterForm(id, std::move(className), [] { return std::unique_ptr<UIFormLogic>(new T()); });
    }
    bool HasFormClass(UIFormId id) const;
    // "" when none is registered.
    std::string_view FormClassName(UIFormId id) const;

    // --- opening and closing ----------------------------------------------------------------
    // Requests the form; returns its serial id (1, 2, 3, … in request order). An id with no table
    // row or no registered class is logged and refused with -1. A second request for a form whose
    // row forbids multiple instances returns the serial id of the one already open or opening.
    int OpenUIForm(UIFormId id, std::any userData = {});

    // Closes an open form now: OnClose, then its panels' OnDestroy. Closing a form whose opening
    // has not completed cancels the opening (nothing of the form runs). Returns false, with a
    // warning, for a serial id that is neither open nor opening.
    bool CloseUIForm(int serialId, bool isShutdown = false, const std::any& userData = {});
    bool CloseUIForm(UIFormLogic& form, bool isShutdown = false, const std::any& userData = {});

    // The frame's end: completes, in request order, the openings requested before this call
    // (create, OnInit, OnOpen, start the panels, raise the form-opened event).
    void CompleteOpens();
    // Every open form's OnUpdate, then its panels', in open order. A form closed during the walk is
    // skipped; one requested during it opens at CompleteOpens.
    void Update(float elapseSeconds, float realElapseSeconds);
    // Cancels every request and closes every form, newest first, with isShutdown true.
    void Shutdown();

    // --- queries ----------------------------------------------------------------------------
    // The newest open instance of that id.
    UIFormLogic* GetUIForm(UIFormId id) const;
    template <class T>
    T* GetUIForm(UIFormId id) const {
        return dynamic_cast<T*>(GetUIForm(id));
    }
    UIFormLogic* GetUIForm(int serialId) const;
    // The newest open instance of a registered class name ("GameUIForm").
    UIFormLogic* FindUIForm(std::string_view className) const;
    bool HasUIForm(UIFormId id) const;
    bool HasUIForm(int serialId) const;
    // Requested, opening not completed yet.
    bool IsLoadingUIForm(UIFormId id) const;
    bool IsLoadingUIForm(int serialId) const;
    // Open forms in open order: the order they are drawn in, the last on top.
    std::vector<UIFormLogic*> OpenForms() const;
    std::size_t LoadingCount() const { return m_pending.size(); }

    // --- the form-opened event --------------------------------------------------------------
    // Runs after a form's OnOpen, with its opening user data. Returns a token for removal.
    int OnFormOpened(FormOpenedHandler handler);
    void RemoveFormOpened(int token);

private:
    UIFormManager();
    ~UIFormManager();

    struct Registration {
        std::string className;
        Factory factory;
    };
    struct Request {
        int serialId;
        UIFormId id;
        std::any userData;
        UIFormInfo info;
    };
    struct Subscriber {
        int token;
        std::shared_ptr<FormOpenedHandler> handler;
    };

    // Keeps closed forms alive until no walk or callback of ours is running.
    class BusyScope;

    void CompleteOne(Request request);
    void RaiseOpened(UIFormLogic& form);
    void RefreshPause();
    void ReleaseClosed();

    std::optional<std::vector<DRUIForm>> m_table;
    std::map<UIFormId, Registration> m_registrations;
    std::vector<Request> m_pending;
    std::vector<std::unique_ptr<UIFormLogic>> m_open;
    std::vector<UIFormLogic*> m_walk;  // Update's buffer
    std::vector<std::unique_ptr<UIFormLogic>> m_closed;
    std::vector<Subscriber> m_subscribers;
    int m_nextSerialId = 1;
    int m_nextToken = 1;
    int m_busy = 0;

    static UIFormManager* s_instance;
};

}  // namespace idletree
