#pragma once
// The base of every game screen and of the panels a screen hosts. The form manager creates a form
// when its opening completes, calls OnInit and OnOpen, then its OnUpdate once a frame while it is
// open, and OnClose when it is closed. A closed form's object lives on until the manager's next
// frame step has finished, so code running inside it (its own close button) can finish safely;
// each opening makes a new object.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/UIFormId.h"
#include "platform/Widgets.h"

namespace idletree {

class UIFormLogic;
class UIFormManager;

// A widget owner that lives inside a form (a side list, the bank panel). It starts when its host
// form has opened (or at once, when added to a form already open), is updated after its host every
// frame, and is destroyed when the host closes.
class UIPanel {
public:
    UIPanel();
    virtual ~UIPanel();
    UIPanel(const UIPanel&) = delete;
    UIPanel& operator=(const UIPanel&) = delete;

    virtual void OnStart() {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    virtual void OnDestroy() {}

    const std::string& Name() const { return m_name; }
    UIFormLogic* Host() const { return m_host; }
    bool Started() const { return m_started; }

    WidgetSet& Widgets() { return m_widgets; }
    const WidgetSet& Widgets() const { return m_widgets; }

    // A hidden panel keeps running; its widgets are not shown and cannot be pressed.
    bool Visible() const { return m_widgets.Active(); }
    void SetVisible(bool visible) { m_widgets.SetActive(visible); }

private:
    friend class UIFormLogic;

    std::string m_name;
    UIFormLogic* m_host = nullptr;
    bool m_started = false;
    bool m_destroyed = false;
    WidgetSet m_widgets;
};

// What the UIForm table says about a form.
struct UIFormInfo {
    std::string AssetName;
    std::string UIGroupName;
    bool AllowMultiInstance = false;
    bool PauseCoveredUIForm = false;
};

enum class UIFormState {
    Created,  // built, not (yet) handed to the manager
    Opening,  // inside OnInit / OnOpen
    Open,
    Closed,
};

class UIFormLogic {
public:
    UIFormLogic();
    virtual ~UIFormLogic();
    UIFormLogic(const UIFormLogic&) = delete;
    UIFormLogic& operator=(const UIFormLogic&) = delete;

    // Once, when the form object has been created for this opening.
    virtual void OnInit(const std::any& /*userData*/) {}
    virtual void OnOpen(const std::any& /*userData*/) {}
    // userData is what the closer passed (empty by default); the opening one is UserData().
    virtual void OnClose(bool /*isShutdown*/, const std::any& /*userData*/) {}
    virtual void OnUpdate(float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
    // A form of the same UI group that pauses what it covers has opened above this one / has gone.
    // A paused form is still updated and drawn.
    virtual void OnPause() {}
    virtual void OnResume() {}

    int SerialId() const { return m_serialId; }
    UIFormId FormId() const { return m_formId; }
    // The class name the form was registered with ("GameUIForm").
    const std::string& ClassName() const { return m_className; }
    const UIFormInfo& Info() const { return m_info; }
    // The user data this form was opened with.
    const std::any& UserData() const { return m_userData; }

    UIFormState State() const { return m_state; }
    // Opening or open: not yet closed.
    bool IsOpen() const { return m_state == UIFormState::Opening || m_state == UIFormState::Open; }
    bool IsPaused() const { return m_paused; }

    WidgetSet& Widgets() { return m_widgets; }
    const WidgetSet& Widgets() const { return m_widgets; }

    // Asks the manager to close this form now (OnClose runs before this returns).
    void Close(const std::any& userData = {});

    // Hosts a panel under a name (the console reaches it as FORM/PANEL). A second panel of the same
    // name is a programming error (asserts in debug builds; otherwise logged, and lookups find the
    // first one).
    template <class T>
    T& AddPanel(std::string name, std::unique_ptr<T> panel) {
        static_assert(std::is_base_of_v<UIPanel, T>, "AddPanel takes a UIPanel");
        T& ref = *panel;
        AttachPanel(std::move(name), std::unique_ptr<UIPanel>(std::move(panel)));
        return ref;
    }
    UIPanel* GetPanel(std::string_view name) const;
    template <class T>
    T* GetPanel(std::string_view name) const {
        return dynamic_cast<T*>(GetPanel(name));
    }
    // Add order.
    const std::vector<std::unique_ptr<UIPanel>>& Panels() const { return m_panels; }

protected:
    // Updates the started panels in add order, after OnUpdate; a host may wrap it.
    virtual void UpdatePanels(float elapseSeconds, float realElapseSeconds);

private:
    friend class UIFormManager;

    void AttachPanel(std::string name, std::unique_ptr<UIPanel> panel);
    void StartPanel(UIPanel& panel);
    void StartPanels();
    void DestroyPanels();

    int m_serialId = -1;
    UIFormId m_formId = UIFormId::Undefined;
    std::string m_className;
    UIFormInfo m_info;
    std::any m_userData;
    UIFormState m_state = UIFormState::Created;
    bool m_paused = false;
    WidgetSet m_widgets;
    std::vector<std::unique_ptr<UIPanel>> m_panels;
};

}  // namespace idletree
