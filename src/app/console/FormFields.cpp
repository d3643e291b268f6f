// Named fields of the forms and panels, for `form.FORM.FIELD`. One table per form class and per
// panel name; a screen that gains a field the console should read adds its row here.
#include <map>
#include <string>

#include "app/console/ConsolePaths.h"
#include "screens/GameUIForm.h"
#include "screens/NodeLayerUIForm.h"
#include "screens/NodeUIForm.h"
#include "screens/OfflineUIForm.h"
#include "screens/AdBoxUIForm.h"

namespace idletree {

namespace {

// The main screen's combat state, boost counters and ad box clock.
template <class F>
void AddMainScreenRows(FieldTable<F>& t) {
    t.Field("isAttack", &F::isAttack);
    t.Field("attactTime", &F::attactTime);
    t.Field("bossTime", &F::bossTime);
    t.Field("adDoubleRemainTImer", &F::adDoubleRemainTImer);
    t.Field("adAutoZFRemainTImer", &F::adAutoZFRemainTImer);
    t.Field("adAutoEMRemainTImer", &F::adAutoEMRemainTImer);
    t.Field("adAutoEMUpgRemainTImer", &F::adAutoEMUpgRemainTImer);
    t.Field("adAutoJXRemainTImer", &F::adAutoJXRemainTImer);
    t.Field("adAutoSPRemainTImer", &F::adAutoSPRemainTImer);
    t.Field("boxTimer", &F::boxTimer);
}

// The layer a panel shows (by name, as `open 213` takes it) and the group a tree shows; read
// only: a panel is built for its layer when it opens.
void AddNodeLayerRows(FieldTable<NodeLayerUIForm>& t) {
    t.Query("layer", [](NodeLayerUIForm& f) { return std::string(LayerName(f.layer)); });
}
void AddNodeRows(FieldTable<NodeUIForm>& t) {
    t.Query("group", [](NodeUIForm& f) { return f.group; });
}

// What the reward popups offer.
void AddOfflineRows(FieldTable<OfflineUIForm>& t) { t.Field("offlineGen", &OfflineUIForm::offlineGen); }
void AddAdBoxRows(FieldTable<AdBoxUIForm>& t) { t.Field("reward", &AdBoxUIForm::reward); }

template <class Form>
FieldTable<UIFormLogic> FormTable(void (*fill)(FieldTable<Form>&)) {
    FieldTable<Form> t;
    fill(t);
    return t.template Over<UIFormLogic>();
}

const std::map<std::string, FieldTable<UIFormLogic>, std::less<>>& FormTables() {
    static const std::map<std::string, FieldTable<UIFormLogic>, std::less<>> tables = {
        {"GameUIForm", FormTable<GameUIForm>(&AddMainScreenRows<GameUIForm>)},
        {"NodeLayerUIForm", FormTable<NodeLayerUIForm>(&AddNodeLayerRows)},
        {"NodeUIForm", FormTable<NodeUIForm>(&AddNodeRows)},
        {"OfflineUIForm", FormTable<OfflineUIForm>(&AddOfflineRows)},
        {"AdBoxUIForm", FormTable<AdBoxUIForm>(&AddAdBoxRows)},
    };
    return tables;
}

const std::map<std::string, FieldTable<UIPanel>, std::less<>>& PanelTables() {
    static const auto tables = [] {
        std::map<std::string, FieldTable<UIPanel>, std::less<>> t;
        AddSidePanelFields(t);
        return t;
    }();
    return tables;
}

}  // namespace

const FieldTable<UIFormLogic>* FormFields(std::string_view className) {
    const auto& tables = FormTables();
    auto found = tables.find(className);
    return found == tables.end() ? nullptr : &found->second;
}

const FieldTable<UIPanel>* PanelFields(std::string_view panelName) {
    const auto& tables = PanelTables();
    auto found = tables.find(panelName);
    return found == tables.end() ? nullptr : &found->second;
}

}  // namespace idletree
