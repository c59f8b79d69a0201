// The browser's language.
#include "engine/platform/web/WebDevice.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine {

std::string BrowserLanguageTag() {
    char* tag = reinterpret_cast<char*>(EM_ASM_INT({ return Module.lanedashLanguage(); }));
    std::string s = tag ? tag : "";
    std::free(tag);
    return s;
}

SystemLanguage BrowserLanguage() {
    const std::string tag = BrowserLanguageTag();
    return tag.empty() ? SystemLanguage::Unknown : SystemLanguageFromLocale(tag);
}

} // namespace engine
