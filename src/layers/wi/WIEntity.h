#pragma once
// Dragons: a static layer turning spellcasters into dragons, who produce dragon blood
// (`knowledge`) every second. Dragon blood buys eight dragon researches; dragons buy the forty
// WI upgrades.
#include <map>
#include <string>
#include <vector>

#include "core/BigDouble.h"
#include "core/EntityBase.h"

namespace idletree {

class WIEntity : public EntityBase {
public:
    BigDouble knowledge = BigDouble::Zero;  // dragon blood
    BigDouble bought = BigDouble::Zero;     // tamed dragons
    BigDouble spent = BigDouble::Zero;      // dragon blood used
    std::map<int, BigDouble> BuyablesLevelList;  // research levels, keys 1..8
    idletree::ItemPool<BuyablesBase> BuyablesPool;
    std::vector<int>* ItemList = nullptr;  // owned upgrade ids: the save record's own list
    idletree::ItemPool<ZFItemInterface> ItemPool;  // qualified: the field takes the alias's name
    std::string sb;  // scratch for Microtabs
    BigDouble e18 = BigDouble::Parse("1E18");
    BigDouble e50 = BigDouble::Parse("1E50");
    BigDouble e10 = BigDouble::Parse("1E10");
    BigDouble e20 = BigDouble::Parse("1E20");

    void Init() override;
    void StartData() override;
    bool HaveUpg(int id) override;
    bool HaveMilestone(int) override { return false; }
    void Update(float luojiTime, float realTime) override;
    void AutoMate() override {}
    void BuyUpg(int id) override;
    bool ResetsNothing() override { return false; }
    void ResetOtherLayer() override;
    void ResetData() override;
    std::string ResourceName() override { return "巨龙"; }
    std::string BaseResourceName() override { return "咒师"; }

    std::string MainDisplay() { return {}; }

    // The level of research k (0 for a key the map lacks).
    BigDouble Level(int k) const;

private:
    BigDouble UpgEffect(int id);

protected:
    BigDouble GetBase() override;
    bool GetLayerShown() override;
    BigDouble GetBaseAmount() override;
    BigDouble GetRequires() override;
    BigDouble ComputeGainMult() override { return BigDouble::One; }
    BigDouble ComputeGainExp() override { return BigDouble::One; }
    bool GetCanBuyMax() override { return true; }
    BigDouble ComputeEffect() override;
    bool GetCanAfforUpg(int id) override;
    std::string GetMicrotabs() override;
};

}  // namespace idletree
