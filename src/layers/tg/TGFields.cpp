// What the console reaches on the TG layer, by the fields' own names.
#include "core/FieldTable.h"
#include "layers/tg/TGEntity.h"

namespace idletree {

LayerFieldTable MakeTGFields() {
    // The strings are the names the console uses, so renaming a member must not change its string.
    FieldTable<TGEntity> own;
    own.Field("BuyablesLevelList", &TGEntity::BuyablesLevelList)
        .Field("MillstonItemList", &TGEntity::MillstonItemList)
        .Field("ChallsList", &TGEntity::ChallsList)
        .Field("elo", &TGEntity::elo)
        .Field("autoAutoToggles", &TGEntity::autoAutoToggles)
        .Field("autoSpells", &TGEntity::autoSpells)
        .Field("autoSpellRebuyables", &TGEntity::autoSpellRebuyables)
        .Field("nowChall", &TGEntity::nowChall)
        .Field("e30", &TGEntity::e30)
        .Field("territoryRed", &TGEntity::territoryRed)
        .Field("soldierRed", &TGEntity::soldierRed)
        .Field("queueLength", &TGEntity::queueLength)
        .Field("e520", &TGEntity::e520)
        .Query("EffectDescription", &TGEntity::EffectDescription);

    LayerFieldTable t;
    t.fields = CommonLayerFields().Append(own.Over<EntityBase>());
    t.buyables = BuyableAccess::InMap(&TGEntity::BuyablesPool, &TGEntity::BuyablesLevelList);
    // Both lists are pointer members which TGEntity::StartData aims at the save record, so edits
    // made through them reach the saved data.
    t.milestones = MilestoneAccess{PoolOf(&TGEntity::MillstonPool), ListOf(&TGEntity::MillstonItemList)};
    ChallengeAccess c;
    c.pool = PoolOf(&TGEntity::ChallsPool);
    c.done = ListOf(&TGEntity::ChallsList);
    // The cast is unchecked: these accessors may only be given the TG layer's entity.
    c.running = [](EntityBase& e) { return static_cast<TGEntity&>(e).nowChall; };
    // Goes through SetNowChalls so that a forced bank business ends with its challenge. The id is
    // not checked as in EnterChalls; CompleteChalls answers an unknown one with a warning.
    c.setRunning = [](EntityBase& e, int id) { static_cast<TGEntity&>(e).SetNowChalls(id); };
    t.challenges = c;
    return t;
}

}  // namespace idletree
