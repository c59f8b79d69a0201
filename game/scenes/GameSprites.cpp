// The shared sprite atlas: read from what the build painted, once, not painted for every scene.
#include "game/scenes/GameSprites.h"

#include <memory>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/platform/Assets.h"
#include "engine/ui/SpriteFactory.h"

namespace game {

namespace {

class SpriteAtlas : public engine::Behaviour<SpriteAtlas> {
public:
    std::shared_ptr<const engine::SpriteFactory> sprites;
};

} // namespace

const engine::SpriteFactory& GameSprites() {
    engine::Engine& engine = engine::Engine::Current();
    if (const SpriteAtlas* atlas = engine.FindObjectOfType<SpriteAtlas>(true); atlas && atlas->sprites)
        return *atlas->sprites;
    engine::GameObject* holder = engine.CreateObject("SpriteAtlas");
    engine.DontDestroyOnLoad(holder);
    auto* atlas = holder->AddComponent<SpriteAtlas>();
    // The build paints the atlas once (tools/sprites); painting it here is for a tree without it.
    if (std::optional<engine::SpriteFactory> baked =
            engine::SpriteFactory::Load(engine::AssetPath("sprites")))
        atlas->sprites = std::make_shared<const engine::SpriteFactory>(std::move(*baked));
    else
        atlas->sprites = std::make_shared<const engine::SpriteFactory>();
    return *atlas->sprites;
}

} // namespace game
