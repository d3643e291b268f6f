#include "app/savetool/SaveTool.h"

#include <fmt/format.h>

namespace idletree {

int RunSaveTool(const CommandLine&) {
    fmt::print(stderr, "idletree: 'save' is not available in this build yet.\n");
    return 1;
}

}  // namespace idletree
