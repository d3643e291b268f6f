#pragma once
#include "platform/CommandLine.h"

namespace idletree {

// `idletree` / `idletree play`: the game in a desktop window.
// Also `idletree play script FILE`: scripted input (see PlayHelpText).
int RunDesktop(const CommandLine& line);

// What `play` takes besides the common flags: the play script's language.
const char* PlayHelpText();

}  // namespace idletree
