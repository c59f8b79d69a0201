// Applying a scene's look.
#include "game/world/TrackLook.h"

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/ProceduralTextures.h"
#include "engine/render/RenderWorld.h"
#include "game/world/ChangeHeightFog.h"
#include "game/world/MeshKit.h"
#include "game/world/SkyClouds.h"
#include "game/world/TerrainController.h"

namespace game {

// Copies one scene's look into the render settings, sky material, sun and height fog, skipping
// whichever of these is absent. LateUpdate follows the track controller's scene index and calls
// Apply when it differs from applied_, so an unchanged scene costs one comparison per frame. An
// index out of range returns before applied_ is set, leaving the current look in place.
void TrackLook::Apply(int index) {
    if (index < 0 || index >= static_cast<int>(looks.size())) return;
    applied_ = index;
    const LookSpec& look = looks[index];
    if (engine::RenderWorld* world = engine::RenderWorld::Find()) {
        engine::RenderSettings& s = world->settings();
        s.fogColor = look.fog;
        s.ambientLight = look.ambient;
        s.ambientGroundLight = look.ambientGround;
    }
    if (sky) {
        sky->color = look.sky;
        // Grows the cache to one slot per look, so the index below is valid; a filled slot is
        // reused when the scene returns.
        if (clouds.size() < looks.size()) clouds.resize(looks.size());
        if (!clouds[index]) clouds[index] = SkyClouds(look, CloudSeed(index));
        sky->texture = clouds[index];
    }
    if (engine::Light* light = sun.Get()) {
        light->color = look.sun;
        light->transform().SetEulerAngles({look.sunAngles.x, look.sunAngles.y, 0});
    }
    if (ChangeHeightFog* fog = heightFog.Get()) {
        // The far city is a haze of the scene's own buildings against its horizon.
        const engine::Color city = Mix(look.buildings.front(), look.fog, 0.55f);
        fog->colorOrigin = {city.r, city.g, city.b, 1};
        // Keeps the material's own alpha and replaces just its colour.
        if (fog->matBGFakeCity)
            fog->matBGFakeCity->color = {city.r, city.g, city.b, fog->matBGFakeCity->color.a};
    }
}

engine::ProceduralTextures::CloudOptions TrackLook::CloudOptionsFor(const LookSpec& look, uint64_t seed) {
    engine::ProceduralTextures::CloudOptions o;
    o.width = 512;
    o.height = 128;
    o.seed = seed;
    // Brightness is the plain sum of the channels: the default sky gives 0.35 + 0.62 + 0.95 =
    // 1.92, which is day.
    const bool night = look.sky.r + look.sky.g + look.sky.b < 0.6f;
    o.coverage = night ? 0.25f : 0.45f;
    o.light =
        night ? Mix(look.fog, engine::Color::White(), 0.25f) : Mix(engine::Color::White(), look.sun, 0.35f);
    o.shade = night ? Shade(look.fog, 0.8f) : Mix(look.fog, look.sky, 0.35f);
    return o;
}

void TrackLook::LateUpdate() {
    const TerrainController* t = track.Get();
    if (t && t->indexScenesNow != applied_) Apply(t->indexScenesNow);
}

} // namespace game
