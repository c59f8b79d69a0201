// Replaced global operator new and delete that count while asked to.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/Sanitizers.h"

namespace {
// Serves operator new and delete from malloc and free, adding one per call of new while the flag
// is up. Switching counting off keeps the total for AllocationCount to read.
std::atomic<bool> g_counting{false};
std::atomic<long> g_count{0};
} // namespace

#if defined(LANEDASH_ASAN)
#define LANEDASH_NO_ALLOCATION_COUNT 1
#endif

namespace render_testing {
bool AllocationCountingAvailable() {
#ifdef LANEDASH_NO_ALLOCATION_COUNT
    return false;
#else
    return true;
#endif
}
void CountAllocations(bool on) {
    // Zeroed before the flag goes up, so no counted allocation is wiped.
    if (on) g_count = 0;
    g_counting = on;
}
long AllocationCount() {
    return g_count.load();
}
} // namespace render_testing

#ifndef LANEDASH_NO_ALLOCATION_COUNT
void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed)) g_count.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would pass for running out of memory.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
#endif
