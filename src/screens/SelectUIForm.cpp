#include "screens/SelectUIForm.h"

#include <string>
#include <utility>

#include "core/BigDouble.h"
#include "core/EvalScope.h"
#include "core/GlobalCtr.h"
#include "core/NumberText.h"
#include "core/PlayerEntity.h"
#include "platform/ChangeCount.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Log.h"
#include "platform/UIFormManager.h"
#include "platform/Widgets.h"
#include "screens/ADUIForm.h"
#include "screens/NumberLabel.h"
#include "screens/NodeUIForm.h"

namespace idletree {

SelectUIForm::SelectUIForm() {
    WidgetSet& w = Widgets();
    for (int g = 1; g <= GroupCount; ++g) {
        m_groupButtons[static_cast<std::size_t>(g - 1)] =
            &w.AddButton("btn_OpenLayerNode" + std::to_string(g), FormatText("境界{0}", g), [this, g] { OpenLayerNode(g); });
    }
    btn_OpenAdLayer = &w.AddButton("btn_OpenAdLayer", "加速", [this] { OpenAdLayer(); });
    txt_adShouyiDesc = &w.AddText("txt_adShouyiDesc");
}

void SelectUIForm::OnOpen(const std::any&) {
    RefreshGroups();
    m_offerShown = false;
    ShowOffer(ADUIForm::InstantGoldAtRate(GlobalCtr::I().Player->PointGen()));
}

void SelectUIForm::OnUpdate(float, float) {
    // Only reads for its widgets: unwatched, or on a frame on which nothing changed, there is
    // nothing to show.
    if (!Engine::Watched() || !ChangeCount::MovedSince(m_shownAt)) return;
    RefreshGroups();
    // The selector stays open all game: keep the offer's amount with the output. It is the gold
    // the diamond offer pays, from the rate the tick stored: showing it evaluates no point
    // generation, which would store a rate of its own.
    ShowOffer(ADUIForm::InstantGoldAtRate(GlobalCtr::I().ConstantPointGen));
}

void SelectUIForm::ShowOffer(const BigDouble& amount) {
    std::string tmpl = Localization::Instance().GetString(ADShouyiDecriationKey);
    if (m_offerShown && NumberLabel::SameBits(amount, m_offerAmount) && tmpl == m_offerTemplate &&
        m_offerNotation == ScreenNotationSerial()) {
        return;
    }
    txt_adShouyiDesc->SetText(FormatText(tmpl, amount));
    m_offerAmount = amount;
    m_offerNotation = ScreenNotationSerial();
    m_offerTemplate = std::move(tmpl);
    m_offerShown = true;
}

bool SelectUIForm::GroupShown(int group) { return GroupShown(*GlobalCtr::I().Player, group); }

bool SelectUIForm::GroupShown(PlayerEntity& player, int group) {
    if (group == 1) return true;
    for (Layer l : NodeUIForm::GroupLayers(group)) {
        if (player.Get(l).LayerShown()) return true;
    }
    return false;
}

void SelectUIForm::RefreshGroups() {
    // One scope for all the checks instead of one per layer: they read flags and levels, never an
    // effect, so sharing it changes nothing.
    EvalScope scope;
    PlayerEntity& player = *GlobalCtr::I().Player;
    for (int g = 2; g <= GroupCount; ++g) {
        m_groupButtons[static_cast<std::size_t>(g - 1)]->SetVisible(GroupShown(player, g));
    }
}

void SelectUIForm::OpenLayerNode(int layer) { UIFormManager::Instance().OpenUIForm(UIFormId::NodeUI, layer); }

void SelectUIForm::OpenAdLayer() {
    UIFormManager& forms = UIFormManager::Instance();
    // The boosts form arrives with its own issue; until then the button does nothing.
    if (!forms.HasFormClass(UIFormId::ADUI)) {
        Log::Info("SelectUIForm: the ad boosts are not in this build yet.");
        return;
    }
    forms.OpenUIForm(UIFormId::ADUI);
}

}  // namespace idletree
