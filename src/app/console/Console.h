#pragma once
#include "platform/CommandLine.h"

namespace idletree {

// `idletree console [FILE]`: the game headless, driven by the console language.
int RunConsole(const CommandLine& line);

}  // namespace idletree
