// The run's transitions as the run-flow owner announces them, and what a listener registers.
#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace engine {
class Component;
}

namespace game {

/// One step of a run. Each names the moment, not the value `Modules.statusGame` takes: a crash and
/// the game over both leave it at `over`, a pause and a resume leave it unchanged.
enum class RunTransition : uint8_t {
    menu,     ///< the menu reset has put the shared state back (status `menu`)
    start,    ///< the intro walk begins after the tap to play (status `start`)
    play,     ///< the runner runs: the end of the intro walk, or back from a balloon or the bonus road
    crash,    ///< a fatal crash or a fall out of the world (status `over`)
    saveMe,   ///< the save-me offer opens (status stays `over`)
    revive,   ///< the run goes on after a save-me (status `play`)
    over,     ///< the run has ended: its coins and best are saved (status `over`)
    pause,    ///< time stops for the pause dialog (status unchanged)
    resume,   ///< time runs again after the countdown (status unchanged)
    bonus,    ///< the runner enters or leaves the bonus road (status `bonusEffect`)
    flyScene, ///< the runner boards a balloon (status `flyScene`)
    stop,     ///< a multiplayer race has ended (status `stop`)
};

/// A registered listener: a component and the operation of it that hears every transition. It
/// drops out by itself when the component is destroyed.
struct RunListener {
    engine::Ref<engine::Component> owner;
    void (*hear)(engine::Component&, RunTransition) = nullptr;
};

/// The transition's name as logs and tests print it ("crash", "saveMe" …).
const char* RunTransitionName(RunTransition transition);

} // namespace game
