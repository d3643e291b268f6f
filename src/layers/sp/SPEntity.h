#pragma once
// Spellcasters: a normal layer turning gold into spellcasters, who buy rebuyables paid in
// spellcasters and timed spells paid in talismans (`magic`).
#include <map>
#include <string>

#include "core/BigDouble.h"
#include "core/EntityBase.h"

namespace idletree {

class SPEntity : public EntityBase {
public:
    BigDouble magic = BigDouble::Zero;  // talismans
    // Keys 1..4: rebuyable levels; keys 5..14: seconds left on each spell (0 = inactive).
    std::map<int, BigDouble> BuyablesLevelList;
    ItemPool<BuyablesBase> BuyablesPool;
    std::string sb;  // scratch for display texts
    BigDouble requires_ = BigDouble::Parse("1E140");
    BigDouble e10 = BigDouble::Parse("1E10");

    void Init() override;
    void StartData() override;
    bool HaveUpg(int) override { return false; }
    bool HaveMilestone(int) override { return false; }
    void Update(float luojiTime, float realTime) override;
    void AutoMate() override;
    void BuyUpg(int) override {}
    bool ResetsNothing() override { return false; }
    void ResetOtherLayer() override;
    void ResetData() override;
    std::string ResourceName() override { return "咒师"; }
    std::string BaseResourceName() override { return "金币"; }

    std::string MainDisplay() { return {}; }
    std::string EffectDescription();

    // The level (or spell timer) under key k (0 for a key the map lacks).
    BigDouble Level(int k) const;

protected:
    bool GetLayerShown() override;
    BigDouble GetBaseAmount() override;
    BigDouble GetRequires() override { return requires_; }
    BigDouble ComputeGainMult() override;
    BigDouble ComputeGainExp() override { return BigDouble::One; }
    bool GetCanBuyMax() override { return false; }
    BigDouble ComputeEffect() override;
    bool GetCanAfforUpg(int) override { return false; }
    std::string GetMicrotabs() override;
};

}  // namespace idletree
