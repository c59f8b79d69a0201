// Device services the browser answers: the player's language (the first of the browser's
// preferred languages, a BCP 47 tag such as "fr-FR" or "zh-Hant-TW").
#pragma once

#include <string>

#include "engine/platform/Device.h"

namespace engine {

/// The browser's first preferred language tag ("" when it names none).
std::string BrowserLanguageTag();
/// That tag as a system language (Unknown when it names none the device table knows).
SystemLanguage BrowserLanguage();
/// Opens `url` (http or https only) in a new tab, without giving it a handle on the game's page.
void OpenInBrowser(const std::string& url);

} // namespace engine
