#include "app/console/Console.h"

#include <fmt/format.h>

namespace idletree {

int RunConsole(const CommandLine&) {
    fmt::print(stderr, "idletree: 'console' is not available in this build yet.\n");
    return 1;
}

}  // namespace idletree
