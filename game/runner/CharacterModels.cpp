// The character templates: a body on the named bone hierarchy (human or robot build), the
// character's own parts, the runner's physics and probes, its clips and its catalogue fields;
// and the chaser, who is built on the same body. Boards, worn models and the car are in
// CharacterProps.cpp.
//
// [SECTION] Body   [SECTION] Runner   [SECTION] Chaser   [SECTION] Catalogue
#include "game/runner/CharacterModels.h"

#include <map>

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/runner/CharacterClips.h"
#include "game/runner/EnemyController.h"
#include "game/runner/GameLayers.h"
#include "game/runner/HeroController.h"
#include "game/runner/ModelKit.h"
#include "game/runner/ShadowFixed.h"
#include "game/state/Modules.h"

namespace game {

// Building and finding both go through this function, so the prefix can change here without the
// two falling out of step. An id of "7" gives "Hero7"; an empty id gives just "Hero". Ids must
// differ, or two templates would share one name and a lookup could not tell them apart.
std::string RunnerTemplateNames::Character(std::string_view id) {
    return "Hero" + std::string(id);
}
std::string RunnerTemplateNames::Board(std::string_view id) {
    return "Skis" + std::string(id);
}

namespace props {
// CharacterProps.cpp
engine::GameObject* BuildBoard(ModelKit& kit, const BoardSpec& entry, const CharacterCatalogue& catalogue);
// Hands its results back through `out` because it makes five models in one call: both shoes, the
// magnet, the rocket and the cable. The other fields of `out` are left as they were.
void BuildWornModels(ModelKit& kit, const CharacterCatalogue& catalogue, RunnerTemplates& out);
engine::GameObject* BuildPoliceCar(ModelKit& kit, const CharacterCatalogue& catalogue);
engine::GameObject* BuildFakeShadow(ModelKit& kit);
} // namespace props

namespace {

using engine::GameObject;
using engine::Vec3;

//-----------------------------------------------------------------------------
// [SECTION] Body
//-----------------------------------------------------------------------------

/// Builds the bones of `body` under `root` with their meshes, plus `extra` parts on named bones.
GameObject* BuildBody(ModelKit& kit, GameObject* root, const BodySpec& body, const ColorMap& colors,
                      const std::vector<PartSpec>& extra) {
    // Height scales the vertical offsets, width the torso and the spacing of the limbs, limb the
    // thickness of arms and legs, head the skull. With height 1 the head bone ends up at 0.9 + 0.1
    // + 0.25 + 0.42 + 0.06 = 1.73 above the model node, and a foot at 0.9 - 0.08 - 0.4 - 0.36 =
    // 0.06, half the 0.12 thickness of a robot's foot box, so its sole rests at zero.
    const float h = body.height, w = body.width, l = body.limb, hd = body.head;
    const bool robot = body.style == "robot";
    // Parts are gathered per bone before anything is finished, so a bone with several parts, like
    // the head, still gets a single `Finish` call with everything merged.
    std::map<std::string, PartMeshes, std::less<>> meshes;
    // `at` and `rot` are relative to the bone, not the root, so a part follows its bone when a
    // clip turns it. The colour is a name that is looked up in `colors`.
    auto part = [&](const char* bone, const char* shape, Vec3 size, Vec3 at, const char* color,
                    Vec3 rot = {}) {
        meshes[bone].Add(PartSpec{bone, shape, size, at, rot, color}, colors);
    };

    // The skeleton is the same for both styles, and only the meshes hung on it differ. That lets
    // one set of clips, keyed by bone name, drive humans and robots alike.
    GameObject* model = kit.Node(Bones::kModel, root);
    GameObject* hips = kit.Node(Bones::kHips, model, {0, 0.9f * h, 0});
    GameObject* spine = kit.Node(Bones::kSpine, hips, {0, 0.1f * h, 0});
    GameObject* chest = kit.Node(Bones::kChest, spine, {0, 0.25f * h, 0});
    GameObject* neck = kit.Node(Bones::kNeck, chest, {0, 0.42f * h, 0});
    kit.Node(Bones::kHead, neck, {0, 0.06f * h, 0});
    // Bodies face +z, as the eyes show, so the negative z puts this anchor behind the chest.
    kit.Node(Bones::kBoneBack, chest, {0, 0.22f * h, -0.2f * w});
    // Side 0 is the left, at negative x; `s` mirrors every sideways offset, so both limbs come
    // from the same numbers.
    for (int side = 0; side < 2; ++side) {
        const float s = side == 0 ? -1.0f : 1.0f;
        const bool left = side == 0;
        // The shoulder lies just outside the torso: with width and limb 1 it is at 0.38, while a
        // human chest ends at 0.31. The upper arm is 0.2 thick, so it reaches in to 0.28 and
        // leaves no gap.
        GameObject* upper = kit.Node(left ? Bones::kArmUpperL : Bones::kArmUpperR, chest,
                                     {s * (0.31f * w + 0.07f * l), 0.36f * h, 0});
        GameObject* lower = kit.Node(left ? Bones::kArmLowerL : Bones::kArmLowerR, upper, {0, -0.34f * h, 0});
        kit.Node(left ? Bones::kHandL : Bones::kHandR, lower, {0, -0.3f * h, 0});
        GameObject* thigh =
            kit.Node(left ? Bones::kLegUpperL : Bones::kLegUpperR, hips, {s * 0.13f * w, -0.08f * h, 0});
        GameObject* shin = kit.Node(left ? Bones::kLegLowerL : Bones::kLegLowerR, thigh, {0, -0.4f * h, 0});
        kit.Node(left ? Bones::kFootL : Bones::kFootR, shin, {0, -0.36f * h, 0});

        const char* au = left ? Bones::kArmUpperL : Bones::kArmUpperR;
        const char* al = left ? Bones::kArmLowerL : Bones::kArmLowerR;
        const char* hand = left ? Bones::kHandL : Bones::kHandR;
        const char* lu = left ? Bones::kLegUpperL : Bones::kLegUpperR;
        const char* ll = left ? Bones::kLegLowerL : Bones::kLegLowerR;
        const char* foot = left ? Bones::kFootL : Bones::kFootR;
        if (robot) {
            part(au, "sphere", {0.22f * l, 0.22f * l, 0.22f * l}, {}, "dark");
            part(au, "cylinder", {0.16f * l, 0.3f * h, 0.16f * l}, {0, -0.17f * h, 0}, "skin");
            part(al, "cylinder", {0.15f * l, 0.3f * h, 0.15f * l}, {0, -0.15f * h, 0}, "hair");
            part(hand, "box", {0.16f * l, 0.14f * l, 0.14f * l}, {0, -0.06f, 0}, "dark");
            part(lu, "cylinder", {0.2f * l, 0.38f * h, 0.2f * l}, {0, -0.2f * h, 0}, "bottom");
            // Springs for shins: coils round a rod.
            part(ll, "cylinder", {0.06f, 0.36f * h, 0.06f}, {0, -0.18f * h, 0}, "dark");
            // With height 1 the coils sit at -0.05, -0.135, -0.22 and -0.305, all within the rod,
            // which runs from 0 down to -0.36. The spacing scales with height but the first offset
            // does not.
            for (int k = 0; k < 4; ++k)
                part(ll, "cylinder", {0.22f * l, 0.04f, 0.22f * l},
                     {0, -0.05f - 0.085f * h * static_cast<float>(k), 0}, "accent");
            part(foot, "box", {0.22f * l, 0.12f, 0.34f * l}, {0, 0, 0.05f}, "shoes");
        } else {
            // Human limb parts are longer than the bones they cover so that joints stay closed
            // when they bend. Here 0.38h centred at -0.16h runs from 0.03h above the shoulder to
            // 0.35h below it, just past the elbow at 0.34h.
            part(au, "capsule", {0.2f * l, 0.38f * h, 0.2f * l}, {0, -0.16f * h, 0}, "top");
            part(al, "capsule", {0.17f * l, 0.34f * h, 0.17f * l}, {0, -0.15f * h, 0}, "skin");
            part(hand, "roundedBox", {0.13f * l, 0.15f * l, 0.12f * l}, {0, -0.05f, 0}, "skin");
            part(lu, "capsule", {0.24f * l, 0.44f * h, 0.24f * l}, {0, -0.2f * h, 0}, "bottom");
            part(ll, "capsule", {0.21f * l, 0.4f * h, 0.21f * l}, {0, -0.18f * h, 0}, "bottom");
            part(foot, "roundedBox", {0.2f * l, 0.13f, 0.34f * l}, {0, 0, 0.06f}, "shoes");
        }
    }
    if (robot) {
        part(Bones::kHips, "box", {0.5f * w, 0.26f * h, 0.32f * w}, {}, "bottom");
        part(Bones::kSpine, "cylinder", {0.3f * w, 0.22f * h, 0.3f * w}, {0, 0.1f * h, 0}, "dark");
        part(Bones::kChest, "box", {0.66f * w, 0.5f * h, 0.4f * w}, {0, 0.2f * h, 0}, "top");
        part(Bones::kNeck, "cylinder", {0.14f, 0.12f * h, 0.14f}, {0, 0.02f, 0}, "dark");
        part(Bones::kHead, "box", {0.5f * hd, 0.46f * hd, 0.46f * hd}, {0, 0.24f * hd, 0}, "skin");
        // The eyes move with the head size but keep their own size. With head 1 the face ends at z
        // 0.23 and the eye is centred at 0.235, so it stands slightly proud instead of being
        // buried in the face.
        part(Bones::kHead, "box", {0.08f, 0.08f, 0.02f}, {-0.11f * hd, 0.28f * hd, 0.235f * hd}, "glow");
        part(Bones::kHead, "box", {0.08f, 0.08f, 0.02f}, {0.11f * hd, 0.28f * hd, 0.235f * hd}, "glow");
    } else {
        part(Bones::kHips, "roundedBox", {0.52f * w, 0.28f * h, 0.32f * w}, {}, "bottom");
        part(Bones::kSpine, "roundedBox", {0.5f * w, 0.3f * h, 0.3f * w}, {0, 0.12f * h, 0}, "top");
        part(Bones::kChest, "roundedBox", {0.62f * w, 0.46f * h, 0.36f * w}, {0, 0.2f * h, 0}, "top");
        part(Bones::kNeck, "cylinder", {0.18f * l, 0.14f * h, 0.18f * l}, {0, 0.02f, 0}, "skin");
        part(Bones::kHead, "roundedBox", {0.5f * hd, 0.52f * hd, 0.48f * hd}, {0, 0.26f * hd, 0}, "skin");
        part(Bones::kHead, "box", {0.07f, 0.09f, 0.02f}, {-0.11f * hd, 0.3f * hd, 0.245f * hd}, "dark");
        part(Bones::kHead, "box", {0.07f, 0.09f, 0.02f}, {0.11f * hd, 0.3f * hd, 0.245f * hd}, "dark");
        part(Bones::kHead, "box", {0.13f, 0.03f, 0.02f}, {0, 0.15f * hd, 0.245f * hd}, "dark");
        // The hair is 0.02 wider than the skull so their sides do not coincide and flicker. With
        // head 1 it spans 0.43 to 0.57 in height, closing over the skull's top at 0.52.
        part(Bones::kHead, "box", {0.5f * hd + 0.02f, 0.14f, 0.46f * hd}, {0, 0.5f * hd, -0.02f}, "hair");
    }
    // Added after the body but before finishing, so a character's own parts merge into the same
    // bone meshes as the body's.
    for (const PartSpec& p : extra) meshes[p.bone].Add(p, colors);

    // Only nodes that exist by now can receive a mesh. Parts on a bone name that is not found
    // under `root` are dropped without a report.
    for (auto& [bone, m] : meshes)
        if (GameObject* b = ModulesRecord::GetChildObject(root, bone)) kit.Finish(b, m.lit, m.glow);
    return model;
}

// Registers each clip on the component once, even when several fields of the set share it, because
// a name that already has a state is skipped. Names the library does not know are passed over
// silently.
void AddClips(engine::Animation* anim, const ClipSet& set, const char* autoClip) {
    const ClipLibrary& library = ClipLibrary::Get();
    for (const auto& [field, names] : set)
        for (const std::string& n : names)
            if (AnimClip c = library.Find(n); c && !anim->GetState(n)) anim->AddClip(c);
    // The default clip need not be listed in the set, so it is added separately under the same two
    // checks.
    if (AnimClip c = library.Find(autoClip); c && !anim->GetState(autoClip)) anim->AddClip(c);
    // The game says what a character plays (the menu, the page, the run); nothing starts by itself.
    anim->clip = autoClip;
    anim->playAutomatically = false;
}

//-----------------------------------------------------------------------------
// [SECTION] Runner
//-----------------------------------------------------------------------------

GameObject* BuildCharacter(ModelKit& kit, const CharacterSpec& entry, const CharacterCatalogue& catalogue,
                           GameObject* shadow) {
    GameObject* root = kit.Node(RunnerTemplateNames::Character(entry.id), nullptr);
    // Used when the catalogue has no body under this code: only the first field is given, and the
    // rest keep the defaults of `BodySpec`.
    const BodySpec fallback{entry.codeBody};
    const BodySpec* body = catalogue.FindBody(entry.codeBody);
    BuildBody(kit, root, body ? *body : fallback, entry.colors, entry.parts);
    // These two anchors hang from the root, not from the model node. Poses put their lift and
    // sideways lean on the model node, so the body can bob and sway while the board or bike mount
    // stays level. They are created after the body's meshes are finished, so a character's parts
    // cannot be placed on them.
    kit.Node(Bones::kBoneSkis, root, {0, 0.1f, 0});
    kit.Node(Bones::kBoneBike, root, {0, 0.45f, 0});

    const RunnerTuning& tuning = catalogue.runner;
    // The capsule lives on its own child, which the runner holds as `myCollider`, so it can be
    // changed without touching the root. Its centre is `colliderPointY` + `colliderCenterY` above
    // the root, so changing either value shifts it.
    GameObject* col = kit.Node("HeroCollider", root, {0, tuning.colliderPointY, 0});
    auto* capsule = col->AddComponent<engine::CapsuleCollider>();
    capsule->radius = tuning.colliderRadius;
    capsule->height = tuning.colliderHeight;
    capsule->center = {0, tuning.colliderCenterY, 0};
    // One probe serves two users, the runner's own ground check and the shadow; moving it affects
    // both.
    GameObject* probe = kit.Node("PointCheckRay", root, {0, tuning.probeHeight, 0});

    auto* body2 = root->AddComponent<engine::Rigidbody>();
    body2->interpolation = engine::RigidbodyInterpolation::interpolate;
    body2->sleepDelay = 0; // woken every frame by the runner anyway
    auto* anim = root->AddComponent<engine::Animation>();

    auto* hero = root->AddComponent<HeroController>();
    hero->idHero = entry.id;
    hero->codeBody = entry.codeBody;
    hero->costHero = entry.cost;
    hero->noteHero = entry.note;
    hero->aniHero = anim;
    hero->myCollider = col;
    hero->pointCheckRay = probe;
    // No list is passed for problems here, so a misspelt tuning name does not surface from the
    // build.
    ApplyRunnerTuning(*hero, tuning, nullptr);
    // A character whose clip set is not in the catalogue is still built, but its clip fields stay
    // unset and its animation component gets no clips, not even the idle one.
    if (auto it = catalogue.clipSets.find(entry.clips); it != catalogue.clipSets.end()) {
        ApplyClipSet(*hero, it->second, nullptr);
        // The previous call fills the runner's fields and this one registers the same clips on the
        // component that plays them; a clip needs both.
        AddClips(anim, it->second, "idleMenu");
    }

    auto* shadowFixed = root->AddComponent<ShadowFixed>();
    // Every character is given the same shadow object, so it has to exist before the first
    // character is built.
    shadowFixed->fakeShadow = shadow;
    shadowFixed->pointRaycast = probe;
    shadowFixed->colliderAllow = GameLayers::AllButHero();
    // Applied at the end, once the bones, collider and probe are all in place. The shadow's mask
    // above is the counterpart of this layer: it leaves the runner out, so the ray does not stop
    // at the runner's own capsule.
    ModulesRecord::SetLayer(root, GameLayers::kHero, true);
    return root;
}

//-----------------------------------------------------------------------------
// [SECTION] Chaser
//-----------------------------------------------------------------------------

GameObject* BuildChaser(ModelKit& kit, const CharacterCatalogue& catalogue) {
    // The chaser's body is held in its own spec, so there is no lookup by code and no fallback. It
    // gets no rigidbody or collider here, unlike a runner.
    const ChaserSpec& entry = catalogue.chaser;
    GameObject* root = kit.Node(RunnerTemplateNames::kChaser, nullptr);
    BuildBody(kit, root, entry.body, entry.colors, entry.parts);
    auto* anim = root->AddComponent<engine::Animation>();
    // This set only registers the clips for playback. The controller's fields below are filled
    // separately by the same names, so a new or renamed clip must be changed in both places.
    ClipSet set{{"run", {"guardRun"}},   {"jump", {"guardJump"}},     {"fall", {"guardFall"}},
                {"stun", {"guardStun"}}, {"attack", {"guardAttack"}}, {"idle", {"guardIdle"}}};
    AddClips(anim, set, "guardIdle");
    auto* enemy = root->AddComponent<EnemyController>();
    const ClipLibrary& library = ClipLibrary::Get();
    enemy->aniEnemy = anim;
    enemy->aniRun = library.Find("guardRun");
    enemy->aniJump = library.Find("guardJump");
    enemy->aniFall = library.Find("guardFall");
    enemy->aniStan = library.Find("guardStun");
    enemy->aniAttack = library.Find("guardAttack");
    enemy->aniIdleStart = library.Find("guardIdle");
    enemy->pointZNear = entry.pointZNear;
    enemy->pointZFar = entry.pointZFar;
    enemy->pointX = entry.pointX;
    enemy->timeDelayFollow = entry.timeDelayFollow;
    enemy->speedMoveNearFar = entry.speedMoveNearFar;
    enemy->numEditSpeed = entry.numEditSpeed;
    return root;
}

} // namespace

//-----------------------------------------------------------------------------
// [SECTION] Catalogue
//-----------------------------------------------------------------------------

RunnerTemplates FindRunnerTemplates(engine::Engine& engine, const CharacterCatalogue& catalogue) {
    RunnerTemplates out;
    engine::Scene& store = engine.templateStore();
    // Templates that are not in the store are left out rather than held as null. If the second of
    // three is absent, the list holds the first and third, so an index matches the catalogue only
    // when all were found.
    for (const CharacterSpec& c : catalogue.characters)
        if (GameObject* t = store.FindAny(RunnerTemplateNames::Character(c.id))) out.characters.push_back(t);
    for (const BoardSpec& b : catalogue.boards)
        if (GameObject* t = store.FindAny(RunnerTemplateNames::Board(b.id))) out.boards.push_back(t);
    out.chaser = store.FindAny(RunnerTemplateNames::kChaser);
    out.policeCar = store.FindAny(RunnerTemplateNames::kPoliceCar);
    out.shoeLeft = store.FindAny(RunnerTemplateNames::kShoeLeft);
    out.shoeRight = store.FindAny(RunnerTemplateNames::kShoeRight);
    out.magnet = store.FindAny(RunnerTemplateNames::kMagnet);
    out.rocket = store.FindAny(RunnerTemplateNames::kRocket);
    out.cable = store.FindAny(RunnerTemplateNames::kCable);
    out.fakeShadow = store.FindAny(RunnerTemplateNames::kFakeShadow);
    return out;
}

RunnerTemplates BuildRunnerTemplates(engine::Engine& engine, const CharacterCatalogue& catalogue) {
    RunnerTemplates found = FindRunnerTemplates(engine, catalogue);
    // The chaser stands for the whole set: if it is in the store, everything is taken as built. A
    // later call with a larger catalogue therefore builds nothing new and returns only what the
    // store already has.
    if (found.chaser) return found;
    ModelKit kit(engine);
    RunnerTemplates out;
    // The shadow comes first because every character below stores a pointer to it.
    out.fakeShadow = props::BuildFakeShadow(kit);
    // Built and appended in catalogue order, which is also the order `FindRunnerTemplates`
    // returns, so first and later calls give the same lists.
    for (const CharacterSpec& c : catalogue.characters)
        out.characters.push_back(BuildCharacter(kit, c, catalogue, out.fakeShadow));
    for (const BoardSpec& b : catalogue.boards) out.boards.push_back(props::BuildBoard(kit, b, catalogue));
    props::BuildWornModels(kit, catalogue, out);
    out.chaser = BuildChaser(kit, catalogue);
    out.policeCar = props::BuildPoliceCar(kit, catalogue);
    return out;
}

} // namespace game
