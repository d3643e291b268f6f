#pragma once

namespace idletree {

// Drops every process-wide state: singletons, the data-manager pool, the bus's event table, path
// and file singletons, the settings store, and re-seeds the random generator. The wall clock and
// the log are left as they are, so a restart carries on at the same time. The next use of any of
// them starts again from the files.
void ResetProcessState();

}  // namespace idletree
