// The self-destroying effect.
#include "game/effects/DestroyParticle.h"

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "game/state/Modules.h"

namespace game {

void DestroyParticle::OnEnable() {
    if (enabledOnce_) return;
    enabledOnce_ = true;
    if (!listSound.empty())
        sound =
            listSound[static_cast<size_t>(engine::GetRandom().Range(0, static_cast<int>(listSound.size())))];
    // Coin effects climb in pitch as the coins themselves do.
    if (sound) Modules.PlayAudioClipFree(sound, sound->name == "EatCoin");
    if (timeMore < 0) return;
    float lifetime = timeMore;
    if (const auto* particles = gameObject()->GetComponent<engine::ParticleSystem>())
        lifetime += particles->duration;
    engine::Destroy(gameObject(), lifetime);
}

} // namespace game
