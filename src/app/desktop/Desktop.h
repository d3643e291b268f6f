#pragma once
#include "platform/CommandLine.h"

namespace idletree {

// `idletree` / `idletree play`: the game in a desktop window.
int RunDesktop(const CommandLine& line);

}  // namespace idletree
