// Counts C++ heap allocations while switched on (the steady-frame checks). The replaced global
// allocation functions live in their own source file so the compiler never pairs them up wrongly.
#pragma once

namespace render_testing {

void CountAllocations(bool on);
long AllocationCount();

}  // namespace render_testing
