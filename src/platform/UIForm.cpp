/*
 * Carries a form's panels through start, update and destruction in step with the form's own state.
 * Panels attached while the form is opening wait for the manager to call StartPanels; those
 * attached once it is open start at once. Close goes through the manager, which marks the form
 * closed and then calls DestroyPanels. The start and update loops test the state before each
 * panel, so a callback that closes the form ends the walk.
 */
#include "platform/UIForm.h"

#include <cassert>

#include "platform/ChangeCount.h"
#include "platform/Log.h"
#include "platform/UIFormManager.h"

namespace idletree {

UIPanel::UIPanel() = default;

UIPanel::~UIPanel() = default;

UIFormLogic::UIFormLogic() = default;

UIFormLogic::~UIFormLogic() = default;

void UIFormLogic::Close(const std::any& userData) {
    if (!IsOpen()) {
        Log::Warning("Can not close UI form '{}': it is not open.", m_className);
        return;
    }
    UIFormManager::Instance().CloseUIForm(*this, false, userData);
}

void UIFormLogic::AttachPanel(std::string name, std::unique_ptr<UIPanel> panel) {
    if (!panel) {
        Log::Error("UI form '{}' was given no panel for '{}'.", m_className, name);
        assert(false && "null panel");
        return;
    }
    if (GetPanel(name) != nullptr) {
        Log::Error("UI form '{}' already hosts a panel named '{}'.", m_className, name);
        assert(false && "duplicate panel name");
    }
    panel->m_name = std::move(name);
    panel->m_host = this;
    panel->m_widgets.SetParent(&m_widgets);
    UIPanel& ref = *panel;
    m_panels.push_back(std::move(panel));
    // Panels added while the form opens start once it has opened.
    if (m_state == UIFormState::Open) StartPanel(ref);
}

UIPanel* UIFormLogic::GetPanel(std::string_view name) const {
    for (const auto& p : m_panels) {
        if (p->m_name == name) return p.get();
    }
    return nullptr;
}

void UIFormLogic::StartPanel(UIPanel& panel) {
    // A panel added from another panel's OnStart is started at once by AttachPanel; this check
    // skips it when the loop in StartPanels reaches it.
    if (panel.m_started || panel.m_destroyed) return;
    panel.m_started = true;
    panel.OnStart();
    ChangeCount::Note();
}

// Index loops: a panel's callback may add another panel, or close the form.
void UIFormLogic::StartPanels() {
    for (std::size_t i = 0; i < m_panels.size() && m_state == UIFormState::Open; ++i) {
        StartPanel(*m_panels[i]);
    }
}

void UIFormLogic::UpdatePanels(float elapseSeconds, float realElapseSeconds) {
    for (std::size_t i = 0; i < m_panels.size() && m_state == UIFormState::Open; ++i) {
        // The reference survives a callback that adds a panel: growing the vector moves the owning
        // pointers, not the panels.
        UIPanel& p = *m_panels[i];
        if (p.m_started && !p.m_destroyed) p.OnUpdate(elapseSeconds, realElapseSeconds);
    }
}

void UIFormLogic::DestroyPanels() {
    for (std::size_t i = m_panels.size(); i-- > 0;) {
        UIPanel& p = *m_panels[i];
        if (p.m_destroyed) continue;
        // Set before OnDestroy, so a nested call skips this panel. The object itself stays in
        // m_panels until the form is destroyed, and a panel that never started gets no OnDestroy.
        p.m_destroyed = true;
        if (p.m_started) p.OnDestroy();
    }
}

}  // namespace idletree
