// Under the address sanitizer, what the window system, the GL driver and SDL allocate for
// themselves and keep to the end (some of it in libraries they unload, where no suppression can
// name it) is not ours to free: allocations inside this scope do not count as leaks. The SDL
// window and the GL backend wrap their calls into those libraries with it. Elsewhere it compiles
// to nothing.
#pragma once

#include "engine/core/Sanitizers.h"

#if defined(LANEDASH_ASAN)
#include <sanitizer/lsan_interface.h>
#define LANEDASH_LEAK_CHECK_PAUSE 1
#endif

namespace engine {

struct LeakCheckPause {
#ifdef LANEDASH_LEAK_CHECK_PAUSE
    LeakCheckPause() {
        __lsan_disable();
    }
    ~LeakCheckPause() {
        __lsan_enable();
    }
#else
    LeakCheckPause() {}
#endif
    LeakCheckPause(const LeakCheckPause&) = delete;
    LeakCheckPause& operator=(const LeakCheckPause&) = delete;
};

} // namespace engine
