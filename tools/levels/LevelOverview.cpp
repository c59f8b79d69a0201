// Drawing a scene's segments for review.
#include "LevelOverview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Raster.h"
#include "game/world/TrackKinds.h"

namespace levels {

namespace {

using engine::Color;

// Paints a scene seen from above, one column per segment, and writes it as a PNG. DrawScene builds
// a SceneDrawer, whose constructor finds the longest segment and the look, because Height needs
// that length before the raster can be made. Draw then adds the title, the legend and the
// segments. Px and Py turn world units into pixels, and since later shapes cover earlier ones, the
// order of calls in Segment decides what stays visible. Placements form chains through other,
// whose links after the first are drawn as alternates.
constexpr float kScale = 4;     // pixels per world unit
constexpr float kHalfView = 11; // world units either side of the middle lane
// The view takes 2 * 11 * 4 = 88 pixels and the 24 leaves 12 on either side, matching the 12 in
// Px, so a column is 112 wide.
constexpr int kColumn = static_cast<int>(2 * kHalfView * kScale) + 24;
constexpr int kHeader = 96;
constexpr int kLabel = 58;
constexpr int kFooter = 40;

Color Darker(Color c, float f = 0.6f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}
Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

struct ItemLook {
    game::TypeItems type;
    Color color;
    const char* letters;
};
// Item searches this table by type and leaves out a pickup that has no row, so a new item type
// needs one to show up.
constexpr ItemLook kItems[] = {
    {game::TypeItems::key, {0.30f, 0.75f, 1.0f}, "K"},
    {game::TypeItems::sneaker, {0.55f, 0.90f, 0.25f}, "S"},
    {game::TypeItems::magnet, {0.95f, 0.25f, 0.30f}, "Mg"},
    {game::TypeItems::jetpack, {1.0f, 0.55f, 0.10f}, "J"},
    {game::TypeItems::trampoline, {0.20f, 0.85f, 0.75f}, "Tr"},
    {game::TypeItems::xpoint, {0.95f, 0.80f, 0.10f}, "x2"},
    {game::TypeItems::hoverboard, {0.60f, 0.40f, 0.95f}, "B"},
    {game::TypeItems::scoreBooster, {0.95f, 0.50f, 0.80f}, "SB"},
    {game::TypeItems::headStart, {0.30f, 0.50f, 1.0f}, "HS"},
    {game::TypeItems::mysteryBox, {0.70f, 0.45f, 0.25f}, "?"},
    {game::TypeItems::hoverbike, {0.25f, 0.35f, 0.95f}, "Hb"},
    {game::TypeItems::balloon, {1.0f, 0.35f, 0.55f}, "Bl"},
    {game::TypeItems::missions, {0.45f, 0.95f, 0.55f}, "Mi"},
    {game::TypeItems::challenge, {0.95f, 0.95f, 0.95f}, "Ch"},
    {game::TypeItems::nextGate, {0.85f, 0.85f, 1.0f}, "Gate"},
    {game::TypeItems::roadBonus, {1.0f, 0.40f, 0.90f}, "RB"},
    {game::TypeItems::boxBonus, {1.0f, 0.85f, 0.35f}, "Box"},
};

// Keeps references to the catalogue, scene and rules, which must outlive it. The look is copied
// instead, so that a scene naming an unknown look can fall back to a default one.
class SceneDrawer {
public:
    SceneDrawer(const game::TrackCatalogue& c, const game::SceneSpec& scene, const game::PassRules& rules)
        : c_(c), scene_(scene), rules_(rules) {
        // Codes the catalogue does not know are skipped here and in Draw, where they still leave
        // an empty column because the position comes from the index.
        for (const std::string& code : scene.sequence)
            if (const game::SegmentSpec* s = c.FindSegment(code))
                maxLength_ = std::max(maxLength_, s->length);
        const game::LookSpec* look = c.FindLook(scene.look);
        look_ = look ? *look : game::LookSpec{};
    }

    // Five segments need 5 * 112 + 16 = 576 pixels and get the minimum of 900; eight need 912 and
    // get just that.
    int Width() const { return std::max<int>(static_cast<int>(scene_.sequence.size()) * kColumn + 16, 900); }
    int Height() const { return kHeader + kLabel + static_cast<int>(maxLength_ * kScale) + kFooter + 40; }

    void Draw(Raster& r) {
        char title[160];
        std::snprintf(title, sizeof title, "%s  (%zu segments, top speed %.0f units/s)", scene_.name.c_str(),
                      scene_.sequence.size(), static_cast<double>(rules_.worldSpeed));
        r.Text(12, 10, title, {1, 1, 1}, 3);
        Legend(r);
        for (size_t i = 0; i < scene_.sequence.size(); ++i)
            if (const game::SegmentSpec* s = c_.FindSegment(scene_.sequence[i]))
                Segment(r, *s, 8 + static_cast<float>(i) * kColumn);
    }

private:
    // The middle lane, x = 0, lands at left + 12 + 11 * 4 = left + 56.
    float Px(float left, float x) const { return left + 12 + (x + kHalfView) * kScale; }
    // Image y grows downward but z runs up the page, hence the subtraction. With maxLength_ at
    // 100, z = 0 falls on 96 + 58 + 400 = 554 and z = 100 on 154, so all segments share a baseline
    // and short ones end lower.
    float Py(float z) const { return static_cast<float>(kHeader + kLabel) + (maxLength_ - z) * kScale; }

    void Legend(Raster& r) {
        float x = 12;
        const float y = 46;
        auto swatch = [&](Color c, const char* text, bool hatch = false) {
            if (hatch)
                r.Hatch(x, y, x + 16, y + 16, c, 4);
            else
                r.FillRect(x, y, x + 16, y + 16, c);
            r.Text(x + 22, y + 2, text, {0.9f, 0.9f, 0.9f}, 2);
            // Counts 12 pixels per character at this text size, so "ramp" moves x on by 30 + 48 =
            // 78.
            x += 30 + static_cast<float>(std::string_view(text).size()) * 12;
        };
        // front() needs at least one entry in trains, also in the default look. The fixed colours
        // below repeat those in Obstacle and Coins, so a change must be made in both places.
        swatch(look_.trains.front(), "train");
        swatch({0.95f, 0.35f, 0.20f}, "oncoming (outline: where met)");
        swatch({0.80f, 0.80f, 0.80f}, "ramp");
        swatch(look_.wall, "wall");
        swatch({1.0f, 0.85f, 0.15f}, "jump");
        swatch({0.70f, 0.42f, 1.0f}, "roll");
        swatch({0.9f, 0.9f, 0.9f}, "alternate", true);
        swatch({1.0f, 0.80f, 0.10f}, "coins");
    }

    void Obstacle(Raster& r, float left, const game::PlacementSpec& p, bool alternate) {
        const game::KindInfo* kind = game::FindKind(p.kind);
        if (!kind) return;
        const float length = p.length.value_or(kind->length), width = p.width.value_or(kind->width);
        const float x0 = Px(left, p.X() - width / 2), x1 = Px(left, p.X() + width / 2);
        // z is the middle of the piece: a length of 20 at z = 50 covers 40 to 60. The larger z has
        // the smaller y, which is why top comes from z1.
        const float z0 = p.z - length / 2, z1 = p.z + length / 2;
        const float top = Py(z1), bottom = Py(z0);
        // Pieces that do not show every time are painted paler than the certain ones.
        const float alpha = p.percentShow < 100 ? 0.65f : 1.0f;
        // Kind names are tested before the hazard, so a named kind keeps its own colour whatever
        // its hazard is. A kind that matches nothing stays grey and has no label.
        Color fill{0.8f, 0.8f, 0.8f};
        const char* label = "";
        if (p.kind == "train")
            fill = look_.trains.front(), label = "T";
        else if (p.kind == "trainMoving")
            fill = {0.95f, 0.35f, 0.20f}, label = "T<";
        else if (p.kind == "ramp")
            fill = {0.80f, 0.80f, 0.80f}, label = "/";
        else if (p.kind == "wall")
            fill = look_.wall, label = p.isWallLeft ? "W|" : p.isWallRight ? "|W" : "W";
        else if (kind->hazard == game::Hazard::low)
            fill = {1.0f, 0.85f, 0.15f}, label = p.kind == "fence" ? "F" : "J";
        else if (kind->hazard == game::Hazard::high)
            fill = {0.70f, 0.42f, 1.0f}, label = "R";
        // An alternate may lie on the same spot as the first choice, so it is striped to leave
        // what is beneath visible.
        if (alternate) {
            r.Hatch(x0, top, x1, bottom, WithAlpha(fill, 0.9f), 5);
            r.StrokeRect(x0, top, x1, bottom, fill, 1);
        } else if (p.kind == "ramp") {
            // Strips half a unit long go from 1.1 times the fill at the low z end to about 0.5 at
            // the other, so the two ends can be told apart.
            for (float z = z0; z < z1; z += 0.5f) {
                const float t = (z - z0) / length;
                r.FillRect(x0, Py(z + 0.5f), x1, Py(z), WithAlpha(Darker(fill, 1.1f - 0.6f * t), alpha));
            }
        } else {
            // Thin barriers get a bar a reader can see at this scale.
            const float mid = (top + bottom) / 2, t = std::max(bottom - top, 7.0f) / 2;
            // A piece 0.5 units long would be 2 pixels high, so it is drawn 7 high around its
            // middle; from 1.75 units on the true length is used.
            r.FillRect(x0, mid - t, x1, mid + t, WithAlpha(fill, alpha));
            r.StrokeRect(x0, mid - t, x1, mid + t, Darker(fill, 0.45f), 1);
        }
        // Text is left out where it would not fit: the label needs more than 14 pixels, a length
        // over 3.5 units, and the percentage below more than 30, or 7.5 units.
        if (bottom - top > 14)
            r.Text((x0 + x1) / 2 - 6, (top + bottom) / 2 - 6, label, {0.08f, 0.08f, 0.1f}, 2);
        if (p.percentShow < 100 && bottom - top > 30) {
            char pct[16];
            std::snprintf(pct, sizeof pct, "%d%%", p.percentShow);
            r.Text(x0 + 2, top + 2, pct, {0.1f, 0.1f, 0.1f}, 1);
        }
    }

    void Item(Raster& r, float left, const game::PlacementSpec& p, bool alternate) {
        const game::KindInfo* kind = game::FindKind(p.kind);
        if (!kind) return;
        // Scenery is settled before the table search, since it gets a plain square in the accent
        // colour and needs no row.
        if (kind->kindClass == game::KindClass::scenery) {
            r.FillRect(Px(left, p.X()) - 3, Py(p.z) - 3, Px(left, p.X()) + 3, Py(p.z) + 3, look_.accent);
            return;
        }
        const ItemLook* look = nullptr;
        for (const ItemLook& l : kItems)
            if (l.type == kind->item) look = &l;
        // Structures get no mark here; Segment has already painted the tunnels by then.
        if (kind->kindClass == game::KindClass::structure) return;
        if (kind->item == game::TypeItems::startTunner || kind->item == game::TypeItems::endTunner) return;
        // A gate is drawn as a bar from x = -8 to 8, so the placement's own x plays no part.
        if (kind->item == game::TypeItems::nextGate) {
            r.FillRect(Px(left, -8), Py(p.z) - 2, Px(left, 8), Py(p.z) + 2, {0.45f, 0.45f, 0.95f});
            r.Text(Px(left, -8), Py(p.z) - 16, "camera gate", {0.2f, 0.2f, 0.45f}, 1);
            return;
        }
        if (!look) return;
        const float cx = Px(left, p.X()), cy = Py(p.z);
        r.FillCircle(cx, cy, 10, {0.05f, 0.05f, 0.08f});
        r.FillCircle(cx, cy, 9, alternate ? WithAlpha(look->color, 0.5f) : look->color);
        r.Text(cx - 6, cy - 6, look->letters, {0.05f, 0.05f, 0.08f}, 1);
        // Height is lost in a view from above, so a white dot marks items at y = 4 or more.
        if (p.y >= 4) r.FillCircle(cx + 8, cy - 8, 3, {1, 1, 1});
    }

    void Coins(Raster& r, float left, const game::CoinSpec& coins, bool alternate) {
        for (int i = 0; i < coins.count; ++i) {
            const float z = coins.z + static_cast<float>(i) * coins.spacing;
            const float lift = coins.Lift(i);
            const float cx = Px(left, coins.X()), cy = Py(z);
            // Lift shows as size: a lift of 4 gives a radius of 2.5 + 1.4 = 3.9.
            const float radius = 2.5f + lift * 0.35f;
            // Painted before the coin so that 1.5 pixels of it remain as a white rim, the sign for
            // coins at y = 4 or more.
            if (coins.y >= 4) r.FillCircle(cx, cy, radius + 1.5f, {1, 1, 1});
            r.FillCircle(cx, cy, radius,
                         alternate ? Color{1.0f, 0.80f, 0.10f, 0.45f} : Color{1.0f, 0.80f, 0.10f});
        }
    }

    void Segment(Raster& r, const game::SegmentSpec& s, float left) {
        // Stops 6 pixels short of the next column, so neighbouring segments stay apart.
        const float right = left + kColumn - 6;
        const float bottom = Py(0), top = Py(s.length);
        // Label.
        char line[96];
        std::snprintf(line, sizeof line, "%s  %.0f", s.code.c_str(), static_cast<double>(s.length));
        r.Text(left + 4, kHeader + 4, line, {1, 1, 1}, 2);
        r.Text(left + 4, kHeader + 22, s.supportMenu ? "menu" : "no menu",
               s.supportMenu ? Color{0.6f, 1, 0.6f} : Color{1, 0.7f, 0.5f}, 1);
        if (!s.alternatives.empty()) {
            std::string alt = std::to_string(s.percentRan) + "% ->";
            for (const std::string& a : s.alternatives) alt += " " + a;
            r.Text(left + 4, kHeader + 34, alt, {0.8f, 0.85f, 1}, 1);
        }
        // Ground, road, lanes.
        const bool sky = s.ground == "sky";
        r.FillRect(left, top, right, bottom, sky ? Darker(look_.fog, 0.9f) : look_.ground);
        if (sky) {
            // Without a road the three lanes are shown as tiles 9.6 units long every 10, leaving
            // gaps of 0.4. The min cuts the last tile at the segment's end: at length 95 it runs
            // from 90 to 95.
            for (int lane = -1; lane <= 1; ++lane)
                for (float z = 0; z < s.length; z += 10)
                    r.FillRect(Px(left, lane * 5.0f - 2.4f), Py(std::min(z + 9.6f, s.length)),
                               Px(left, lane * 5.0f + 2.4f), Py(z), look_.tile);
        } else {
            r.FillRect(Px(left, -game::kRoadHalfWidth), top, Px(left, game::kRoadHalfWidth), bottom,
                       look_.road);
            for (float x : {-game::kRoadHalfWidth, game::kRoadHalfWidth})
                r.FillRect(Px(left, x) - 2, top, Px(left, x) + 2, bottom, look_.wall);
            // Lane middles are 5 units apart, so the borders between them lie at -2.5 and 2.5.
            // Each dash covers 2 units and is followed by a gap of 2.
            for (float x : {-2.5f, 2.5f})
                for (float z = 0; z < s.length; z += 4)
                    r.FillRect(Px(left, x) - 1, Py(z + 2), Px(left, x) + 1, Py(z), look_.roadLine);
        }
        // Tunnels under everything else.
        for (const game::PlacementSpec& p : s.objects)
            if (p.kind == "tunnel") {
                // The argument of value_or is evaluated even when the placement has its own
                // length, so the kind table must hold an entry named "tunnel".
                const float length = p.length.value_or(game::FindKind("tunnel")->length);
                r.FillRect(Px(left, -kHalfView + 0.5f), Py(p.z + length / 2), Px(left, kHalfView - 0.5f),
                           Py(p.z - length / 2), {0.05f, 0.05f, 0.1f, 0.35f});
                r.Text(Px(left, -kHalfView + 0.5f) + 2, Py(p.z + length / 2) + 2, "tunnel", {1, 1, 1}, 1);
            }
        // Where oncoming trains are met.
        for (const game::LaneSpan& span : game::SegmentLaneSpans(s, rules_))
            if (span.moving)
                r.StrokeRect(Px(left, span.lane * 5.0f - 2.6f), Py(span.z1),
                             Px(left, span.lane * 5.0f + 2.6f), Py(span.z0), {1.0f, 0.2f, 0.2f}, 2);
        // Obstacles, then items and coins, alternates striped.
        for (const game::PlacementSpec& p : s.objects)
            for (const game::PlacementSpec* q = &p; q; q = q->other.get()) {
                const game::KindInfo* kind = game::FindKind(q->kind);
                // The chain starts at p itself, so a different address means the link was reached
                // through other and is an alternate.
                const bool alternate = q != &p;
                if (kind && kind->kindClass == game::KindClass::obstacle) Obstacle(r, left, *q, alternate);
            }
        // Coins go on after the obstacles, or those above a train would be hidden beneath it.
        for (const game::CoinSpec& coins : s.coins) Coins(r, left, coins, false);
        for (const game::PlacementSpec& p : s.objects)
            for (const game::PlacementSpec* q = &p; q; q = q->other.get()) {
                const game::KindInfo* kind = game::FindKind(q->kind);
                if (kind && kind->kindClass != game::KindClass::obstacle) Item(r, left, *q, q != &p);
                // Alternate coins can hang on any link, an obstacle included, so this test stands
                // apart from the class test above.
                if (q->otherCoins) Coins(r, left, *q->otherCoins, true);
            }
        // Problems.
        const std::vector<std::string> problems = game::CheckSegment(s, rules_);
        // The check uses the same rules_ as the lane spans above, so both go by the same speed.
        // The frame comes last to stay on top, and the count sits below the baseline, clear of the
        // track.
        if (!problems.empty()) {
            r.StrokeRect(left, top, right, bottom, {1, 0.1f, 0.1f}, 3);
            r.Text(left + 4, bottom + 6, std::to_string(problems.size()) + " problem(s)", {1, 0.3f, 0.3f}, 1);
        }
    }

    const game::TrackCatalogue& c_;
    const game::SceneSpec& scene_;
    const game::PassRules& rules_;
    game::LookSpec look_;
    // Starting at 10 gives a scene with no known segment, or only very short ones, a track area of
    // at least 40 pixels.
    float maxLength_ = 10;
};

} // namespace

bool DrawScene(const game::TrackCatalogue& catalogue, int index, const game::PassRules& rules,
               const std::string& path) {
    // The subscript below does no bounds check, so a bad index must be turned away here; no file
    // is written then.
    if (index < 0 || index >= static_cast<int>(catalogue.scenes.size())) return false;
    SceneDrawer drawer(catalogue, catalogue.scenes[index], rules);
    Raster raster(drawer.Width(), drawer.Height(), {0.13f, 0.14f, 0.17f});
    drawer.Draw(raster);
    return raster.WritePng(path);
}

} // namespace levels
