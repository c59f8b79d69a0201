// Sprites drawn at start-up: exact anti-aliased coverage, holes and unions, the atlas of panels,
// icons and flags, and the atlas saved by the build and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/platform/Assets.h"
#include "engine/ui/SpriteFactory.h"
#include "engine/ui/VectorPainter.h"

#include "TempDir.h"

using namespace engine;

namespace {

float TotalAlpha(const VectorPainter& p) {
    float sum = 0;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) sum += p.Pixel(x, y).a;
    return sum;
}

TEST(UiSprites, FillsCoverExactlyTheirAreaWithSoftEdges) {
    VectorPainter square(10, 10);
    VectorPath s;
    s.Polygon({{2.5f, 2.5f}, {7.5f, 2.5f}, {7.5f, 7.5f}, {2.5f, 7.5f}});
    square.Fill(s, Color::White());
    EXPECT_NEAR(TotalAlpha(square), 25.0f, 1e-3f);
    EXPECT_NEAR(square.Pixel(2, 4).a, 0.5f, 1e-4f) << "an edge through the middle of a pixel";
    EXPECT_NEAR(square.Pixel(2, 2).a, 0.25f, 1e-4f) << "a corner covering a quarter";
    EXPECT_EQ(square.Pixel(4, 4).a, 1.0f);
    EXPECT_EQ(square.Pixel(0, 0).a, 0.0f);

    // A ring: the clockwise inner circle cuts a hole; overlapping discs add up to one shape.
    VectorPainter ring(64, 64);
    VectorPath r;
    r.Circle({32, 32}, 30).Circle({32, 32}, 20, true);
    ring.Fill(r, Color::White());
    EXPECT_NEAR(TotalAlpha(ring), kPi * (30 * 30 - 20 * 20), kPi * 500 * 0.01f);
    EXPECT_EQ(ring.Pixel(32, 32).a, 0.0f);
    VectorPainter pair(64, 64);
    VectorPath two;
    two.Circle({26, 32}, 12).Circle({38, 32}, 12);
    pair.Fill(two, Color::White());
    EXPECT_EQ(pair.Pixel(32, 32).a, 1.0f);
    EXPECT_LT(TotalAlpha(pair), 2 * kPi * 144);

    // Shapes reaching past the image are cut at its edges.
    VectorPainter edge(8, 8);
    VectorPath big;
    big.Polygon({{-20, -20}, {4, -20}, {4, 40}, {-20, 40}});
    edge.Fill(big, Color::White());
    EXPECT_NEAR(TotalAlpha(edge), 32.0f, 1e-3f);
}

TEST(UiSprites, PaintGoesOnInOrderAndTransparentPixelsBorrowTheirNeighboursColour) {
    VectorPainter p(16, 16);
    VectorPath all, half;
    all.Polygon({{0, 0}, {16, 0}, {16, 16}, {0, 16}});
    half.Polygon({{0, 0}, {8, 0}, {8, 16}, {0, 16}});
    p.Fill(all, Color::Hex(0xff0000));
    p.Fill(half, Color(0, 0, 1, 0.5f));
    const Color mixed = p.Pixel(2, 2);
    EXPECT_NEAR(mixed.r, 0.5f, 1e-4f);
    EXPECT_NEAR(mixed.b, 0.5f, 1e-4f);
    EXPECT_EQ(mixed.a, 1.0f);
    p.Erase(half);
    EXPECT_EQ(p.Pixel(2, 2).a, 0.0f);

    Texture texture(16, 16);
    p.CopyTo(texture, 0, 0);
    const uint8_t* border = &texture.pixels()[(5 * 16 + 7) * 4]; // transparent, next to red
    EXPECT_EQ(border[3], 0);
    EXPECT_EQ(border[0], 255) << "the red bleeds in, so filtering at the edge stays red";
}

TEST(UiSprites, TheFactoryDrawsEveryStandardSpriteIntoOneAtlasWithoutOverlaps) {
    SpriteFactory factory;
    const char* expected[] = {
        "panel",       "panelSmall", "button",     "pill",   "circle",    "ring",    "glow",       "white",
        "coin",        "key",        "hoverboard", "magnet", "sneaker",   "jetpack", "multiplier", "star",
        "lock",        "trophy",     "mysteryBox", "rocket", "play",      "pause",   "back",       "gear",
        "check",       "close",      "home",       "shop",   "character", "video",   "sound",      "music",
        "leaderboard", "gem",        "heart",      "bolt",   "crown"};
    for (const char* name : expected) EXPECT_TRUE(factory.Get(name)) << name;
    for (int i = 0; i < 11; ++i) EXPECT_TRUE(factory.Get("flag" + std::to_string(i))) << i;
    EXPECT_EQ(factory.Get("nope"), nullptr);

    const Texture& atlas = *factory.texture();
    std::vector<Rect> rects;
    for (const std::string& name : factory.names()) {
        SpriteRef s = factory.Get(name);
        EXPECT_EQ(s->texture.get(), &atlas);
        EXPECT_GE(s->rect.x, 0);
        EXPECT_LE(s->rect.x + s->rect.width, atlas.width());
        EXPECT_LE(s->rect.y + s->rect.height, atlas.height());
        for (const Rect& o : rects)
            EXPECT_FALSE(s->rect.x < o.x + o.width && o.x < s->rect.x + s->rect.width &&
                         s->rect.y < o.y + o.height && o.y < s->rect.y + s->rect.height)
                << name << " overlaps another sprite";
        rects.push_back(s->rect);
    }
    // Panels slice; an icon is opaque in its middle, clear in its corner, soft at its edge.
    EXPECT_GT(factory.Get("panel")->border.x, 0);
    const Rect coin = factory.Get("coin")->rect;
    auto alphaAt = [&](float u, float v) {
        const int x = static_cast<int>(coin.x + u * coin.width),
                  y = static_cast<int>(coin.y + v * coin.height);
        return atlas.pixels()[(static_cast<size_t>(y) * atlas.width() + x) * 4 + 3];
    };
    EXPECT_EQ(alphaAt(0.5f, 0.5f), 255);
    EXPECT_EQ(alphaAt(0.02f, 0.02f), 0);
    int soft = 0;
    for (int x = 0; x < static_cast<int>(coin.width / 2); ++x) {
        const uint8_t a = alphaAt(static_cast<float>(x) / coin.width, 0.5f);
        soft += a > 0 && a < 255;
    }
    EXPECT_GE(soft, 1) << "anti-aliased rim";

    // A game's own sprite goes in beside them; one too big for what is left is refused.
    EXPECT_TRUE(factory.Add("badge", 32, 32, [](VectorPainter& p) {
        VectorPath c;
        c.Circle({16, 16}, 15);
        p.Fill(c, Color::White());
    }));
    EXPECT_EQ(factory.Add("huge", 2000, 2000, nullptr), nullptr);
    SpriteFactory tiny(256);
    EXPECT_TRUE(tiny.Get("panel"));
    EXPECT_EQ(tiny.Get("flag10"), nullptr) << "what does not fit is left out, nothing fails";
}

} // namespace

namespace {

void ExpectSameAtlas(const SpriteFactory& a, const SpriteFactory& b) {
    ASSERT_EQ(a.names(), b.names());
    for (const std::string& name : a.names()) {
        const SpriteRef x = a.Get(name), y = b.Get(name);
        EXPECT_EQ(x->rect, y->rect) << name;
        EXPECT_EQ(x->border, y->border) << name;
        EXPECT_EQ(x->pivot, y->pivot) << name;
        EXPECT_EQ(y->texture, b.texture()) << name;
    }
    EXPECT_TRUE(a.texture()->pixels() == b.texture()->pixels());
}

// The build paints the atlas once and the game reads it: what it reads is what it would paint,
// and damaged files are refused (the game then paints) rather than read as nonsense.
TEST(UiSprites, ASavedAtlasReadsBackAsPaintedAndDamagedFilesAreRefused) {
    const SpriteFactory painted;
    // A folder of its own: a fixed name was shared with every other test run on the machine.
    const testing_support::TempDir dir;
    const std::filesystem::path folder = dir.path() / "sprites";
    std::string error;
    ASSERT_TRUE(painted.Save(folder, &error)) << error;
    std::optional<SpriteFactory> read = SpriteFactory::Load(folder);
    ASSERT_TRUE(read);
    ExpectSameAtlas(painted, *read);
    EXPECT_TRUE(read->Add("extra", 16, 16, nullptr)) << "the shelves go on where the painting left them";

    std::ifstream in(folder / "sprites.txt");
    const std::string index((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string firstSprite = index.substr(index.find('\n', index.find("atlas")) + 1);
    const struct {
        const char* what;
        std::string text;
    } damaged[] = {
        {"another format", "lanedash-sprites 2" + index.substr(index.find('\n'))},
        {"a picture of another size", std::string("lanedash-sprites 1\natlas 512 512 0 0 0\n") + firstSprite},
        {"a rectangle outside the picture",
         std::string("lanedash-sprites 1\natlas 1024 1024 0 0 0\nwhite 1000 1000 64 64 0.5 0.5 0 0 0 0\n")},
        {"a line cut short", index.substr(0, index.size() - 6)},
        {"no sprites", std::string("lanedash-sprites 1\natlas 1024 1024 0 0 0\n")},
        {"a number that is not one",
         std::string("lanedash-sprites 1\natlas 1024 1024 0 0 0\nwhite x 1 1 1 0 0 0 0 0 0\n")},
    };
    for (const auto& d : damaged) {
        std::ofstream(folder / "sprites.txt", std::ios::trunc) << d.text;
        EXPECT_FALSE(SpriteFactory::Load(folder)) << d.what;
    }
    std::ofstream(folder / "sprites.txt", std::ios::trunc) << index;
    std::filesystem::remove(folder / "sprites.png");
    EXPECT_FALSE(SpriteFactory::Load(folder)) << "no picture";
}

// The atlas this build painted is the one the painting code draws today (a stale one would show
// old icons).
TEST(UiSprites, TheBuildsAtlasIsTheOneThePaintingDraws) {
    std::optional<SpriteFactory> baked = SpriteFactory::Load(GeneratedAssetsDir() / "sprites");
    ASSERT_TRUE(baked) << "the build writes " << (GeneratedAssetsDir() / "sprites").string();
    ExpectSameAtlas(SpriteFactory(), *baked);
}

} // namespace
