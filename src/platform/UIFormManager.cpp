/*
 * Turns open requests into live forms and owns each form until it can be destroyed. OpenUIForm
 * only checks a request and queues it in m_pending; CompleteOpens later builds the form, puts it
 * in m_open and runs its opening callbacks, and Update walks m_open. Closing moves a form to
 * m_closed, where it stays until the outermost BusyScope ends. Callbacks may open or close forms
 * at almost any point, so the loops work on copies and test a form's state again after each call
 * into it.
 */
#include "platform/UIFormManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/ChangeCount.h"
#include "platform/DataTable.h"
#include "platform/Log.h"

namespace idletree {

namespace {

// "NodeLayerUI (213)", or the bare number for a value outside the id table.
std::string FormLabel(UIFormId id) {
    std::string_view name = UIFormIdName(id);
    if (name.empty()) return fmt::format("{}", ToInt(id));
    return fmt::format("{} ({})", name, ToInt(id));
}

UIFormInfo InfoOf(const DRUIForm& row) {
    return UIFormInfo{row.AssetName, row.UIGroupName, row.AllowMultiInstance, row.PauseCoveredUIForm};
}

}  // namespace

UIFormManager* UIFormManager::s_instance = nullptr;

// While a walk or a batch of openings runs, closed forms stay alive: the code that closed them may
// still be running inside them.
class UIFormManager::BusyScope {
public:
    // A count rather than a flag, because scopes nest: an Update run from inside another one must
    // not free the forms the outer walk still points to.
    explicit BusyScope(UIFormManager& m) : m_manager(m) { ++m_manager.m_busy; }
    ~BusyScope() {
        // The count drops first, since ReleaseClosed does nothing while it is above zero. With two
        // nested scopes the inner one leaves it at 1 and frees nothing; the outer one reaches 0
        // and frees.
        --m_manager.m_busy;
        m_manager.ReleaseClosed();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    UIFormManager& m_manager;
};

UIFormManager& UIFormManager::Instance() {
    if (s_instance == nullptr) s_instance = new UIFormManager();
    return *s_instance;
}

void UIFormManager::Drop() {
    if (s_instance == nullptr) return;
    // The pointer is cleared only after the shutdown and the delete, so an OnClose that calls
    // Instance() still gets this manager and does not create a second one.
    s_instance->Shutdown();
    delete s_instance;
    s_instance = nullptr;
}

bool UIFormManager::Exists() { return s_instance != nullptr; }

UIFormManager::UIFormManager() = default;

UIFormManager::~UIFormManager() = default;

// ---------------------------------------------------------------------------------------------
// The table and the classes

void UIFormManager::SetFormTable(std::vector<DRUIForm> rows) { m_table = std::move(rows); }

void UIFormManager::ClearFormTable() { m_table.reset(); }

std::optional<UIFormInfo> UIFormManager::GetFormInfo(UIFormId id) const {
    // An injected table replaces the loaded one completely: an id missing from it gives nothing,
    // even when the data table has a row. If ids repeat, the first row wins.
    if (m_table) {
        for (const DRUIForm& row : *m_table) {
            if (row.Id == ToInt(id)) return InfoOf(row);
        }
        return std::nullopt;
    }
    if (const auto* table = DataTableManager::Instance().GetDataTable<DRUIForm>()) {
        if (const DRUIForm* row = table->GetDataRow(ToInt(id))) return InfoOf(*row);
    }
    return std::nullopt;
}

void UIFormManager::RegisterForm(UIFormId id, std::string className, Factory factory) {
    m_registrations[id] = Registration{std::move(className), std::move(factory)};
}

bool UIFormManager::HasFormClass(UIFormId id) const {
    auto it = m_registrations.find(id);
    // An entry registered with an empty factory counts as no class, so OpenUIForm refuses it
    // before using up a serial id.
    return it != m_registrations.end() && it->second.factory;
}

std::string_view UIFormManager::FormClassName(UIFormId id) const {
    auto it = m_registrations.find(id);
    // The view points into the registration's own string, so it must not be kept across a later
    // RegisterForm for the same id.
    return it == m_registrations.end() ? std::string_view{} : std::string_view(it->second.className);
}

// ---------------------------------------------------------------------------------------------
// Opening and closing

int UIFormManager::OpenUIForm(UIFormId id, std::any userData) {
    std::optional<UIFormInfo> info = GetFormInfo(id);
    if (!info) {
        Log::Error("Can not open UI form {}: the UIForm table has no row for it.", FormLabel(id));
        return -1;
    }
    if (!HasFormClass(id)) {
        Log::Error("Can not open UI form {}: no form class is registered for it.", FormLabel(id));
        return -1;
    }
    if (!info->AllowMultiInstance) {
        // -1 can stand for "none" because serial ids start at 1. GetUIForm also finds a form still
        // inside its OnInit or OnOpen, so a form asking for its own id there gets its own serial
        // back.
        int existing = -1;
        if (UIFormLogic* open = GetUIForm(id)) existing = open->SerialId();
        for (const Request& r : m_pending) {
            if (r.id == id) existing = r.serialId;
        }
        if (existing != -1) {
            Log::Warning("UI form {} is already open or opening (serial id {}) and does not allow "
                         "multiple instances.",
                         FormLabel(id), existing);
            // The new request's user data is dropped here; the existing form keeps what it was
            // opened with.
            return existing;
        }
    }
    int serialId = m_nextSerialId++;
    // The table row travels with the request, so changing the form table before CompleteOpens does
    // not alter this opening. Refused and repeated requests take no number: open A, A again, then
    // B, where A allows one instance, gives 1, 1, 2.
    m_pending.push_back(Request{serialId, id, std::move(userData), std::move(*info)});
    return serialId;
}

bool UIFormManager::CloseUIForm(int serialId, bool isShutdown, const std::any& userData) {
    auto pending = std::find_if(m_pending.begin(), m_pending.end(),
                                [&](const Request& r) { return r.serialId == serialId; });
    // A queued request has no form object yet, so erasing it is the whole cancellation and
    // userData goes nowhere.
    if (pending != m_pending.end()) {
        m_pending.erase(pending);
        return true;
    }
    if (UIFormLogic* form = GetUIForm(serialId)) return CloseUIForm(*form, isShutdown, userData);
    Log::Warning("Can not close UI form with serial id {}: it is neither open nor opening.", serialId);
    return false;
}

bool UIFormManager::CloseUIForm(UIFormLogic& form, bool isShutdown, const std::any& userData) {
    // Matches by address among the open forms. A second close from inside the form's own OnClose
    // finds nothing, because the form has already left m_open, and returns false instead of
    // running the callbacks twice.
    auto it = std::find_if(m_open.begin(), m_open.end(), [&](const auto& f) { return f.get() == &form; });
    if (it == m_open.end()) {
        Log::Warning("Can not close UI form '{}' (serial id {}): it is not open.", form.ClassName(),
                     form.SerialId());
        return false;
    }
    // Kept alive until the end of the next walk: the caller may be the form itself (its close
    // button), which goes on running after this returns.
    m_closed.push_back(std::move(*it));
    m_open.erase(it);
    ChangeCount::Note();
    // The state changes before any callback, so StartPanels, UpdatePanels, CompleteOne and
    // RaiseOpened, if one of them is running further up the stack, stop at their next check.
    form.m_state = UIFormState::Closed;
    form.m_widgets.SetActive(false);
    form.OnClose(isShutdown, userData);
    form.DestroyPanels();
    // Runs once the form is out of m_open, so the forms it alone was covering get their OnResume
    // now.
    RefreshPause();
    return true;
}

void UIFormManager::CompleteOpens() {
    BusyScope busy(*this);
    // Only what was asked before this call: forms requested by the OnOpen of a form opening now
    // open in the next frame.
    std::vector<int> batch;
    // Serial ids are collected instead of iterators, because callbacks can add to or erase from
    // m_pending while the batch runs.
    batch.reserve(m_pending.size());
    for (const Request& r : m_pending) batch.push_back(r.serialId);
    for (int serialId : batch) {
        auto it = std::find_if(m_pending.begin(), m_pending.end(),
                               [&](const Request& r) { return r.serialId == serialId; });
        if (it == m_pending.end()) continue;  // cancelled meanwhile
        // The request leaves the queue before the form is built. From here on a close by serial id
        // reaches the form in m_open and runs OnClose, instead of cancelling a request.
        Request request = std::move(*it);
        m_pending.erase(it);
        CompleteOne(std::move(request));
    }
}

void UIFormManager::CompleteOne(Request request) {
    auto reg = m_registrations.find(request.id);
    std::unique_ptr<UIFormLogic> made;
    if (reg != m_registrations.end() && reg->second.factory) made = reg->second.factory();
    if (!made) {
        Log::Error("Can not create UI form {}: its form class made nothing.", FormLabel(request.id));
        return;
    }
    // The reference stays good after the pointer moves into m_open, and even if the form is closed
    // below: the BusyScope in CompleteOpens keeps the object alive, which is what makes the state
    // checks valid.
    UIFormLogic& form = *made;
    form.m_serialId = request.serialId;
    form.m_formId = request.id;
    form.m_className = reg->second.className;
    form.m_info = std::move(request.info);
    form.m_userData = std::move(request.userData);
    form.m_state = UIFormState::Opening;
    // Listed before OnInit, so the form can already be found by id, serial id or class name, and
    // can close itself, from its first callback.
    m_open.push_back(std::move(made));
    ChangeCount::Note();

    // Any of these may close the form; it then stops where it is.
    form.OnInit(form.m_userData);
    if (form.m_state != UIFormState::Opening) return;
    form.OnOpen(form.m_userData);
    if (form.m_state != UIFormState::Opening) return;
    // Must come before StartPanels, whose loop runs only while the form is Open. From here on
    // AttachPanel also starts new panels at once.
    form.m_state = UIFormState::Open;
    form.StartPanels();
    if (form.m_state != UIFormState::Open) return;
    RefreshPause();
    RaiseOpened(form);
}

void UIFormManager::RaiseOpened(UIFormLogic& form) {
    // A handler may subscribe, unsubscribe or close the form.
    std::vector<Subscriber> snapshot = m_subscribers;
    for (const Subscriber& s : snapshot) {
        if (form.m_state != UIFormState::Open) return;
        // With subscribers 1 and 2, if handler 1 removes 2, the snapshot still holds 2 but this
        // test skips it. A handler added during the event is not in the snapshot and first hears
        // of the next form.
        bool still = std::any_of(m_subscribers.begin(), m_subscribers.end(),
                                 [&](const Subscriber& x) { return x.token == s.token; });
        // The snapshot shares ownership of the handler, so one that unsubscribes itself is not
        // destroyed while it runs.
        if (still) (*s.handler)(form, form.m_userData);
    }
}

void UIFormManager::Update(float elapseSeconds, float realElapseSeconds) {
    BusyScope busy(*this);
    // The forms open now, walked from a buffer kept between frames (an Update inside an Update
    // finds it taken and uses a new one).
    std::vector<UIFormLogic*> walk;
    walk.swap(m_walk);
    for (const auto& f : m_open) walk.push_back(f.get());
    for (UIFormLogic* form : walk) {
        // Skips forms closed earlier in this walk; their pointers are still valid because the
        // BusyScope holds back the release. Paused forms are not skipped.
        if (form->m_state != UIFormState::Open) continue;
        form->OnUpdate(elapseSeconds, realElapseSeconds);
        form->UpdatePanels(elapseSeconds, realElapseSeconds);
    }
    walk.clear();
    // Hands the emptied buffer back with its capacity, so later frames can refill it without
    // allocating.
    m_walk.swap(walk);
}

void UIFormManager::Shutdown() {
    // Holds every closed form until the whole list is done. Closing the newest first can resume a
    // form beneath it, which then gets OnResume just before its own OnClose.
    BusyScope busy(*this);
    m_pending.clear();
    while (!m_open.empty()) CloseUIForm(*m_open.back(), true, {});
    // A closing form may have asked for another one.
    m_pending.clear();
}

// A form is paused while a later open form of its UI group pauses what it covers.
void UIFormManager::RefreshPause() {
    // A copy, because OnPause and OnResume may close forms and so change m_open. Forms closed on
    // the way fail the state test below, both as the covered form and as the covering one.
    std::vector<UIFormLogic*> forms = OpenForms();
    for (std::size_t i = 0; i < forms.size(); ++i) {
        UIFormLogic* form = forms[i];
        if (form->m_state != UIFormState::Open) continue;
        bool covered = false;
        for (std::size_t j = i + 1; j < forms.size() && !covered; ++j) {
            const UIFormLogic* above = forms[j];
            covered = above->m_state == UIFormState::Open && above->m_info.PauseCoveredUIForm &&
                      above->m_info.UIGroupName == form->m_info.UIGroupName;
        }
        // Only a change is reported. With A, B and C opened in one group and only B pausing, A
        // alone is paused; if a pausing D opens on top, B and C get OnPause and A hears nothing
        // more.
        if (covered == form->m_paused) continue;
        form->m_paused = covered;
        if (covered) {
            form->OnPause();
        } else {
            form->OnResume();
        }
    }
}

void UIFormManager::ReleaseClosed() {
    if (m_busy > 0) return;
    // Destroying a form runs no callbacks, so nothing can be added while this runs.
    std::vector<std::unique_ptr<UIFormLogic>> released = std::move(m_closed);
    m_closed.clear();
}

// ---------------------------------------------------------------------------------------------
// Queries

UIFormLogic* UIFormManager::GetUIForm(UIFormId id) const {
    // m_open is in opening order, so walking it backwards meets the newest instance first.
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if ((*it)->m_formId == id) return it->get();
    }
    return nullptr;
}

UIFormLogic* UIFormManager::GetUIForm(int serialId) const {
    for (const auto& f : m_open) {
        if (f->m_serialId == serialId) return f.get();
    }
    return nullptr;
}

UIFormLogic* UIFormManager::FindUIForm(std::string_view className) const {
    for (auto it = m_open.rbegin(); it != m_open.rend(); ++it) {
        if ((*it)->m_className == className) return it->get();
    }
    return nullptr;
}

bool UIFormManager::HasUIForm(UIFormId id) const { return GetUIForm(id) != nullptr; }

bool UIFormManager::HasUIForm(int serialId) const { return GetUIForm(serialId) != nullptr; }

// Turns false when CompleteOpens takes the request out, before OnInit; from then on HasUIForm
// answers for the form.
bool UIFormManager::IsLoadingUIForm(UIFormId id) const {
    return std::any_of(m_pending.begin(), m_pending.end(), [&](const Request& r) { return r.id == id; });
}

bool UIFormManager::IsLoadingUIForm(int serialId) const {
    return std::any_of(m_pending.begin(), m_pending.end(),
                       [&](const Request& r) { return r.serialId == serialId; });
}

// Includes a form still inside OnInit or OnOpen, so callers that need a fully opened one must
// check its state.
std::vector<UIFormLogic*> UIFormManager::OpenForms() const {
    std::vector<UIFormLogic*> out;
    out.reserve(m_open.size());
    for (const auto& f : m_open) out.push_back(f.get());
    return out;
}

// ---------------------------------------------------------------------------------------------
// The form-opened event

int UIFormManager::OnFormOpened(FormOpenedHandler handler) {
    int token = m_nextToken++;
    m_subscribers.push_back(Subscriber{token, std::make_shared<FormOpenedHandler>(std::move(handler))});
    return token;
}

void UIFormManager::RemoveFormOpened(int token) {
    // An unknown or already removed token matches nothing and is ignored. Tokens come from a
    // rising counter, so an old one does not hit a later subscriber.
    std::erase_if(m_subscribers, [&](const Subscriber& s) { return s.token == token; });
}

}  // namespace idletree
