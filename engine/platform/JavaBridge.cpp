// The queue of messages from the Java side, and their delivery on the main thread.
#include "engine/platform/JavaBridge.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

void JavaMessages::Post(std::string object, std::string method, std::string arg) {
    if (arg.size() > kMaxArgBytes) {
        LOG_WARN("java: a message %s.%s of %zu bytes was dropped", object.c_str(), method.c_str(),
                 arg.size());
        return;
    }
    std::lock_guard lock(mutex_);
    if (queue_.size() >= kMaxWaiting) queue_.pop_front();
    queue_.push_back({std::move(object), std::move(method), std::move(arg)});
}

std::vector<JavaMessage> JavaMessages::Take() {
    std::lock_guard lock(mutex_);
    std::vector<JavaMessage> out(std::make_move_iterator(queue_.begin()),
                                 std::make_move_iterator(queue_.end()));
    queue_.clear();
    return out;
}

size_t JavaMessages::waiting() const {
    std::lock_guard lock(mutex_);
    return queue_.size();
}

int DeliverJavaMessages(JavaMessages& messages, Engine& engine) {
    int delivered = 0;
    for (const JavaMessage& m : messages.Take()) {
        GameObject* target = engine.Find(m.object);
        if (!target) continue;
        // The name comes from outside: one nothing answers to is the sender's mistake, not ours.
        if (target->CallHandlers(m.method, Value(m.arg)) > 0)
            ++delivered;
        else
            LOG_WARN("java: %s has no handler %s", m.object.c_str(), m.method.c_str());
    }
    return delivered;
}

} // namespace engine
