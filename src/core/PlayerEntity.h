#pragma once
// The registry of the ten layers: point generation, reset gain, next threshold, reset and the
// bookkeeping of points.
#include <array>
#include <cstddef>
#include <map>
#include <memory>

#include "core/BigDouble.h"
#include "core/EntityBase.h"
#include "core/EvalScope.h"
#include "core/Layer.h"

namespace idletree {

class PlayerEntity {
public:
    // Ordered by Layer value, which is the order of every loop over the layers.
    std::map<Layer, std::unique_ptr<EntityBase>> layerDic;

    void OnInit();
    void OnUpdate(float luojiTime, float realTime);
    BigDouble PointGen();
    BigDouble GetResetGain(Layer layer, int layerType = -1);
    BigDouble GetNextAt(Layer layer, bool canMax, int useType = -1);
    bool CanNextAt(Layer layer);
    // Whether an amount reaches a static layer's price: one within a trillionth of it does, since
    // the price is a rounded power that can come out an ulp above the amount it names.
    static bool ReachesThreshold(const BigDouble& amount, const BigDouble& next);
    static constexpr double kThresholdSlack = 1e-12;
    void DoReset(Layer layer, bool force);
    // What a reset of MG, BD, SO, WI or TG clears below it: ZF, EM, BK, JX (the JX panels start
    // over) and SP, then the energy points, and the climb starts again at level 1.
    void ResetBaseLayers();
    void AddPoints(Layer layer, const BigDouble& gain);
    // The gold held (ZF's points). It changes inside a carried evaluation, so the read is marked
    // for EvalCarry; formulas read the gold through here.
    BigDouble Gold() {
        EvalScope::NoteVolatile(Volatile::Gold);
        return Get(Layer::ZF).points;
    }

    // Effects look layers up hundreds of times per read, so Get remembers where each entry of
    // layerDic lives (map entries never move) and still sees an entity put in its place later.
    // Layers are never removed from layerDic.
    EntityBase& Get(Layer layer) {
        const auto index = static_cast<std::size_t>(layer);
        if (index >= m_slots.size()) [[unlikely]] return *layerDic.at(layer);
        std::unique_ptr<EntityBase>*& slot = m_slots[index];
        if (slot == nullptr) slot = &layerDic.at(layer);
        return **slot;
    }
    template <class T>
    T& Get(Layer layer) { return static_cast<T&>(Get(layer)); }

private:
    std::array<std::unique_ptr<EntityBase>*, LayerCount> m_slots{};
};

}  // namespace idletree
