// White button symbols (play, pause, back, settings, ...) with a soft dark edge, so they read on
// any button colour, and the eleven language flags.
#include "engine/ui/SpriteArt.h"

namespace engine::sprite_art {

namespace {

// Fills `shape` white over a faint darker rim.
void Symbol(VectorPainter& p, const VectorPath& shape) {
    // Shapes arrive in a unit square with y pointing up, and ic.U and ic.P take them and the
    // gradient's ends to the canvas through the same mapping.
    Icon ic(p, 0.1f);
    VectorPath s = ic.U(shape);
    // The rim goes down first, as the shape plus its outline. The outline straddles the edge, so
    // half its width, 0.035 of the scale, shows outside once the white fill covers the rest.
    p.Fill(VectorPath(s).Add(s.Outline(0.07f * ic.scale)), Color(kInk.r, kInk.g, kInk.b, 0.3f));
    p.FillGradient(s, ic.P({0, 1}), kWhite, ic.P({0, 0}), Color::Hex(0xe4e8f2));
}

// A polygon with its corners rounded by `radius` (it grows by that much).
VectorPath Rounded(std::initializer_list<Vec2> points, float radius) {
    VectorPath p;
    p.Polygon(points);
    // An outline of width 2 * radius reaches `radius` to either side of the edge. Callers
    // therefore give points that lie inside the wanted size by that much.
    return p.Add(p.Outline(2 * radius));
}

} // namespace

void DrawPlay(VectorPainter& p) {
    // Grown by 0.07, the triangle covers x from 0.23 to 0.83 and y from 0.17 to 0.83.
    Symbol(p, Rounded({{0.3f, 0.24f}, {0.3f, 0.76f}, {0.76f, 0.5f}}, 0.07f));
}

void DrawPause(VectorPainter& p) {
    VectorPath s;
    // The bars cover x 0.2 to 0.4 and 0.6 to 0.8, mirrored about the centre at 0.5.
    s.RoundedRect({0.2f, 0.14f, 0.2f, 0.72f}, 0.07f).RoundedRect({0.6f, 0.14f, 0.2f, 0.72f}, 0.07f);
    Symbol(p, s);
}

void DrawBack(VectorPainter& p) {
    VectorPath s;
    // The arrow head and the shaft are separate strokes that overlap near the tip and merge into
    // one shape when filled together.
    s.Stroke({{0.52f, 0.18f}, {0.2f, 0.5f}, {0.52f, 0.82f}}, 0.18f)
        .Stroke({{0.24f, 0.5f}, {0.84f, 0.5f}}, 0.18f);
    Symbol(p, s);
}

void DrawGear(VectorPainter& p) {
    VectorPath s;
    s.Circle({0.5f, 0.5f}, 0.31f);
    for (int i = 0; i < 8; ++i) {
        VectorPath tooth;
        // The upright tooth spans y 0.68 to 0.98 while the body ends at 0.81, so its root is
        // buried 0.13 deep and no seam shows.
        tooth.RoundedRect({0.42f, 0.68f, 0.16f, 0.3f}, 0.04f);
        // Eight turns of 45 degrees about the body's centre make the full circle; another tooth
        // count needs another angle.
        s.Add(tooth.Rotated(45.0f * static_cast<float>(i), {0.5f, 0.5f}));
    }
    // The last argument cuts the circle out as a hole. Its radius of 0.13 stays clear of the tooth
    // roots, which start 0.18 from the centre.
    s.Circle({0.5f, 0.5f}, 0.13f, true);
    Symbol(p, s);
}

void DrawCheck(VectorPainter& p) {
    VectorPath s;
    // With y up, the middle point at 0.26 is the low corner of the tick.
    s.Stroke({{0.14f, 0.52f}, {0.4f, 0.26f}, {0.86f, 0.74f}}, 0.2f);
    Symbol(p, s);
}

void DrawClose(VectorPainter& p) {
    VectorPath s;
    s.Stroke({{0.2f, 0.2f}, {0.8f, 0.8f}}, 0.2f).Stroke({{0.2f, 0.8f}, {0.8f, 0.2f}}, 0.2f);
    Symbol(p, s);
}

void DrawHome(VectorPainter& p) {
    // The roof's base at y 0.52 grows down to 0.47, below the top of the walls at 0.58, so the two
    // parts join.
    VectorPath s = Rounded({{0.1f, 0.52f}, {0.5f, 0.88f}, {0.9f, 0.52f}}, 0.05f);
    s.RoundedRect({0.2f, 0.08f, 0.6f, 0.5f}, 0.05f);
    // The door is a hole that starts at y 0.08, the same height as the walls, so it opens on to
    // the bottom edge.
    s.RoundedRect({0.41f, 0.08f, 0.18f, 0.26f}, 0.04f, true);
    Symbol(p, s);
}

void DrawShop(VectorPainter& p) {
    VectorPath s;
    s.RoundedRect({0.14f, 0.06f, 0.72f, 0.58f}, 0.09f);
    // The handle is a half circle centred on the bag's top edge, 0.06 + 0.58 = 0.64, so its ends
    // meet the bag.
    s.Arc({0.5f, 0.64f}, 0.19f, 0.09f, 0, 180);
    Symbol(p, s);
}

void DrawCharacter(VectorPainter& p) {
    VectorPath s;
    s.Circle({0.5f, 0.7f}, 0.19f);
    // Both shoulder curves meet at (0.5, 0.47) with control points at almost the same height, so
    // the top looks smooth. The head ends at 0.7 - 0.19 = 0.51, which leaves a gap of 0.04 for a
    // neck.
    s.MoveTo({0.12f, 0.06f})
        .QuadTo({0.12f, 0.46f}, {0.5f, 0.47f})
        .QuadTo({0.88f, 0.46f}, {0.88f, 0.06f})
        .Close();
    Symbol(p, s);
}

void DrawVideo(VectorPainter& p) {
    VectorPath s;
    s.RoundedRect({0.06f, 0.24f, 0.58f, 0.52f}, 0.1f);
    // Growing by 0.04 takes the left point from 0.68 to 0.64, exactly the right edge of the camera
    // body.
    s.Add(Rounded({{0.68f, 0.5f}, {0.9f, 0.7f}, {0.9f, 0.3f}}, 0.04f));
    Symbol(p, s);
}

void DrawSound(VectorPainter& p) {
    VectorPath s = Rounded(
        {{0.1f, 0.38f}, {0.28f, 0.38f}, {0.5f, 0.18f}, {0.5f, 0.82f}, {0.28f, 0.62f}, {0.1f, 0.62f}}, 0.03f);
    // Both waves are centred on the cone's right edge and open to the right, from -45 to 45
    // degrees, so they stay concentric if the radii change.
    s.Arc({0.5f, 0.5f}, 0.18f, 0.08f, -45, 45).Arc({0.5f, 0.5f}, 0.34f, 0.08f, -45, 45);
    Symbol(p, s);
}

void DrawMusic(VectorPainter& p) {
    VectorPath s;
    VectorPath heads;
    heads.Ellipse({0.28f, 0.22f}, {0.14f, 0.1f}).Ellipse({0.72f, 0.3f}, {0.14f, 0.1f});
    // The heads turn as a pair about the midpoint of their centres, (0.5, 0.26), so the tilt also
    // shifts one up and the other down.
    s.Add(heads.Rotated(15, {0.5f, 0.26f}));
    s.Stroke({{0.4f, 0.26f}, {0.4f, 0.78f}}, 0.08f).Stroke({{0.84f, 0.34f}, {0.84f, 0.86f}}, 0.08f);
    // The beam runs from 0.36 to 0.88, the outer edges of the two stems: 0.4 - 0.04 and 0.84 +
    // 0.04.
    s.Polygon({{0.36f, 0.82f}, {0.88f, 0.92f}, {0.88f, 0.76f}, {0.36f, 0.66f}});
    Symbol(p, s);
}

void DrawLeaderboard(VectorPainter& p) {
    VectorPath s;
    // The three columns share a base at 0.08 and stand 0.035 apart; the middle one is the tallest
    // and ends at 0.68.
    s.RoundedRect({0.06f, 0.08f, 0.27f, 0.4f}, 0.04f).RoundedRect({0.365f, 0.08f, 0.27f, 0.6f}, 0.04f);
    s.RoundedRect({0.67f, 0.08f, 0.27f, 0.28f}, 0.04f);
    // The star reaches down to 0.84 - 0.13 = 0.71 at most, so it floats just above the middle
    // column.
    s.Star({0.5f, 0.84f}, 0.13f, 0.055f, 5);
    Symbol(p, s);
}

//-----------------------------------------------------------------------------
// Flags, 3:2, simplified enough to read at icon size.
//-----------------------------------------------------------------------------

namespace {

// Takes canvas pixels, with y from the bottom. Several callers pass the full w or h from an
// offset, so the rectangle runs past the canvas and only the part inside shows.
void Band(VectorPainter& p, float x, float y, float w, float h, uint32_t rgb) {
    VectorPath r;
    r.Polygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}});
    p.Fill(r, Color::Hex(rgb));
}

// The default of 90 degrees points one tip straight up; the inner radius is fixed at 0.4 of the
// outer one.
void StarAt(VectorPainter& p, Vec2 c, float r, float degrees = 90) {
    VectorPath s;
    s.Star(c, r, r * 0.4f, 5, degrees);
    p.Fill(s, Color::Hex(0xffde00));
}

} // namespace

// Each case paints its field right to the canvas edges, and the shared code after the switch cuts
// the rounded corners and adds the frame. A case must therefore break, not return.
void DrawFlag(VectorPainter& p, int language) {
    const float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    const float m = 3; // room for the rim
    const float fw = w - 2 * m, fh = h - 2 * m;
    // X and Y map 0..1 on to the area inside the rim: on a 96 x 64 canvas X(0) is 3 and X(1) is
    // 93. Sizes of round things and strokes use fh alone, so that they do not stretch with the
    // width.
    auto X = [&](float u) { return m + u * fw; };
    auto Y = [&](float v) { return m + v * fh; };
    switch (language) {
    case 0: { // English: the Union Flag
        Band(p, 0, 0, w, h, 0x012169);
        VectorPath white, red;
        white.Stroke({{X(0), Y(0)}, {X(1), Y(1)}}, fh * 0.2f).Stroke({{X(0), Y(1)}, {X(1), Y(0)}}, fh * 0.2f);
        red.Stroke({{X(0), Y(0)}, {X(1), Y(1)}}, fh * 0.07f).Stroke({{X(0), Y(1)}, {X(1), Y(0)}}, fh * 0.07f);
        p.Fill(white, kWhite);
        p.Fill(red, Color::Hex(0xc8102e));
        // The upright cross covers the diagonals, so it comes after them. White at 0.34 under red
        // at 0.2 leaves a white edge of 0.07 fh on either side.
        Band(p, X(0.5f) - fh * 0.17f, 0, fh * 0.34f, h, 0xffffff);
        Band(p, 0, Y(0.5f) - fh * 0.17f, w, fh * 0.34f, 0xffffff);
        Band(p, X(0.5f) - fh * 0.1f, 0, fh * 0.2f, h, 0xc8102e);
        Band(p, 0, Y(0.5f) - fh * 0.1f, w, fh * 0.2f, 0xc8102e);
        break;
    }
    case 1: // Russian
        // Bands are listed from the bottom up, since y grows upwards: red lowest, white on top.
        Band(p, 0, 0, w, Y(1.0f / 3), 0xd52b1e);
        Band(p, 0, Y(1.0f / 3), w, fh / 3, 0x0039a6);
        Band(p, 0, Y(2.0f / 3), w, h, 0xffffff);
        break;
    case 2: // French
        Band(p, 0, 0, X(1.0f / 3), h, 0x0055a4);
        Band(p, X(1.0f / 3), 0, fw / 3, h, 0xffffff);
        Band(p, X(2.0f / 3), 0, w, h, 0xef4135);
        break;
    case 3: // German
        Band(p, 0, 0, w, Y(1.0f / 3), 0xffce00);
        Band(p, 0, Y(1.0f / 3), w, fh / 3, 0xdd0000);
        Band(p, 0, Y(2.0f / 3), w, h, 0x1a1a1a);
        break;
    case 4: // Spanish
        Band(p, 0, 0, w, h, 0xaa151b);
        Band(p, 0, Y(0.25f), w, fh * 0.5f, 0xf1bf00);
        break;
    case 5: { // Portuguese
        Band(p, 0, 0, X(0.4f), h, 0x006600);
        Band(p, X(0.4f), 0, w, h, 0xff0000);
        VectorPath sphere, shield;
        // The second circle is a hole, which leaves a ring. The shield is small enough to sit
        // within that hole, so the field shows between the two.
        sphere.Circle({X(0.4f), Y(0.5f)}, fh * 0.26f).Circle({X(0.4f), Y(0.5f)}, fh * 0.17f, true);
        shield.RoundedRect({X(0.4f) - fh * 0.12f, Y(0.5f) - fh * 0.15f, fh * 0.24f, fh * 0.3f}, fh * 0.1f);
        p.Fill(sphere, Color::Hex(0xffcc00));
        p.Fill(shield, kWhite);
        break;
    }
    case 6: { // Arabic: the green field with a white inscription and sword
        Band(p, 0, 0, w, h, 0x006c35);
        VectorPath script;
        // A zigzag suggests lettering. It shares one path with the blade and its short hilt, so a
        // single fill paints them all.
        script.Stroke({{X(0.22f), Y(0.62f)},
                       {X(0.32f), Y(0.7f)},
                       {X(0.42f), Y(0.6f)},
                       {X(0.52f), Y(0.7f)},
                       {X(0.62f), Y(0.6f)},
                       {X(0.72f), Y(0.7f)},
                       {X(0.78f), Y(0.62f)}},
                      fh * 0.06f);
        script.Stroke({{X(0.2f), Y(0.32f)}, {X(0.8f), Y(0.32f)}}, fh * 0.06f);
        script.Stroke({{X(0.2f), Y(0.32f)}, {X(0.26f), Y(0.4f)}}, fh * 0.05f);
        p.Fill(script, kWhite);
        break;
    }
    case 7: { // Japanese
        Band(p, 0, 0, w, h, 0xffffff);
        VectorPath sun;
        sun.Circle({X(0.5f), Y(0.5f)}, fh * 0.3f);
        p.Fill(sun, Color::Hex(0xbc002d));
        break;
    }
    case 8: { // Korean
        Band(p, 0, 0, w, h, 0xffffff);
        const Vec2 c{X(0.5f), Y(0.5f)};
        const float r = fh * 0.25f;
        VectorPath red, blue;
        red.Circle(c, r);
        // The whole disc is red first; the blue half and then the red swirl are laid over it, and
        // that order makes the curved boundary.
        p.Fill(red, Color::Hex(0xcd2e3a));
        blue.MoveTo({c.x - r, c.y});
        for (int i = 0; i <= 24; ++i) { // the lower half, with the two small swirls
            // The angle runs from pi to 2 pi: i = 0 is the left end, 12 the lowest point and 24
            // the right end.
            const float a = kPi + kPi * static_cast<float>(i) / 24.0f;
            blue.LineTo({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
        }
        blue.Close();
        // The blue circle bulges into the red half on the left, and the red one below bites into
        // the blue half on the right. Both are built level and turned by the same -33 degrees
        // about c, so they keep fitting.
        blue.Circle({c.x - r * 0.5f, c.y}, r * 0.5f);
        p.Fill(blue.Rotated(-33, c), Color::Hex(0x0047a0));
        VectorPath redSwirl;
        redSwirl.Circle({c.x + r * 0.5f, c.y}, r * 0.5f);
        p.Fill(redSwirl.Rotated(-33, c), Color::Hex(0xcd2e3a));
        VectorPath bars;
        for (int corner = 0; corner < 4; ++corner) {
            // Corners 0 to 3 are lower left, lower right, upper left and upper right.
            const float sx = corner % 2 ? 1.0f : -1.0f, sy = corner / 2 ? 1.0f : -1.0f;
            const Vec2 at{c.x + sx * fw * 0.3f, c.y + sy * fh * 0.3f};
            for (int b = -1; b <= 1; ++b) {
                VectorPath bar;
                bar.RoundedRect(
                    {at.x - fh * 0.09f, at.y + b * fh * 0.055f - fh * 0.018f, fh * 0.18f, fh * 0.036f}, 0);
                // Bars turn about the group's centre, not their own, so the three stay parallel.
                // Diagonally opposite corners have sx * sy of the same sign and so share a tilt.
                bars.Add(bar.Rotated(sx * sy > 0 ? -56.0f : 56.0f, at));
            }
        }
        p.Fill(bars, Color::Hex(0x1a1a1a));
        break;
    }
    case 9: // Chinese
        Band(p, 0, 0, w, h, 0xee1c25);
        StarAt(p, {X(0.17f), Y(0.72f)}, fh * 0.16f);
        StarAt(p, {X(0.33f), Y(0.9f)}, fh * 0.055f, 60);
        StarAt(p, {X(0.4f), Y(0.78f)}, fh * 0.055f, 80);
        StarAt(p, {X(0.4f), Y(0.62f)}, fh * 0.055f, 100);
        StarAt(p, {X(0.33f), Y(0.5f)}, fh * 0.055f, 120);
        break;
    // Takes index 10 and also any value without a case of its own.
    default: // Vietnamese
        Band(p, 0, 0, w, h, 0xda251d);
        StarAt(p, {X(0.5f), Y(0.48f)}, fh * 0.3f);
        break;
    }
    // Round the corners and frame the flag.
    VectorPath outside;
    // A rectangle 4 pixels larger than the canvas on each side, with the rounded flag as its hole:
    // erasing it clears all but the flag.
    outside.RoundedRect({-4, -4, w + 8, h + 8}, 0).RoundedRect({m, m, fw, fh}, fh * 0.12f, true);
    p.Erase(outside);
    VectorPath edge;
    edge.RoundedRect({m, m, fw, fh}, fh * 0.12f);
    // The frame comes after the erase, which would otherwise remove its outer half. It reaches
    // 1.25 pixels to each side of the cut, within the 3 pixel margin.
    const VectorPath frame = edge.Outline(2.5f);
    p.Fill(frame, Color(kInk.r, kInk.g, kInk.b, 0.85f));
}

} // namespace engine::sprite_art
