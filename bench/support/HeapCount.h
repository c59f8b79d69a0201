// Counts every heap allocation of a benchmark binary that links `lanedash_bench_heap`, so that a
// steady frame's allocations can be read as the difference of two counts.
#pragma once

#include <cstdint>

/// Allocations made so far by the whole process (every form of global operator new).
uint64_t HeapAllocations();
