/*
 * Brings the game from nothing to its first procedure and then answers questions about how far it
 * has got. Start sets up files, forms and procedures in that order and enters the launch
 * procedure; no frame runs until RunUntilMainScreen, or another caller, drives Engine::Frame.
 * MainScreen and SetAutoSave reach the menu procedure through the shared ProcedureManager and give
 * null or false unless that procedure is the current one.
 */
#include "core/GameApp.h"

#include "core/ProcedureMenu.h"
#include "core/Procedures.h"
#include "persistence/GamePath.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Procedure.h"
#include "platform/UIFormManager.h"
#include "screens/ADUIForm.h"
#include "screens/AdBoxUIForm.h"
#include "screens/BKReUpgUIForm.h"
#include "screens/CWInfoUIForm.h"
#include "screens/DialogUIForm.h"
#include "screens/EMUpgUIForm.h"
#include "screens/GadUIForm.h"
#include "screens/GameUIForm.h"
#include "screens/GetUIForm.h"
#include "screens/NoGetUIForm.h"
#include "screens/NodeLayerUIForm.h"
#include "screens/NodeUIForm.h"
#include "screens/OfflineUIForm.h"
#include "screens/QianDaoUIForm.h"
#include "screens/SelectUIForm.h"
#include "screens/SettingUIForm.h"
#include "screens/StatsUIForm.h"

namespace idletree {

void GameApp::Start(const std::filesystem::path& dataDirectory) {
    // The root has to be set before anything else, because the log path just below is taken from
    // GamePath.
    GamePath::SetRoot(dataDirectory);
    std::string error;
    // The log directory is created with the others; the game's log lines go there as well.
    if (!Log::AddFileSink(GamePath::Instance().LogPath() + "idletree.log", &error)) {
        // A log file that cannot be opened is reported but does not stop the start.
        Log::Warning(error);
    }

    // Each call ties a form class to an id and a name. The id is not always spelled like the
    // class: GadUIForm goes with GadInfoUI and DialogUIForm with DialogForm, so check both when
    // adding one.
    UIFormManager::Instance().RegisterForm<GameUIForm>(UIFormId::GameUI, "GameUIForm");
    UIFormManager::Instance().RegisterForm<GetUIForm>(UIFormId::GetUI, "GetUIForm");
    UIFormManager::Instance().RegisterForm<SettingUIForm>(UIFormId::SettingUI, "SettingUIForm");
    UIFormManager::Instance().RegisterForm<SelectUIForm>(UIFormId::SelectUI, "SelectUIForm");
    UIFormManager::Instance().RegisterForm<NodeUIForm>(UIFormId::NodeUI, "NodeUIForm");
    UIFormManager::Instance().RegisterForm<NodeLayerUIForm>(UIFormId::NodeLayerUI, "NodeLayerUIForm");
    UIFormManager::Instance().RegisterForm<EMUpgUIForm>(UIFormId::EMUpgUI, "EMUpgUIForm");
    UIFormManager::Instance().RegisterForm<NoGetUIForm>(UIFormId::NoGetUI, "NoGetUIForm");
    UIFormManager::Instance().RegisterForm<CWInfoUIForm>(UIFormId::CWInfoUI, "CWInfoUIForm");
    UIFormManager::Instance().RegisterForm<GadUIForm>(UIFormId::GadInfoUI, "GadUIForm");
    UIFormManager::Instance().RegisterForm<BKReUpgUIForm>(UIFormId::BKREUpgUI, "BKReUpgUIForm");
    UIFormManager::Instance().RegisterForm<ADUIForm>(UIFormId::ADUI, "ADUIForm");
    UIFormManager::Instance().RegisterForm<AdBoxUIForm>(UIFormId::AdBoxUI, "AdBoxUIForm");
    UIFormManager::Instance().RegisterForm<OfflineUIForm>(UIFormId::OfflineUI, "OfflineUIForm");
    UIFormManager::Instance().RegisterForm<QianDaoUIForm>(UIFormId::QianDaoUI, "QianDaoUIForm");
    UIFormManager::Instance().RegisterForm<StatsUIForm>(UIFormId::StatsUI, "StatsUIForm");
    UIFormManager::Instance().RegisterForm<DialogUIForm>(UIFormId::DialogForm, "DialogUIForm");

    ProcedureManager& procedures = ProcedureManager::Instance();
    procedures.Add<ProcedureLaunch>();
    procedures.Add<ProcedureSplash>();
    procedures.Add<ProcedurePreload>();
    procedures.Add<ProcedureChangeScene>();
    procedures.Add<ProcedureMenu>();
    // Comes last, so that the forms and all five procedures are registered before the first one is
    // entered.
    procedures.Start<ProcedureLaunch>();
}

GameUIForm* GameApp::MainScreen() {
    if (!ProcedureManager::Exists()) return nullptr;
    auto* menu = ProcedureManager::Instance().GetProcedure<ProcedureMenu>();
    // The menu procedure is registered from Start on, so finding it proves little; it must also be
    // current. Even then m_MenuForm may still be null, which callers read as not open yet.
    if (menu == nullptr || !ProcedureManager::Instance().IsCurrent<ProcedureMenu>()) return nullptr;
    return menu->m_MenuForm;
}

bool GameApp::SetAutoSave(bool on) {
    if (!ProcedureManager::Exists()) return false;
    auto* menu = ProcedureManager::Instance().GetProcedure<ProcedureMenu>();
    // Unlike MainScreen this does not look at m_MenuForm, so it can succeed as soon as the menu
    // procedure is current. On false the flag is left untouched.
    if (menu == nullptr || !ProcedureManager::Instance().IsCurrent<ProcedureMenu>()) return false;
    menu->isAutoSave = on;
    return true;
}

bool GameApp::RunUntilMainScreen(int maxFrames, double dt, std::string* stuckIn) {
    // The screen is tested before each frame, so no frame runs if it is already open or maxFrames
    // is 0.
    for (int i = 0; i < maxFrames && MainScreen() == nullptr; ++i) Engine::Frame(dt);
    // Tested again because the loop may have ended on its count: with maxFrames 3 and a screen
    // that opens in the third frame, this returns true.
    if (MainScreen() != nullptr) return true;
    if (stuckIn) *stuckIn = ProcedureManager::Instance().CurrentProcedureName();
    return false;
}

}  // namespace idletree
