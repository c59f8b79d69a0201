// The obstacles' shape cues.
#include "game/world/ColourBlindCue.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/MeshRenderer.h"
#include "game/state/Modules.h"
#include "game/world/MeshKit.h"
#include "game/world/SegmentBuilder.h"
#include "game/world/TrackAssets.h"

namespace game {

namespace {

using engine::Color;

// Builds the cue signs from flat boxes and shows or hides them with the colour-blind setting.
// AddColourBlindCue makes the object, asks the assets for a mesh under the key from CueKey, with
// CueMesh as its builder, and hands the renderer to the component. From then on the component
// compares the setting with the one it last applied and touches the renderer only when they
// differ.
constexpr Color kPlate{0.04f, 0.04f, 0.05f};
constexpr Color kMark{1.0f, 1.0f, 1.0f};
constexpr float kBar = 0.2f; // stroke width, on a plate of 1 × 1

/// A stroke from (x0, y0) to (x1, y1) on the plate's face.
void Stroke(MeshKit& kit, float x0, float y0, float x1, float y1) {
    const float dx = x1 - x0, dy = y1 - y0;
    // One stroke width is added, half at each end, so strokes that share an end point overlap at
    // the corner. A frame side from -0.38 to 0.38 becomes 0.96 long and still fits the plate.
    const float length = std::hypot(dx, dy) + kBar;
    const float angle = std::atan2(dy, dx) * engine::kRad2Deg;
    // The plate's front face is at z = -0.04. A mark 0.04 deep centred on -0.06 spans -0.08 to
    // -0.04, so it stands on that face instead of being buried in the plate.
    kit.Box({(x0 + x1) * 0.5f, (y0 + y1) * 0.5f, -0.06f}, {length, kBar, 0.04f}, kMark, {0, 0, angle});
}

engine::MeshRef CueMesh(CueShape shape, int spokes) {
    MeshKit kit;
    kit.Box({0, 0, 0}, {1, 1, 0.08f}, kPlate);
    switch (shape) {
    case CueShape::jump: // ^
        Stroke(kit, -0.3f, -0.15f, 0, 0.2f);
        Stroke(kit, 0, 0.2f, 0.3f, -0.15f);
        break;
    case CueShape::roll: // v
        Stroke(kit, -0.3f, 0.15f, 0, -0.2f);
        Stroke(kit, 0, -0.2f, 0.3f, 0.15f);
        break;
    case CueShape::oncoming: // a cross in a frame
        Stroke(kit, -0.38f, -0.38f, 0.38f, -0.38f);
        Stroke(kit, -0.38f, 0.38f, 0.38f, 0.38f);
        Stroke(kit, -0.38f, -0.38f, -0.38f, 0.38f);
        Stroke(kit, 0.38f, -0.38f, 0.38f, 0.38f);
        [[fallthrough]];
    case CueShape::changeLane: // X
        Stroke(kit, -0.22f, -0.22f, 0.22f, 0.22f);
        Stroke(kit, -0.22f, 0.22f, 0.22f, -0.22f);
        break;
    case CueShape::runUp: // an arrow
        Stroke(kit, 0, -0.32f, 0, 0.25f);
        Stroke(kit, -0.22f, 0.06f, 0, 0.3f);
        Stroke(kit, 0, 0.3f, 0.22f, 0.06f);
        break;
    case CueShape::item: {
        // Spokes from the centre; 0 is a ring alone, more than 8 a ring with (spokes - 8) spokes.
        const bool ring = spokes <= 0 || spokes > 8;
        // 5 gives five spokes and no ring; 12 gives a ring with four spokes; 0 or less gives no
        // spokes, only the ring.
        const int count = spokes > 8 ? spokes - 8 : std::max(spokes, 0);
        if (ring) {
            // The ring is eight straight chords, one per 45 degrees, at radius 0.32.
            for (int i = 0; i < 8; ++i) {
                const float a0 = static_cast<float>(i) * 45.0f * engine::kDeg2Rad,
                            a1 = static_cast<float>(i + 1) * 45.0f * engine::kDeg2Rad;
                Stroke(kit, std::cos(a0) * 0.32f, std::sin(a0) * 0.32f, std::cos(a1) * 0.32f,
                       std::sin(a1) * 0.32f);
            }
        }
        for (int i = 0; i < count; ++i) {
            // The first spoke points straight up and the rest are evenly spaced: four spokes stand
            // at 90, 180, 270 and 360 degrees. With a count of 0 the loop never runs, so there is
            // no division by zero.
            const float a =
                (90.0f + 360.0f * static_cast<float>(i) / static_cast<float>(count)) * engine::kDeg2Rad;
            // Inside a ring the spokes stop short of its radius; without one they reach further
            // out.
            const float reach = ring ? 0.26f : 0.36f;
            Stroke(kit, std::cos(a) * 0.08f, std::sin(a) * 0.08f, std::cos(a) * reach, std::sin(a) * reach);
        }
        break;
    }
    }
    return kit.Build();
}

// The key must name everything that changes the mesh. Only items depend on the spoke count, so
// only their key carries it.
std::string CueKey(CueShape shape, int spokes) {
    switch (shape) {
    case CueShape::item:
        return "cue/item/" + std::to_string(spokes);
    case CueShape::jump:
        return "cue/jump";
    case CueShape::roll:
        return "cue/roll";
    case CueShape::changeLane:
        return "cue/changeLane";
    case CueShape::oncoming:
        return "cue/oncoming";
    case CueShape::runUp:
        return "cue/runUp";
    }
    return "cue/changeLane";
}

} // namespace

void ColourBlindCue::OnEnable() {
    Apply();
}

void ColourBlindCue::Update() {
    if ((Modules.colorBlindCues == 1 ? 1 : 0) != shown_) Apply();
}

void ColourBlindCue::Apply() {
    shown_ = Modules.colorBlindCues == 1 ? 1 : 0;
    if (engine::MeshRenderer* r = sign.Get()) r->SetEnabled(shown_ == 1);
}

engine::GameObject* AddColourBlindCue(engine::GameObject* parent, SegmentBuildContext& c, CueShape shape,
                                      engine::Vec3 at, float size, bool flat, int spokes) {
    engine::GameObject* cue = c.Object("ColourBlindCue", parent, at);
    // The mesh is modelled on a 1 × 1 plate, so the scale is the width in metres; the thickness
    // grows with it.
    cue->transform().SetLocalScale({size, size, size});
    if (flat) cue->transform().SetLocalEulerAngles({90, 0, 0});
    const engine::MeshRef& mesh =
        c.assets.Mesh(CueKey(shape, spokes), [shape, spokes] { return CueMesh(shape, spokes); });
    // Drawn on its own, not merged with the segment: it comes and goes with the setting.
    engine::MeshRenderer* renderer = c.Draw(cue, mesh, c.materials.lit, false);
    renderer->SetEnabled(false);
    auto* component = cue->AddComponent<ColourBlindCue>();
    component->sign = renderer;
    component->shape = shape;
    component->spokes = shape == CueShape::item ? spokes : 0;
    return cue;
}

} // namespace game
