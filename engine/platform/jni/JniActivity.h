// The host activity over JNI: the Android activity, or any Java object with its method names (the
// tests start a Java VM and hand one in). Calls go by method name with the signature made from the
// arguments (`String` and `int`); the Java side sends its messages back through one native method,
// `static native void sendMessage(String object, String method, String arg)`, registered on a
// class of the host's choosing, into the platform's message queue.
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/JavaBridge.h"

namespace engine {

class JniActivity : public JavaActivity {
public:
    /// Keeps a global reference to `activity`. Calls are made on the thread that calls, attached
    /// to `vm` if it is not yet.
    JniActivity(JavaVM* vm, jobject activity);
    ~JniActivity() override;
    JniActivity(const JniActivity&) = delete;
    JniActivity& operator=(const JniActivity&) = delete;

    void Call(std::string_view method, const std::vector<JavaArg>& args) override;
    std::optional<std::string> CallText(std::string_view method, const std::vector<JavaArg>& args) override;

    /// The JNI signature of a method taking `args` and returning `returns` ("V", "Ljava/lang/String;").
    static std::string Signature(const std::vector<JavaArg>& args, std::string_view returns);

    /// Registers `sendMessage` on `className` ("com/example/Host"); its messages go to `inbox`
    /// (which must outlive the registration; `SetInbox(nullptr)` drops them from then on).
    static bool RegisterMessageEntry(JNIEnv* env, const char* className, JavaMessages* inbox);
    static void SetInbox(JavaMessages* inbox);
    /// The object in the static field `field` of `className` (Android: the player class's
    /// "currentActivity"), as a local reference; null when there is none.
    static jobject ReadStaticObject(JNIEnv* env, const char* className, const char* field, const char* type);

private:
    JNIEnv* Env();
    // Runs the call; false when the method is missing or threw (both logged and cleared).
    bool Invoke(std::string_view method, const std::vector<JavaArg>& args, bool text, std::string* result);
    JavaVM* vm_;
    jobject activity_;
};

} // namespace engine
