#include "app/desktop/Desktop.h"

#include <fmt/format.h>

namespace idletree {

int RunDesktop(const CommandLine&) {
    fmt::print(stderr, "idletree: the game window is not available in this build yet.\n");
    return 1;
}

}  // namespace idletree
