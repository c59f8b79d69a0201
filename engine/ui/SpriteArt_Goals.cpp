// The icons of the daily mission's item kinds: gem, heart, bolt and crown, drawn to match their
// spinning models on the track.
#include "engine/ui/SpriteArt.h"

namespace engine::sprite_art {

// Draws four icons from hand-placed points in the unit square. Each function inks the outline
// first, lays gradients over it and ends with small details on top, so the order of the calls is
// the stacking order. Gradient heights are given in unit coordinates and mostly follow the top and
// bottom of the shape they fill.
void DrawGem(VectorPainter& p) {
    Icon ic(p);
    VectorPath gem;
    gem.Polygon({{0.5f, 0.04f}, {0.94f, 0.56f}, {0.76f, 0.82f}, {0.24f, 0.82f}, {0.06f, 0.56f}});
    ic.Outline(gem);
    ic.Gradient(gem, Color::Hex(0x9ff0ff), Color::Hex(0x1d7fe0), 0.82f, 0.04f);
    // The crown's facets above the girdle, lit; the pavilion's centre facet below, in shade.
    VectorPath table;
    table.Polygon({{0.24f, 0.82f}, {0.76f, 0.82f}, {0.66f, 0.56f}, {0.34f, 0.56f}});
    ic.Fill(table, {1, 1, 1, 0.45f});
    VectorPath pavilion;
    pavilion.Polygon({{0.34f, 0.56f}, {0.66f, 0.56f}, {0.5f, 0.04f}});
    ic.Fill(pavilion, Color::Hex(0x0f4fa8, 0.35f));
    VectorPath girdle;
    girdle.Stroke({{0.06f, 0.56f}, {0.94f, 0.56f}}, 0.025f);
    ic.Fill(girdle, Color::Hex(0xe8fbff, 0.8f));
}

void DrawHeart(VectorPainter& p) {
    Icon ic(p);
    VectorPath heart;
    // Starts at the bottom tip, climbs the left side to the notch at (0.5, 0.72) and returns down
    // the right. Right-hand points mirror the left ones as 1 - x, so change them in pairs.
    heart.MoveTo({0.5f, 0.08f})
        .CubicTo({0.3f, 0.26f}, {0.04f, 0.42f}, {0.06f, 0.64f})
        .CubicTo({0.08f, 0.86f}, {0.38f, 0.94f}, {0.5f, 0.72f})
        .CubicTo({0.62f, 0.94f}, {0.92f, 0.86f}, {0.94f, 0.64f})
        .CubicTo({0.96f, 0.42f}, {0.7f, 0.26f}, {0.5f, 0.08f})
        .Close();
    ic.Outline(heart);
    ic.Gradient(heart, Color::Hex(0xff8aa0), Color::Hex(0xd81b48), 0.9f, 0.08f);
    VectorPath shine;
    shine.Stroke({{0.2f, 0.62f}, {0.24f, 0.74f}, {0.34f, 0.8f}}, 0.06f);
    ic.Fill(shine, {1, 1, 1, 0.7f});
}

void DrawBolt(VectorPainter& p) {
    Icon ic(p);
    VectorPath bolt;
    bolt.Polygon(
        {{0.6f, 0.96f}, {0.2f, 0.46f}, {0.46f, 0.46f}, {0.36f, 0.04f}, {0.82f, 0.58f}, {0.55f, 0.58f}});
    ic.Outline(bolt);
    ic.Gradient(bolt, Color::Hex(0xfff39a), Color::Hex(0xf2a30c), 0.96f, 0.04f);
    VectorPath shine;
    // Runs just inside the bolt's long upper-left edge; moving that edge means moving this stroke.
    shine.Stroke({{0.55f, 0.86f}, {0.33f, 0.52f}}, 0.04f);
    ic.Fill(shine, {1, 1, 1, 0.65f});
}

void DrawCrown(VectorPainter& p) {
    Icon ic(p);
    VectorPath crown;
    crown.Polygon({{0.1f, 0.2f},
                   {0.9f, 0.2f},
                   {0.94f, 0.74f},
                   {0.72f, 0.5f},
                   {0.5f, 0.84f},
                   {0.28f, 0.5f},
                   {0.06f, 0.74f}});
    VectorPath balls;
    // Each ball is centred 0.02 above one of the crown's three peaks.
    balls.Circle({0.06f, 0.76f}, 0.06f).Circle({0.5f, 0.86f}, 0.07f).Circle({0.94f, 0.76f}, 0.06f);
    VectorPath band;
    band.RoundedRect({0.1f, 0.12f, 0.8f, 0.16f}, 0.04f);
    // `Add` changes the path it is called on, so a copy of `crown` collects the parts and `crown`
    // itself keeps its own shape for the gradient below.
    ic.Outline(VectorPath(crown).Add(balls).Add(band));
    ic.Gradient(crown, Color::Hex(0xffe27a), Color::Hex(0xe8950c), 0.84f, 0.2f);
    ic.Gradient(balls, Color::Hex(0xfff6c8), Color::Hex(0xffc83a), 0.92f, 0.7f);
    ic.Gradient(band, Color::Hex(0xd9782a), Color::Hex(0xa8501c), 0.28f, 0.12f);
    VectorPath jewels;
    // y = 0.2 is the band's mid-height: it runs from 0.12 to 0.28.
    jewels.Circle({0.3f, 0.2f}, 0.045f).Circle({0.7f, 0.2f}, 0.045f);
    ic.Fill(jewels, Color::Hex(0x2fd0ff));
    VectorPath ruby;
    ruby.Circle({0.5f, 0.2f}, 0.055f);
    ic.Fill(ruby, Color::Hex(0xe5484d));
}

} // namespace engine::sprite_art
