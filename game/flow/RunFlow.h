// The run-flow owner: every change of `Modules.statusGame` goes through `RunFlow::Enter`, which sets
// the status the transition stands for and then tells every registered listener, in the order they
// registered. A feature that cares about the run (missions, save-me, result pages, pause, ads)
// registers once, in its own `Awake`, with one line:
//
//     RunFlow::Listen<&MissionsPanel::OnRunTransition>(this);
//
// and hears `menu`, `start`, `play`, `crash`, `saveMe`, `revive`, `over`, `pause`, `resume`,
// `bonus`, `flyScene` and `stop` from then on, until it is destroyed. A listener may itself enter a
// transition: the status changes at once, and the new transition is announced when every listener
// has heard the current one, so all listeners hear the same transitions in the same order.
#pragma once

#include <type_traits>

#include "engine/core/Component.h"
#include "game/state/Modules.h"
#include "game/state/RunTransition.h"
#include "game/state/StatusGame.h"

namespace game {

class RunFlow {
public:
    /// Enters `transition`: `Modules.statusGame` takes its status (pause, resume and save-me keep
    /// the current one), then every listener hears it.
    static void Enter(RunTransition transition);

    /// The status a transition leaves the game in, or `current` when it keeps the status.
    static StatusGame StatusAfter(RunTransition transition, StatusGame current);

    /// Registers `listener`'s member `M` (taking a `RunTransition`) for every later transition.
    /// Registering the same component and member twice keeps one registration.
    template <auto M, class C>
    static void Listen(C* listener) {
        static_assert(std::is_base_of_v<engine::Component, C>, "run listeners are components");
        Add(listener, [](engine::Component& c, RunTransition t) { (static_cast<C&>(c).*M)(t); });
    }

    /// Removes every registration of `listener` (also done by itself when it is destroyed).
    static void Unlisten(const engine::Component* listener);

    /// Number of listeners still alive (tests).
    static int ListenerCount();

private:
    static void Add(engine::Component* listener, void (*hear)(engine::Component&, RunTransition));
};

} // namespace game
