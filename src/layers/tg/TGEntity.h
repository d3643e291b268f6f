#pragma once
// Tombs: a static layer turning gold into tombs, which buy seven milestones in order. It also
// holds the six challenges: the running one (`nowChall`), the completed ones (`ChallsList`) and
// the completion check every reset runs first.
#include <map>
#include <string>
#include <vector>

#include "core/BigDouble.h"
#include "core/EntityBase.h"

namespace idletree {

class TGEntity : public EntityBase {
public:
    // As loaded: a key the save record lacks stays absent.
    std::map<int, BigDouble> BuyablesLevelList;
    ItemPool<BuyablesBase> BuyablesPool;
    std::vector<int>* MillstonItemList = nullptr;  // owned milestones: the save record's own list
    ItemPool<MillstonItemBase> MillstonPool;
    std::vector<int>* ChallsList = nullptr;  // completed challenges: the save record's own list
    ItemPool<ChallsBase> ChallsPool;
    BigDouble elo = BigDouble(1000);
    bool autoAutoToggles = false;
    bool autoSpells = false;
    bool autoSpellRebuyables = false;
    int nowChall = 0;  // the running challenge; 0 = none
    BigDouble e30 = BigDouble::Parse("1E30");
    BigDouble territoryRed = BigDouble::One;
    BigDouble soldierRed = BigDouble::One;
    BigDouble queueLength = BigDouble::One;
    BigDouble e520 = BigDouble::Parse("1E520");

    void Init() override;
    void StartData() override;
    bool HaveUpg(int) override { return false; }
    bool HaveMilestone(int id) override;
    void Update(float, float) override {}
    void AutoMate() override;
    void BuyUpg(int) override {}
    bool ResetsNothing() override { return HaveMilestone(6); }
    void ResetOtherLayer() override;
    void ResetData() override;
    std::string ResourceName() override { return "陵墓"; }
    std::string BaseResourceName() override { return "金币"; }
    void BuyMeilston() override;

    std::string EffectDescription() { return {}; }

    // Challenge k is running; HaveChalls(0) means none is.
    bool HaveChalls(int id) const { return id == nowChall; }
    // Challenge k has been completed.
    bool DoneChalls(int id) const;
    // Sets the running challenge; one that stops running ends the bank business it forced.
    void SetNowChalls(int id);
    // Records the running challenge as completed when the energy points have reached its goal.
    // Every reset runs this first, before anything is cleared.
    void CompleteChalls();

    // Starts challenge k, abandoning a running one and ending the bank business it forced; no
    // reset. An id outside the pool or a completed challenge is ignored.
    void EnterChalls(int id);
    // Gives up the running challenge: the tombs and the lower layers are reset (whatever
    // milestone 6 says) and no challenge runs. Does nothing when none runs.
    void LeaveChalls();

    // What a challenge card on the panel shows and what tapping it does.
    enum class ChallCard { Hidden, Completed, Open, Running, OtherRunning };
    ChallCard ChallCardState(int id);
    std::string ChallCardText(int id);  // empty for a hidden card
    bool ChallCardTappable(int id);     // every shown card but a completed one
    // Leaves the running challenge, or enters this one (instead of another that runs).
    void ClickChallCard(int id);

protected:
    BigDouble GetBase() override { return e30; }
    bool GetLayerShown() override;
    BigDouble GetBaseAmount() override;
    BigDouble GetRequires() override { return e520; }
    BigDouble ComputeGainMult() override { return BigDouble::One; }
    BigDouble ComputeGainExp() override { return BigDouble::One; }
    bool GetCanBuyMax() override { return HaveMilestone(3); }
    BigDouble ComputeEffect() override;
    bool GetCanAfforUpg(int) override { return false; }
    std::string GetMicrotabs() override;
    bool GetCanAfforMeilSton(int id) override;
};

}  // namespace idletree
