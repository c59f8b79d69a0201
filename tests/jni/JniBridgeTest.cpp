// The ad bridge over real JNI: a Java VM started here runs the host activity class of this folder.
// Every bridge call must reach its Java method with its arguments, and every report the Java side
// sends through the native entry point must reach the ad manager's events between frames.
#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/jni/JniActivity.h"
#include "game/ads/TavoAdManager.h"
#include "game/ads/TavoBridge.h"
#include "game/ads/TavoGlobal.h"
#include "game/ads/TavoInit.h"

using game::AdData;
using game::TavoBridge;
using game::TavoGlobal;
using IT = game::TavoType::InitAdType;

namespace {

// Runs the ad bridge against a real Java VM that is started once and shared by each test. Calls go
// down from the manager through TavoBridge to the Java host object, which notes them as lines of
// text that JavaCalls() fetches and empties. Reports come back through the native entry point into
// the platform's Java inbox and reach the game only in driver.Step(), so a test steps before it
// expects their effect. The fixture's start-up already makes Java calls, so a test that compares
// later ones fetches those first.
constexpr const char* kHostClass = "com/lanedash/test/AdHost";

// Set by JavaVmEnvironment before the first test. It stays null if the VM did not start, which the
// fixture's SetUp checks before any JNI use.
JavaVM* g_vm = nullptr;

// One VM for the process: a VM cannot be started twice.
class JavaVmEnvironment : public testing::Environment {
public:
    void SetUp() override {
        std::string classPath = std::string("-Djava.class.path=") + LANEDASH_JNI_CLASSES;
        // The options point into classPath's own buffer, so the string has to live until
        // JNI_CreateJavaVM returns. -Xrs keeps the VM from taking over process signals such as the
        // interrupt.
        JavaVMOption options[2] = {{classPath.data(), nullptr}, {const_cast<char*>("-Xrs"), nullptr}};
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = 2;
        args.options = options;
        // An option the VM doesn't know makes the start fail instead of being passed over.
        args.ignoreUnrecognized = JNI_FALSE;
        JNIEnv* env = nullptr;
        // The thread that creates the VM is attached to it from here on. gtest runs the tests on
        // this same thread, which is why Env() needs no attach step.
        ASSERT_EQ(JNI_CreateJavaVM(&g_vm, reinterpret_cast<void**>(&env), &args), JNI_OK);
    }
};
// Runs during static initialisation, so the environment is registered before the tests start.
// gtest takes ownership and deletes the object; the constant exists only to make the call happen.
const auto* const g_environment = testing::AddGlobalTestEnvironment(new JavaVmEnvironment);

// GetEnv finds an environment only for a thread already attached to the VM and gives null on any
// other, so call this from the test thread.
JNIEnv* Env() {
    void* env = nullptr;
    g_vm->GetEnv(&env, JNI_VERSION_1_8);
    return static_cast<JNIEnv*>(env);
}

// The ad id is built from the number: param 1 gives "id1". Tests ask for a unit by its key, while
// the calls to Java carry the number.
AdData Unit(IT type, std::string key, int param) {
    AdData r;
    r.channel = game::TavoType::Channel::OPPO;
    r.adType = type;
    r.showKey = std::move(key);
    r.adId = "id" + std::to_string(param);
    r.openId = "open";
    r.param = param;
    return r;
}

class JniBridge : public testing_support::EngineFixture {
protected:
    // The order matters: the message entry and the activity must be in place before AdManageInit,
    // because the manager calls Java while it starts and the rewarded units report ready from
    // inside those calls.
    void SetUp() override {
        ASSERT_NE(g_vm, nullptr);
        JNIEnv* env = Env();
        ASSERT_TRUE(engine::JniActivity::RegisterMessageEntry(env, kHostClass, &platform->javaMessages()));
        jobject host = engine::JniActivity::ReadStaticObject(env, kHostClass, "currentActivity",
                                                             "Lcom/lanedash/test/AdHost;");
        ASSERT_NE(host, nullptr);
        activity = std::make_unique<engine::JniActivity>(g_vm, host);
        // No Java frame returns here to free local references, so they are given back by hand,
        // here and in the tests.
        env->DeleteLocalRef(host);
        platform->SetJavaActivity(activity.get());
        game::TavoGlobal::ResetNotices();
        // The sink captures this fixture, so TearDown has to put the previous one back before the
        // fixture goes away.
        previous = engine::SetLogSink([this](engine::LogLevel, const std::string& l) { log.push_back(l); });

        game::AdConfiguration c;
        c.settings.channel = game::TavoType::Channel::OPPO;
        c.settings.isRefresh = true;
        AdData pausing = Unit(IT::initInterstitialAd, "pat", 3);
        // The one unit with the pause flag; the reports test checks that the time scale is back at
        // its old value after this ad closes.
        pausing.isPause = true;
        c.records = {Unit(IT::initRewardVideo, "video", 1),
                     Unit(IT::initNativeBanner, "ban", 2),
                     pausing,
                     Unit(IT::initNativeInterstitialTemplate, "nat", 4),
                     Unit(IT::initFallsInterstitial, "cpat", 5),
                     Unit(IT::initFallsRewardVideo, "fvideo", 6)};
        // Record 1 is "ban". Its style goes into the id Java receives: "id2" becomes
        // "NativeBanner7_id2".
        c.records[1].style = "7";
        manager = game::TavoInit::AdManageInit(*engine, c);
    }
    void TearDown() override {
        engine::SetLogSink(previous);
        // The platform holds a plain pointer to the activity, so it is cleared before the activity
        // is destroyed. The inbox belongs to this test's platform and is detached too, so the
        // static entry point keeps no pointer to it.
        platform->SetJavaActivity(nullptr);
        engine::JniActivity::SetInbox(nullptr);
        activity.reset();
    }
    /// The Java side's record of its calls since the last look.
    std::vector<std::string> JavaCalls() {
        JNIEnv* env = Env();
        jclass cls = env->FindClass(kHostClass);
        jfieldID f = env->GetStaticFieldID(cls, "currentActivity", "Lcom/lanedash/test/AdHost;");
        jobject host = env->GetStaticObjectField(cls, f);
        jmethodID take = env->GetMethodID(cls, "takeCalls", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallObjectMethod(host, take));
        const char* chars = env->GetStringUTFChars(text, nullptr);
        // The stream copies the characters, so they can be released before the lines are read.
        std::stringstream all(chars);
        env->ReleaseStringUTFChars(text, chars);
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(host);
        env->DeleteLocalRef(cls);
        std::vector<std::string> lines;
        // Empty text gives an empty list, not one empty line, so a test can check that nothing was
        // called.
        for (std::string line; std::getline(all, line);) lines.push_back(line);
        return lines;
    }
    TavoBridge& bridge() { return *manager->tavoBridge.Get(); }
    std::unique_ptr<engine::JniActivity> activity;
    game::TavoAdManager* manager = nullptr;
    engine::LogSink previous;
    std::vector<std::string> log;
};

// The manager calls Java during its own start, in record order, so no step is needed before
// reading the list. The waterfall units send an empty open id although Unit() sets "open".
TEST_F(JniBridge, TheManagersStartUpInitialisesEveryUnitInJava) {
    EXPECT_EQ(JavaCalls(), (std::vector<std::string>{
                               "initRewardVideo(id1,open,1,-1)",
                               "initNativeBanner(NativeBanner7_id2,open,2,-1)",
                               "initInterstitialAd(id3,open,3,-1)",
                               "initNativeInterstitialAd(templet_id4,open,4,-1)",
                               "initWaterFallInterstitialAd(id5,,5,-1)",
                               "initWaterFallRewardAd(id6,,6,-1)",
                           }));
    driver.Step(); // the rewarded units said they are ready
    EXPECT_TRUE(TavoGlobal::IsRewardAdAvaliable("video"));
    EXPECT_TRUE(TavoGlobal::IsRewardAdAvaliable("fvideo"));
    EXPECT_FALSE(TavoGlobal::IsRewardAdAvaliable("ban"));
}

TEST_F(JniBridge, EveryBridgeCallReachesItsJavaMethodWithItsArguments) {
    // Drops the six start-up calls; otherwise the first case would find seven lines instead of
    // one.
    JavaCalls();
    struct Case {
        void (*call)(TavoBridge&);
        const char* java;
    };
    // Each numbered case has a number of its own, so a call that lands in the wrong method or
    // repeats an earlier one can't match. The waterfall calls take no open id and reach Java with
    // an empty one.
    const Case cases[] = {
        {[](TavoBridge& b) { b.InitBanner("a", "o", 11, 2); }, "initBanner(a,o,11,2)"},
        {[](TavoBridge& b) { b.InitInterstitialAd("a", "o", 12, 3); }, "initInterstitialAd(a,o,12,3)"},
        {[](TavoBridge& b) { b.InitNativeBanner("a", "o", 13, 4); }, "initNativeBanner(a,o,13,4)"},
        {[](TavoBridge& b) { b.InitNativeInterstitialAd("a", "o", 14, 5); },
         "initNativeInterstitialAd(a,o,14,5)"},
        {[](TavoBridge& b) { b.InitRewardVideo("a", "o", 15, 6); }, "initRewardVideo(a,o,15,6)"},
        {[](TavoBridge& b) { b.InitNativePatch("a", "o", 16, 7); }, "initNativePatch(a,o,16,7)"},
        {[](TavoBridge& b) { b.InitSpecAd("a", "o", 17, 8); }, "initSpecAd(a,o,17,8)"},
        {[](TavoBridge& b) { b.InitFullVideo("a", "o", 18, 9); }, "initFullVideo(a,o,18,9)"},
        {[](TavoBridge& b) { b.InitFallsBanner("a", 19, 1); }, "initWaterFallBannerAd(a,,19,1)"},
        {[](TavoBridge& b) { b.InitFallsInterstitial("a", 20, 1); }, "initWaterFallInterstitialAd(a,,20,1)"},
        {[](TavoBridge& b) { b.InitFallsRewardVideo("a", 21, 1); }, "initWaterFallRewardAd(a,,21,1)"},
        {[](TavoBridge& b) { b.InitFallsFloatIconAd("a", 22, 1); }, "initWaterFallFloatIconAd(a,,22,1)"},
        {[](TavoBridge& b) { b.InitFallsPatch("a", 23, 1); }, "initWaterFallPatchAd(a,,23,1)"},
        {[](TavoBridge& b) { b.ShowBanner(30); }, "showBanner(30)"},
        {[](TavoBridge& b) { b.CloseBanner(31); }, "closeBanner(31)"},
        {[](TavoBridge& b) { b.ShowNativeBanner(32); }, "showNativeBanner(32)"},
        {[](TavoBridge& b) { b.CloseNativeBanner(33); }, "closeNativeBanner(33)"},
        {[](TavoBridge& b) { b.ShowInterstitialAd(34); }, "showInterstitialAd(34)"},
        {[](TavoBridge& b) { b.ShowNativeInterstitialAd(35); }, "showNativeInterstitialAd(35)"},
        {[](TavoBridge& b) { b.CloseNativeInterstitialAd(36); }, "closeNativeInterstitialAd(36)"},
        {[](TavoBridge& b) { b.ShowRewardVideo(37); }, "showRewardVideo(37)"},
        {[](TavoBridge& b) { b.ShowFullVideo(38); }, "showFullVideo(38)"},
        {[](TavoBridge& b) { b.ShowNativePatch(39); }, "showNativePatch(39)"},
        {[](TavoBridge& b) { b.CloseNativePatch(40); }, "closeNativePatch(40)"},
        {[](TavoBridge& b) { b.ShowSpecAd(41); }, "showSpecAd(41)"}, // throws in Java
        {[](TavoBridge& b) { b.ShowFallsBanner(42); }, "showWaterFallBannerAd(42)"},
        {[](TavoBridge& b) { b.CloseFallsBanner(43); }, "closeWaterFallBannerAd(43)"},
        {[](TavoBridge& b) { b.ShowFallsInterstitial(44); }, "showWaterFallInterstitialAd(44)"},
        {[](TavoBridge& b) { b.ShowFallsRewardVideo(45); }, "showWaterFallRewardAd(45)"},
        {[](TavoBridge& b) { b.ShowFallsIcon(46); }, "showWaterFallFloatIconAd(46)"},
        {[](TavoBridge& b) { b.CloseFallsIcon(47); }, "closeWaterFallFloatIconAd(47)"},
        {[](TavoBridge& b) { b.ShowFallsPatch(48); }, "showWaterFallPatchAd(48)"},
        {[](TavoBridge& b) { b.CloseFallsPatch(49); }, "closeWaterFallPatchAd(49)"},
        {[](TavoBridge& b) { b.MoreGame(); }, "jump(3)"},
        {[](TavoBridge& b) { b.OnQuitGame(); }, "onQuitGame()"},
    };
    for (const Case& c : cases) {
        c.call(bridge());
        // Fetching after each call also proves that it made exactly one Java call.
        EXPECT_EQ(JavaCalls(), std::vector<std::string>{c.java});
    }
    // One request makes two Java calls, with 0 and then 1 as the first argument, and fills two
    // fields from them.
    const TavoBridge::param setting = bridge().getWaterFallSetting(5);
    EXPECT_EQ(setting.adid, "adid-5");
    EXPECT_EQ(setting.openid, "openid-5");
    EXPECT_EQ(JavaCalls(),
              (std::vector<std::string>{"getWaterFallSetting(0,5)", "getWaterFallSetting(1,5)"}));
    // The Java exception of showSpecAd was cleared and said; the calls after it went through.
    int thrown = 0;
    for (const std::string& l : log) thrown += l.find("showSpecAd raised an exception") != std::string::npos;
    EXPECT_EQ(thrown, 1);
}

TEST_F(JniBridge, JavaReportsReachTheManagerBetweenFrames) {
    // Delivers the ready reports left from start-up, so later steps bring only what this test
    // causes.
    driver.Step();
    int rewards = 0, closes = 0, bannerCloses = 0;
    bridge().NativeBannerCloseCallBack.push_back([&](const std::string&) { ++bannerCloses; });
    std::vector<std::string> toasts;
    bridge().ShowToast.push_back([&](const std::string& m) { toasts.push_back(m); });

    // Java answers inside the call; the game hears it only with the next frame.
    TavoGlobal::StartAds().CallAds("video", [&] { ++rewards; });
    EXPECT_EQ(rewards, 0);
    driver.Step();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(bannerCloses, 0); // the close after the reward is swallowed

    // A value other than the usual 1 tells restoring the old scale apart from resetting it to 1.
    engine->time().timeScale = 1.5f;
    TavoGlobal::StartAds().CallAds("pat", [&] { ++closes; }).CallAds("nat", [&] { ++closes; });
    driver.Step();
    EXPECT_EQ(closes, 2);
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.5f);

    // The waterfall video fails in Java; only a non-waterfall request shows the toast.
    TavoGlobal::StartAds().CallAds("fvideo", [&] { ++rewards; });
    driver.Step();
    EXPECT_TRUE(toasts.empty());
    // Fixes the toast's language, so the expected text doesn't depend on the machine.
    platform->device().OverrideLanguage(engine::SystemLanguage::English);
    bridge().isRequestReward = true;
    TavoGlobal::StartAds().CallAds("fvideo", [&] { ++rewards; });
    driver.Step();
    EXPECT_EQ(toasts, std::vector<std::string>{"Advertisement request failed"});
    // Still the one reward from "video": neither failed request paid out.
    EXPECT_EQ(rewards, 1);

    // A report from a Java thread of its own waits for the main thread too.
    JNIEnv* env = Env();
    jclass cls = env->FindClass(kHostClass);
    jmethodID fromThread =
        env->GetStaticMethodID(cls, "reportFromThread", "(Ljava/lang/String;Ljava/lang/String;I)V");
    TavoGlobal::StartAds().CallAds("ban");
    bridge().NativeBannerCloseCallBack.push_back([&](const std::string& p) { EXPECT_EQ(p, "2"); });
    jstring name = env->NewStringUTF("onAdClose"), type = env->NewStringUTF("60");
    // JNI reads variadic arguments by the method's signature, so the number is passed as an exact
    // jint.
    env->CallStaticVoidMethod(cls, fromThread, name, type, jint{2});
    ASSERT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(bannerCloses, 0);
    // A single step is enough, so the report must already be queued when the Java call returns.
    driver.Step();
    EXPECT_EQ(bannerCloses, 1);
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(type);
    env->DeleteLocalRef(cls);
}

TEST_F(JniBridge, MissingMethodsAreSaidAndGoNoFurther) {
    JavaCalls();
    activity->Call("noSuchMethod", {engine::JavaArg::Int(1)});
    // The signature looked up follows from the arguments, so showBanner with a text doesn't match
    // the one taking an int.
    activity->Call("showBanner", {engine::JavaArg::Text("not an int")}); // the wrong signature
    EXPECT_FALSE(activity->CallText("takeNothing", {}));
    // The return type is part of a JNI signature too: asking showBanner for text finds no method.
    EXPECT_FALSE(activity->CallText("showBanner", {engine::JavaArg::Int(1)})); // returns no text
    EXPECT_TRUE(JavaCalls().empty());
    int missing = 0;
    for (const std::string& l : log) missing += l.find("has no method") != std::string::npos;
    EXPECT_EQ(missing, 4);
    // A failed method lookup leaves a Java exception pending, so this call gets through only if
    // each of the four was cleared.
    bridge().ShowBanner(9); // and the bridge goes on working
    EXPECT_EQ(JavaCalls(), std::vector<std::string>{"showBanner(9)"});
}

} // namespace
