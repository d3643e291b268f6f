/*
 * Turns a dotted path typed by a script into a BoundPath, a pair of functions that read and write
 * the value it names. ResolvePath splits the text at its dots, picks a target by the first part
 * and hands the rest down to the form, layer or item helpers, which end in a field table row or in
 * a small computed read. The functions refer to live objects and do not own them, so a binding has
 * to be used before the game restarts or the form closes. A path that names nothing is refused
 * with ConsoleError while it is being resolved.
 */
#include "app/console/ConsolePaths.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <vector>

#include "app/console/ConsoleSession.h"
#include "core/PlayerEntity.h"
#include "persistence/DataManagerPool.h"
#include "platform/UIFormManager.h"

namespace idletree {

namespace {

std::string Quote(std::string_view s) { return "'" + std::string(s) + "'"; }

// Keeps empty parts, which ResolvePath then refuses: "a..b" gives "a", "" and "b", and an empty
// path gives one empty part. There is therefore at least one part, and parts[0] can be read
// without a check. The parts are views into the path text, which must outlive them.
std::vector<std::string_view> SplitDots(std::string_view path) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = path.find('.', start);
        parts.push_back(path.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

std::string Join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += ' ';
        out += n;
    }
    return out;
}

// Being noreturn lets callers go on without a null check after it, and lets ResolvePath end with
// it instead of a return value.
[[noreturn]] void Unknown(std::string_view path, const std::string& why) {
    throw ConsoleError("unknown path " + Quote(path) + ": " + why);
}

// Looks the player up on each call, so a read that goes through here gets the current one, and a
// game without layers gives an error instead of a null dereference.
PlayerEntity& Player() {
    GlobalCtr& ctr = GlobalCtr::I();
    if (!ctr.Player) throw ConsoleError("the layers have not been created");
    return *ctr.Player;
}

// A table row bound to its owner. `owner` must outlive the binding's use (it is used at once).
template <class Owner>
BoundPath BindRow(const FieldTable<Owner>& table, Owner& owner, std::string_view name, std::string_view path,
                  const std::string& what, const std::vector<std::string_view>& rest = {}) {
    // The functions bound below keep this row pointer, so the table has to outlive the binding
    // just as the owner does.
    const auto* row = table.Find(name);
    if (row == nullptr) Unknown(path, what + " has no field " + Quote(name));
    BoundPath b;
    // A query row takes its argument from the part after its name: in LAYER.NAME.12, rest holds
    // "12" and arg becomes 12. Two parts or none are refused. The whole part must be consumed, so
    // "12x" fails, and so does a number too large for long long or one with a leading plus.
    if (row->TakesArgument()) {
        if (rest.size() != 1) Unknown(path, what + "." + std::string(name) + " needs one whole-number argument: " + std::string(name) + ".N");
        long long arg = 0;
        const std::string_view a = rest[0];
        auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), arg);
        if (a.empty() || ec != std::errc() || p != a.data() + a.size()) {
            Unknown(path, "the argument of " + std::string(name) + " must be a whole number, not " + Quote(a));
        }
        b.get = [row, &owner, arg](ValueForm f) { return row->getArg(owner, arg, f); };
        b.readOnlyReason = std::string(path) + " is a query and cannot be set";
        return b;
    }
    if (!rest.empty()) Unknown(path, what + "." + std::string(name) + " has no parts below it");
    b.get = [row, &owner](ValueForm f) { return row->get(owner, f); };
    if (row->Settable()) {
        // FieldError from the row's parser is let through here; the caller knows the command and
        // words the message.
        b.set = [row, &owner](std::string_view text) { row->set(owner, text); };
    } else {
        b.readOnlyReason = std::string(path) + " can only be read";
    }
    return b;
}

// Bound to a computed value that cannot be set.
BoundPath ReadOnly(std::function<std::string(ValueForm)> get, std::string reason) {
    BoundPath b;
    b.get = std::move(get);
    b.readOnlyReason = std::move(reason);
    return b;
}

// The text is parsed before the setter is called, so a word that is not a boolean throws and
// leaves the state as it was.
BoundPath BoolPath(std::function<bool()> get, std::function<void(bool)> set) {
    BoundPath b;
    b.get = [get](ValueForm) { return FieldText(get()); };
    b.set = [set](std::string_view text) { set(ParseFieldValue<bool>(text)); };
    return b;
}

// A missing list reads as not containing the id, while SetMember refuses to write to one.
bool Contains(const std::vector<int>* list, int id) {
    return list != nullptr && std::find(list->begin(), list->end(), id) != list->end();
}

// Adds or removes an id in an owned list (upgrades, milestones, completed challenges).
void SetMember(std::vector<int>* list, int id, bool member) {
    if (list == nullptr) throw FieldError("the layer holds no list yet");
    if (member) {
        // Setting true twice must not enter the id twice, hence the check first. Clearing removes
        // every copy of the id and does nothing when it is absent.
        if (!Contains(list, id)) list->push_back(id);
    } else {
        list->erase(std::remove(list->begin(), list->end(), id), list->end());
    }
}

// Gives the first and last key for the error text. Gaps do not show: a pool with ids 11, 12 and 21
// reads "11 to 21".
template <class Item>
std::string IdRange(const ItemPool<Item>& pool) {
    if (pool.empty()) return "none";
    return std::to_string(pool.begin()->first) + " to " + std::to_string(pool.rbegin()->first);
}

// Tells two failures apart: an id the pool does not have, and an id whose entry holds no object.
// The pool must outlive the reference returned, since the object stays with its entry.
template <class Item>
Item& ItemOf(ItemPool<Item>& pool, int id, Layer layer, const char* family, const char* families) {
    auto found = pool.find(id);
    if (found == pool.end()) {
        throw ConsoleError(std::string(LayerName(layer)) + " has no " + family + " " + std::to_string(id) + " (its " +
                           families + " are " + IdRange(pool) + ")");
    }
    if (!found->second) {
        throw ConsoleError(std::string(LayerName(layer)) + " " + family + " " + std::to_string(id) + " has no item class");
    }
    return *found->second;
}

[[noreturn]] void NoFamily(Layer layer, const char* families) {
    throw ConsoleError(std::string(LayerName(layer)) + " has no " + families);
}

// Looks the property up before BindRow does, so that the message can list what may be written
// there. The words in extra are the properties the caller answers itself; they are not taken from
// the table, so a new one has to be added to that string as well.
template <class Item>
BoundPath ItemRow(const FieldTable<Item>& table, Item& item, std::string_view prop, std::string_view path,
                  const std::string& what, const char* extra) {
    if (table.Find(prop) == nullptr) {
        Unknown(path, what + " has no " + Quote(prop) + " (" + extra + " " + Join(table.Names()) + ")");
    }
    return BindRow(table, item, prop, path, what);
}

// Two properties are answered from the layer and not from the item's table, and they are tested
// first, so a table row of the same name would not be reached. Writing owned edits the list of ids
// directly and does not go through a purchase.
BoundPath UpgradePath(Layer layer, EntityBase& e, int id, std::string_view prop, std::string_view path) {
    const auto& access = LayerFields(layer).upgrades;
    if (!access) NoFamily(layer, "upgrades");
    // The id is checked before the property, so a path wrong in both is reported for its id.
    ZFItemInterface& item = ItemOf(access->pool(e), id, layer, "upgrade", "upgrades");
    if (prop == "owned") {
        // The accessor is copied and called again on each use, so the functions see the list the
        // layer holds at that moment.
        auto list = access->owned;
        return BoolPath([list, &e, id] { return Contains(list(e), id); },
                        [list, &e, id](bool v) { SetMember(list(e), id, v); });
    }
    if (prop == "CanAfford") {
        return ReadOnly([&e, id](ValueForm) { return FieldText(e.CanAfforUpg(id)); }, std::string(path) + " can only be read");
    }
    return ItemRow(UpgradeItemFields(), item, prop, path, std::string(LayerName(layer)) + " upgrade " + std::to_string(id),
                   "owned CanAfford");
}

// The level goes through the layer's access functions and not through the item object. The bound
// functions hold a reference to that access entry, which must outlive the binding.
BoundPath BuyablePath(Layer layer, EntityBase& e, int id, std::string_view prop, std::string_view path) {
    const auto& access = LayerFields(layer).buyables;
    if (!access) NoFamily(layer, "buyables");
    BuyablesBase& item = ItemOf(access->pool(e), id, layer, "buyable", "buyables");
    if (prop == "level") {
        BoundPath b;
        const BuyableAccess& a = *access;
        // A buyable without a stored level reads as the absent text instead of failing; present
        // tells whether there is an entry at all.
        b.get = [&a, &e, id](ValueForm f) { return a.level(e, id, f).value_or(std::string(kAbsentText)); };
        b.set = [&a, &e, id](std::string_view text) { a.setLevel(e, id, text); };
        return b;
    }
    if (prop == "present") {
        const BuyableAccess& a = *access;
        return BoolPath([&a, &e, id] { return a.present(e, id); }, [&a, &e, id](bool v) { a.setPresent(e, id, v); });
    }
    return ItemRow(BuyableItemFields(), item, prop, path, std::string(LayerName(layer)) + " buyable " + std::to_string(id),
                   "level present");
}

// Built like an upgrade path: owned edits the id list, CanAfford asks the layer, and the other
// names come from the milestone table.
BoundPath MilestonePath(Layer layer, EntityBase& e, int id, std::string_view prop, std::string_view path) {
    const auto& access = LayerFields(layer).milestones;
    if (!access) NoFamily(layer, "milestones");
    MillstonItemBase& item = ItemOf(access->pool(e), id, layer, "milestone", "milestones");
    if (prop == "owned") {
        auto list = access->owned;
        return BoolPath([list, &e, id] { return Contains(list(e), id); },
                        [list, &e, id](bool v) { SetMember(list(e), id, v); });
    }
    if (prop == "CanAfford") {
        return ReadOnly([&e, id](ValueForm) { return FieldText(e.CanAfforMeilSton(id)); },
                        std::string(path) + " can only be read");
    }
    return ItemRow(MilestoneItemFields(), item, prop, path,
                   std::string(LayerName(layer)) + " milestone " + std::to_string(id), "owned CanAfford");
}

// A challenge has two separate states: done is membership in a list of ids, while running compares
// the layer's single running id with this one. Setting one does not touch the other here.
BoundPath ChallengePath(Layer layer, EntityBase& e, int id, std::string_view prop, std::string_view path) {
    const auto& access = LayerFields(layer).challenges;
    if (!access) NoFamily(layer, "challenges");
    ChallsBase& item = ItemOf(access->pool(e), id, layer, "challenge", "challenges");
    const ChallengeAccess& a = *access;
    if (prop == "done") {
        return BoolPath([&a, &e, id] { return Contains(a.done(e), id); }, [&a, &e, id](bool v) { SetMember(a.done(e), id, v); });
    }
    if (prop == "running") {
        // The layer has room for one running id, and 0 stands for none. With 12 running, setting
        // 11 to true replaces 12, but setting 11 to false must leave 12 alone, so the clearing
        // branch first checks that this id is the one running.
        return BoolPath([&a, &e, id] { return a.running(e) == id; },
                        [&a, &e, id](bool v) {
                            if (v) {
                                a.setRunning(e, id);
                            } else if (a.running(e) == id) {
                                a.setRunning(e, 0);
                            }
                        });
    }
    return ItemRow(ChallengeItemFields(), item, prop, path,
                   std::string(LayerName(layer)) + " challenge " + std::to_string(id), "done running");
}

// Tries the item families first, then the computed reads, then the layer's field table. An item
// path has exactly four parts, such as ZF.upg.11.owned; other forms have the field as their second
// part.
BoundPath LayerPath(Layer layer, const std::vector<std::string_view>& parts, std::string_view path) {
    EntityBase& e = Player().Get(layer);
    const std::string name(LayerName(layer));
    if (parts.size() < 2) Unknown(path, "name a field of " + name + " (" + name + ".points, " + name + ".GainMult, …)");
    const std::string_view field = parts[1];
    if (field == "upg" || field == "buyable" || field == "milestone" || field == "chall") {
        if (parts.size() != 4) Unknown(path, "written " + name + "." + std::string(field) + ".ID.PROPERTY");
        const int id = ParseItemId(parts[2]);
        const std::string_view prop = parts[3];
        if (field == "upg") return UpgradePath(layer, e, id, prop, path);
        if (field == "buyable") return BuyablePath(layer, e, id, prop, path);
        if (field == "milestone") return MilestonePath(layer, e, id, prop, path);
        return ChallengePath(layer, e, id, prop, path);
    }
    // The registry's own reads for this layer, as the panels ask them.
    if (parts.size() == 2) {
        // These three names win over table rows of the same name when nothing follows them. With a
        // further part, as in ZF.NextAt.1, the path goes on to the table. The value is computed at
        // each read, not when the path is resolved.
        if (field == "ResetGain") {
            return ReadOnly([layer](ValueForm f) { return FieldText(Player().GetResetGain(layer, -1), f); },
                            std::string(path) + " can only be read");
        }
        if (field == "NextAt") {
            return ReadOnly([layer](ValueForm f) { return FieldText(Player().GetNextAt(layer, false, -1), f); },
                            std::string(path) + " can only be read");
        }
        if (field == "CanNextAt") {
            return ReadOnly([layer](ValueForm) { return FieldText(Player().CanNextAt(layer)); },
                            std::string(path) + " can only be read");
        }
    }
    // What follows the field is passed on as the row's argument: from LAYER.NAME.3 the rest is
    // "3", and from LAYER.NAME it is empty.
    const std::vector<std::string_view> rest(parts.begin() + 2, parts.end());
    return BindRow(LayerFields(layer).fields, e, field, path, name, rest);
}

GlobalMgr& Record() {
    GlobalMgr* m = GlobalCtr::I().globalMgr;
    if (m == nullptr) throw ConsoleError("the game record is not loaded");
    return *m;
}

PermanentMgr& Permanent() {
    PermanentMgr* m = DataManagerPool::Instance().GetModel<PermanentMgr>();
    if (m == nullptr) throw ConsoleError("the permanent record is not loaded");
    return *m;
}

// The middle part names a form or, with a slash, one of its panels: form.GameUIForm/GadUI.X gives
// the form name GameUIForm and the panel name GadUI. Without a slash, find returns npos and substr
// keeps the whole text as the form name.
BoundPath FormPath(const std::vector<std::string_view>& parts, std::string_view path) {
    if (parts.size() != 3) Unknown(path, "written form.FORM.FIELD or form.FORM/PANEL.FIELD");
    const std::string_view target = parts[1];
    const std::string_view field = parts[2];
    const std::size_t slash = target.find('/');
    const std::string_view formName = target.substr(0, slash);
    // Exists is asked first so that a path typed without a form manager ends in the same error as
    // a form that is not open.
    UIFormLogic* form = UIFormManager::Exists() ? UIFormManager::Instance().FindUIForm(formName) : nullptr;
    if (form == nullptr) throw ConsoleError("no open form " + std::string(formName));
    if (slash == std::string_view::npos) {
        const FieldTable<UIFormLogic>* table = FormFields(formName);
        if (table == nullptr) Unknown(path, std::string(formName) + " has no named fields");
        return BindRow(*table, *form, field, path, std::string(formName));
    }
    const std::string_view panelName = target.substr(slash + 1);
    // The panel is sought on the open form before its table is looked up, so a panel that is not
    // there and a panel without named fields give different errors.
    UIPanel* panel = form->GetPanel(panelName);
    if (panel == nullptr) throw ConsoleError("no open form " + std::string(formName) + " has a panel " + std::string(panelName));
    const FieldTable<UIPanel>* table = PanelFields(panelName);
    if (table == nullptr) Unknown(path, std::string(target) + " has no named fields");
    return BindRow(*table, *panel, field, path, std::string(target));
}

}  // namespace

Layer ParseLayerName(std::string_view name) {
    if (auto layer = LayerFromName(name)) return *layer;
    throw ConsoleError("not a layer: " + Quote(name) + " (ZF JX EM BK MG BD SP SO WI TG)");
}

// Checks the form of the number and not whether the item exists, which is left to ItemOf. The
// whole text must be a number that fits an int: "", "+5", "5a" and 3000000000 are refused, while
// "-5" passes here.
int ParseItemId(std::string_view text) {
    int id = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), id);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size()) {
        throw ConsoleError("not an item id: " + Quote(text));
    }
    return id;
}

// Throws for an unknown family or id, so a caller can use it as a check and drop the result.
ZFItemInterface& UpgradeItem(Layer layer, int id) {
    const auto& access = LayerFields(layer).upgrades;
    if (!access) NoFamily(layer, "upgrades");
    return ItemOf(access->pool(Player().Get(layer)), id, layer, "upgrade", "upgrades");
}

BuyablesBase& BuyableItem(Layer layer, int id) {
    const auto& access = LayerFields(layer).buyables;
    if (!access) NoFamily(layer, "buyables");
    return ItemOf(access->pool(Player().Get(layer)), id, layer, "buyable", "buyables");
}

// Buying milestones names no id, so the family is all there is to check.
void CheckMilestones(Layer layer) {
    if (!LayerFields(layer).milestones) NoFamily(layer, "milestones");
}

// Empty parts are refused up front, so the helpers below can rely on each part having text. The
// fixed words are compared before the layer names, and the number of parts is checked where it is
// fixed.
BoundPath ResolvePath(std::string_view path) {
    const std::vector<std::string_view> parts = SplitDots(path);
    for (std::string_view p : parts) {
        if (p.empty()) Unknown(path, "a part between the dots is empty");
    }
    const std::string_view head = parts[0];
    if (head == "pointgen") {
        if (parts.size() != 1) Unknown(path, "pointgen has no parts below it");
        return ReadOnly([](ValueForm f) { return FieldText(Player().PointGen(), f); }, "pointgen can only be read");
    }
    if (head == "ctr") {
        if (parts.size() < 2) Unknown(path, "name a field: ctr.Number, ctr.ConstantPointGen, …");
        return BindRow(ControllerFields(), GlobalCtr::I(), parts[1], path, "ctr",
                       std::vector<std::string_view>(parts.begin() + 2, parts.end()));
    }
    if (head == "record") {
        if (parts.size() != 2) Unknown(path, "written record.FIELD");
        return BindRow(RecordFields(), Record(), parts[1], path, "record");
    }
    if (head == "permanent") {
        if (parts.size() != 2) Unknown(path, "written permanent.FIELD");
        return BindRow(PermanentFields(), Permanent(), parts[1], path, "permanent");
    }
    if (head == "form") return FormPath(parts, path);
    if (auto layer = LayerFromName(head)) return LayerPath(*layer, parts, path);
    Unknown(path, "a path starts with ctr, pointgen, record, permanent, form or a layer (ZF … TG)");
}

}  // namespace idletree
