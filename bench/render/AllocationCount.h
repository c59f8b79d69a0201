// Counts C++ heap allocations while switched on (replaced global operator new, in its own file).
#pragma once

void CountAllocations(bool on);
long AllocationCount();
