// The flash rate of a clip.
#include "game/effects/FlashLimit.h"

#include <cmath>

#include "engine/anim/AnimationClip.h"

namespace game {

float FlashesPerSecond(const engine::AnimationClip& clip, float speed) {
    const float length = clip.length();
    // An empty clip has no rate, and its length would be the divisor below.
    if (length <= 0) return 0;
    const bool loops = clip.wrapMode == engine::WrapMode::loop || clip.wrapMode == engine::WrapMode::pingPong;
    int ons = 0;
    for (const engine::AnimationClip::Curve& curve : clip.curves()) {
        if (curve.channel != engine::AnimationClip::Channel::active || curve.keys.empty()) continue;
        for (size_t i = 1; i < curve.keys.size(); ++i)
            if (curve.keys[i - 1].value[0] < 0.5f && curve.keys[i].value[0] >= 0.5f) ++ons;
        // Keys on, off in a loop have no rise between them; their one flash comes from this wrap.
        if (loops && curve.keys.back().value[0] < 0.5f && curve.keys.front().value[0] >= 0.5f) ++ons;
    }
    // Two flashes in a 0.5 second clip at speed 1 give 4 per second; reversed playback counts
    // alike.
    return static_cast<float>(ons) * std::fabs(speed) / length;
}

} // namespace game
