// Calls on the host activity through JNI, and the native entry its messages come back through.
#include "engine/platform/jni/JniActivity.h"

#include <atomic>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Calls methods of a Java object by name and passes messages from Java into a queue. Call and
// CallText both go through Invoke, which gets the thread's JNIEnv from Env, looks the method up by
// name and signature, and runs it inside a local reference frame. In the other direction
// RegisterMessageEntry binds SendMessage to a Java class, and SendMessage posts to the queue
// g_inbox points at, or drops the message when that is null.
std::atomic<JavaMessages*> g_inbox{nullptr};

std::string ReadString(JNIEnv* env, jstring s) {
    if (!s) return {};
    const char* chars = env->GetStringUTFChars(s, nullptr);
    if (!chars) return {};
    std::string out(chars);
    env->ReleaseStringUTFChars(s, chars);
    return out;
}

void JNICALL SendMessage(JNIEnv* env, jclass, jstring object, jstring method, jstring arg) {
    // Read once, so the null test and the Post use the same pointer even if SetInbox runs in
    // between.
    JavaMessages* inbox = g_inbox.load();
    if (!inbox) return;
    inbox->Post(ReadString(env, object), ReadString(env, method), ReadString(env, arg));
}

// A Java exception must not stay pending: the next JNI call would be undefined.
bool ClearException(JNIEnv* env, std::string_view what) {
    if (!env->ExceptionCheck()) return false;
    env->ExceptionClear();
    LOG_WARN("java: %.*s raised an exception", static_cast<int>(what.size()), what.data());
    return true;
}

} // namespace

JniActivity::JniActivity(JavaVM* vm, jobject activity) : vm_(vm), activity_(nullptr) {
    // A local reference would end with the native call that received it and hold on one thread
    // only; the global one lasts until the destructor deletes it.
    if (JNIEnv* env = Env(); env && activity) activity_ = env->NewGlobalRef(activity);
}

JniActivity::~JniActivity() {
    if (JNIEnv* env = Env(); env && activity_) env->DeleteGlobalRef(activity_);
}

JNIEnv* JniActivity::Env() {
    if (!vm_) return nullptr;
    void* env = nullptr;
    if (vm_->GetEnv(&env, JNI_VERSION_1_6) == JNI_OK) return static_cast<JNIEnv*>(env);
    // A thread the VM does not know yet is attached here; its later calls find the environment
    // through GetEnv above.
    if (vm_->AttachCurrentThread(&env, nullptr) != JNI_OK) return nullptr;
    return static_cast<JNIEnv*>(env);
}

// An integer and then a text argument, with "V" as `returns`, give "(ILjava/lang/String;)V".
// GetMethodID matches this exactly, so a Java method taking long instead of int is not found.
std::string JniActivity::Signature(const std::vector<JavaArg>& args, std::string_view returns) {
    std::string s = "(";
    for (const JavaArg& a : args) s += a.kind == JavaArg::Kind::integer ? "I" : "Ljava/lang/String;";
    s += ")";
    s += returns;
    return s;
}

bool JniActivity::Invoke(std::string_view method, const std::vector<JavaArg>& args, bool text,
                         std::string* result) {
    JNIEnv* env = Env();
    if (!env || !activity_) return false;
    // Room for one string reference per argument, with spare slots for the class and the returned
    // string. A native thread has no return to Java that would free them, so the frame does it.
    if (env->PushLocalFrame(static_cast<jint>(args.size()) + 4) != JNI_OK) return false;
    const std::string name(method);
    const std::string signature = Signature(args, text ? "Ljava/lang/String;" : "V");
    bool ok = false;
    jclass cls = env->GetObjectClass(activity_);
    jmethodID id = cls ? env->GetMethodID(cls, name.c_str(), signature.c_str()) : nullptr;
    if (!id) {
        env->ExceptionClear(); // NoSuchMethodError
        LOG_WARN("java: the activity has no method %s%s", name.c_str(), signature.c_str());
    } else {
        std::vector<jvalue> values(args.size());
        bool built = true;
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i].kind == JavaArg::Kind::integer) {
                values[i].i = args[i].integer;
            } else {
                values[i].l = env->NewStringUTF(args[i].text.c_str());
                built = built && values[i].l;
            }
        }
        if (!built) {
            ClearException(env, name);
        } else if (text) {
            auto returned = static_cast<jstring>(env->CallObjectMethodA(activity_, id, values.data()));
            // The exception is cleared before the string is read. A null string counts as failure,
            // so CallText gives nullopt for it and not an empty text.
            ok = !ClearException(env, name) && returned;
            if (ok && result) *result = ReadString(env, returned);
        } else {
            env->CallVoidMethodA(activity_, id, values.data());
            ok = !ClearException(env, name);
        }
    }
    env->PopLocalFrame(nullptr);
    return ok;
}

void JniActivity::Call(std::string_view method, const std::vector<JavaArg>& args) {
    Invoke(method, args, false, nullptr);
}

std::optional<std::string> JniActivity::CallText(std::string_view method, const std::vector<JavaArg>& args) {
    std::string result;
    if (!Invoke(method, args, true, &result)) return std::nullopt;
    return result;
}

bool JniActivity::RegisterMessageEntry(JNIEnv* env, const char* className, JavaMessages* inbox) {
    jclass cls = env->FindClass(className);
    if (!cls) {
        env->ExceptionClear();
        return false;
    }
    static const JNINativeMethod entry = {
        const_cast<char*>("sendMessage"),
        const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
        reinterpret_cast<void*>(&SendMessage)};
    const bool ok = env->RegisterNatives(cls, &entry, 1) == JNI_OK;
    if (!ok) env->ExceptionClear();
    env->DeleteLocalRef(cls);
    // The inbox changes only after the registration succeeded; a failed one leaves the earlier
    // inbox in place.
    if (ok) SetInbox(inbox);
    return ok;
}

void JniActivity::SetInbox(JavaMessages* inbox) {
    g_inbox.store(inbox);
}

jobject JniActivity::ReadStaticObject(JNIEnv* env, const char* className, const char* field,
                                      const char* type) {
    jclass cls = env->FindClass(className);
    if (!cls) {
        env->ExceptionClear();
        return nullptr;
    }
    jfieldID id = env->GetStaticFieldID(cls, field, type);
    jobject value = nullptr;
    if (id)
        value = env->GetStaticObjectField(cls, id);
    else
        env->ExceptionClear();
    env->DeleteLocalRef(cls);
    return value;
}

} // namespace engine
