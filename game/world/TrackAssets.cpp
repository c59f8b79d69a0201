// Shared materials, meshes and the horn of the track.
#include "game/world/TrackAssets.h"

#include <memory>

#include "engine/audio/SoundBank.h"

namespace game {

// Builds the shared track resources on first request and hands out the stored copy afterwards.
// Materials are kept by look name, so two looks with the same name share one set; the returned
// reference stays valid as more looks are added, because map entries do not move.
const LookMaterials& TrackAssets::Materials(const LookSpec& look) {
    auto it = materials_.find(look.name);
    if (it != materials_.end()) return it->second;
    LookMaterials m;
    m.lit = std::make_shared<engine::Material>(engine::Color::White(), engine::ShaderKind::lit);
    m.lit->name = look.name + "/lit";
    m.glow = std::make_shared<engine::Material>(engine::Color::White(), engine::ShaderKind::unlit);
    m.glow->name = look.name + "/glow";
    auto lamp = [&](engine::Color c, const char* name) {
        auto mat = std::make_shared<engine::Material>(c, engine::ShaderKind::unlit);
        // The lamp's colour comes from the material alone, not from the mesh.
        mat->vertexColors = false;
        mat->name = look.name + "/" + name;
        return mat;
    };
    m.lightRed = lamp({1.0f, 0.18f, 0.15f}, "lightRed");
    m.lightGreen = lamp({0.25f, 1.0f, 0.35f}, "lightGreen");
    m.lightYellow = lamp({1.0f, 0.82f, 0.20f}, "lightYellow");
    m.headlight = lamp({1.0f, 0.97f, 0.80f}, "headlight");
    return materials_.emplace(look.name, std::move(m)).first->second;
}

const engine::AudioClipRef& TrackAssets::Horn() {
    if (!hornLoaded_) {
        // Set before the lookup, so a sound set without a horn is not loaded again on each call.
        hornLoaded_ = true;
        horn_ = engine::SoundBank::Load().Get("audioHorn");
    }
    return horn_;
}

} // namespace game
