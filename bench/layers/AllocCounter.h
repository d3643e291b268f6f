#pragma once
// Heap allocations made by this process so far (every operator new counts).
namespace idletree::bench {
long long AllocationCount();
}
