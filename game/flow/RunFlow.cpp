// The run-flow owner: the status each transition stands for, and the announcement to listeners.
#include "game/flow/RunFlow.h"

#include <algorithm>

namespace game {

// The switch has no default, so a compiler that checks enum switches can report a transition left
// without a name. The "?" is reached only by a value outside the listed ones.
const char* RunTransitionName(RunTransition transition) {
    switch (transition) {
    case RunTransition::menu:
        return "menu";
    case RunTransition::start:
        return "start";
    case RunTransition::play:
        return "play";
    case RunTransition::crash:
        return "crash";
    case RunTransition::saveMe:
        return "saveMe";
    case RunTransition::revive:
        return "revive";
    case RunTransition::over:
        return "over";
    case RunTransition::pause:
        return "pause";
    case RunTransition::resume:
        return "resume";
    case RunTransition::bonus:
        return "bonus";
    case RunTransition::flyScene:
        return "flyScene";
    case RunTransition::stop:
        return "stop";
    }
    return "?";
}

// Several transitions share a status: `crash` and `over` both give `over`, `play` and `revive`
// both give `play`. A listener that must tell them apart has to use the transition it is handed,
// not the status.
StatusGame RunFlow::StatusAfter(RunTransition transition, StatusGame current) {
    switch (transition) {
    case RunTransition::menu:
        return StatusGame::menu;
    case RunTransition::start:
        return StatusGame::start;
    case RunTransition::play:
    case RunTransition::revive:
        return StatusGame::play;
    case RunTransition::crash:
    case RunTransition::over:
        return StatusGame::over;
    case RunTransition::bonus:
        return StatusGame::bonusEffect;
    case RunTransition::flyScene:
        return StatusGame::flyScene;
    case RunTransition::stop:
        return StatusGame::stop;
    // Spelled out rather than left to a default, so that a new transition needs a decision about
    // its status.
    case RunTransition::saveMe:
    case RunTransition::pause:
    case RunTransition::resume:
        break;
    }
    return current;
}

// If a listener enters `saveMe` while `crash` is being announced, the queue holds both, the inner
// call returns, and the outer loop announces `saveMe` after `crash`. The status changes at once,
// so listeners later in the list may already see the status of the newer transition while they
// hear the older one.
void RunFlow::Enter(RunTransition transition) {
    Modules.statusGame = StatusAfter(transition, Modules.statusGame);
    Modules.runTransitionsDue.push_back(transition);
    // A transition entered while one is being announced waits its turn, so every listener hears
    // the same order.
    if (Modules.runTransitionsDue.size() > 1) return;
    std::vector<RunListener>& listeners = Modules.runListeners;
    // Heard transitions stay in the queue until the end: a queue that is not empty is what tells a
    // nested call that an announcement is running. The size is read again on each pass because the
    // queue can grow.
    for (size_t done = 0; done < Modules.runTransitionsDue.size(); ++done) {
        const RunTransition now = Modules.runTransitionsDue[done];
        // By index: a listener may register another while it hears.
        for (size_t i = 0; i < listeners.size(); ++i) {
            // Copied, because a listener that registers another can make the vector reallocate,
            // which would leave a reference dangling.
            const RunListener listener = listeners[i];
            // A destroyed component's reference is empty, so its entry is passed over here and
            // dropped after the loop.
            if (engine::Component* c = listener.owner.Get()) listener.hear(*c, now);
        }
    }
    Modules.runTransitionsDue.clear();
    std::erase_if(listeners, [](const RunListener& l) { return !l.owner; });
}

// A registration is the pair of component and function, so one component may register two
// different members. A null listener is ignored.
void RunFlow::Add(engine::Component* listener, void (*hear)(engine::Component&, RunTransition)) {
    if (!listener) return;
    std::vector<RunListener>& listeners = Modules.runListeners;
    std::erase_if(listeners, [](const RunListener& l) { return !l.owner; });
    const bool known = std::any_of(listeners.begin(), listeners.end(), [&](const RunListener& l) {
        return l.owner.Get() == listener && l.hear == hear;
    });
    // Added at the end, which keeps the order of hearing the order of registration.
    if (!known) listeners.push_back({listener, hear});
}

// Drops entries of destroyed components along with those of `listener`.
void RunFlow::Unlisten(const engine::Component* listener) {
    std::erase_if(Modules.runListeners,
                  [&](const RunListener& l) { return !l.owner || l.owner.Get() == listener; });
}

// Counts registrations, so a component listening with two members counts twice.
int RunFlow::ListenerCount() {
    return static_cast<int>(std::count_if(Modules.runListeners.begin(), Modules.runListeners.end(),
                                          [](const RunListener& l) { return static_cast<bool>(l.owner); }));
}

} // namespace game
