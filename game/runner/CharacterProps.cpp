// The runner's props: the 10 hoverboards, the models worn for power-ups with their seat on every
// body (`ItemAddHero`), the police car with its flashing lights, and the runner's blob shadow.
//
// [SECTION] Boards   [SECTION] Worn models   [SECTION] Police car and shadow
#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/render/BlobShadow.h"
#include "game/runner/CharacterClips.h"
#include "game/runner/CharacterModels.h"
#include "game/runner/ModelKit.h"
#include "game/runner/SkisController.h"
#include "game/state/ItemAddHero.h"

namespace game::props {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

/// The `ItemAddHero` records of one worn model, one per body code.
void AddSeats(GameObject* model, const CharacterCatalogue& catalogue, std::string_view item) {
    // `attachments` and `attachmentBodies` run in parallel, entry i of one giving the body for
    // entry i of the other, so they must stay the same length and order. The item name has to
    // match exactly; with no match the component is still added, with no records.
    auto* add = model->AddComponent<ItemAddHero>();
    for (size_t i = 0; i < catalogue.attachments.size(); ++i) {
        const AttachSpec& a = catalogue.attachments[i];
        if (a.item != item) continue;
        add->setupItem.push_back({catalogue.attachmentBodies[i], a.bone, a.point, a.angle, a.scale});
    }
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] Boards
//-----------------------------------------------------------------------------

GameObject* BuildBoard(ModelKit& kit, const BoardSpec& entry, const CharacterCatalogue& catalogue) {
    GameObject* root = kit.Node(RunnerTemplateNames::Board(entry.id), nullptr);
    auto* skis = root->AddComponent<SkisController>();
    skis->idSkis = entry.id;
    skis->costSkis = entry.cost;
    skis->noteSkis = entry.note;
    // Boards are all looked up under the one key "Skis", not under their own name, so every board
    // sits the same way on a given body.
    AddSeats(root, catalogue, "Skis");

    const Color deck = ModelKit::Resolve(entry.colors, "deck");
    const Color trim = ModelKit::Resolve(entry.colors, "trim");
    const Color glow = ModelKit::Resolve(entry.colors, "glow");
    // Deck outlines by shape: width, length, and how the ends are finished.
    float width = 0.8f, length = 1.9f;
    // A shape with none of these names keeps the default of 0.8 by 1.9 and gets the plain round
    // nose below.
    if (entry.shape == "surf")
        width = 0.68f, length = 2.2f;
    else if (entry.shape == "round")
        width = 0.92f, length = 1.7f;
    else if (entry.shape == "pointed")
        width = 0.76f, length = 1.8f;
    PartMeshes m;
    // The length of the straight middle, leaving room for a round end of half the width at each
    // side. By default 1.9 - 0.8 = 1.1, so the middle ends at 0.55 and the round end adds 0.4,
    // reaching 0.95, half of 1.9.
    const float core = length - width;
    ModelKit::Append(m.lit, "box", {width, 0.1f, core}, {0, 0.05f, 0}, {}, deck);
    ModelKit::Append(m.lit, "cylinder", {width, 0.1f, width}, {0, 0.05f, -core * 0.5f}, {}, deck);
    // The tail is the same for all shapes; only the nose, at +z, varies. The cone is turned 90
    // degrees about x so that its tip points forward, and its base starts 0.05 inside the middle
    // box to hide the seam.
    if (entry.shape == "pointed") {
        ModelKit::Append(m.lit, "cone", {width, 0.7f, width}, {0, 0.05f, core * 0.5f + 0.3f}, {90, 0, 0},
                         deck);
    } else if (entry.shape == "surf") {
        // The narrower nose is pushed 0.1 forward to make up for its smaller radius: 0.76 + 0.1 +
        // 0.238 is about 1.1, half the surf length of 2.2.
        ModelKit::Append(m.lit, "cylinder", {width * 0.7f, 0.1f, width * 0.7f},
                         {0, 0.05f, core * 0.5f + 0.1f}, {}, deck);
        // A fin under the tail. It spans -0.19 to 0.03 in height, so its top is sunk into the
        // deck, whose underside is at 0.
        ModelKit::Append(m.lit, "box", {0.04f, 0.22f, 0.3f}, {0, -0.08f, -core * 0.5f}, {}, trim);
    } else {
        ModelKit::Append(m.lit, "cylinder", {width, 0.1f, width}, {0, 0.05f, core * 0.5f}, {}, deck);
    }
    // A rim round the deck, and the glowing hover pads underneath.
    ModelKit::Append(m.lit, "box", {width + 0.04f, 0.03f, core}, {0, 0.0f, 0}, {}, trim);
    // The pads keep their relative place on longer and shorter decks: 0.55 becomes about 0.64 on a
    // surf board of 2.2 and about 0.49 on a round one of 1.7.
    for (float z : {-0.55f, 0.55f})
        ModelKit::Append(m.glow, "cylinder", {0.34f, 0.06f, 0.34f}, {0, -0.04f, z * length / 1.9f}, {}, glow);
    // The board's own parts join the same meshes, so they must be added before `Finish`.
    for (const PartSpec& p : entry.parts) m.Add(p, entry.colors);
    kit.Finish(root, m.lit, m.glow);
    return root;
}

//-----------------------------------------------------------------------------
// [SECTION] Worn models
//-----------------------------------------------------------------------------

void BuildWornModels(ModelKit& kit, const CharacterCatalogue& catalogue, RunnerTemplates& out) {
    const Color sole = Color::Hex(0x39e07a), white = Color::Hex(0xf7f7f7), spring = Color::Hex(0xb8c2cc);
    // Both shoes have identical meshes; only the template name and the seats differ.
    for (int side = 0; side < 2; ++side) {
        const char* name = side == 0 ? RunnerTemplateNames::kShoeLeft : RunnerTemplateNames::kShoeRight;
        GameObject* shoe = kit.Node(name, nullptr);
        // The template name doubles as the item key here, so catalogue attachments for shoes must
        // use exactly these names.
        AddSeats(shoe, catalogue, name);
        PartMeshes m;
        ModelKit::Append(m.lit, "roundedBox", {0.25f, 0.15f, 0.4f}, {0, 0.05f, 0}, {}, white);
        ModelKit::Append(m.lit, "box", {0.27f, 0.05f, 0.42f}, {0, -0.03f, 0}, {}, sole);
        ModelKit::Append(m.lit, "cylinder", {0.14f, 0.1f, 0.14f}, {0, -0.1f, -0.05f}, {}, spring);
        ModelKit::Append(m.glow, "box", {0.27f, 0.03f, 0.1f}, {0, 0.08f, 0.1f}, {}, sole);
        kit.Finish(shoe, m.lit, m.glow);
        (side == 0 ? out.shoeLeft : out.shoeRight) = shoe;
    }

    GameObject* magnet = kit.Node(RunnerTemplateNames::kMagnet, nullptr);
    AddSeats(magnet, catalogue, "Magnet");
    {
        const Color red = Color::Hex(0xe3342f), tip = Color::Hex(0xdfe6ee);
        PartMeshes m;
        ModelKit::Append(m.lit, "box", {0.36f, 0.1f, 0.12f}, {0, 0.2f, 0}, {}, red);
        // The two legs line up with the bar above: 0.13 plus half of 0.1 is 0.18, half the bar's
        // 0.36. Each tip begins at -0.08, right where the leg ends.
        for (float x : {-0.13f, 0.13f}) {
            ModelKit::Append(m.lit, "box", {0.1f, 0.26f, 0.12f}, {x, 0.05f, 0}, {}, red);
            ModelKit::Append(m.lit, "box", {0.1f, 0.08f, 0.12f}, {x, -0.12f, 0}, {}, tip);
        }
        kit.Finish(magnet, m.lit, m.glow);
    }
    out.magnet = magnet;

    GameObject* rocket = kit.Node(RunnerTemplateNames::kRocket, nullptr);
    AddSeats(rocket, catalogue, "Rocket");
    {
        const Color body = Color::Hex(0xc9d1da), cap = Color::Hex(0xe3342f), flame = Color::Hex(0xffa21f);
        PartMeshes m;
        ModelKit::Append(m.lit, "box", {0.34f, 0.3f, 0.1f}, {0, 0, 0.02f}, {}, cap);
        // Each tank is 0.5 tall, so it ends at 0.25, where the nose cone begins (0.33 - 0.08). The
        // flame is turned by 180 degrees to point down and starts 0.02 below the tank. The
        // negative z keeps the tanks behind the block that joins them.
        for (float x : {-0.14f, 0.14f}) {
            ModelKit::Append(m.lit, "cylinder", {0.2f, 0.5f, 0.2f}, {x, 0, -0.1f}, {}, body);
            ModelKit::Append(m.lit, "cone", {0.2f, 0.16f, 0.2f}, {x, 0.33f, -0.1f}, {}, cap);
            ModelKit::Append(m.glow, "cone", {0.16f, 0.3f, 0.16f}, {x, -0.42f, -0.1f}, {180, 0, 0}, flame);
        }
        kit.Finish(rocket, m.lit, m.glow);
    }
    out.rocket = rocket;

    GameObject* cable = kit.Node(RunnerTemplateNames::kCable, nullptr);
    AddSeats(cable, catalogue, "Cable");
    {
        const Color shell = Color::Hex(0x2b7bff), seat = Color::Hex(0x1d1d28), chrome = Color::Hex(0xdfe6ee),
                    jet = Color::Hex(0x7fe7ff);
        PartMeshes m;
        ModelKit::Append(m.lit, "roundedBox", {0.62f, 0.34f, 1.5f}, {0, 0, 0.1f}, {}, shell);
        ModelKit::Append(m.lit, "roundedBox", {0.42f, 0.12f, 0.6f}, {0, 0.22f, -0.15f}, {}, seat);
        ModelKit::Append(m.lit, "cylinder", {0.06f, 0.5f, 0.06f}, {0, 0.35f, 0.65f}, {-20, 0, 0}, chrome);
        // Turned 90 degrees about z so the cylinder's 0.8 length lies across the bike as a
        // handlebar on top of the tilted column.
        ModelKit::Append(m.lit, "cylinder", {0.05f, 0.8f, 0.05f}, {0, 0.58f, 0.72f}, {0, 0, 90}, chrome);
        for (float z : {-0.5f, 0.6f})
            ModelKit::Append(m.glow, "cylinder", {0.45f, 0.06f, 0.45f}, {0, -0.2f, z}, {}, jet);
        kit.Finish(cable, m.lit, m.glow);
    }
    out.cable = cable;
}

//-----------------------------------------------------------------------------
// [SECTION] Police car and shadow
//-----------------------------------------------------------------------------

GameObject* BuildPoliceCar(ModelKit& kit, const CharacterCatalogue& catalogue) {
    const auto& c = catalogue.policeColors;
    GameObject* root = kit.Node(RunnerTemplateNames::kPoliceCar, nullptr);
    PartMeshes m;
    ModelKit::Append(m.lit, "roundedBox", {2.2f, 0.7f, 4.6f}, {0, 0.75f, 0}, {},
                     ModelKit::Resolve(c, "lower"));
    ModelKit::Append(m.lit, "roundedBox", {2.1f, 0.35f, 4.4f}, {0, 1.2f, 0}, {},
                     ModelKit::Resolve(c, "body"));
    ModelKit::Append(m.lit, "roundedBox", {1.9f, 0.75f, 2.3f}, {0, 1.7f, -0.3f}, {},
                     ModelKit::Resolve(c, "body"));
    ModelKit::Append(m.lit, "box", {1.94f, 0.5f, 0.06f}, {0, 1.75f, 0.86f}, {-20, 0, 0},
                     ModelKit::Resolve(c, "glass"));
    // Slightly wider than the cabin, 1.95 against 1.9, so the glass shows 0.025 on each side, but
    // shorter, so it stays inside at front and back.
    ModelKit::Append(m.lit, "box", {1.95f, 0.45f, 1.9f}, {0, 1.75f, -0.3f}, {},
                     ModelKit::Resolve(c, "glass"));
    // Turning the cylinders about z lays their axles across the car. At 0.8 across and centred at
    // 0.4, the wheels touch the ground at height 0.
    for (float x : {-1.05f, 1.05f})
        for (float z : {-1.45f, 1.45f})
            ModelKit::Append(m.lit, "cylinder", {0.8f, 0.3f, 0.8f}, {x, 0.4f, z}, {0, 0, 90},
                             ModelKit::Resolve(c, "wheel"));
    ModelKit::Append(m.lit, "box", {1.2f, 0.14f, 0.35f}, {0, 2.12f, -0.3f}, {},
                     ModelKit::Resolve(c, "wheel"));
    for (float x : {-0.7f, 0.7f})
        ModelKit::Append(m.glow, "box", {0.35f, 0.18f, 0.05f}, {x, 0.9f, 2.31f}, {},
                         ModelKit::Resolve(c, "light"));
    kit.Finish(root, m.lit, m.glow);
    // The lamps are nodes of their own because anything merged into the car's mesh could not be
    // animated separately. They start at 2.16, just inside the bar that ends at 2.19.
    for (int i = 0; i < 2; ++i) {
        GameObject* lamp =
            kit.Node(i == 0 ? "LightRed" : "LightBlue", root, {i == 0 ? -0.32f : 0.32f, 2.24f, -0.3f});
        PartMeshes lm;
        ModelKit::Append(lm.glow, "box", {0.5f, 0.16f, 0.3f}, {}, {},
                         ModelKit::Resolve(c, i == 0 ? "red" : "blue"));
        kit.Finish(lamp, lm.lit, lm.glow);
    }
    auto* anim = root->AddComponent<engine::Animation>();
    // If the library lacks the clip, the car is still built and the default name below refers to
    // nothing that was added. Unlike the characters, `playAutomatically` is left at the
    // component's default.
    if (AnimClip lights = ClipLibrary::Get().Find("policeLights")) anim->AddClip(lights);
    anim->clip = "policeLights";
    return root;
}

// The shadow has no mesh of its own, so `Finish` is not called; the blob component carries its
// size.
GameObject* BuildFakeShadow(ModelKit& kit) {
    GameObject* root = kit.Node(RunnerTemplateNames::kFakeShadow, nullptr);
    auto* blob = root->AddComponent<engine::BlobShadow>();
    blob->size = 1.3f;
    blob->length = 1.5f;
    return root;
}

} // namespace game::props
