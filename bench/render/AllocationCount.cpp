// Replaced global operator new and delete that count while asked to.
#include "AllocationCount.h"

#include <cstdlib>
#include <new>

#include "engine/core/Sanitizers.h"

namespace {
bool g_counting = false;
long g_count = 0;
} // namespace

void CountAllocations(bool on) {
    // Switching on starts again from zero; switching off keeps the total for AllocationCount() to
    // read.
    if (on) g_count = 0;
    g_counting = on;
}
long AllocationCount() {
    return g_count;
}

#if !defined(LANEDASH_ASAN)
void* operator new(std::size_t n) {
    if (g_counting) ++g_count;
    // malloc(0) may return null, which would look like a failure here, so zero asks for one byte.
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
