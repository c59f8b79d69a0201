// The sprite atlas: shelf packing and the panels; the drawings are in SpriteArt_*.cpp.
#include "engine/ui/SpriteFactory.h"

#include "engine/ui/SpriteArt.h"

namespace engine {

namespace {

constexpr int kGap = 2; // transparent pixels between sprites, so filtering never bleeds
constexpr int kIcon = 128;

// Fills the whole canvas in white; a radius of half the side, as "pill" uses, gives a disc.
void Panel(VectorPainter& p, float radius) {
    VectorPath r;
    r.RoundedRect({0, 0, static_cast<float>(p.width()), static_cast<float>(p.height())}, radius);
    p.Fill(r, Color::White());
}

// A chunky button: a lighter face over a darker lip along the bottom edge; the colour comes from
// the image's tint.
void ButtonFace(VectorPainter& p) {
    // The width serves for both directions, so the canvas has to be square.
    const float s = static_cast<float>(p.width());
    VectorPath lip, face, shine;
    lip.RoundedRect({0, 0, s, s}, 30);
    // The face starts 8 pixels up, which leaves that much of the lip visible below it.
    face.RoundedRect({0, 8, s, s - 8}, 30);
    shine.RoundedRect({12, s - 26, s - 24, 12}, 6);
    p.Fill(lip, Color::Hex(0xa9adb8));
    p.FillGradient(face, {0, s}, Color::White(), {0, 8}, Color::Hex(0xe9ebf0));
    p.Fill(shine, {1, 1, 1, 0.6f});
}

} // namespace

// The size is clamped to 256..4096. Results of Add are not checked here, so in a small atlas the
// sprites that find no room are simply absent and Get returns null for them.
SpriteFactory::SpriteFactory(int atlasSize)
    : texture_(
          std::make_shared<Texture>(std::clamp(atlasSize, 256, 4096), std::clamp(atlasSize, 256, 4096))) {
    texture_->name = "sprites";
    using namespace sprite_art;
    // Plain white, sampled from its middle only so filtering never reaches the transparent gap.
    if (auto white =
            std::const_pointer_cast<Sprite>(Add("white", 8, 8, [](VectorPainter& p) { Panel(p, 0); })))
        white->rect = {white->rect.x + 2, white->rect.y + 2, 4, 4};
    // Insets are slightly larger than the corner radius, 26 against 24, so the curves stay out of
    // the stretched part; 64 - 52 = 12 pixels remain to stretch.
    Add("panel", 64, 64, [](VectorPainter& p) { Panel(p, 24); }, {26, 26, 26, 26});
    Add("panelSmall", 32, 32, [](VectorPainter& p) { Panel(p, 10); }, {12, 12, 12, 12});
    // The inset of 38 is the 8 pixel lip plus the face's radius of 30, with the same 34 elsewhere
    // as 30 plus a little room.
    Add("button", 96, 96, ButtonFace, {34, 38, 34, 34});
    Add("pill", 64, 64, [](VectorPainter& p) { Panel(p, 32); }, {31, 31, 31, 31});
    Add("circle", kIcon, kIcon, [](VectorPainter& p) {
        VectorPath c;
        // Radius 63 in a half width of 64 keeps one clear pixel around the disc for its soft edge.
        c.Circle({64, 64}, 63);
        p.Fill(c, Color::White());
    });
    Add("ring", kIcon, kIcon, [](VectorPainter& p) {
        VectorPath c;
        c.Circle({64, 64}, 63).Circle({64, 64}, 47, true);
        p.Fill(c, Color::White());
    });
    Add("glow", kIcon, kIcon, [](VectorPainter& p) {
        for (int i = 0; i < 16; ++i) { // stacked discs: a soft radial fade
            VectorPath c;
            // Radii go from 64 down to 4, so the rim lies under one disc and the centre under all
            // 16, where the alpha builds up to about 1 - 0.93^16 = 0.69.
            c.Circle({64, 64}, 64.0f - 4.0f * static_cast<float>(i));
            p.Fill(c, {1, 1, 1, 0.07f});
        }
    });

    struct Art {
        const char* name;
        void (*draw)(VectorPainter&);
    };
    // Names are the keys for Get and are written unquoted into the saved index, so they must not
    // contain spaces.
    static constexpr Art kArt[] = {
        {"coin", DrawCoin},
        {"key", DrawKey},
        {"hoverboard", DrawHoverboard},
        {"magnet", DrawMagnet},
        {"sneaker", DrawSneaker},
        {"jetpack", DrawJetpack},
        {"multiplier", DrawMultiplier},
        {"star", DrawStar},
        {"sale", DrawSale},
        {"lock", DrawLock},
        {"trophy", DrawTrophy},
        {"mysteryBox", DrawMysteryBox},
        {"rocket", DrawRocket},
        {"gem", DrawGem},
        {"heart", DrawHeart},
        {"bolt", DrawBolt},
        {"crown", DrawCrown},
        {"play", DrawPlay},
        {"pause", DrawPause},
        {"back", DrawBack},
        {"gear", DrawGear},
        {"check", DrawCheck},
        {"close", DrawClose},
        {"home", DrawHome},
        {"shop", DrawShop},
        {"character", DrawCharacter},
        {"video", DrawVideo},
        {"sound", DrawSound},
        {"music", DrawMusic},
        {"leaderboard", DrawLeaderboard},
    };
    for (const Art& art : kArt) Add(art.name, kIcon, kIcon, art.draw);
    // The flags come last and are the lowest sprites apart from the small panels. At the default
    // 1024 everything ends at row 716, which leaves room for later calls of Add.
    for (int language = 0; language < 11; ++language)
        Add("flag" + std::to_string(language), 96, 64,
            [language](VectorPainter& p) { DrawFlag(p, language); });
}

// Fills shelves from left to right and stacks them upwards; space is never given back. On failure
// x and y stay as they were.
bool SpriteFactory::Place(int width, int height, int& x, int& y) {
    const int size = texture_->width();
    // Rejects what could not fit even on an empty atlas before any shelf is closed.
    if (width + kGap > size || height + kGap > size) return false;
    if (shelfX_ + width + kGap > size) {
        // The next shelf starts above the tallest sprite of this one. Its height starts at 0, so a
        // further failed try does not move it again.
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kGap > size) return false;
    // Half the gap goes on each side: the first sprite lands at (1, 1), and neighbours end up 2
    // pixels apart.
    x = shelfX_ + kGap / 2;
    y = shelfY_ + kGap / 2;
    shelfX_ += width + kGap;
    shelfHeight_ = std::max(shelfHeight_, height + kGap);
    return true;
}

SpriteRef SpriteFactory::Add(std::string name, int width, int height,
                             const std::function<void(VectorPainter&)>& draw, Vec4 border) {
    int x = 0, y = 0;
    if (width <= 0 || height <= 0 || !Place(width, height, x, y)) return nullptr;
    VectorPainter painter(width, height);
    // Without a draw function the sprite keeps its place in the atlas and stays as the new painter
    // left it.
    if (draw) draw(painter);
    painter.CopyTo(*texture_, x, y);
    auto sprite = std::make_shared<Sprite>();
    sprite->texture = texture_;
    sprite->rect = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                    static_cast<float>(height)};
    sprite->border = border;
    sprite->name = name;
    SpriteRef ref = sprite;
    // The name is moved only here, after the sprite took its copy. An existing name is replaced in
    // the map; holders of the old sprite keep it, and its pixels stay in the atlas.
    sprites_[std::move(name)] = ref;
    return ref;
}

SpriteRef SpriteFactory::Get(std::string_view name) const {
    // The map's transparent comparison lets a string_view be looked up without building a string.
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

// Names come out in the map's sorted order, not the order of drawing.
std::vector<std::string> SpriteFactory::names() const {
    std::vector<std::string> out;
    for (const auto& [name, sprite] : sprites_) out.push_back(name);
    return out;
}

} // namespace engine
