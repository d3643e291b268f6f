#include "screens/BankUI.h"

#include "core/GlobalCtr.h"
#include "core/Layer.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "layers/bk/BankEntity.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/DialogUIForm.h"

namespace idletree {

BankUI::BankUI() {
    WidgetSet& w = Widgets();
    txt_points = &w.AddText("txt_points");
    txt_best = &w.AddText("txt_best");
    txt_total = &w.AddText("txt_total");
    txt_mainDisplay = &w.AddText("txt_mainDisplay");
    txt_mainDisplay->SetAlignment(TextAlignment::Left);
    txt_cost = &w.AddText("txt_cost");
    btn_BuildBank = &w.AddButton("btn_BuildBank", "建造银行", [this] { BuildBank(); });
    btn_OpenReUpg = &w.AddButton("btn_OpenReUpg", "【研究】", [this] { OpenReUpg(); });
}

BankUI::~BankUI() = default;

BankEntity& BankUI::Bank() const { return GlobalCtr::I().Player->Get<BankEntity>(Layer::BK); }

void BankUI::OnStart() { Refresh(); }

void BankUI::OnUpdate(float, float) { Refresh(); }

void BankUI::Refresh() {
    BankEntity& bank = Bank();
    txt_points->SetText(NumberText(bank.points));
    txt_best->SetText(NumberText(bank.best));
    txt_total->SetText(NumberText(bank.total));
    txt_mainDisplay->SetText(bank.MainDisplay());
    ShowCost();
    btn_BuildBank->SetInteractable(GlobalCtr::I().Player->CanNextAt(Layer::BK));
}

void BankUI::ShowCost() { txt_cost->SetText(NumberText(GlobalCtr::I().Player->GetNextAt(Layer::BK, false, -1))); }

void BankUI::BuildBank() {
    // The layer's build does nothing while the next bank is out of reach: a press that arrives
    // after the gold has gone must not end a business and wipe the deposits for no bank.
    if (!GlobalCtr::I().Player->CanNextAt(Layer::BK)) return;
    // A build is the bank's reset: asked first when the player wants it, as the reset button is.
    // The answer may come after the panel has gone: it holds nothing of it.
    DialogUIForm::ConfirmReset("建造银行会重置所有低于该层领域的进度，并且会重新开始爬塔。\n确定要建造吗？", [] {
        if (PlayerEntity* player = GlobalCtr::I().Player.get()) player->Get<BankEntity>(Layer::BK).BuildBank();
    });
    ShowCost();
}

void BankUI::OpenReUpg() { UIFormManager::Instance().OpenUIForm(UIFormId::BKREUpgUI); }

}  // namespace idletree
