// The per-language resources of the text table: a flag and a title and body font for each of the
// eleven languages. The loading scene builds them once and copies them into `AllLanguages`.
#pragma once

#include <vector>

#include "engine/render/Texture.h"
#include "engine/text/Font.h"

namespace engine {
class FontLibrary;
class SpriteFactory;
} // namespace engine

namespace game {

struct LanguageResources {
    std::vector<engine::SpriteRef> listIconLang;
    std::vector<engine::FontRef> listFontLangA, listFontLangB;

    /// The flags of `sprites` ("flag0" … "flag10") and the fonts of `fonts` (the manifest's
    /// per-language A and B fonts), matched to the game's languages by code; what is missing
    /// stays null, with a warning.
    static LanguageResources Build(const engine::FontLibrary& fonts, const engine::SpriteFactory& sprites);
    /// The same, with the font manifest at its usual place (assets/fonts/fonts.json).
    static LanguageResources Build(const engine::SpriteFactory& sprites);
    /// Copies the lists into `AllLanguages`.
    void Install() const;
};

} // namespace game
