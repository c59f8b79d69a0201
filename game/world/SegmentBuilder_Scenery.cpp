// Roadside scenery by look: a sunny city of brick blocks and trees, a canyon of layered mesas and
// cacti at sunset, a snowy night of pines and houses with lit windows and neon signs, and the sky
// road's clouds. Everything is placed from the segment's own noise, so every build is the same.
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "game/world/MeshKit.h"
#include "game/world/SegmentBuilder.h"
#include "game/world/TrackKinds.h"

namespace game {

namespace {

using engine::Color;
using engine::Vec3;

constexpr float kStreetX = kRoadHalfWidth + 0.8f; // where the roadside starts

// Collects the roadside of one segment into two mesh kits, which BuildScenery turns into at most
// two drawn objects. Positions are relative to the segment's middle, with z from -half to half,
// and side is -1 or 1 to mirror a shape across the road. It holds a reference to the context, so
// it must not outlive it.
struct Scenery {
    SegmentBuildContext& c;
    MeshKit lit, glow;
    float half;
    // Counts the random draws. Each R() uses the next number, so a value depends on how many draws
    // came before it. Adding, removing or skipping a draw changes the rest of the segment's
    // scenery.
    int salt = 0;

    explicit Scenery(SegmentBuildContext& context) : c(context), half(context.segment.length * 0.5f) {}
    float R() { return c.Noise(++salt); }
    float R(float lo, float hi) { return lo + (hi - lo) * R(); }
    const Color& Pick(const std::vector<Color>& list) {
        // A noise of 0.5 over four colours picks index 2, and the min keeps a noise of 1 on the
        // last one. The list must not be empty, or size() - 1 wraps round.
        return list[std::min(list.size() - 1, static_cast<size_t>(R() * static_cast<float>(list.size())))];
    }

    // Lays a strip on each side from the road's edge out to toX. It is 0.3 thick and centred at
    // -0.15, so its top is at y = 0, the level the other shapes are built up from.
    void Ground(float toX) {
        for (float side : {-1.0f, 1.0f})
            lit.Box({side * (kStreetX + toX) * 0.5f + side * 0.0f, -0.15f, 0},
                    {toX - kStreetX, 0.3f, c.segment.length}, c.look.ground);
    }
    void Tree(float x, float z, float size) {
        // The trunk reaches 1.6 times the size and the crown starts at 1.1 times, so the two
        // overlap and no gap shows at any size.
        lit.Cylinder({x, size * 0.8f, z}, 0.25f * size, size * 1.6f, Shade(c.look.wall, 0.55f), 6);
        lit.Sphere({x, size * 2.3f, z}, size * 1.2f, c.look.foliage, 7);
        lit.Sphere({x + size * 0.5f, size * 1.9f, z - size * 0.3f}, size * 0.8f, Shade(c.look.foliage, 1.15f),
                   6);
    }
    void Lamp(float x, float z) {
        lit.Cylinder({x, 2.8f, z}, 0.12f, 5.6f, {0.25f, 0.26f, 0.3f}, 6);
        // The arm always points at the road: on the right (x > 0) it is shifted towards smaller x,
        // on the left towards larger. The glowing head hangs near its end, 1.3 from the pole.
        lit.Box({x - (x > 0 ? 0.7f : -0.7f), 5.6f, z}, {1.5f, 0.15f, 0.2f}, {0.25f, 0.26f, 0.3f});
        glow.Box({x - (x > 0 ? 1.3f : -1.3f), 5.45f, z}, {0.5f, 0.2f, 0.4f},
                 Mix(c.look.accent, Color::White(), 0.6f));
    }

    // Sunny city ------------------------------------------------------------------
    void CityBlock(float side, float z0, float z1, bool nightWindows) {
        const float depth = R(9, 16), height = R(8, 26);
        // x0 is the face towards the road and stays fixed; a deeper block grows outwards. The
        // pavement laid by City is 4.6 wide, so 5.2 leaves a gap of 0.6 behind it.
        const float x0 = kStreetX + 5.2f, x = side * (x0 + depth * 0.5f);
        const float length = z1 - z0, zc = (z0 + z1) * 0.5f;
        const Color wall = Pick(c.look.buildings);
        lit.Box({x, height * 0.5f, zc}, {depth, height, length}, wall);
        lit.Box({x, height + 0.3f, zc}, {depth + 0.4f, 0.6f, length + 0.4f}, c.look.trim);
        lit.Box({x, 1.0f, zc}, {depth + 0.1f, 2.0f, length + 0.1f}, Shade(wall, 0.75f));
        const float face = side * (x0 - 0.04f);
        // Rows start above the darker base, which is 2 high, and stop short of the roof. A height
        // of 10 gives rows at 3.5 and 6.7.
        for (float wy = 3.5f; wy < height - 1.5f; wy += 3.2f)
            for (float wz = z0 + 1.6f; wz < z1 - 1.2f; wz += 2.6f) {
                if (nightWindows && R() < 0.35f) continue;
                (nightWindows ? glow : lit).Box({face, wy, wz}, {0.12f, 1.5f, 1.2f}, c.look.window);
            }
        // About half of the blocks carry a tank. It is 2 high around height + 1.6, so it stands
        // exactly on the roof trim, whose top is at height + 0.6.
        if (R() < 0.5f)
            lit.Cylinder({x, height + 1.6f, zc + R(-2, 2)}, 1.0f, 2.0f, Shade(c.look.trim, 0.8f), 8);
    }
    void City() {
        Ground(60);
        for (float side : {-1.0f, 1.0f}) {
            lit.Box({side * (kStreetX + 2.3f), 0.15f, 0}, {4.6f, 0.3f, c.segment.length},
                    Shade(c.look.trim, 0.85f));
            float z = -half;
            while (z < half - 4) {
                // The last plot is cut to end with the segment, so nothing sticks out into the
                // next one. As the loop needs more than 4 of length left, the cut never makes a
                // plot narrower than that.
                const float w = std::min(R(8, 16), half - z);
                if (R() < 0.22f)
                    Tree(side * (kStreetX + 8.5f), z + w * 0.5f, 1.4f);
                else
                    CityBlock(side, z, z + w, false);
                z += w + R(0.6f, 2.0f);
            }
            for (float lz = -half + 6; lz < half; lz += 16) Lamp(side * (kStreetX + 3.8f), lz);
            for (float tz = -half + 3; tz < half; tz += R(9, 15)) Tree(side * (kStreetX + 2.8f), tz, 0.8f);
        }
    }
    // Makes no random draws and lays no ground: the caller has to have placed the ground already.
    // Platform and roof stop short of the segment's ends.
    void Station() {
        for (float side : {-1.0f, 1.0f}) {
            const float px = side * (kStreetX + 3.0f);
            lit.Box({px, 0.6f, 0}, {6.0f, 1.2f, c.segment.length - 4}, Shade(c.look.trim, 0.9f));
            lit.Box({side * (kStreetX + 0.3f), 1.21f, 0}, {0.5f, 0.04f, c.segment.length - 4}, c.look.accent);
            // Pillars run from 1.2, the top of the platform, to 7.2, just inside the roof slab,
            // which starts at 7.125. The benches use the same step of 10 but start 3 later, so
            // they fall between the pillars.
            for (float z = -half + 6; z < half - 4; z += 10)
                lit.Cylinder({px + side * 1.8f, 4.2f, z}, 0.2f, 6.0f, Shade(c.look.wall, 0.6f), 6);
            lit.Box({px + side * 0.6f, 7.3f, 0}, {7.5f, 0.35f, c.segment.length - 6}, c.look.barrier);
            lit.Box({px + side * 0.6f, 7.6f, 0}, {6.5f, 0.3f, c.segment.length - 8},
                    Shade(c.look.barrier, 0.8f));
            for (float z = -half + 9; z < half - 6; z += 10)
                lit.Box({px + side * 0.8f, 1.7f, z}, {0.9f, 0.5f, 2.6f}, Shade(c.look.wall, 0.7f));
            glow.Box({px - side * 0.5f, 5.6f, -half + 12}, {0.2f, 1.0f, 4.0f}, c.look.accent);
        }
    }

    // Canyon at sunset ------------------------------------------------------------
    void Mesa(float x, float z, float width, float height) {
        float w = width, y = 0;
        int layer = 0;
        // Stacks layers that get narrower until the height is reached or the width falls to 2, so
        // a slim mesa can end up lower than asked. The min on the layer height trims the last one
        // to fit.
        while (y < height && w > 2) {
            const float h = std::min(R(2.5f, 6.0f), height - y);
            // The bands repeat through the look's building colours from the bottom up. The list
            // must hold at least one colour, because its size is the divisor.
            const Color band = c.look.buildings[static_cast<size_t>(layer++) % c.look.buildings.size()];
            lit.Box({x + R(-0.5f, 0.5f), y + h * 0.5f, z}, {w, h, w * R(0.8f, 1.3f)}, band);
            y += h;
            w *= R(0.72f, 0.95f);
        }
        lit.Box({x, y + 0.25f, z}, {w + 0.6f, 0.5f, w + 0.6f}, Shade(c.look.buildings.front(), 1.1f));
    }
    void Cactus(float x, float z, float size) {
        const Color g = c.look.foliage;
        lit.Cylinder({x, size * 1.5f, z}, 0.35f * size, size * 3.0f, g, 7);
        lit.Cylinder({x + 0.8f * size, size * 1.8f, z}, 0.22f * size, size * 1.2f, Shade(g, 1.1f), 6);
        lit.Box({x + 0.45f * size, size * 1.3f, z}, {0.8f * size, 0.3f * size, 0.3f * size}, g);
        lit.Cylinder({x - 0.7f * size, size * 2.2f, z}, 0.2f * size, size * 1.0f, Shade(g, 0.9f), 6);
        lit.Box({x - 0.4f * size, size * 1.8f, z}, {0.6f * size, 0.28f * size, 0.28f * size}, g);
    }
    void Canyon() {
        Ground(70);
        for (float side : {-1.0f, 1.0f}) {
            for (float z = -half; z < half; z += R(12, 22)) Mesa(side * R(22, 42), z, R(10, 18), R(10, 34));
            for (float z = -half + 2; z < half; z += R(6, 12))
                Cactus(side * R(kStreetX + 1.5f, kStreetX + 8), z, R(0.7f, 1.2f));
            for (float z = -half + 1; z < half; z += R(5, 9))
                lit.Sphere({side * R(kStreetX + 1, kStreetX + 14), 0.3f, z}, R(0.5f, 1.4f),
                           Shade(c.look.ground, 0.8f), 5, {1.3f, 0.6f, 1});
            for (float z = -half + 1; z < half; z += 3)
                lit.Box({side * (kStreetX + 0.6f), 0.7f, z}, {0.2f, 1.4f, 0.2f}, Shade(c.look.barrier, 0.8f));
            lit.Box({side * (kStreetX + 0.6f), 1.1f, 0}, {0.12f, 0.12f, c.segment.length}, c.look.barrier);
        }
    }
    void CanyonStation() {
        for (float side : {-1.0f, 1.0f}) {
            const float px = side * (kStreetX + 4.5f);
            lit.Box({px, 0.4f, 0}, {6.5f, 0.8f, c.segment.length - 10}, Shade(c.look.barrier, 0.9f));
            // The building runs from 0.7 to 5.7: its foot is sunk into the deck, whose top is 0.8,
            // and its top meets the underside of the awning.
            lit.Box({px + side * 1.6f, 3.2f, 0}, {3.5f, 5.0f, c.segment.length - 20},
                    c.look.buildings.back());
            lit.Box({px + side * 0.3f, 5.9f, 0}, {6.5f, 0.4f, c.segment.length - 16},
                    Shade(c.look.barrier, 0.7f));
            for (float z = -half + 10; z < half - 8; z += 6)
                lit.Box({px - side * 2.6f, 2.9f, z}, {0.25f, 5.2f, 0.25f}, c.look.barrier);
            glow.Box({px - side * 0.1f, 4.6f, -half + 14}, {0.1f, 0.8f, 3.5f}, c.look.accent);
        }
    }

    // Snowy night with neon -------------------------------------------------------
    void Pine(float x, float z, float size) {
        lit.Cylinder({x, size * 0.6f, z}, 0.25f * size, size * 1.2f, {0.35f, 0.25f, 0.22f}, 6);
        for (int i = 0; i < 3; ++i) {
            // Each tier is higher and narrower: for a size of 1 the heights are 1.6, 2.9 and 4.2
            // and the radii 1.7, 1.25 and 0.8. The smaller white cone above each tier is its snow.
            const float y = size * (1.6f + i * 1.3f), r = size * (1.7f - i * 0.45f);
            lit.Cone({x, y, z}, r, size * 2.0f, c.look.foliage, 7);
            lit.Cone({x, y + size * 0.55f, z}, r * 0.6f, size * 0.9f, Color::White(), 7);
        }
    }
    void House(float side, float z) {
        const float x = side * R(kStreetX + 9, kStreetX + 16), w = R(6, 9), d = R(6, 8), h = R(4, 7);
        const Color wall = Pick(c.look.buildings);
        lit.Box({x, h * 0.5f, z}, {d, h, w}, wall);
        // A square bar turned 45 degrees about z makes the pitched roof; its lower half is hidden
        // inside the walls. For d = 8 its side is 6 and its diagonal about 8.5, which leaves a
        // small overhang for the eaves.
        lit.Box({x, h + 0.9f, z}, {d * 0.75f, d * 0.75f, w + 0.6f}, Color::White(), {0, 0, 45});
        // Three windows, at -0.3, 0 and 0.3 of the width. The limit is 0.31 so that rounding in
        // the repeated sum cannot drop the last one.
        for (float wz = z - w * 0.3f; wz <= z + w * 0.31f; wz += w * 0.3f)
            glow.Box({x - side * (d * 0.5f + 0.02f), h * 0.5f, wz}, {0.1f, 1.2f, 1.0f}, c.look.window);
    }
    void Neon(float x, float z) {
        lit.Cylinder({x, 3.0f, z}, 0.15f, 6.0f, {0.2f, 0.22f, 0.3f}, 6);
        const Color a = R() < 0.5f ? c.look.accent : c.look.barrier;
        glow.Box({x, 6.6f, z}, {0.25f, 1.6f, 4.2f}, a);
        // The pale core is smaller in outline but thicker than the coloured panel, 0.3 against
        // 0.25, so it shows on both faces.
        glow.Box({x, 6.6f, z}, {0.3f, 1.1f, 3.4f}, Mix(a, Color::White(), 0.45f));
    }
    void Snow() {
        Ground(60);
        for (float side : {-1.0f, 1.0f}) {
            for (float z = -half + 2; z < half; z += R(4, 7))
                Pine(side * R(kStreetX + 3, kStreetX + 24), z, R(0.9f, 1.6f));
            for (float z = -half + 6; z < half - 4; z += R(14, 22)) House(side, z);
            for (float z = -half + 8; z < half; z += R(18, 28)) Neon(side * (kStreetX + 1.6f), z);
            for (float z = -half + 1; z < half; z += R(4, 7))
                lit.Sphere({side * (kStreetX + 0.5f), 0.2f, z}, R(0.6f, 1.1f), Color::White(), 6,
                           {1.2f, 0.5f, 1.6f});
            for (float lz = -half + 4; lz < half; lz += 15) Lamp(side * (kStreetX + 4.5f), lz);
        }
    }

    // The sky road ----------------------------------------------------------------
    void Cloud(float x, float y, float z, float size) {
        for (int i = 0; i < 5; ++i)
            lit.Sphere({x + R(-1.5f, 1.5f) * size, y + R(-0.3f, 0.5f) * size, z + R(-2, 2) * size},
                       size * R(0.9f, 1.6f), Mix(Color::White(), c.look.fog, R(0, 0.35f)), 7,
                       {1.3f, 0.7f, 1.2f});
    }
    void Clouds() {
        for (float side : {-1.0f, 1.0f})
            for (float z = -half; z < half; z += R(8, 14))
                Cloud(side * R(10, 30), R(-9, -3), z, R(1.6f, 3.2f));
        // A second layer lies under the road itself, at -16 to -11, below the side clouds at -9 to
        // -3. No ground is laid for this style, so the clouds are what shows beneath the road.
        for (float z = -half + 5; z < half; z += R(16, 24)) Cloud(R(-6, 6), R(-16, -11), z, R(2.5f, 4));
        if (R() < 0.5f) {
            const Color band[] = {
                {1.0f, 0.45f, 0.55f}, {1.0f, 0.8f, 0.35f}, {0.55f, 0.9f, 0.55f}, {0.5f, 0.7f, 1.0f}};
            const float z = R(-half * 0.5f, half * 0.5f);
            for (int i = 0; i < 4; ++i)
                for (int k = 0; k <= 24; ++k) {
                    // 25 tiles make half a circle in steps of 7.5 degrees. At a radius of 24 the
                    // step is about 3.1 long and a tile 3.4, so neighbours overlap. Across the
                    // bands the radius drops by 1.2 and tiles are 1.3 wide, so no gap opens there
                    // either.
                    const float a = engine::kPi * static_cast<float>(k) / 24.0f, r = 24.0f - i * 1.2f;
                    glow.Box({std::cos(a) * r, std::sin(a) * r - 6, z + 40}, {1.3f, 3.4f, 0.6f}, band[i],
                             {0, 0, a * engine::kRad2Deg});
                }
        }
    }
};

} // namespace

// The look's decoration picks the style, and a segment marked "station" changes it. In the city
// and the canyon the station replaces the usual scenery, so the ground is laid separately; in the
// snow it is added to it; the clouds ignore it. An unknown style draws nothing.
void BuildScenery(SegmentBuildContext& c) {
    Scenery s(c);
    const std::string& style = c.look.decoration;
    const bool station = c.segment.decoration == "station";
    if (style == "city")
        station ? (s.Ground(60), s.Station()) : s.City();
    else if (style == "canyon")
        station ? (s.Ground(70), s.CanyonStation()) : s.Canyon();
    else if (style == "snow") {
        s.Snow();
        if (station) s.Station();
    } else if (style == "clouds")
        s.Clouds();
    // A kit can stay empty: the canyon adds nothing that glows, and the clouds do so only with a
    // rainbow. Testing first avoids objects with no mesh.
    if (!s.lit.empty()) c.Draw(c.Object("Scenery", c.twoSide), s.lit.Build(), c.materials.lit, true);
    if (!s.glow.empty()) c.Draw(c.Object("SceneryGlow", c.twoSide), s.glow.Build(), c.materials.glow, true);
}

} // namespace game
