#pragma once
// A new game in its own directory on a fake clock (2026-12-22 09:00), run until the main screen
// has opened: what most screen tests start from.
#include <filesystem>

#include <gtest/gtest.h>

#include "core/GameApp.h"
#include "core/ProcessState.h"
#include "platform/Clock.h"
#include "platform/DateTime.h"

namespace idletree::test {

inline ::testing::AssertionResult StartAtMainScreen(const std::filesystem::path& dir) {
    Clock::UseFake(DateTime(2026, 12, 22, 9, 0, 0));
    ResetProcessState();
    GameApp::Start(dir);
    if (!GameApp::RunUntilMainScreen(1000, 0.02)) return ::testing::AssertionFailure() << "the main screen did not open";
    return ::testing::AssertionSuccess();
}

}  // namespace idletree::test
