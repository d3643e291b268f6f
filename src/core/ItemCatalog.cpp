/*
 * Merges the ten layers' factory tables into one map on the first lookup and creates items from it
 * by exact name.
 */
#include "core/ItemCatalog.h"

#include <string>
#include <unordered_map>

namespace idletree {

std::unique_ptr<ItemBase> CreateItemByClassName(std::string_view name) {
    static const auto table = [] {
        std::unordered_map<std::string_view, ItemFactory> all;
        for (const ItemFactoryTable* part :
             {&ZFItemFactories(), &JXItemFactories(), &EMItemFactories(), &BKItemFactories(), &MGItemFactories(),
              &BDItemFactories(), &SPItemFactories(), &SOItemFactories(), &WIItemFactories(), &TGItemFactories()}) {
            // The first entry wins on a duplicate name. Keys are views, so their characters must
            // outlive the map.
            for (const auto& [n, f] : *part) all.emplace(n, f);
        }
        return all;
    }();
    auto it = table.find(name);
    return it == table.end() ? nullptr : it->second();
}

}  // namespace idletree
