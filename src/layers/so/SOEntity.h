#pragma once
// Mercenaries: a static layer turning gold into mercenaries; three attributes bought with gold
// feed a rating, recomputed every tick, that multiplies point generation.
#include <map>
#include <string>

#include "core/BigDouble.h"
#include "core/EntityBase.h"

namespace idletree {

class SOEntity : public EntityBase {
public:
    BigDouble rating = BigDouble::Zero;
    BigDouble e30 = BigDouble::Parse("1E30");
    std::map<int, BigDouble> BuyablesLevelList;  // attribute levels, keys 1..3
    ItemPool<BuyablesBase> BuyablesPool;
    std::string sb;  // scratch for MainDisplay
    BigDouble requires_ = BigDouble::Parse("1E800");
    BigDouble e10 = BigDouble::Parse("1E10");
    BigDouble atk = BigDouble::Zero;  // base damage
    BigDouble mhp = BigDouble::Zero;  // maximum life
    BigDouble spd = BigDouble::Zero;  // movement speed
    BigDouble gen = BigDouble::Zero;  // life recovery per second

    void Init() override;
    void StartData() override;
    bool HaveUpg(int) override { return false; }
    bool HaveMilestone(int) override { return false; }
    void Update(float luojiTime, float realTime) override;
    void AutoMate() override {}
    void BuyUpg(int) override {}
    bool ResetsNothing() override;
    void ResetOtherLayer() override;
    void ResetData() override;
    std::string ResourceName() override { return "佣兵"; }
    std::string BaseResourceName() override { return "金币"; }

    std::string MainDisplay();
    std::string EffectDescription();

    // The level of attribute k (0 for a key the map lacks).
    BigDouble Level(int k) const;

protected:
    BigDouble GetBase() override { return e30; }
    bool GetLayerShown() override;
    BigDouble GetBaseAmount() override;
    BigDouble GetRequires() override { return requires_; }
    BigDouble ComputeGainMult() override { return BigDouble::One; }
    BigDouble ComputeGainExp() override { return BigDouble::One; }
    bool GetCanBuyMax() override { return true; }
    BigDouble ComputeEffect() override;
    bool GetCanAfforUpg(int) override { return false; }
    std::string GetMicrotabs() override { return MainDisplay(); }
};

}  // namespace idletree
