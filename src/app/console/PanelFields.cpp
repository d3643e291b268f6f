// Named fields of the side panels and the bank panel, for `form.FORM/PANEL.FIELD`.
#include <map>
#include <string>

#include "app/console/ConsolePaths.h"
#include "core/FieldTable.h"
#include "screens/CWUIForm.h"
#include "screens/DuBoUIForm.h"
#include "screens/GadUI.h"

namespace idletree {

namespace {

// One template serves every panel class with a nextZFNum member; a class without it does not
// compile here. The table is built for the concrete class and then converted to one over UIPanel,
// so that different panels fit in one map.
template <class P>
FieldTable<UIPanel> SkillPanelTable() {
    FieldTable<P> t;
    t.Field("nextZFNum", &P::nextZFNum);
    return t.template Over<UIPanel>();
}

FieldTable<UIPanel> MilestonePanelTable() {
    FieldTable<DuBoUIForm> t;
    t.Field("meilstonIndex", &DuBoUIForm::meilstonIndex);
    return t.Over<UIPanel>();
}

}  // namespace

// emplace keeps an existing entry, so if two panels shared a name the first table would stay.
void AddSidePanelFields(std::map<std::string, FieldTable<UIPanel>, std::less<>>& tables) {
    tables.emplace(GadUI::PanelName, SkillPanelTable<GadUI>());
    tables.emplace(CWUIForm::PanelName, SkillPanelTable<CWUIForm>());
    tables.emplace(DuBoUIForm::PanelName, MilestonePanelTable());
}

}  // namespace idletree
