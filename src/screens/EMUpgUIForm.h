#pragma once
// The EM cleric skills as one list (form EMUpgUI, 210). The skills unlock one after another, each
// once the one before is owned, so the list grows as the player buys down it. An EM reset
// ("ResetEM") rebuilds it from the start.
//
// Widgets:
//   list_items   the cleric skills, keyed by skill id (BtnUpgItem widgets: txt_desc, btn_ClickB,
//                img_bg), texts and looks as on the EM panel's skills tab
//   btn_Close    closes the form
#include <any>

#include "platform/UIForm.h"

namespace idletree {

class EMEntity;
class ListContainer;

class EMUpgUIForm : public UIFormLogic {
public:
    EMUpgUIForm();

    void OnOpen(const std::any& userData) override;
    void OnClose(bool isShutdown, const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // "ResetEM": the skills were cleared; the list starts again.
    void ResetEM();

    ListContainer& ItemList() { return *list_items; }

private:
    void Refresh();
    void UpdateItems();

    ListContainer* list_items = nullptr;
    EMEntity* m_em = nullptr;
    bool m_listening = false;
};

}  // namespace idletree
