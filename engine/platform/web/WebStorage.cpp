// The data folder kept in IndexedDB (the page's side is in lanedash_web.js).
#include "engine/platform/web/WebStorage.h"

#include <emscripten.h>

namespace engine {

void WebStorage::Persist() {
    EM_ASM({ Module.lanedashStorage.persist(UTF8ToString($0)); }, DataDir());
}

int WebStorage::persistedCount() {
    return EM_ASM_INT({ return Module.lanedashStorage.persisted; });
}

int WebStorage::failedCount() {
    return EM_ASM_INT({ return Module.lanedashStorage.failed; });
}

} // namespace engine
