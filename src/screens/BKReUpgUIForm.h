#pragma once
// The bank re-upgrades (form BKREUpgUI, 212): the bank's businesses (its research), one slot each,
// from business 1 up to the first one still locked when the form opens. A slot's button buys its
// business when it can; the descriptions follow the game every frame.
//
// Widgets:
//   lst_reUpg   the slots, keyed by business id; each: txt_title, txt_desc, btn_Trigger
//   btn_Close   closes the form
#include <any>

#include "platform/UIForm.h"
#include "platform/Widgets.h"

namespace idletree {

class BuyablesBase;

// One slot: the business it shows and its button's action.
class BKReupgItem : public ListItemLogic {
public:
    static BKReupgItem& Build(ListItem& item);

    // The business and its id in the bank's pool.
    void SetData(BuyablesBase& research, int key);
    // The slot's button: buys the business if it can be afforded, then shows its new texts.
    void Trigger();
    void RefreshDesc();

    BuyablesBase* buyables = nullptr;

private:
    int m_key = 0;
    Text* txt_title = nullptr;
    Text* txt_desc = nullptr;
    Button* btn_Trigger = nullptr;
};

class BKReUpgUIForm : public UIFormLogic {
public:
    static constexpr const char* ListName = "lst_reUpg";

    BKReUpgUIForm();

    void OnOpen(const std::any& userData) override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;
    void OnClose(bool isShutdown, const std::any& userData) override;

private:
    ListContainer* m_list = nullptr;
};

}  // namespace idletree
