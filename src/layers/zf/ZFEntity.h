#pragma once
// Gold: the first layer. Paid by monster kills, spent on the 23 gold skills.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/EntityBase.h"
#include "core/EvalScope.h"

namespace idletree {

class ZFEntity final : public EntityBase {
public:
    // Owned gold skills in purchase order: the save record's own list, bound by StartData.
    std::vector<int>* ZFItemList = nullptr;
    ItemPool<ZFItemInterface> ZFItemPool;

    void Init() override;
    void StartData() override;
    // Inline while the bits of this scope stand (the skills' products ask on every factor).
    bool HaveUpg(int id) override {
        if (EvalScope::Active() && m_ownedSerial == EvalScope::Serial() && ZFItemList != nullptr &&
            m_ownedList == ZFItemList && m_ownedSize == ZFItemList->size() && static_cast<unsigned>(id) < 64u) {
            return ((m_ownedBits >> id) & 1u) != 0;
        }
        return HaveUpgAfresh(id);
    }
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

private:
    bool HaveUpgAfresh(int id);

    // The owned skills as bits, kept for one evaluation scope: effects ask for ownership hundreds
    // of times per read. The list's address and length guard against a purchase or reset.
    std::uint64_t m_ownedBits = 0;
    std::uint64_t m_ownedSerial = 0;
    const std::vector<int>* m_ownedList = nullptr;
    std::size_t m_ownedSize = 0;
};

}  // namespace idletree
