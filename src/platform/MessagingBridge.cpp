/*
 * Keeps the run's bridge in one owning slot; SetCurrent destroys the bridge it replaces, so
 * pointers from Current end there.
 */
#include "platform/MessagingBridge.h"

#include <utility>

namespace idletree {

namespace {

std::unique_ptr<MessagingBridge>& Slot() {
    static std::unique_ptr<MessagingBridge> bridge;
    return bridge;
}

}  // namespace

MessagingBridge* MessagingBridge::Current() { return Slot().get(); }

void MessagingBridge::SetCurrent(std::unique_ptr<MessagingBridge> bridge) { Slot() = std::move(bridge); }

}  // namespace idletree
