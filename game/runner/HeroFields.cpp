// The registration tables of the runner's named fields: its tuning values and its clip
// references, as the character catalogue names them.
#include <string_view>

#include "engine/anim/Animation.h"

#include "game/runner/CharacterClips.h"
#include "game/runner/CharacterModels.h"
#include "game/runner/HeroController.h"

namespace game {

namespace {

// Lets data set the runner's tuning values and clips by name, through tables that pair each name
// with a pointer to a HeroController member. ApplyRunnerTuning and ApplyClipSet look names up
// there, report unknown ones and carry on with the rest. PrepareHeroClips walks the same clip
// table to load the player, so it has to run after ApplyClipSet to see the clips that call
// assigned. A new field can be set from data only once it has a row here.
struct FloatField {
    std::string_view name;
    float HeroController::*field;
};
// Names are matched exactly, including case.
constexpr FloatField kTuning[] = {
    {"numSpeedAni", &HeroController::numSpeedAni},
    {"numSpeedAct", &HeroController::numSpeedAct},
    {"moveLeftRight", &HeroController::moveLeftRight},
    {"speedMoveLeftRight", &HeroController::speedMoveLeftRight},
    {"speedMoveBack", &HeroController::speedMoveBack},
    {"jumpNormalHeight", &HeroController::jumpNormalHeight},
    {"speedJumpNormal", &HeroController::speedJumpNormal},
    {"jumpPowerHeight", &HeroController::jumpPowerHeight},
    {"speedJumpPower", &HeroController::speedJumpPower},
    {"jumpRocketHeight", &HeroController::jumpRocketHeight},
    {"speedJumpRocket", &HeroController::speedJumpRocket},
    {"jumpJumperHeight", &HeroController::jumpJumperHeight},
    {"speedJumpJumper", &HeroController::speedJumpJumper},
    {"jumpCableHeight", &HeroController::jumpCableHeight},
    {"speedJumpCable", &HeroController::speedJumpCable},
    {"jumpBonusHeight", &HeroController::jumpBonusHeight},
    {"speedJumpBonus", &HeroController::speedJumpBonus},
    {"balloonHeight", &HeroController::balloonHeight},
    {"speedBalloonFly", &HeroController::speedBalloonFly},
    {"timeFallJumper", &HeroController::timeFallJumper},
    {"timeFallPower", &HeroController::timeFallPower},
    {"timeFallNormal", &HeroController::timeFallNormal},
    {"timeFlying", &HeroController::timeFlying},
};

// Exactly one of the two pointers must be set. The code below tests single and otherwise uses list
// without a check, so a row with neither would break it.
struct ClipField {
    std::string_view name;
    AnimClip HeroController::*single = nullptr;
    AnimClipList HeroController::*list = nullptr;
};
// The name is made from the member itself, so the two cannot drift apart when a field is renamed;
// the name expected in the data changes with it.
#define CLIP(n)                                                                                              \
    { #n, &HeroController::n, nullptr }
// For fields that hold several clips. Using the wrong macro for a field does not compile, because
// the member pointer types differ.
#define CLIPS(n)                                                                                             \
    { #n, nullptr, &HeroController::n }
// The order of the rows is the order in which names are listed and clips are prepared.
const ClipField kClips[] = {
    CLIP(aniRunNormal),
    CLIP(aniRunMagnet),
    CLIP(aniRunSkis),
    CLIP(aniRunSkisMagnet),
    CLIP(aniRunRocket),
    CLIP(aniRunRocketMagnet),
    CLIP(aniRunJumper),
    CLIP(aniRunCable),
    CLIP(aniRunCableMagnet),
    CLIP(aniRunBonus),
    CLIP(aniLeftNormal),
    CLIP(aniRightNormal),
    CLIP(aniLeftMagnet),
    CLIP(aniRightMagnet),
    CLIP(aniLeftRocket),
    CLIP(aniRightRocket),
    CLIP(aniLeftRocketMagnet),
    CLIP(aniRightRocketMagnet),
    CLIP(aniLeftSkis),
    CLIP(aniRightSkis),
    CLIP(aniLeftSkisMagnet),
    CLIP(aniRightSkisMagnet),
    CLIP(aniLeftSkisWall),
    CLIP(aniRightSkisWall),
    CLIP(aniLeftSkisWallMagnet),
    CLIP(aniRightSkisWallMagnet),
    CLIP(aniFallNormal),
    CLIP(aniFallMagnet),
    CLIP(aniFallSkis),
    CLIP(aniFallSkisMagnet),
    CLIP(aniFallRocket),
    CLIP(aniFallJumper),
    CLIP(aniFallCable),
    CLIP(aniDieFront),
    CLIP(aniDieBack),
    CLIP(aniDieBackScene),
    CLIP(aniDieCatch),
    CLIP(aniMoveUp),
    CLIP(aniMoveDown),
    CLIP(aniDriver),
    CLIP(aniIdleMenu),
    CLIP(aniActionMenu),
    CLIP(aniOhNoMenu),
    CLIP(aniSideLeft),
    CLIP(aniSideRight),
    CLIP(aniCallSkis),
    CLIPS(aniJumpNormal),
    CLIPS(aniJumpMagnet),
    CLIPS(aniJumpSkis),
    CLIPS(aniJumpSkisMagnet),
    CLIPS(aniJumpPower),
    CLIPS(aniJumpMagnetPower),
    CLIPS(aniJumpSkisPower),
    CLIPS(aniJumpSkisMagnetPower),
    CLIPS(aniDownNormal),
    CLIPS(aniDownMagnet),
    CLIPS(aniDownSkis),
    CLIPS(aniDownSkisMagnet),
    CLIPS(aniLeftCable),
    CLIPS(aniRightCable),
    CLIPS(aniLeftCableMagnet),
    CLIPS(aniRightCableMagnet),
};
#undef CLIP
#undef CLIPS

} // namespace

// The views point at string literals, so they stay valid after the returned vector is gone.
std::vector<std::string_view> HeroClipFieldNames() {
    std::vector<std::string_view> out;
    for (const ClipField& f : kClips) out.push_back(f.name);
    return out;
}

// Registers every clip the runner refers to with its animation player and runs each one briefly.
// Without a player it does nothing.
void PrepareHeroClips(HeroController& hero) {
    engine::Animation* player = hero.aniHero.Get();
    if (!player) return;
    auto prepare = [player](const AnimClip& clip) {
        // A field that was never filled, or whose clip was not found, is empty and is passed over.
        if (!clip) return;
        // Several fields may share a clip; looking for the state first adds it only once.
        if (!player->GetState(clip->name)) player->AddClip(clip);
        if (player->Play(clip->name)) player->Sample();
    };
    for (const ClipField& f : kClips) {
        if (f.single)
            prepare(hero.*(f.single));
        else
            for (const AnimClip& c : hero.*(f.list)) prepare(c);
    }
    // The clips were played one after another within this call, so the last one must be stopped
    // before the runner is used.
    player->Stop();
}

// Writes the listed values straight into the runner, without a range check; fields the tuning does
// not name keep what they had. problems may be null, and unknown names are then skipped silently.
void ApplyRunnerTuning(HeroController& hero, const RunnerTuning& tuning, std::vector<std::string>* problems) {
    for (const auto& [name, value] : tuning.fields) {
        bool found = false;
        for (const FloatField& f : kTuning)
            if (f.name == name) {
                hero.*(f.field) = value;
                found = true;
            }
        if (!found && problems) problems->push_back("runner: unknown tuning field \"" + name + "\"");
    }
}

// Replaces the clips of each field the set names and leaves the others alone. As with the tuning,
// problems may be null.
void ApplyClipSet(HeroController& hero, const ClipSet& clips, std::vector<std::string>* problems) {
    const ClipLibrary& library = ClipLibrary::Get();
    for (const auto& [name, clipNames] : clips) {
        const ClipField* field = nullptr;
        for (const ClipField& f : kClips)
            if (f.name == name) field = &f;
        if (!field) {
            if (problems) problems->push_back("clip set: unknown clip field \"" + name + "\"");
            continue;
        }
        // Gathers only the clips the library knows. Given two names of which one is missing, it
        // ends with one clip and one reported problem.
        AnimClipList found;
        for (const std::string& clipName : clipNames) {
            if (AnimClip c = library.Find(clipName))
                found.push_back(std::move(c));
            else if (problems)
                problems->push_back("clip set: " + name + " names no clip \"" + clipName + "\"");
        }
        if (field->single) {
            // Too many clips is reported but not fatal: the first one found is used. If none was
            // found the field becomes null, so a wrong name clears the earlier clip instead of
            // keeping it.
            if (found.size() > 1 && problems) problems->push_back("clip set: " + name + " takes one clip");
            hero.*(field->single) = found.empty() ? nullptr : found.front();
        } else {
            // The whole list is replaced, not added to, and it becomes empty when no name was
            // found.
            hero.*(field->list) = std::move(found);
        }
    }
}

} // namespace game
