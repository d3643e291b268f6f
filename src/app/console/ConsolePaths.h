#pragma once
// Paths of `get` and `set`: the controller, point generation, the two records, open forms and
// panels, and every layer with its items. Each path is bound to the object it names at the
// moment it is resolved.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "core/FieldTable.h"
#include "core/GlobalCtr.h"
#include "persistence/PermanentMgr.h"
#include "persistence/GlobalMgr.h"
#include "platform/UIForm.h"

namespace idletree {

struct BoundPath {
    std::function<std::string(ValueForm)> get;
    // Empty for a path that can only be read. Throws FieldError for a text it cannot take.
    std::function<void(std::string_view)> set;
    // Why it cannot be set, for the error message.
    std::string readOnlyReason;
};

// Throws ConsoleError ("unknown path …", "ZF has no upgrade 24 …") when the path names nothing.
BoundPath ResolvePath(std::string_view path);

// The layer of a two-letter name; throws ConsoleError for anything else.
Layer ParseLayerName(std::string_view name);

// Item ids: throws ConsoleError when the layer has no such family or no such id.
ZFItemInterface& UpgradeItem(Layer layer, int id);
BuyablesBase& BuyableItem(Layer layer, int id);
void CheckMilestones(Layer layer);
// A whole-number id of an item, as typed; throws ConsoleError for anything else.
int ParseItemId(std::string_view text);

// The tables behind the paths.
const FieldTable<GlobalCtr>& ControllerFields();
const FieldTable<GlobalMgr>& RecordFields();
const FieldTable<PermanentMgr>& PermanentFields();
// Named fields of forms and of hosted panels, by class name ("GameUIForm") and by panel name
// ("GadUI"); null when that form or panel has no table.
const FieldTable<UIFormLogic>* FormFields(std::string_view className);
const FieldTable<UIPanel>* PanelFields(std::string_view panelName);
// The side panels' rows (PanelFields.cpp), added to the panel tables.
void AddSidePanelFields(std::map<std::string, FieldTable<UIPanel>, std::less<>>& tables);

}  // namespace idletree
