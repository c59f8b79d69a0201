// Builds the templates of the runner's world from the character catalogue: the 7 characters on
// their named bone hierarchy, the 10 hoverboards, the models worn for power-ups, the chaser, the
// police car and the runner's shadow. Meshes are the renderer's primitives, vertex-coloured,
// merged per bone.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/runner/CharacterCatalogue.h"

namespace engine {
class Engine;
class GameObject;
} // namespace engine

namespace game {

class HeroController;

/// The templates, in catalogue order. All live in the engine's template store.
struct RunnerTemplates {
    std::vector<engine::GameObject*> characters;
    std::vector<engine::GameObject*> boards;
    engine::GameObject* chaser = nullptr;
    engine::GameObject* policeCar = nullptr;
    engine::GameObject* shoeLeft = nullptr;
    engine::GameObject* shoeRight = nullptr;
    engine::GameObject* magnet = nullptr;
    engine::GameObject* rocket = nullptr;
    engine::GameObject* cable = nullptr;
    engine::GameObject* fakeShadow = nullptr;
};

/// Template names in the template store (the main scene finds them by these).
namespace RunnerTemplateNames {
inline constexpr const char* kChaser = "EnemyLeft";
inline constexpr const char* kPoliceCar = "PoliceCar";
inline constexpr const char* kShoeLeft = "ShoeLeft";
inline constexpr const char* kShoeRight = "ShoeRight";
inline constexpr const char* kMagnet = "Magnet";
inline constexpr const char* kRocket = "Rocket";
inline constexpr const char* kCable = "Cable";
inline constexpr const char* kFakeShadow = "FakeShadow";
/// "Hero" + id and "Skis" + id.
std::string Character(std::string_view id);
std::string Board(std::string_view id);
} // namespace RunnerTemplateNames

/// Builds every template once per engine; a second call returns the ones already built.
RunnerTemplates BuildRunnerTemplates(engine::Engine& engine, const CharacterCatalogue& catalogue);
/// The templates already built on `engine` (empty lists when none are).
RunnerTemplates FindRunnerTemplates(engine::Engine& engine, const CharacterCatalogue& catalogue);

/// Sets the runner tuning fields by name; unknown names are reported into `problems`.
void ApplyRunnerTuning(HeroController& hero, const RunnerTuning& tuning, std::vector<std::string>* problems);
/// Sets the clip fields of a clip set from the clip library; unknown fields or clips are reported.
void ApplyClipSet(HeroController& hero, const ClipSet& clips, std::vector<std::string>* problems);
/// The names of every clip field of the runner (what a complete clip set names).
std::vector<std::string_view> HeroClipFieldNames();
/// Binds every clip of `hero` to its bones now, so that no clip's first play in a run builds its
/// binding (a steady frame allocates nothing). Leaves nothing playing.
void PrepareHeroClips(HeroController& hero);

} // namespace game
