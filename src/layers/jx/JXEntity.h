#pragma once
// Priests: bought with gold under the static formula; they multiply energy-point generation and
// pay for the priest skills and the milestones.
#include <string>
#include <vector>

#include "core/EntityBase.h"

namespace idletree {

class JXEntity : public EntityBase {
public:
    // Both lists are the save record's own objects, bound by StartData.
    std::vector<int>* JXItemList = nullptr;
    ItemPool<ZFItemInterface> JXItemPool;
    std::vector<int>* MillstonItemList = nullptr;  // always 0, 1, 2, ... in order
    ItemPool<MillstonItemBase> MillstonPool;
    bool AutoCoinUpgrade = false;
    bool AutoFinderUpgrade = false;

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
