#pragma once
#include "platform/CommandLine.h"

namespace idletree {

// `idletree save decode FILE | encode [FILE] | check`: the save-file tool. It only reads files;
// results go to stdout, errors to stderr. Returns the exit status: 0 done, 1 failed (or a save
// file is damaged), 2 wrong usage.
int RunSaveTool(const CommandLine& line);

}  // namespace idletree
