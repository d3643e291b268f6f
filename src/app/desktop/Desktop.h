#pragma once
#include <string>

#include "platform/CommandLine.h"

namespace idletree {

// `idletree` / `idletree play`: the game in a desktop window.
// Also `idletree play script FILE`: scripted input (see PlayHelpText).
// With a notice, the window shows only that text (in Simplified Chinese) until the player closes
// it, and the game does not start: for a player who cannot read standard error, such as a second
// start from the desktop menu while the game runs. Returns 1 then.
int RunDesktop(const CommandLine& line, const std::string& notice = {});

// Whether a play command line is interactive: no frame count and no script, so that a player and
// not a test is at the window.
bool InteractivePlay(const CommandLine& line);

// What `play` takes besides the common flags: the play script's language.
const char* PlayHelpText();

}  // namespace idletree
