/*
 * Runs the game while its main form is open. Entering resets the clocks, opens the form and builds
 * the player that each update then drives. An update saves on a real-time clock, passes gathered
 * time to the player every fifth call, and watches three layers for their first showing. Leaving
 * undoes the form subscription and closes the form.
 */
#include "core/ProcedureMenu.h"

#include <any>
#include <memory>
#include <string_view>

#include "core/GlobalCtr.h"
#include "core/PlayerEntity.h"
#include "events/Messenger.h"
#include "persistence/DataManagerPool.h"
#include "persistence/GlobalMgr.h"
#include "platform/UIFormManager.h"
#include "screens/GameUIForm.h"

namespace idletree {

void ProcedureMenu::OnEnter(ProcedureOwner& owner) {
    m_procedureOwner = &owner;
    isAutoSave = true;
    timer = 0.0f;
    playerTime = 0.0f;
    playerRealTime = 0.0f;
    playerTimeCount = 0;

    UIFormManager& forms = UIFormManager::Instance();
    // Subscribed before the open request, so a form that opens during that call is still caught.
    // The user data is matched against this procedure, so forms opened by others are ignored.
    m_formOpenedHandler = forms.OnFormOpened([this](UIFormLogic& form, const std::any& userData) {
        const auto* self = std::any_cast<ProcedureMenu*>(&userData);
        if (self == nullptr || *self != this) return;
        m_MenuForm = dynamic_cast<GameUIForm*>(&form);
        gameuiId = form.SerialId();
    });
    forms.OpenUIForm(UIFormId::GameUI, this);

    GlobalCtr::I().Player = std::make_unique<PlayerEntity>();
    GlobalCtr::I().Player->OnInit();
}

void ProcedureMenu::OnUpdate(ProcedureOwner&, float elapseSeconds, float realElapseSeconds) {
    timer += realElapseSeconds;
    // Restarts from zero rather than subtracting 5: a save at 5.02 drops the 0.02.
    if (timer > 5.0f) {
        timer = 0.0f;
        if (isAutoSave) DataManagerPool::Instance().SaveData();
    }

    ++playerTimeCount;
    playerTime += elapseSeconds;
    playerRealTime += realElapseSeconds;
    // The sums carry the skipped frames: at 0.02 s per update, the fifth call hands over 0.1 s.
    if (playerTimeCount == 5) {
        playerTimeCount = 0;
        GlobalCtr::I().Player->OnUpdate(playerTime, playerRealTime);
        playerTime = 0.0f;
        playerRealTime = 0.0f;
    }

    GlobalCtr& ctr = GlobalCtr::I();
    GlobalMgr& record = *ctr.globalMgr;
    struct Watch {
        Layer layer;
        bool (GlobalMgr::*get)() const;
        void (GlobalMgr::*set)(bool);
        std::string_view event;
    };
    static constexpr Watch watches[] = {
        {Layer::JX, &GlobalMgr::JX_Unl, &GlobalMgr::SetJX_Unl, "JXLayerShow"},
        {Layer::EM, &GlobalMgr::EM_Unl, &GlobalMgr::SetEM_Unl, "EMLayerShow"},
        {Layer::BK, &GlobalMgr::BK_Unl, &GlobalMgr::SetBK_Unl, "BKLayerShow"},
    };
    for (const Watch& w : watches) {
        // An unlocked layer is skipped, so its event goes out once, on the update that sets the
        // flag.
        if ((record.*w.get)()) continue;
        EntityBase& layer = ctr.Player->Get(w.layer);
        if (!layer.LayerShown()) continue;
        (record.*w.set)(true);
        layer.unl = true;
        Messenger<>::Broadcast(w.event);
    }
}

void ProcedureMenu::OnLeave(ProcedureOwner&, bool isShutdown) {
    if (!UIFormManager::Exists()) return;
    UIFormManager& forms = UIFormManager::Instance();
    forms.RemoveFormOpened(m_formOpenedHandler);
    // Null when no form was matched, and then gameuiId names nothing to close.
    if (m_MenuForm != nullptr) {
        forms.CloseUIForm(gameuiId, isShutdown);
        m_MenuForm = nullptr;
    }
}

}  // namespace idletree
