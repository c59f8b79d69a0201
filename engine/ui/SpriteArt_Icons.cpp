// The game's coloured icons: coin, key, hoverboard, power-ups, lock, trophy, mystery box, rocket.
#include "engine/ui/SpriteArt.h"

namespace engine::sprite_art {

namespace {

// Draws the coloured icons from paths in the unit square, which `Icon` scales onto the painter.
// Each function inks the outline before anything else, then paints the parts from back to front
// and finishes with highlights or symbols. Later fills cover earlier ones, so joints are hidden by
// overlapping the parts and painting the front one last. The gold and silver pairs are shared so
// that metal looks alike across icons, and `Shine` supplies the curved highlights.
constexpr Color kGoldTop = Color::Hex(0xffe27a), kGoldBottom = Color::Hex(0xe8950c);
constexpr Color kSilverTop = Color::Hex(0xf2f5fa), kSilverBottom = Color::Hex(0x9aa5b8);

// A curved highlight. Angles are in degrees from the right, rising anticlockwise, so 90 to 180 is
// the upper left; `radius` runs to the middle of the band, not to its edge.
VectorPath Shine(Vec2 centre, float radius, float from, float to, float width = 0.05f) {
    VectorPath p;
    p.Arc(centre, radius, width, from, to);
    return p;
}

} // namespace

void DrawCoin(VectorPainter& p) {
    Icon ic(p);
    VectorPath disc;
    disc.Circle({0.5f, 0.5f}, 0.44f);
    ic.Outline(disc);
    ic.Gradient(disc, kGoldTop, kGoldBottom, 0.94f, 0.06f);
    VectorPath face;
    face.Circle({0.5f, 0.5f}, 0.33f);
    ic.Gradient(face, Color::Hex(0xe9a11a), Color::Hex(0xffd65c), 0.83f, 0.17f); // sunk in: lit from below
    VectorPath star;
    star.Star({0.5f, 0.49f}, 0.2f, 0.085f, 5);
    ic.Gradient(star, Color::Hex(0xfff6c8), Color::Hex(0xffd24a), 0.7f, 0.3f);
    // Radius 0.385 is midway between the face's 0.33 and the disc's 0.44, so the highlight stays
    // on the raised rim.
    ic.Fill(Shine({0.5f, 0.5f}, 0.385f, 105, 165), {1, 1, 1, 0.75f});
}

void DrawKey(VectorPainter& p) {
    Icon ic(p);
    VectorPath key;
    key.Circle({0.27f, 0.5f}, 0.19f).Circle({0.27f, 0.5f}, 0.075f, true);
    // Parts overlap to read as one piece: the shaft starts at 0.4, inside the ring that ends at
    // 0.46, and the teeth reach 0.04 up into the shaft.
    key.RoundedRect({0.4f, 0.44f, 0.53f, 0.12f}, 0.04f);
    key.RoundedRect({0.7f, 0.28f, 0.09f, 0.2f}, 0.02f).RoundedRect({0.83f, 0.32f, 0.09f, 0.16f}, 0.02f);
    // The key is laid out level for simple coordinates and turned once it is complete. `Rotated`
    // returns a new path, hence the assignment.
    key = key.Rotated(-40, {0.5f, 0.5f});
    ic.Outline(key);
    ic.Gradient(key, kGoldTop, kGoldBottom, 0.85f, 0.15f);
    // The highlight needs the same angle and pivot as the key, or it would slide off the ring.
    ic.Fill(Shine({0.27f, 0.5f}, 0.14f, 100, 170, 0.04f).Rotated(-40, {0.5f, 0.5f}), {1, 1, 1, 0.7f});
}

void DrawHoverboard(VectorPainter& p) {
    Icon ic(p);
    VectorPath jets;
    jets.Circle({0.3f, 0.3f}, 0.09f).Circle({0.7f, 0.36f}, 0.09f);
    VectorPath board;
    // A corner radius of 0.1 is half the height of 0.2, which makes the ends fully round.
    board.RoundedRect({0.05f, 0.42f, 0.9f, 0.2f}, 0.1f);
    board = board.Rotated(8, {0.5f, 0.5f});
    ic.Outline(VectorPath(jets).Add(board));
    ic.Gradient(jets, Color::Hex(0x9ff3ff), Color::Hex(0x1fb6e0), 0.4f, 0.2f);
    ic.Gradient(board, Color::Hex(0xff7ab8), Color::Hex(0xc2187a), 0.64f, 0.4f);
    VectorPath bolt;
    bolt.Polygon(
        {{0.28f, 0.47f}, {0.5f, 0.57f}, {0.49f, 0.52f}, {0.72f, 0.58f}, {0.5f, 0.47f}, {0.51f, 0.52f}});
    // The bolt and the edge line are laid out for a level board, so both repeat its 8 degree turn
    // about the centre.
    ic.Fill(bolt.Rotated(8, {0.5f, 0.5f}), Color::Hex(0xffe45c));
    VectorPath edge;
    edge.Stroke({{0.16f, 0.58f}, {0.84f, 0.58f}}, 0.03f);
    ic.Fill(edge.Rotated(8, {0.5f, 0.5f}), {1, 1, 1, 0.55f});
}

void DrawMagnet(VectorPainter& p) {
    Icon ic(p);
    VectorPath u;
    // Radius 0.22 and width 0.2 cover 0.12 to 0.32 from the centre, so the bend ends at x 0.18 to
    // 0.38 on the left, exactly the width of the leg above it. Its lowest point, 0.46 - 0.32 =
    // 0.14, is where the gradient ends.
    u.Arc({0.5f, 0.46f}, 0.22f, 0.2f, 180, 360);
    u.RoundedRect({0.18f, 0.46f, 0.2f, 0.42f}, 0.03f).RoundedRect({0.62f, 0.46f, 0.2f, 0.42f}, 0.03f);
    ic.Outline(u);
    ic.Gradient(u, Color::Hex(0xff6b6b), Color::Hex(0xc81e1e), 0.88f, 0.14f);
    VectorPath tips;
    // The tips cover the top 0.18 of the legs, up to the same 0.88. The ink lines at y = 0.7 mark
    // the seam.
    tips.RoundedRect({0.18f, 0.7f, 0.2f, 0.18f}, 0.03f).RoundedRect({0.62f, 0.7f, 0.2f, 0.18f}, 0.03f);
    ic.Gradient(tips, kSilverTop, kSilverBottom, 0.88f, 0.7f);
    VectorPath line;
    line.Stroke({{0.18f, 0.7f}, {0.38f, 0.7f}}, 0.025f).Stroke({{0.62f, 0.7f}, {0.82f, 0.7f}}, 0.025f);
    ic.Fill(line, kInk);
    ic.Fill(Shine({0.5f, 0.46f}, 0.27f, 200, 250, 0.04f), {1, 1, 1, 0.5f});
}

void DrawSneaker(VectorPainter& p) {
    Icon ic(p);
    VectorPath upper;
    upper.MoveTo({0.12f, 0.3f}).LineTo({0.12f, 0.66f}).QuadTo({0.22f, 0.74f}, {0.36f, 0.67f});
    upper.LineTo({0.48f, 0.58f})
        .QuadTo({0.64f, 0.52f}, {0.8f, 0.48f})
        .QuadTo({0.96f, 0.44f}, {0.94f, 0.3f})
        .Close();
    VectorPath sole;
    sole.RoundedRect({0.08f, 0.18f, 0.9f, 0.15f}, 0.07f);
    VectorPath wing;
    for (int i = 0; i < 3; ++i) {
        VectorPath feather;
        // Each feather sits 0.08 higher, is a little shorter and turns 12 degrees further than the
        // last: the third is centred at y 0.76, with a half-length of 0.08 and a turn of 44
        // degrees. The shared pivot makes them fan out.
        feather.Ellipse({0.1f, 0.6f + 0.08f * static_cast<float>(i)},
                        {0.11f - 0.015f * static_cast<float>(i), 0.04f});
        wing.Add(feather.Rotated(20 + 12 * static_cast<float>(i), {0.16f, 0.6f}));
    }
    ic.Outline(VectorPath(upper).Add(sole).Add(wing));
    ic.Gradient(wing, kWhite, kShade, 0.85f, 0.55f);
    ic.Gradient(upper, Color::Hex(0x63b3ff), Color::Hex(0x1f63c4), 0.72f, 0.3f);
    // Painted after the upper, because the sole's top at 0.33 has to cover the upper's lower edge
    // at 0.3.
    ic.Gradient(sole, kWhite, Color::Hex(0xc3c9d6), 0.33f, 0.18f);
    VectorPath marks;
    marks.Stroke({{0.4f, 0.38f}, {0.62f, 0.47f}}, 0.06f);
    marks.Stroke({{0.44f, 0.6f}, {0.52f, 0.53f}}, 0.035f).Stroke({{0.53f, 0.56f}, {0.6f, 0.5f}}, 0.035f);
    ic.Fill(marks, kWhite);
}

void DrawJetpack(VectorPainter& p) {
    Icon ic(p);
    VectorPath flames;
    // 0.33 and 0.67 are the middles of the two tanks below, so flames and tanks have to move
    // together.
    for (float x : {0.33f, 0.67f})
        flames.MoveTo({x - 0.08f, 0.3f})
            .QuadTo({x - 0.07f, 0.12f}, {x, 0.02f})
            .QuadTo({x + 0.07f, 0.12f}, {x + 0.08f, 0.3f})
            .Close();
    VectorPath tanks;
    tanks.RoundedRect({0.2f, 0.26f, 0.26f, 0.58f}, 0.12f).RoundedRect({0.54f, 0.26f, 0.26f, 0.58f}, 0.12f);
    VectorPath strap;
    strap.RoundedRect({0.16f, 0.52f, 0.68f, 0.1f}, 0.04f);
    ic.Outline(VectorPath(flames).Add(tanks).Add(strap));
    ic.Gradient(flames, Color::Hex(0xffe45c), Color::Hex(0xff6a00), 0.3f, 0.04f);
    VectorPath cores;
    // Half as wide as the flames and on the same centres. The tanks are painted afterwards and
    // cover the upper ends of both.
    for (float x : {0.33f, 0.67f})
        cores.MoveTo({x - 0.04f, 0.28f})
            .QuadTo({x - 0.03f, 0.16f}, {x, 0.1f})
            .QuadTo({x + 0.03f, 0.16f}, {x + 0.04f, 0.28f})
            .Close();
    ic.Fill(cores, Color::Hex(0xfff6c8));
    ic.Gradient(tanks, kSilverTop, Color::Hex(0x7d8ca3), 0.84f, 0.26f);
    VectorPath caps;
    caps.RoundedRect({0.22f, 0.7f, 0.22f, 0.12f}, 0.06f).RoundedRect({0.56f, 0.7f, 0.22f, 0.12f}, 0.06f);
    ic.Gradient(caps, Color::Hex(0xff6b6b), Color::Hex(0xc81e1e), 0.82f, 0.7f);
    ic.Gradient(strap, Color::Hex(0x5b4a7a), Color::Hex(0x3a2d55), 0.62f, 0.52f);
    VectorPath shine;
    // The highlights stop at 0.48, short of the strap that begins at 0.52.
    shine.Stroke({{0.27f, 0.36f}, {0.27f, 0.48f}}, 0.035f).Stroke({{0.61f, 0.36f}, {0.61f, 0.48f}}, 0.035f);
    ic.Fill(shine, {1, 1, 1, 0.7f});
}

void DrawMultiplier(VectorPainter& p) {
    Icon ic(p);
    VectorPath badge;
    badge.Circle({0.5f, 0.5f}, 0.44f);
    ic.Outline(badge);
    ic.Gradient(badge, Color::Hex(0x9bf56b), Color::Hex(0x22a03a), 0.94f, 0.06f);
    VectorPath glyphs;
    glyphs.Stroke({{0.2f, 0.34f}, {0.4f, 0.58f}}, 0.1f).Stroke({{0.2f, 0.58f}, {0.4f, 0.34f}}, 0.1f);
    glyphs.Arc({0.64f, 0.6f}, 0.12f, 0.11f, 165, -25);
    // The point where the arc above ends, at -25 degrees: 0.9063 and 0.4226 are the cosine and
    // sine of 25. The stroke starts there, so the curve runs on into the diagonal and the foot of
    // the 2. If the arc's centre, radius or end angle changes, this has to follow.
    const Vec2 end{0.64f + 0.12f * 0.9063f, 0.6f - 0.12f * 0.4226f};
    glyphs.Stroke({end, {0.52f, 0.3f}, {0.8f, 0.3f}}, 0.11f);
    ic.Fill(glyphs.Add(glyphs.Outline(0.04f)), Color(kInk.r, kInk.g, kInk.b, 0.35f));
    ic.Fill(glyphs, kWhite);
}

void DrawStar(VectorPainter& p) {
    Icon ic(p);
    VectorPath star;
    // Centre height plus outer radius, 0.47 + 0.48, gives the 0.95 at which the gradient starts.
    star.Star({0.5f, 0.47f}, 0.48f, 0.22f, 5);
    ic.Outline(star, 0.04f);
    ic.Gradient(star, Color::Hex(0xfff08a), Color::Hex(0xf29d0c), 0.95f, 0.05f);
    VectorPath inner;
    inner.Star({0.5f, 0.48f}, 0.26f, 0.12f, 5);
    ic.Fill(inner, {1, 1, 1, 0.35f});
}

void DrawSale(VectorPainter& p) {
    // A red burst with a white per-cent sign.
    Icon ic(p);
    VectorPath burst;
    // The two radii are close, 0.47 and 0.39, which gives shallow teeth rather than long points.
    burst.Star({0.5f, 0.5f}, 0.47f, 0.39f, 14);
    ic.Outline(burst, 0.03f);
    ic.Gradient(burst, Color::Hex(0xff5a4f), Color::Hex(0xc81e2b), 0.95f, 0.05f);
    VectorPath sign;
    sign.Circle({0.36f, 0.63f}, 0.085f).Circle({0.36f, 0.63f}, 0.035f, true);
    sign.Circle({0.64f, 0.37f}, 0.085f).Circle({0.64f, 0.37f}, 0.035f, true);
    // The slash and the two rings are symmetric about (0.5, 0.5), which keeps the sign centred on
    // the burst.
    sign.Stroke({{0.66f, 0.7f}, {0.34f, 0.3f}}, 0.07f);
    ic.Fill(sign, Color::White());
}

void DrawLock(VectorPainter& p) {
    Icon ic(p);
    VectorPath shackle;
    shackle.Arc({0.5f, 0.58f}, 0.2f, 0.1f, 0, 180);
    // The straight legs start where the half ring ends, at x 0.3 and 0.7, and run down to 0.46.
    // That is below the body's top at 0.54, so the body, painted later, hides their ends.
    shackle.Stroke({{0.3f, 0.58f}, {0.3f, 0.46f}}, 0.1f).Stroke({{0.7f, 0.58f}, {0.7f, 0.46f}}, 0.1f);
    VectorPath body;
    body.RoundedRect({0.16f, 0.06f, 0.68f, 0.48f}, 0.1f);
    ic.Outline(VectorPath(shackle).Add(body));
    ic.Gradient(shackle, kSilverTop, kSilverBottom, 0.84f, 0.46f);
    ic.Gradient(body, kGoldTop, kGoldBottom, 0.54f, 0.06f);
    VectorPath hole;
    // The slot starts inside the circle and widens downwards from 0.09 to 0.14.
    hole.Circle({0.5f, 0.34f}, 0.075f)
        .Polygon({{0.455f, 0.32f}, {0.545f, 0.32f}, {0.57f, 0.16f}, {0.43f, 0.16f}});
    ic.Fill(hole, kInk);
    VectorPath shine;
    shine.Stroke({{0.24f, 0.44f}, {0.4f, 0.44f}}, 0.04f);
    ic.Fill(shine, {1, 1, 1, 0.6f});
}

void DrawTrophy(VectorPainter& p) {
    Icon ic(p);
    VectorPath cup;
    // The outline goes down the right side and back up the left, with left points at 1 - x of the
    // right ones.
    cup.MoveTo({0.22f, 0.9f})
        .LineTo({0.78f, 0.9f})
        .LineTo({0.76f, 0.64f})
        .QuadTo({0.72f, 0.42f}, {0.56f, 0.38f});
    cup.LineTo({0.44f, 0.38f}).QuadTo({0.28f, 0.42f}, {0.24f, 0.64f}).Close();
    VectorPath handles;
    handles.Arc({0.23f, 0.7f}, 0.12f, 0.075f, 90, 270).Arc({0.77f, 0.7f}, 0.12f, 0.075f, -90, 90);
    VectorPath stem;
    stem.RoundedRect({0.43f, 0.2f, 0.14f, 0.22f}, 0.03f);
    VectorPath base;
    base.RoundedRect({0.26f, 0.06f, 0.48f, 0.16f}, 0.05f);
    ic.Outline(VectorPath(cup).Add(handles).Add(stem).Add(base));
    // Handles and stem share one gradient and go down before the cup and base, which then cover
    // the places where they join.
    ic.Gradient(VectorPath(handles).Add(stem), kGoldTop, kGoldBottom, 0.82f, 0.2f);
    ic.Gradient(cup, kGoldTop, kGoldBottom, 0.9f, 0.38f);
    ic.Gradient(base, Color::Hex(0xa8643c), Color::Hex(0x6e3a1e), 0.22f, 0.06f);
    VectorPath star;
    star.Star({0.5f, 0.66f}, 0.13f, 0.055f, 5);
    ic.Fill(star, Color::Hex(0xfff6c8));
    VectorPath shine;
    shine.Stroke({{0.32f, 0.84f}, {0.33f, 0.66f}}, 0.04f);
    ic.Fill(shine, {1, 1, 1, 0.6f});
}

void DrawMysteryBox(VectorPainter& p) {
    Icon ic(p);
    VectorPath box;
    box.RoundedRect({0.12f, 0.06f, 0.76f, 0.6f}, 0.07f);
    VectorPath lid;
    // The lid overhangs the box by 0.05 on either side and overlaps its top, so no gap shows
    // between them.
    lid.RoundedRect({0.07f, 0.56f, 0.86f, 0.18f}, 0.06f);
    VectorPath bow;
    bow.Ellipse({0.36f, 0.82f}, {0.13f, 0.07f}).Ellipse({0.64f, 0.82f}, {0.13f, 0.07f});
    ic.Outline(VectorPath(box).Add(lid).Add(bow));
    ic.Gradient(box, Color::Hex(0xa66bff), Color::Hex(0x5b23b8), 0.66f, 0.06f);
    ic.Gradient(lid, Color::Hex(0xc39bff), Color::Hex(0x7c3fe0), 0.74f, 0.56f);
    VectorPath ribbon;
    // Runs from the box's bottom at 0.06 to the lid's top at 0.74, and is painted after both so
    // that it crosses them unbroken.
    ribbon.RoundedRect({0.43f, 0.06f, 0.14f, 0.68f}, 0.02f);
    ic.Gradient(ribbon, Color::Hex(0xffe45c), Color::Hex(0xf0a30a), 0.74f, 0.06f);
    ic.Gradient(bow, Color::Hex(0xffe45c), Color::Hex(0xf0a30a), 0.9f, 0.74f);
    VectorPath knot;
    // The bow's loops end at x 0.49 and 0.51; the knot covers the gap between them.
    knot.Circle({0.5f, 0.78f}, 0.06f);
    ic.Fill(knot, Color::Hex(0xf0a30a));
    VectorPath mark; // a question mark on the box's left
    // The arc ends near (0.315, 0.36), where the stroke picks up to form the stem.
    mark.Arc({0.28f, 0.42f}, 0.07f, 0.05f, 170, -60)
        .Stroke({{0.31f, 0.36f}, {0.28f, 0.3f}, {0.28f, 0.26f}}, 0.05f);
    mark.Circle({0.28f, 0.16f}, 0.03f);
    ic.Fill(mark, kWhite);
}

void DrawRocket(VectorPainter& p) {
    Icon ic(p);
    VectorPath body;
    body.MoveTo({0.5f, 0.96f})
        .QuadTo({0.74f, 0.72f}, {0.65f, 0.34f})
        .LineTo({0.35f, 0.34f})
        .QuadTo({0.26f, 0.72f}, {0.5f, 0.96f})
        .Close();
    VectorPath fins;
    fins.Polygon({{0.36f, 0.52f}, {0.18f, 0.26f}, {0.38f, 0.32f}})
        .Polygon({{0.64f, 0.52f}, {0.62f, 0.32f}, {0.82f, 0.26f}});
    VectorPath flame;
    flame.MoveTo({0.39f, 0.32f})
        .QuadTo({0.4f, 0.14f}, {0.5f, 0.02f})
        .QuadTo({0.6f, 0.14f}, {0.61f, 0.32f})
        .Close();
    // The parts are laid out upright and turned only when painted. A new part needs the same tilt
    // and centre to stay in line with the others.
    const Vec2 c{0.5f, 0.5f};
    const float tilt = -30;
    ic.Outline(VectorPath(body).Add(fins).Add(flame).Rotated(tilt, c));
    // The gradient's heights are not turned with the path, so the light still falls from straight
    // above on the tilted rocket.
    ic.Gradient(flame.Rotated(tilt, c), Color::Hex(0xffe45c), Color::Hex(0xff6a00), 0.4f, 0.05f);
    ic.Gradient(fins.Rotated(tilt, c), Color::Hex(0xff6b6b), Color::Hex(0xc81e1e), 0.6f, 0.2f);
    ic.Gradient(body.Rotated(tilt, c), kWhite, Color::Hex(0xb9c2d3), 0.9f, 0.3f);
    VectorPath window;
    window.Circle({0.5f, 0.64f}, 0.09f);
    // An outline 0.05 wide adds half of that outside the circle, so the ink disc has a radius of
    // about 0.115. The glass of 0.07 on top leaves a dark frame.
    ic.Fill(window.Add(window.Outline(0.05f)).Rotated(tilt, c), kInk);
    VectorPath glass;
    glass.Circle({0.5f, 0.64f}, 0.07f);
    ic.Gradient(glass.Rotated(tilt, c), Color::Hex(0x9ff3ff), Color::Hex(0x1f8fe0), 0.8f, 0.5f);
    VectorPath nose;
    // Shares the body's tip at (0.5, 0.96) and is painted last, so it caps the body.
    nose.MoveTo({0.5f, 0.96f})
        .QuadTo({0.6f, 0.88f}, {0.63f, 0.82f})
        .LineTo({0.37f, 0.82f})
        .QuadTo({0.4f, 0.88f}, {0.5f, 0.96f})
        .Close();
    ic.Fill(nose.Rotated(tilt, c), Color::Hex(0xe8393a));
}

} // namespace engine::sprite_art
