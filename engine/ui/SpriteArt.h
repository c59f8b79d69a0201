// The drawings behind the generated sprites (internal to the sprite factory): icons in a unit
// square, y up, drawn chunky with a dark outline and a light-from-above gradient.
#pragma once

#include "engine/core/Math.h"
#include "engine/ui/VectorPainter.h"
#include "engine/ui/VectorPath.h"

namespace engine::sprite_art {

inline constexpr Color kInk = Color::Hex(0x2a2140);
inline constexpr Color kWhite = Color::White();
inline constexpr Color kShade = Color::Hex(0xd9dde8);

/// Unit-square drawing onto a painter with a margin, for one icon.
struct Icon {
    VectorPainter& painter;
    float scale;
    Vec2 offset;
    explicit Icon(VectorPainter& p, float margin = 0.06f)
        : painter(p), scale(static_cast<float>(p.width()) * (1 - 2 * margin)), offset{p.width() * margin,
                                                                                      p.height() * margin} {}
    VectorPath U(const VectorPath& unit) const { return unit.Transformed({scale, scale}, offset); }
    Vec2 P(Vec2 unit) const { return {unit.x * scale + offset.x, unit.y * scale + offset.y}; }
    /// The silhouette grown by `grow` units, in ink.
    void Outline(const VectorPath& unit, float grow = 0.05f) const {
        VectorPath shape = U(unit);
        painter.Fill(shape.Add(shape.Outline(2 * grow * scale)), kInk);
    }
    void Fill(const VectorPath& unit, Color c) const { painter.Fill(U(unit), c); }
    /// Top colour at `top`, bottom colour at `bottom` (unit heights).
    void Gradient(const VectorPath& unit, Color topColor, Color bottomColor, float top = 1,
                  float bottom = 0) const {
        painter.FillGradient(U(unit), P({0, top}), topColor, P({0, bottom}), bottomColor);
    }
};

void DrawCoin(VectorPainter& p);
void DrawKey(VectorPainter& p);
void DrawHoverboard(VectorPainter& p);
void DrawMagnet(VectorPainter& p);
void DrawSneaker(VectorPainter& p);
void DrawJetpack(VectorPainter& p);
void DrawMultiplier(VectorPainter& p);
void DrawStar(VectorPainter& p);
void DrawSale(VectorPainter& p);
void DrawLock(VectorPainter& p);
void DrawTrophy(VectorPainter& p);
void DrawMysteryBox(VectorPainter& p);
void DrawRocket(VectorPainter& p);
// The daily mission's item kinds (SpriteArt_Goals.cpp).
void DrawGem(VectorPainter& p);
void DrawHeart(VectorPainter& p);
void DrawBolt(VectorPainter& p);
void DrawCrown(VectorPainter& p);
// White symbols for buttons (the button's colour shows around them).
void DrawPlay(VectorPainter& p);
void DrawPause(VectorPainter& p);
void DrawBack(VectorPainter& p);
void DrawGear(VectorPainter& p);
void DrawCheck(VectorPainter& p);
void DrawClose(VectorPainter& p);
void DrawHome(VectorPainter& p);
void DrawShop(VectorPainter& p);
void DrawCharacter(VectorPainter& p);
void DrawVideo(VectorPainter& p);
void DrawSound(VectorPainter& p);
void DrawMusic(VectorPainter& p);
void DrawLeaderboard(VectorPainter& p);
// Flags of the eleven languages, in the game's order.
void DrawFlag(VectorPainter& p, int language);

} // namespace engine::sprite_art
