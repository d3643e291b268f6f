#pragma once
// The game's main loop: the autosave clock, the five-frame tick of the layer engine and the
// first-appearance watch of JX, EM and BK.
#include "platform/Procedure.h"

namespace idletree {

class GameUIForm;

class ProcedureMenu : public ProcedureBase {
public:
    void OnEnter(ProcedureOwner& owner) override;
    void OnUpdate(ProcedureOwner& owner, float elapseSeconds, float realElapseSeconds) override;
    void OnLeave(ProcedureOwner& owner, bool isShutdown) override;

    GameUIForm* m_MenuForm = nullptr;
    int gameuiId = 0;
    float timer = 0.0f;
    // On from entering; off, the five-second save is skipped (a run whose files are thrown away).
    bool isAutoSave = false;
    ProcedureOwner* m_procedureOwner = nullptr;
    float playerTime = 0.0f;
    float playerRealTime = 0.0f;
    int playerTimeCount = 0;

private:
    int m_formOpenedHandler = 0;
};

}  // namespace idletree
