#pragma once
// Magic towers: bought with banks under the static formula; they multiply energy-point
// generation and monster gold, and buy the milestones that reshape the lower layers.
#include <array>
#include <map>
#include <string>
#include <vector>

#include "core/EntityBase.h"

namespace idletree {

class MGEntity : public EntityBase {
public:
    static constexpr int BuildingCount = 10;

    std::map<int, BigDouble> BuyablesLevelList;  // building levels by id
    ItemPool<BuyablesBase> BuyablesPool;
    std::vector<int>* MillstonItemList = nullptr;  // the save record's own list, always 0, 1, 2, ...
    ItemPool<MillstonItemBase> MillstonPool;
    // Land by kind; not saved. Nothing in the game adds land yet, so no building can be allocated.
    std::array<BigDouble, BuildingCount> LandsAvailable{};
    std::array<BigDouble, BuildingCount> LandsAllocated{};
    bool AutoWorkfinderReset = false;
    BigDouble allocated = BigDouble::Zero;  // management rights used, one per building level

    void Init() override;
    void StartData() override;
    bool HaveUpg(int id) override;
    bool HaveMilestone(int id) override;
    void Update(float luojiTime, float realTime) override;
    void AutoMate() override;
    void BuyUpg(int id) override;
    void BuyMeilston() override;
    bool ResetsNothing() override;
    void ResetOtherLayer() override;
    void ResetData() override;
    std::string ResourceName() override;
    std::string BaseResourceName() override;
    std::string EffectDescription();

    // The level of building id (0 for a key the map lacks).
    BigDouble Level(int id) const;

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
    bool GetCanAfforMeilSton(int id) override;
    std::string GetMicrotabs() override;
};

}  // namespace idletree
