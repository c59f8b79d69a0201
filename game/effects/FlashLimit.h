// No effect may flash more than three times a second: faster flashing can bring on seizures in
// players with photosensitive epilepsy. An effect blinks by switching objects on and off in an
// animation clip; a flash is an object coming on. This measures a clip's rate so every effect of
// the game can be held to the limit.
#pragma once

namespace engine {
class AnimationClip;
}

namespace game {

inline constexpr float kMaxFlashesPerSecond = 3.0f;

/// How often objects come on while `clip` plays at `speed`, per second, all its objects together
/// (two lamps taking turns are one flashing light to the eye). Counts the wrap of a looping clip
/// (its last key to its first) too; a clip that plays once counts its flashes over its length.
float FlashesPerSecond(const engine::AnimationClip& clip, float speed = 1.0f);

} // namespace game
