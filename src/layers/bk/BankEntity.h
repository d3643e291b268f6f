#pragma once
// Banks: bought with gold under the static formula; they multiply monster gold. The bank also
// runs at most one business at a time (the banking mode) and keeps what cancelled businesses
// deposited.
#include <map>
#include <string>

#include "core/EntityBase.h"

namespace idletree {

class BankEntity : public EntityBase {
public:
    static constexpr int BusinessCount = 9;

    BigDouble bankTime = BigDouble::Zero;  // game seconds since the business started
    BigDouble speed = BigDouble::Zero;     // earned during the speed business
    // Deposits by business id. Whether a key is present is game state: only a business with an
    // entry gives its multiplier.
    std::map<int, BigDouble> BuyablesLevelList;
    ItemPool<BuyablesBase> BuyablesPool;
    std::string sb;  // reused by MainDisplay
    BigDouble requires_ = BigDouble::Parse("1E13");
    BigDouble e10 = BigDouble::Parse("1E10");

    // The banking mode lives in the save record, so a change is saved at once.
    int banking() const;
    void Setbanking(int mode);

    void Init() override;
    void StartData() override;
    bool HaveUpg(int id) override;
    bool HaveMilestone(int id) override;
    bool HaveBuyables(int id) const;
    // The deposit of business id; 0 while it has no entry.
    BigDouble Deposit(int id) const;
    void Update(float luojiTime, float realTime) override;
    void AutoMate() override;
    void BuyUpg(int id) override;
    bool ResetsNothing() override;
    void ResetOtherLayer() override;
    void ResetData() override;
    // Ends any business without a deposit and sets every deposit to 0; the banks stay.
    void ResetYW();
    // The bank panel's build button: buys banks (as many as affordable under buy-max), ends any
    // business without a deposit, zeroes every deposit, marks the layer reached and raises
    // "BankBefore" with the banks bought. Does nothing and returns false while the next bank is
    // out of reach.
    bool BuildBank();
    std::string ResourceName() override;
    std::string BaseResourceName() override;
    std::string EffectDescription();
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

private:
    void ZeroDeposits();
};

}  // namespace idletree
