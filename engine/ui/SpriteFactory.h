// Sprites drawn at start-up into one atlas texture: nine-sliced rounded panels and buttons,
// circles and rings for fills, a soft glow, the game's icons and the language flags. Panels and
// symbols are white so an Image's colour tints them; icons carry their own colours.
//
// Names: "panel", "panelSmall", "button", "pill", "circle", "ring", "glow", "white"; icons "coin",
// "key", "hoverboard", "magnet", "sneaker", "jetpack", "multiplier", "star", "sale", "lock",
// "trophy", "mysteryBox", "rocket"; the mission items "gem", "heart", "bolt", "crown"; symbols
// "play", "pause", "back", "gear", "check", "close", "home", "shop", "character", "video", "sound",
// "music", "leaderboard"; flags "flag0" … "flag10" in the game's language order.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/ui/VectorPainter.h"

namespace engine {

class SpriteFactory {
public:
    /// Draws every standard sprite into a fresh atlas of `atlasSize` pixels square. = 1024
    explicit SpriteFactory(int atlasSize = 1024);

    /// Writes the atlas as `folder`/sprites.png and its index (every sprite's rectangle, pivot
    /// and borders) as `folder`/sprites.txt, so a build can paint it once for every start.
    bool Save(const std::filesystem::path& folder, std::string* error = nullptr) const;
    /// The atlas a `Save` wrote; nothing when a file is missing or unreadable, or the index does
    /// not fit the picture (the caller then paints it).
    static std::optional<SpriteFactory> Load(const std::filesystem::path& folder);

    /// A sprite by name; null for an unknown name.
    SpriteRef Get(std::string_view name) const;
    std::vector<std::string> names() const;
    const TextureRef& texture() const { return texture_; }

    /// Draws a further sprite of `width` x `height` pixels into the atlas with `draw`; `border`
    /// gives nine-slice insets. Null when the atlas has no room left.
    SpriteRef Add(std::string name, int width, int height, const std::function<void(VectorPainter&)>& draw,
                  Vec4 border = {});

private:
    struct Blank {};
    SpriteFactory(Blank, TextureRef texture) : texture_(std::move(texture)) {}
    bool Place(int width, int height, int& x, int& y);

    TextureRef texture_;
    std::map<std::string, SpriteRef, std::less<>> sprites_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

} // namespace engine
