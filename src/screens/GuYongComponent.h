#pragma once
// The hireling list on the main screen ("GuYongComponent"): one entry per hireling hired, newest
// first, and while fewer than GuyongItemMax are hired an offer on top to hire the next one with
// energy points. Starts over on "ZS".
//
// Widgets: lst_guyong (entries keyed by hireling index; see GuYongItem.h for their widgets).
#include "platform/UIForm.h"
#include "platform/Widgets.h"

namespace idletree {

class GuYongComponent : public UIPanel {
public:
    static constexpr const char* PanelName = "GuYongComponent";
    static constexpr const char* ListName = "lst_guyong";

    GuYongComponent();
    ~GuYongComponent() override;

    void OnStart() override;
    void OnDestroy() override;

    // Rebuilds the entries from the hirelings hired, then the offer.
    void RefreshUI();
    // After a hire: the hired entry shows itself as hired, and the next offer is added while
    // fewer than GuyongItemMax are hired.
    void AddNewGuYong();
    // "ZS": back to the first hireling alone.
    void FeiSheng();

    ListContainer& List() const { return *m_list; }

private:
    void Show(int index);
    void Subscribe();
    void Unsubscribe();

    ListContainer* m_list = nullptr;
    bool m_subscribed = false;
};

}  // namespace idletree
