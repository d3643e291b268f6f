#pragma once
// The bank panel, hosted by the BK layer panel ("BankUI"): the banks held, the business report,
// the next bank's cost, the build button and the way to the bank re-upgrades (212). Its labels and
// the build button follow the game every frame.
//
// Widgets:
//   txt_points       banks now
//   txt_best         most banks held
//   txt_total        banks in all
//   txt_mainDisplay  the bank's report (BK MainDisplay: business time, speed, total bonus)
//   txt_cost         gold the next bank costs
//   btn_BuildBank    builds banks; interactable while the next bank is affordable
//   btn_OpenReUpg    opens the bank re-upgrades (212)
#include "platform/UIForm.h"

namespace idletree {

class BankEntity;
class Button;
class Text;

class BankUI : public UIPanel {
public:
    static constexpr const char* PanelName = "BankUI";

    BankUI();
    ~BankUI() override;

    void OnStart() override;
    void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

    // Buys banks when the next one is affordable (ending any business without a deposit and
    // zeroing the deposits), then shows the new cost.
    void BuildBank();
    void OpenReUpg();

private:
    void Refresh();
    void ShowCost();
    BankEntity& Bank() const;

    Text* txt_points = nullptr;
    Text* txt_best = nullptr;
    Text* txt_total = nullptr;
    Text* txt_mainDisplay = nullptr;
    Text* txt_cost = nullptr;
    Button* btn_BuildBank = nullptr;
    Button* btn_OpenReUpg = nullptr;
};

}  // namespace idletree
