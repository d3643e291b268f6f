#pragma once
// The messaging app the players' group lives on, reached through the host app. Only a phone build
// has one; on the desktop and headless there is none, and the group-join offer is not shown.
#include <memory>
#include <string>

namespace idletree {

class MessagingBridge {
public:
    virtual ~MessagingBridge() = default;

    // Asks the messaging app to open the group with this key. True when the app took the request
    // (it is installed and recent enough).
    virtual bool joinQQGroup(const std::string& key) = 0;

    // The bridge of this run, or null when the platform has none.
    static MessagingBridge* Current();
    // Replaces the bridge (null: none). Like the other device backends it survives a process-state
    // reset.
    static void SetCurrent(std::unique_ptr<MessagingBridge> bridge);
};

}  // namespace idletree
