#pragma once
// The four item families layers are built from. Items hold no progress: ownership lives in the
// layer's lists, buyable levels in the layer's level map.
//
// Reads go through the public non-virtual members, which memoise effects inside an EvalScope
// (see EvalScope.h) and open a scope for texts, costs and tests so that the effects they read
// are computed once. Item classes override the protected Compute*/Get* hooks.
#include <memory>
#include <string>

#include "core/BigDouble.h"
#include "core/EvalScope.h"

namespace idletree {

// Common root, so that the loader can create any item by class name and check its family.
class ItemBase {
public:
    virtual ~ItemBase() = default;
};

// An upgrade: bought once, owned until its layer is reset.
class ZFItemInterface : public ItemBase {
public:
    std::string Desc() { EvalScope s; return GetDesc(); }
    BigDouble Cost() { EvalScope s; return GetCost(); }
    bool Unl() { EvalScope s; return GetUnl(); }
    BigDouble Effect() { return EvalScope::Memo(m_effectMemo, [this] { return ComputeEffect(); }); }
    std::string EffectDisplay() { EvalScope s; return GetEffectDisplay(); }
    virtual bool ExtraReq() { return false; }
    virtual void OnPurchase() {}

protected:
    virtual std::string GetDesc() = 0;
    virtual BigDouble GetCost() = 0;
    virtual bool GetUnl() = 0;
    virtual BigDouble ComputeEffect() = 0;
    virtual std::string GetEffectDisplay() = 0;

private:
    MemoCell m_effectMemo;
};

// A buyable: bought repeatedly, has a level kept by its layer. Buy does not test affordability:
// screens and automation test CanAfford first.
class BuyablesBase : public ItemBase {
public:
    std::string Title() { EvalScope s; return GetTitle(); }
    BigDouble Cost() { EvalScope s; return GetCost(); }
    BigDouble Effect() { return EvalScope::Memo(m_effectMemo, [this] { return ComputeEffect(); }); }
    std::string Display() { EvalScope s; return GetDisplay(); }
    bool Unl() { EvalScope s; return GetUnl(); }
    bool CanAfford() { EvalScope s; return GetCanAfford(); }
    virtual void Buy() = 0;
    // The question a screen asks first when a Buy now would reset layers (a research started, a
    // bank business pressed); empty when it resets nothing.
    virtual std::string ResetQuestion() { return {}; }

protected:
    virtual std::string GetTitle() = 0;
    virtual BigDouble GetCost() = 0;
    virtual BigDouble ComputeEffect() = 0;
    virtual std::string GetDisplay() = 0;
    virtual bool GetUnl() = 0;
    virtual bool GetCanAfford() = 0;

private:
    MemoCell m_effectMemo;
};

// A milestone: reached or bought in order. RequirementDesc is the requirement amount.
class MillstonItemBase : public ItemBase {
public:
    BigDouble RequirementDesc() { EvalScope s; return GetRequirementDesc(); }
    bool Done() { EvalScope s; return GetDone(); }
    std::string EffectDesc() { EvalScope s; return GetEffectDesc(); }

protected:
    virtual BigDouble GetRequirementDesc() = 0;
    virtual bool GetDone() = 0;
    virtual std::string GetEffectDesc() = 0;
};

// A challenge of the TG layer.
class ChallsBase : public ItemBase {
public:
    std::string Title() { EvalScope s; return GetTitle(); }
    std::string Desc() { EvalScope s; return GetDesc(); }
    std::string Reward() { EvalScope s; return GetReward(); }
    BigDouble Effect() { return EvalScope::Memo(m_effectMemo, [this] { return ComputeEffect(); }); }
    std::string EffectDisplay() { EvalScope s; return GetEffectDisplay(); }
    BigDouble Goal() { EvalScope s; return GetGoal(); }
    bool Unl() { EvalScope s; return GetUnl(); }

protected:
    virtual std::string GetTitle() = 0;
    virtual std::string GetDesc() = 0;
    virtual std::string GetReward() = 0;
    virtual BigDouble ComputeEffect() = 0;
    virtual std::string GetEffectDisplay() = 0;
    virtual BigDouble GetGoal() = 0;
    virtual bool GetUnl() = 0;

private:
    MemoCell m_effectMemo;
};

}  // namespace idletree
