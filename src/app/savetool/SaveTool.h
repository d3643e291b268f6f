#pragma once
#include "platform/CommandLine.h"

namespace idletree {

// `idletree save decode FILE | encode [FILE] | check`: the save-file tool.
int RunSaveTool(const CommandLine& line);

}  // namespace idletree
