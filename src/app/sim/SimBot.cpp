#include "app/sim/SimBot.h"

#include <vector>

#include "core/FieldTable.h"
#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "layers/bd/BDEntity.h"
#include "layers/tg/TGEntity.h"
#include "persistence/GlobalMgr.h"
#include "screens/CWUIForm.h"
#include "screens/DuBoUIForm.h"
#include "screens/GadUI.h"
#include "screens/GameUIForm.h"
#include "screens/GuYongComponent.h"
#include "screens/NodeLayerUIForm.h"

namespace idletree {

namespace {

// A buyable bought this many times in one decision is enough; the next decision buys on.
constexpr int kMaxBuysPerItem = 25;
// The side panels buy one item a press.
constexpr int kMaxPressesPerPanel = 50;

PlayerEntity& Player() { return *GlobalCtr::I().Player; }

std::size_t OwnedUpgrades(Layer layer) {
    const auto& access = LayerFields(layer).upgrades;
    if (!access) return 0;
    const std::vector<int>* owned = access->owned(Player().Get(layer));
    return owned != nullptr ? owned->size() : 0;
}

std::size_t OwnedMilestones(Layer layer) {
    const auto& access = LayerFields(layer).milestones;
    if (!access) return 0;
    const std::vector<int>* owned = access->owned(Player().Get(layer));
    return owned != nullptr ? owned->size() : 0;
}

// Presses a side panel's get button as long as each press buys something.
template <class Panel, class Count>
int PressUntilNothingBought(Panel* panel, Count count) {
    if (panel == nullptr) return 0;
    int bought = 0;
    for (int i = 0; i < kMaxPressesPerPanel; ++i) {
        const std::size_t before = count();
        panel->BuyNext();
        if (count() == before) break;
        ++bought;
    }
    return bought;
}

}  // namespace

void SimBot::Step(GameUIForm& mainScreen, double now) {
    KeepCombatOn(mainScreen);
    Hire(mainScreen);
    BuyFromSidePanels(mainScreen);
    // The higher layers spend their own currencies, so their order does not matter; top down.
    for (int i = LayerCount - 1; i >= 2; --i) {
        const Layer layer = AllLayers[i];
        if (Player().Get(layer).LayerShown()) BuyFromLayerPanel(layer, now);
    }
    PlayChallenges(now);
    ResetIfItPays(now);
}

void SimBot::KeepCombatOn(GameUIForm& mainScreen) {
    GlobalMgr& record = *GlobalCtr::I().globalMgr;
    if (!record.IsAutoAttack()) mainScreen.OpenAutoAttack();
    if (!record.IsOpenBoss()) mainScreen.OpenBoss();
}

void SimBot::Hire(GameUIForm& mainScreen) {
    auto* panel = mainScreen.GetPanel<GuYongComponent>(GuYongComponent::PanelName);
    if (panel == nullptr) return;
    GlobalCtr& ctr = GlobalCtr::I();
    const int hired = ctr.HaveGuyongItemNum();
    auto* offer = dynamic_cast<Button*>(panel->Widgets().FindInList("btn_Unlock", hired));
    if (offer != nullptr && offer->Click() && ctr.HaveGuyongItemNum() > hired) ++m_purchases;
}

void SimBot::BuyFromSidePanels(GameUIForm& mainScreen) {
    m_purchases += PressUntilNothingBought(mainScreen.GetPanel<GadUI>(GadUI::PanelName),
                                           [] { return OwnedUpgrades(Layer::ZF); });
    m_purchases += PressUntilNothingBought(mainScreen.GetPanel<CWUIForm>(CWUIForm::PanelName),
                                           [] { return OwnedUpgrades(Layer::JX); });
    m_purchases += PressUntilNothingBought(mainScreen.GetPanel<DuBoUIForm>(DuBoUIForm::PanelName),
                                           [] { return OwnedMilestones(Layer::JX); });
}

void SimBot::Research(double now) {
    auto& bd = Player().Get<BDEntity>(Layer::BD);
    const SimRuleSet rules = SimRules(m_strategy);
    if (bd.building != 0) {
        // Pressing the running research stops it; only once it has run its time and paid a level.
        auto running = bd.BuyablesPool.find(bd.building);
        if (running == bd.BuyablesPool.end() || running->second == nullptr) return;
        if (now - m_researchSince < rules.researchSeconds || !(bd.Level(bd.building) > m_researchStartLevel)) return;
        running->second->Buy();
        ++m_purchases;
        return;
    }
    // The least advanced research on offer (the lowest number among equals).
    int pick = 0;
    for (const auto& [key, item] : bd.BuyablesPool) {
        if (item == nullptr || !item->Unl() || !item->CanAfford()) continue;
        if (pick == 0 || bd.Level(key) < bd.Level(pick)) pick = key;
    }
    if (pick == 0) return;
    m_researchSince = now;
    m_researchStartLevel = bd.Level(pick);
    bd.BuyablesPool.at(pick)->Buy();
    ++m_purchases;
}

void SimBot::BuyFromLayerPanel(Layer layer, double now) {
    EntityBase& entity = Player().Get(layer);
    const LayerFieldTable& fields = LayerFields(layer);
    // Enhancements first: they come in order and each opens the next.
    if (fields.milestones) {
        for (const auto& [key, item] : fields.milestones->pool(entity)) {
            if (item == nullptr || entity.HaveMilestone(key)) continue;
            if (!entity.CanAfforMeilSton(key)) break;
            entity.BuyMeilston();
            ++m_purchases;
        }
    }
    // Then the skills, cheapest (lowest number) first, as the panel's entry does it.
    if (fields.upgrades) {
        for (const auto& [key, item] : fields.upgrades->pool(entity)) {
            if (item == nullptr || entity.HaveUpg(key)) continue;
            const std::size_t before = OwnedUpgrades(layer);
            NodeLayerUIForm::ClickUpgradeItem(entity, key);
            if (OwnedUpgrades(layer) > before) ++m_purchases;
        }
    }
    // Then research, spells and the other buyables, each as often as it can be afforded. The
    // bank's buyables are businesses, not purchases: each press of one forces a bank reset (gold,
    // gold skills and energy points gone), so pressing them as purchases wipes every gain.
    if (layer == Layer::BD) {
        Research(now);
        return;
    }
    if (fields.buyables && layer != Layer::BK) {
        for (const auto& [key, item] : fields.buyables->pool(entity)) {
            if (item == nullptr) continue;
            for (int n = 0; n < kMaxBuysPerItem && item->Unl() && item->CanAfford(); ++n) {
                item->Buy();
                ++m_purchases;
            }
        }
    }
}

void SimBot::ResetIfItPays(double now) {
    PlayerEntity& player = Player();
    for (int i = LayerCount - 1; i >= 1; --i) {  // ZF has no reset button
        const Layer layer = AllLayers[i];
        EntityBase& e = player.Get(layer);
        if (!e.LayerShown()) continue;
        const bool staticLayer = e.type == 2;
        if (staticLayer && !player.CanNextAt(layer)) continue;
        const BigDouble gain = player.GetResetGain(layer);
        if (!SimShouldReset(m_strategy, staticLayer, gain, e.points, now - m_lastReset[i])) continue;
        player.DoReset(layer, false);
        m_lastReset[i] = now;
        m_lastAnyReset = now;
        ++m_resets;
        return;
    }
}

void SimBot::PlayChallenges(double now) {
    PlayerEntity& player = Player();
    auto& tg = player.Get<TGEntity>(Layer::TG);
    const SimRuleSet rules = SimRules(m_strategy);
    if (tg.nowChall != 0) {
        auto found = tg.ChallsPool.find(tg.nowChall);
        const bool reached = found != tg.ChallsPool.end() && found->second != nullptr &&
                             GlobalCtr::I().Number() >= found->second->Goal();
        if (reached) {
            // Any reset records a reached goal: the lowest one that can be made costs least.
            for (int i = 1; i < LayerCount; ++i) {
                const Layer layer = AllLayers[i];
                EntityBase& e = player.Get(layer);
                if (!e.LayerShown() || e.BaseAmount() < e.Requires()) continue;
                if (e.type == 2 && !player.CanNextAt(layer)) continue;
                player.DoReset(layer, false);
                m_lastReset[i] = now;
                m_lastAnyReset = now;
                ++m_resets;
                break;
            }
            if (tg.nowChall == 0 || tg.DoneChalls(found->first)) m_challengeSince = now;
            return;
        }
        if (now - m_challengeSince >= rules.challengeGiveUp && tg.ChallCardTappable(tg.nowChall)) {
            tg.ClickChallCard(tg.nowChall);  // gives up
            m_challengeSince = now;
        }
        return;
    }
    if (now - m_lastAnyReset < rules.challengeStall || now - m_challengeSince < rules.challengeStall) return;
    for (const auto& [id, item] : tg.ChallsPool) {
        if (item == nullptr || tg.ChallCardState(id) != TGEntity::ChallCard::Open || !tg.ChallCardTappable(id)) continue;
        tg.ClickChallCard(id);
        m_challengeSince = now;
        return;
    }
}

}  // namespace idletree
