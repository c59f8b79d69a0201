// The cloud panorama cache, on an object that survives scene loads.
#include "game/world/SkyClouds.h"

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/ProceduralTextures.h"
#include "game/state/Modules.h"
#include "game/world/TrackLook.h"

namespace game {

namespace {

// Keeps painted cloud panoramas in a list, each beside the options it was painted from, on a
// component whose object is marked to outlive scene loads. SkyClouds derives the options from look
// and seed, searches that list and paints only on a miss. PrepareSkyClouds::Update fills the same
// list early, one request a frame, so a later request with equal options gets the kept texture.
struct Painted {
    engine::ProceduralTextures::CloudOptions options;
    engine::TextureRef texture;
};

// Exact equality is the cache key. An option that alters the picture has to be compared here, or
// two different skies would share the texture painted first.
bool Same(const engine::ProceduralTextures::CloudOptions& a,
          const engine::ProceduralTextures::CloudOptions& b) {
    return a.width == b.width && a.height == b.height && a.seed == b.seed && a.coverage == b.coverage &&
           a.top == b.top && a.light == b.light && a.shade == b.shade;
}

class SkyCloudCache : public engine::Behaviour<SkyCloudCache> {
public:
    std::shared_ptr<std::vector<Painted>> painted = std::make_shared<std::vector<Painted>>();
};

} // namespace

engine::TextureRef SkyClouds(const LookSpec& look, uint64_t seed) {
    const engine::ProceduralTextures::CloudOptions options = TrackLook::CloudOptionsFor(look, seed);
    engine::Engine& engine = engine::Engine::Current();
    SkyCloudCache* cache = engine.FindObjectOfType<SkyCloudCache>(true);
    if (!cache) {
        engine::GameObject* holder = engine.CreateObject("SkyClouds");
        engine.DontDestroyOnLoad(holder);
        cache = holder->AddComponent<SkyCloudCache>();
    }
    for (const Painted& p : *cache->painted)
        if (Same(p.options, options)) return p.texture;
    cache->painted->push_back({options, engine::ProceduralTextures::CloudPanorama(options)});
    return cache->painted->back().texture;
}

void PrepareSkyClouds::Update() {
    if (++frames_ < 2) return;
    if (frames_ == 2) {
        // The main scene is built in the first scene's look, and its menu shows the scene where
        // the last run ended; the others are painted when a run reaches them.
        const TrackCatalogue content = LoadTrackScenes();
        for (int index : {0, Modules.indexTypeTerrain}) {
            if (index < 0 || index >= static_cast<int>(content.scenes.size())) continue;
            if (!scenes_.empty() && scenes_.front() == index) continue;
            const LookSpec* look = content.FindLook(content.scenes[static_cast<size_t>(index)].look);
            scenes_.push_back(index);
            // A missing look still adds a default entry, because next_ indexes scenes_ and looks_
            // together.
            looks_.push_back(look ? *look : LookSpec{});
        }
    }
    // With two scenes queued, frames 2 and 3 paint and frame 4 ends here.
    if (next_ >= looks_.size()) {
        SetEnabled(false);
        return;
    }
    SkyClouds(looks_[next_], TrackLook::CloudSeed(scenes_[next_]));
    ++next_;
}

} // namespace game
