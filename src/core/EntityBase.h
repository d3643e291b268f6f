#pragma once
// The abstract prestige layer and its item loader.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/BigDouble.h"
#include "core/EvalScope.h"
#include "core/Items.h"

namespace idletree {

// A layer's items by id. Effects look items up by id hundreds of times per read, so at()
// remembers where each entry lives (map entries never move; an item put in its place later is
// still seen). Everything that removes entries forgets those places.
template <class T>
class ItemPool : public std::map<int, std::unique_ptr<T>> {
    using Base = std::map<int, std::unique_ptr<T>>;

public:
    using Base::Base;

    std::unique_ptr<T>& at(int id) { return *Slot(id); }
    const std::unique_ptr<T>& at(int id) const { return *Slot(id); }

    template <class... A>
    auto erase(A&&... args) {
        m_slots.clear();
        return Base::erase(std::forward<A>(args)...);
    }
    template <class... A>
    auto extract(A&&... args) {
        m_slots.clear();
        return Base::extract(std::forward<A>(args)...);
    }
    void clear() noexcept {
        m_slots.clear();
        Base::clear();
    }
    void swap(ItemPool& other) noexcept {
        Base::swap(other);
        m_slots.swap(other.m_slots);
    }

private:
    // Ids are small and dense; others are looked up in the map each time.
    static constexpr int kIndexed = 256;

    std::unique_ptr<T>* Slot(int id) const {
        auto& self = const_cast<Base&>(static_cast<const Base&>(*this));
        if (id < 0 || id >= kIndexed) [[unlikely]] return &self.at(id);
        const auto index = static_cast<std::size_t>(id);
        if (index < m_slots.size() && m_slots[index] != nullptr) return m_slots[index];
        std::unique_ptr<T>* slot = &self.at(id);
        if (index >= m_slots.size()) m_slots.resize(index + 1, nullptr);
        m_slots[index] = slot;
        return slot;
    }

    mutable std::vector<std::unique_ptr<T>*> m_slots;
};

class EntityBase {
public:
    virtual ~EntityBase() = default;

    bool unl = false;
    BigDouble points = BigDouble::Zero;
    BigDouble best = BigDouble::Zero;
    BigDouble total = BigDouble::Zero;
    float exponent = 0.0f;
    int type = 0;

    // The contract every layer supplies. Reads that evaluate formulas open an EvalScope, so
    // the effects they read are computed once per read.
    BigDouble Base() { EvalScope s; return GetBase(); }
    virtual void Init() = 0;
    bool LayerShown() { EvalScope s; return GetLayerShown(); }
    BigDouble BaseAmount() { EvalScope s; return GetBaseAmount(); }
    BigDouble Requires() { EvalScope s; return GetRequires(); }
    BigDouble GainMult() { return EvalScope::Memo(m_gainMultMemo, [this] { return ComputeGainMult(); }); }
    BigDouble GainExp() { return EvalScope::Memo(m_gainExpMemo, [this] { return ComputeGainExp(); }); }
    virtual bool HaveUpg(int id) = 0;
    virtual bool HaveMilestone(int id) = 0;
    bool CanBuyMax() { EvalScope s; return GetCanBuyMax(); }
    BigDouble Effect() { return EvalScope::Memo(m_effectMemo, [this] { return ComputeEffect(); }); }
    virtual void Update(float luojiTime, float realTime) = 0;
    virtual void AutoMate() = 0;
    bool CanAfforUpg(int id) { EvalScope s; return GetCanAfforUpg(id); }
    virtual void BuyUpg(int id) = 0;
    virtual bool ResetsNothing() = 0;
    virtual void ResetOtherLayer() = 0;
    virtual void ResetData() = 0;
    std::string Microtabs() { EvalScope s; return GetMicrotabs(); }
    virtual std::string ResourceName() = 0;
    virtual std::string BaseResourceName() = 0;
    // Loads the layer's state from the save record; layers call this default first.
    virtual void StartData();
    bool CanAfforMeilSton(int id) { EvalScope s; return GetCanAfforMeilSton(id); }
    virtual void BuyMeilston() {}

    // The item loader: creates prefix+i for i in 1..numberMax (upgrades, buyables, challenges)
    // or 0..numberMax-1 (milestones). A class of another family gives an empty entry.
    static void CreateInstanceFromFileName(std::string_view prefix, int numberMax, ItemPool<ZFItemInterface>& dic);
    static void CreateInstanceFromFileName(std::string_view prefix, int numberMax, ItemPool<BuyablesBase>& dic);
    static void CreateInstanceFromFileName(std::string_view prefix, int numberMax, ItemPool<MillstonItemBase>& dic);
    static void CreateInstanceFromFileName(std::string_view prefix, int numberMax, ItemPool<ChallsBase>& dic);

protected:
    virtual BigDouble GetBase() { return BigDouble(10); }
    virtual bool GetLayerShown() = 0;
    virtual BigDouble GetBaseAmount() = 0;
    virtual BigDouble GetRequires() = 0;
    virtual BigDouble ComputeGainMult() = 0;
    virtual BigDouble ComputeGainExp() = 0;
    virtual bool GetCanBuyMax() = 0;
    virtual BigDouble ComputeEffect() = 0;
    virtual bool GetCanAfforUpg(int id) = 0;
    virtual std::string GetMicrotabs() = 0;
    virtual bool GetCanAfforMeilSton(int) { return false; }

private:
    MemoCell m_gainMultMemo;
    MemoCell m_gainExpMemo;
    MemoCell m_effectMemo;
};

}  // namespace idletree
