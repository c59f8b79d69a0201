// The browser's language.
#include "engine/platform/web/WebDevice.h"

#include <emscripten.h>

#include <cstdlib>

namespace engine {

std::string BrowserLanguageTag() {
    char* tag = reinterpret_cast<char*>(EM_ASM_INT({ return Module.lanedashLanguage(); }));
    std::string s = tag ? tag : "";
    // The page hands over a C heap buffer that this side must free, once its text is copied;
    // freeing null does nothing.
    std::free(tag);
    return s;
}

SystemLanguage BrowserLanguage() {
    const std::string tag = BrowserLanguageTag();
    return tag.empty() ? SystemLanguage::Unknown : SystemLanguageFromLocale(tag);
}

void OpenInBrowser(const std::string& url) {
    // rfind from position 0 tests the prefix alone, so an empty address or a "javascript:" one
    // opens nothing.
    if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) return;
    EM_ASM({ window.open(UTF8ToString($0), "_blank", "noopener,noreferrer"); }, url.c_str());
}

} // namespace engine
