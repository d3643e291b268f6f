#include "core/ProcessState.h"

#include "core/RandomHelper.h"
#include "core/SingleInstance.h"
#include "events/Messenger.h"
#include "persistence/DataManagerBase.h"
#include "persistence/DataManagerPool.h"
#include "persistence/FileManager.h"
#include "persistence/GamePath.h"
#include "platform/AdService.h"
#include "platform/Assets.h"
#include "platform/Config.h"
#include "platform/DataTable.h"
#include "platform/DelayedCall.h"
#include "platform/Engine.h"
#include "platform/Localization.h"
#include "platform/Procedure.h"
#include "platform/SettingsStore.h"
#include "platform/Sound.h"
#include "platform/Tween.h"
#include "platform/UIFormManager.h"
#include "time/TimeModule.h"
#include "time/TimeToRefreshControl.h"

namespace idletree {

void ResetProcessState() {
    // Procedures, then forms: the menu procedure closes the main screen when it leaves, and both
    // may still reach the controllers and records.
    ProcedureManager::Drop();
    UIFormManager::Drop();
    // Newest first: controllers hold on to the pool's models.
    SingleInstanceRegistry::DropAll();
    DataManagerPool::Drop();
    DataManagerBase::ClearLoadNotices();
    MessengerInternal::Reset();
    TimeToRefreshControl::Drop();
    TimeModule::Drop();
    DelayedCalls::Drop();
    Tweens::Drop();
    AdService::Drop();
    SoundSystem::Drop();
    DataTableManager::Drop();
    Config::Drop();
    Localization::Drop();
    Assets::Drop();
    FileManager::Drop();
    GamePath::Drop();
    SettingsStore::Drop();
    Engine::Reset();
    RandomHelper::Reseed();
}

}  // namespace idletree
