#pragma once
// Item classes by name. The layer loader creates every item from its class name; this is the one
// table of names it may use. Each layer's items file supplies its part of the table.
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/Items.h"

namespace idletree {

using ItemFactory = std::unique_ptr<ItemBase> (*)();
using ItemFactoryTable = std::vector<std::pair<std::string_view, ItemFactory>>;

template <class T>
std::unique_ptr<ItemBase> MakeItem() {
    return std::make_unique<T>();
}

// The instance of the class of that name, or nullptr for a name no layer supplies.
std::unique_ptr<ItemBase> CreateItemByClassName(std::string_view name);

// Each layer's part of the table (defined in src/layers/<layer>/).
const ItemFactoryTable& ZFItemFactories();
const ItemFactoryTable& JXItemFactories();
const ItemFactoryTable& EMItemFactories();
const ItemFactoryTable& BKItemFactories();
const ItemFactoryTable& MGItemFactories();
const ItemFactoryTable& BDItemFactories();
const ItemFactoryTable& SPItemFactories();
const ItemFactoryTable& SOItemFactories();
const ItemFactoryTable& WIItemFactories();
const ItemFactoryTable& TGItemFactories();

}  // namespace idletree
