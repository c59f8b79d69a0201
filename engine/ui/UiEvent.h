// A user-interface event (a click, a new slider value): code listeners and bindings to named
// operations of components. Bindings are part of the scene: copies made with Instantiate keep
// them, pointed at the copied components where the target lies inside the copied tree. Code
// listeners are not copied (their captures would still point at the original).
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {

template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    UiEvent() = default;
    UiEvent(const UiEvent& other) : ops_(other.ops_) {}
    UiEvent& operator=(const UiEvent& other) {
        ops_ = other.ops_;
        listeners_.clear();
        return *this;
    }

    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    /// Removes the code listeners (the bindings stay, as they are part of the scene).
    void RemoveAllListeners() { listeners_.clear(); }
    /// Calls `target->CallOp(op, arg)` on each event; with no `arg`, the event's own value (the
    /// slider's value, the toggle's state) is passed.
    void AddOp(Component* target, std::string op, Value arg = {}) {
        ops_.push_back({target, std::move(op), std::move(arg)});
    }
    size_t listenerCount() const { return listeners_.size() + ops_.size(); }

    /// Bindings first, then listeners, each once. A listener may add or remove listeners, or
    /// destroy the sender; what it adds runs from the next event on.
    void Invoke(Args... args) {
        const size_t opCount = ops_.size();
        for (size_t i = 0; i < opCount && i < ops_.size(); ++i) {
            OpBinding binding = ops_[i];
            if (Component* target = binding.target.Get())
                target->CallOp(binding.op, ArgFor(binding.arg, args...));
        }
        const size_t count = listeners_.size();
        for (size_t i = 0; i < count && i < listeners_.size(); ++i) {
            Listener listener = listeners_[i]; // the call may change the list under it
            if (listener) listener(args...);
        }
    }

private:
    struct OpBinding {
        Ref<Component> target;
        std::string op;
        Value arg;
    };
    static Value ArgFor(const Value& bound, Args... args) {
        if constexpr (sizeof...(Args) == 1) {
            if (bound.IsNone()) return Value(args...);
        }
        return bound;
    }
    std::vector<OpBinding> ops_;
    std::vector<Listener> listeners_;
};

} // namespace engine
