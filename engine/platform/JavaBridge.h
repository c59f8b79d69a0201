// The bridge to the host's Java side: calls of named methods on the host activity with text and
// integer arguments, and named messages back to named scene objects.
//
// On Android the activity is reached through JNI (`platform/jni`); on the desktop a stand-in of
// the game's own can play the activity. Messages from Java may arrive on any thread: they wait in
// `JavaMessages` until the main thread delivers them between frames, so a handler never runs in
// the middle of an outgoing call.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

/// One argument of a Java call: a 32-bit `int` or a `java.lang.String`.
struct JavaArg {
    enum class Kind { integer, text };
    Kind kind = Kind::integer;
    int32_t integer = 0;
    std::string text;
    static JavaArg Int(int32_t v) { return {Kind::integer, v, {}}; }
    static JavaArg Text(std::string v) { return {Kind::text, 0, std::move(v)}; }
};

/// The host activity. Calls are synchronous, on the main thread.
class JavaActivity {
public:
    virtual ~JavaActivity() = default;
    /// Calls the instance method `method` returning nothing; a method that does not exist (or
    /// throws) is logged and otherwise ignored.
    virtual void Call(std::string_view method, const std::vector<JavaArg>& args) = 0;
    /// Calls a method returning a `String`; nothing when it does not exist, throws or returns null.
    virtual std::optional<std::string> CallText(std::string_view method,
                                                const std::vector<JavaArg>& args) = 0;
};

/// A named message for a scene object: `object`'s handlers named `method`, with one text.
struct JavaMessage {
    std::string object, method, arg;
};

/// Messages waiting for the main thread. Any thread may post.
class JavaMessages {
public:
    /// Longest argument kept; a longer one is dropped with a warning (the sender is outside us).
    static constexpr size_t kMaxArgBytes = 64u << 10;
    /// Most messages waiting at once; past it the oldest are dropped.
    static constexpr size_t kMaxWaiting = 1024;

    void Post(std::string object, std::string method, std::string arg);
    /// Takes every waiting message, oldest first.
    std::vector<JavaMessage> Take();
    size_t waiting() const;

private:
    mutable std::mutex mutex_;
    std::deque<JavaMessage> queue_;
};

/// Delivers every waiting message of `messages` to the active object of its name (`SendMessage`);
/// messages for an object that does not exist are dropped. Returns how many were delivered.
int DeliverJavaMessages(JavaMessages& messages, Engine& engine);

} // namespace engine
