#pragma once
// Clerics: bought with gold under the static formula. They bring devils, which priests (and
// clerics, to a lesser degree) exorcise; exorcisms strengthen the gold skills.
#include <string>
#include <vector>

#include "core/EntityBase.h"

namespace idletree {

class EMEntity : public EntityBase {
public:
    static constexpr int BuyableCount = 6;
    // Why a level list cannot be the clerics' (a level for each buyable after index 0, as the
    // loader makes it); empty when it can.
    static std::string LevelListProblem(const std::vector<int>& levels) {
        if (levels.size() < BuyableCount + 1)
            return "the list needs a level for each of the " + std::to_string(BuyableCount) +
                   " buyables after its first entry (" + std::to_string(BuyableCount + 1) + " entries)";
        for (int level : levels) {
            if (level < 0) return "a level is never below 0 (" + std::to_string(level) + ")";
        }
        return {};
    }

    BigDouble WorkDone = BigDouble::Zero;          // exorcisms
    BigDouble WorkUnDone = BigDouble::Zero;        // devils standing
    BigDouble WorkDoneEffect = BigDouble::One;
    BigDouble WorkUndoneEffect = BigDouble::One;
    BigDouble WorkUndonePerSec = BigDouble::Zero;
    BigDouble WorkDonePerSec = BigDouble::Zero;
    // Levels by buyable id (index 0 holds none): the save record's own list, bound by StartData.
    std::vector<int>* BuyablesLevelList = nullptr;
    idletree::ItemPool<BuyablesBase> BuyablesPool;
    std::vector<int>* ItemList = nullptr;  // owned cleric skills, the save record's own list
    idletree::ItemPool<ZFItemInterface> ItemPool;  // qualified: the field takes the alias's name
    BigDouble awf = BigDouble::Zero;  // effective clerics after the soft caps
    std::string sb;                   // reused by MainDisplay
    BigDouble wueLog = BigDouble::Parse("1E10");

    void Init() override;
    void StartData() override;
    bool HaveUpg(int id) override;
    bool HaveMilestone(int id) override;
    bool HaveBuyables(int id);
    // Level of buyable id in the shared list; 0 for an index the list does not hold.
    int Level(int id) const;
    void AddLevel(int id);
    void Update(float luojiTime, float realTime) override;
    void AutoMate() override;
    void BuyUpg(int id) override;
    bool ResetsNothing() override;
    void ResetOtherLayer() override;
    void ResetData() override;
    std::string ResourceName() override;
    std::string BaseResourceName() override;
    std::string MainDisplay();

protected:
    BigDouble GetBase() override;
    bool GetLayerShown() override;
    BigDouble GetBaseAmount() override;
    BigDouble GetRequires() override;
    BigDouble ComputeGainMult() override;
    BigDouble ComputeGainExp() override;
    bool GetCanBuyMax() override;
    BigDouble ComputeEffect() override;
    bool GetCanAfforUpg(int id) override;
    std::string GetMicrotabs() override;
};

}  // namespace idletree
