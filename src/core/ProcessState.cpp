#include "core/ProcessState.h"

#include "core/RandomHelper.h"
#include "core/SingleInstance.h"
#include "events/Messenger.h"
#include "persistence/DataManagerPool.h"
#include "persistence/FileManager.h"
#include "persistence/GamePath.h"
#include "platform/SettingsStore.h"

namespace idletree {

void ResetProcessState() {
    // Newest first: controllers hold on to the pool's models.
    SingleInstanceRegistry::DropAll();
    DataManagerPool::Drop();
    MessengerInternal::Reset();
    FileManager::Drop();
    GamePath::Drop();
    SettingsStore::Drop();
    RandomHelper::Reseed();
}

}  // namespace idletree
