/*
 * Resets a layer's basic state and fills its item pools by building class names from a prefix and
 * a number, which also becomes the item's id.
 */
#include "core/EntityBase.h"

#include <string>

#include "core/ItemCatalog.h"

namespace idletree {

void EntityBase::StartData() {
    unl = true;
    points = BigDouble::Zero;
    best = BigDouble::Zero;
    total = BigDouble::Zero;
}

namespace {

template <class Family>
void Load(std::string_view prefix, int first, int last, ItemPool<Family>& dic) {
    for (int i = first; i <= last; ++i) {
        std::string name(prefix);
        name += std::to_string(i);
        std::unique_ptr<ItemBase> item = CreateItemByClassName(name);
        auto* typed = dynamic_cast<Family*>(item.get());
        // Ownership moves only when the cast succeeds; otherwise item still deletes the object at
        // the end of this pass.
        if (typed) item.release();
        // After a failed cast this stores null, replacing an earlier entry under the same id.
        dic[i] = std::unique_ptr<Family>(typed);
    }
}

}  // namespace

void EntityBase::CreateInstanceFromFileName(std::string_view prefix, int numberMax, ItemPool<ZFItemInterface>& dic) {
    Load(prefix, 1, numberMax, dic);
}
void EntityBase::CreateInstanceFromFileName(std::string_view prefix, int numberMax, ItemPool<BuyablesBase>& dic) {
    Load(prefix, 1, numberMax, dic);
}
void EntityBase::CreateInstanceFromFileName(std::string_view prefix, int numberMax, ItemPool<MillstonItemBase>& dic) {
    // Ids start at 0 here, so numberMax 3 loads 0, 1 and 2.
    Load(prefix, 0, numberMax - 1, dic);
}
void EntityBase::CreateInstanceFromFileName(std::string_view prefix, int numberMax, ItemPool<ChallsBase>& dic) {
    Load(prefix, 1, numberMax, dic);
}

}  // namespace idletree
