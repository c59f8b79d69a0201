// Counts C++ heap allocations while switched on (the steady-frame checks). The replaced global
// allocation functions live in their own source file so the compiler never pairs them up wrongly.
#pragma once

namespace render_testing {

/// False in sanitizer builds, which bring their own allocator: counting is then off.
bool AllocationCountingAvailable();
void CountAllocations(bool on);
long AllocationCount();

} // namespace render_testing
