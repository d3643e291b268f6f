#pragma once
// Temples: a static layer turning priests into temples, whose seven technologies are researched
// one at a time. A running research weakens point generation and gold by `penalty`.
#include <map>
#include <string>

#include "core/BigDouble.h"
#include "core/EntityBase.h"

namespace idletree {

class BDEntity : public EntityBase {
public:
    std::map<int, BigDouble> BuyablesLevelList;  // research levels, keys 1..7
    ItemPool<BuyablesBase> BuyablesPool;
    int building = 0;  // key of the running research; 0 = none
    BigDouble progress = BigDouble::Zero;
    BigDouble penalty = BigDouble::One;  // exponent on gains while a research runs
    std::string sb;                      // scratch for display texts

    void Init() override;
    void StartData() override;
    bool HaveUpg(int) override { return false; }
    bool HaveMilestone(int) override { return false; }
    void Update(float luojiTime, float realTime) override;
    void AutoMate() override {}
    void BuyUpg(int) override {}
    bool ResetsNothing() override { return false; }
    void ResetOtherLayer() override;
    void ResetData() override;
    std::string ResourceName() override { return "神庙"; }
    std::string BaseResourceName() override { return "神官"; }

    // Summary texts no screen shows.
    std::string MainDisplay();
    std::string EffectDescription();

    // The level of research k (0 for a key the map lacks).
    BigDouble Level(int k) const;

protected:
    BigDouble GetBase() override { return BigDouble(1.25); }
    bool GetLayerShown() override;
    BigDouble GetBaseAmount() override;
    BigDouble GetRequires() override { return BigDouble(24); }
    BigDouble ComputeGainMult() override { return BigDouble::One; }
    BigDouble ComputeGainExp() override { return BigDouble::One; }
    bool GetCanBuyMax() override { return false; }
    BigDouble ComputeEffect() override;
    bool GetCanAfforUpg(int) override { return false; }
    std::string GetMicrotabs() override;
};

}  // namespace idletree
