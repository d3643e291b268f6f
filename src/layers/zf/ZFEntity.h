#pragma once
// Gold: the first layer. Paid by monster kills, spent on the 23 gold skills.
#include <string>
#include <vector>

#include "core/EntityBase.h"

namespace idletree {

class ZFEntity : public EntityBase {
public:
    // Owned gold skills in purchase order: the save record's own list, bound by StartData.
    std::vector<int>* ZFItemList = nullptr;
    ItemPool<ZFItemInterface> ZFItemPool;

    void Init() override;
    void StartData() override;
    bool HaveUpg(int id) override;
    bool HaveMilestone(int id) override;
    void Update(float luojiTime, float realTime) override;
    void AutoMate() override;
    void BuyUpg(int id) override;
    bool ResetsNothing() override;
    void ResetOtherLayer() override;
    void ResetData() override;
    std::string ResourceName() override;
    std::string BaseResourceName() override;

protected:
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
