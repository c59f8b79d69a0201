// The placement rules: first-request lock, interval counts, cool-downs, delays, refreshes, the
// banner switch, pausing interstitials, shared units and the callbacks each caller receives.
#include <gtest/gtest.h>

#include "AdsSupport.h"
#include "engine/core/Engine.h"

using game::AdData;
using game::TavoGlobal;
using IT = game::TavoType::InitAdType;

namespace {

// Drives the ad manager from request to report: a test writes ad records, Make builds the manager
// from them, requests go in by show key through TavoGlobal, and the outcome is read from the Java
// calls that the activity recorded. Java's answers are played back with Report, whose type code
// and param must both fit the request before a callback runs or a pause ends. Time moves through
// driver steps, so waits and limits are reached with RunSeconds. Tests that loop over several
// configurations destroy the manager, its bridge and its tools object before they build the next
// set.
class AdsPlacement : public ads_testing::AdsFixture {};

TEST_F(AdsPlacement, FirstLockAndIntervalsHoldBackRequestsInTheirSequence) {
    struct Case {
        bool isFirst;
        int interval;
        bool stopInterval;
        std::string shown; // one letter per request: s shown, - held back
    };
    // With isFirst false the opening request is locked, and that lock counts towards the interval:
    // interval 2 gives "--s", not "---s". With isFirst true the request passes at once and the
    // counting starts after it, giving "s--s". Interval 0 leaves just the first lock, and
    // stopInterval drops the interval once it has been served, so "s-" is followed by shows alone.
    const Case cases[] = {
        {false, 2, false, "--s--s--s"}, {true, 2, false, "s--s--s--"}, {true, 1, true, "s-sssssss"},
        {false, 0, false, "-ssssssss"}, {true, 0, false, "sssssssss"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        AdData r = ads_testing::Record(IT::initBanner, "k", 10);
        r.isFirst = c.isFirst;
        r.isInterval = true;
        r.interval = c.interval;
        r.stopInterval = c.stopInterval;
        auto& m = Make({r});
        std::string shown;
        for (size_t i = 0; i < c.shown.size(); ++i) {
            // The recorded calls pile up over all cases, so a request is judged by whether the
            // count grew, not by its absolute value.
            const int before = activity.Count("showBanner");
            TavoGlobal::StartAds().CallAds("k");
            shown += activity.Count("showBanner") > before ? 's' : '-';
        }
        EXPECT_EQ(shown, c.shown);
        // The counts and locks must start afresh for the next case, so the whole set goes, and a
        // frame runs before the next Make.
        engine->Destroy(m.gameObject());
        engine->Destroy(m.tavoBridge.Get()->gameObject());
        engine->Destroy(m.tavoToolsObj.Get());
        driver.Step();
    }
    // The log is not cleared between cases, so these lines may come from any of them.
    EXPECT_TRUE(Logged("tavo:::lock for first"));
    EXPECT_TRUE(Logged("tavo:::lock!!! , number of intervals - 1."));
    EXPECT_TRUE(Logged("tavo:::unlock!!! , show advertisement."));
}

TEST_F(AdsPlacement, ACoolDownHoldsRequestsForItsRealSecondsAndCanEndItself) {
    // Both runs get the same requests at 0, 10, 40, 45 and 45 s against a 30 s cool-down. The show
    // at 40 s starts a new cool-down when it is kept, which holds the two at 45 s ("s-s--"); with
    // stopCDTime the first one served was the last ("s-sss").
    for (bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stopCDTime" : "cool-down kept");
        AdData r = ads_testing::Record(IT::initBanner, "cd", 11);
        r.isCD = true;
        r.CDTime = 30;
        r.stopCDTime = stop;
        auto& m = Make({r});
        // With the game clock stopped, a cool-down counted in game time would not run out and the
        // request at 40 s would be held back.
        engine->time().timeScale = 0; // cool-downs run in real time
        std::string shown;
        auto request = [&] {
            const int before = activity.Count("showBanner");
            TavoGlobal::StartAds().CallAds("cd");
            shown += activity.Count("showBanner") > before ? 's' : '-';
        };
        request(); // at 0 s
        RunSeconds(10);
        // Cleared so that the message looked for next can only come from the request at 10 s.
        log.clear();
        request(); // at 10 s: about 20 s left
        // The text searched for stops after the first digit of the remaining time, so the exact
        // fraction of the roughly 20 s left does not matter.
        EXPECT_TRUE(Logged("tavo:::存在间隔剩余间隔2")) << (log.empty() ? "" : log.back());
        RunSeconds(30);
        request(); // at 40 s
        RunSeconds(5);
        request(); // at 45 s
        request();
        EXPECT_EQ(shown, stop ? "s-sss" : "s-s--");
        engine->Destroy(m.gameObject());
        engine->Destroy(m.tavoBridge.Get()->gameObject());
        engine->Destroy(m.tavoToolsObj.Get());
        // The engine is shared by both runs, so the stopped clock must not leak into the next one.
        engine->time().timeScale = 1;
        driver.Step();
    }
}

TEST_F(AdsPlacement, ARefreshingBannerAsksAgainUntilItsCloseEntry) {
    AdData r = ads_testing::Record(IT::initNativeBanner, "b", 12);
    // Requesting this second key closes the banner and ends its refreshing; it needs no record of
    // its own.
    r.closeKey = "b_";
    r.isRefresh = true;
    r.refreshTime = 5;
    Make({r});
    TavoGlobal::StartAds().CallAds("b");
    EXPECT_EQ(activity.Count("showNativeBanner(12)"), 1);
    // The extra 0.1 s carries over: the checks fall at about 5.1 s and 10.1 s, just past the
    // refreshes due at 5 s and 10 s, so frame rounding cannot decide the result.
    RunSeconds(5.1f);
    EXPECT_EQ(activity.Count("showNativeBanner(12)"), 2);
    RunSeconds(5);
    EXPECT_EQ(activity.Count("showNativeBanner(12)"), 3);
    TavoGlobal::StartAds().CallAds("b_");
    EXPECT_EQ(activity.Count("closeNativeBanner(12)"), 1);
    // Long enough for four more refreshes at 5 s each, so an unchanged count shows that closing
    // stopped the timer.
    RunSeconds(20);
    EXPECT_EQ(activity.Count("showNativeBanner(12)"), 3);
}

TEST_F(AdsPlacement, APausingInterstitialHoldsTheGameUntilItsCloseReport) {
    AdData i = ads_testing::Record(IT::initInterstitialAd, "i", 13);
    i.isPause = true;
    AdData n = ads_testing::Record(IT::initNativeInterstitialAd, "n", 14);
    n.isPause = true;
    AdData plain = ads_testing::Record(IT::initInterstitialAd, "p", 15);
    Make({i, n, plain});
    int closed = 0;
    // A scale other than 1 tells restoring the remembered value apart from simply resetting to
    // normal speed.
    engine->time().timeScale = 1.5f; // a fast run
    TavoGlobal::StartAds().CallAds("i", [&] { ++closed; });
    EXPECT_EQ(activity.Count("showInterstitialAd(13)"), 1);
    driver.Step();
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    // The hold is applied again on the next frame, and this 1 must not replace the remembered 1.5,
    // which the close below has to give back.
    engine->time().timeScale = 1; // something else resumes meanwhile: the advert holds on
    driver.Step();
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    Report("onAdClose", "30", 99); // another unit's close
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    Report("onAdClose", "61", 13); // the right param under another kind's report
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    Report("onAdClose", "30", 13);
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.5f);
    Report("onAdClose", "30", 13); // a second close pays nothing and changes nothing
    EXPECT_EQ(closed, 1);
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.5f);
    EXPECT_TRUE(Logged("tavo:::game resum : timeScale = 1.5"));

    // Two open at once give back the scale from before the first, once both have closed.
    TavoGlobal::StartAds().CallAds("i").CallAds("n");
    driver.Step();
    Report("onAdClose", "30", 13);
    // The native interstitial is still open, so the first close must not release the time.
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    Report("onAdClose", "61", 14);
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.5f);

    // Not marked as pausing: the game goes on.
    TavoGlobal::StartAds().CallAds("p", [&] { ++closed; });
    // Requests for "i" and "p" are reported under the same type "30"; the param alone tells them
    // apart.
    driver.Step();
    EXPECT_FLOAT_EQ(engine->time().timeScale, 1.5f);
    Report("onAdFailed", "30", 15); // a failure closes it too
    // The second request for "i" passed no callback, so the count went from 1 to 2 through "p"
    // alone; a leftover callback of the first request would have made it 3.
    EXPECT_EQ(closed, 2);
}

TEST_F(AdsPlacement, APausingAdvertThatNeverClosesLetsTheGameGoAfterItsLimit) {
    AdData i = ads_testing::Record(IT::initNativeInterstitialAd, "i", 16);
    i.isPause = true;
    auto& m = Make({i});
    int closed = 0;
    TavoGlobal::StartAds().CallAds("i", [&] { ++closed; });
    // The game clock stands at 0 during the hold, so the limit has to be counted in real time. The
    // two checks lie one second before and one second after it.
    RunSeconds(m.pauseHoldLimit - 1);
    EXPECT_EQ(engine->time().timeScale, 0.0f);
    RunSeconds(2);
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    EXPECT_TRUE(Logged("without closing"));
    Report("onAdClose", "61", 16); // a late close still runs its callback, and holds nothing
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine->time().timeScale, 1.0f);
}

TEST_F(AdsPlacement, TwoRecordsOfOneUnitInitialiseItOnceAndShareItsParam) {
    AdData a = ads_testing::Record(IT::initRewardVideo, "v1", 20);
    AdData b = ads_testing::Record(IT::initRewardVideo, "v2", 21);
    // The same adId with the same default openId makes these two records one unit, although b was
    // written with param 21.
    b.adId = a.adId;
    AdData other = ads_testing::Record(IT::initRewardVideo, "v3", 22);
    other.adId = a.adId;
    other.openId = "another-open-id"; // another unit for the Android side
    auto& m = Make({a, b, other});
    // The prefix stops after the adId, so it counts both units that use it: one initialisation for
    // a and b together, one for other.
    EXPECT_EQ(activity.Count("initRewardVideo(\"unit-20\""), 2);
    // The second record takes over the param of the first, 20 instead of its own 21, so reports
    // for 20 reach both keys.
    EXPECT_EQ(m.SearchAdParam("v2")->param, 20);
    EXPECT_EQ(m.SearchAdParam("v3")->param, 22);
    int first = 0, second = 0;
    TavoGlobal::StartAds().CallAds("v1", [&] { ++first; }).CallAds("v2", [&] { ++second; });
    EXPECT_EQ(activity.Count("showRewardVideo(20)"), 2);
    Report("onAdReady", "40", 20);
    // Readiness is kept by unit: one report makes both sharing keys available, while the unit with
    // the other openId stays unready and an unknown key is simply false.
    EXPECT_TRUE(TavoGlobal::IsRewardAdAvaliable("v1"));
    EXPECT_TRUE(TavoGlobal::IsRewardAdAvaliable("v2"));
    EXPECT_FALSE(TavoGlobal::IsRewardAdAvaliable("v3"));
    EXPECT_FALSE(TavoGlobal::IsRewardAdAvaliable("nothing"));
    Report("onAdComplete", "40", 20); // one unit, one callback: the later request's
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsPlacement, UnitsAreInitialisedUnderTheNamesOfTheirKind) {
    struct Case {
        IT type;
        const char* call;
    };
    // The kind decides both the Java method and the prefix of the unit name. With style "3" and
    // adId "u", a native banner becomes "NativeBanner3_u", while its template kind goes through
    // the same method as "templet_u". The last two kinds must cause no call.
    const Case cases[] = {
        {IT::initBanner, "initBanner(\"u\",\"o\",1,-1)"},
        {IT::initNativeBanner, "initNativeBanner(\"NativeBanner3_u\",\"o\",1,-1)"},
        {IT::initNativeInterstitialAd, "initNativeInterstitialAd(\"NativeStyle3_u\",\"o\",1,-1)"},
        {IT::initNativeInterstitialTemplate, "initNativeInterstitialAd(\"templet_u\",\"o\",1,-1)"},
        {IT::initNativeBannerTemplate, "initNativeBanner(\"templet_u\",\"o\",1,-1)"},
        {IT::initInterstitialVideoAd, "initInterstitialAd(\"video_u\",\"o\",1,-1)"},
        {IT::initFallsBanner, "initWaterFallBannerAd(\"u\",\"\",1,-1)"},
        {IT::initFallsRewardVideo, "initWaterFallRewardAd(\"u\",\"\",1,-1)"},
        {IT::initFallsFloat, "initWaterFallFloatIconAd(\"u\",\"\",1,-1)"},
        {IT::initFallsPatch, "initWaterFallPatchAd(\"u\",\"\",1,-1)"},
        {IT::initNativePatch, ""},
        {IT::initFullVideo, ""},
    };
    for (const Case& c : cases) {
        AdData r = ads_testing::Record(c.type, "", 1);
        r.adId = "u";
        r.openId = "o";
        r.style = "3";
        game::AdConfiguration config;
        config.settings.channel = game::TavoType::Channel::OPPO;
        config.records = {r};
        // The whole list is compared below, so calls of the previous case have to go first; this
        // also catches an extra call beside the expected one.
        activity.calls.clear();
        // Builds the manager directly instead of through Make, so the fixture's manager pointer
        // stays null in this test.
        auto* m = game::TavoInit::AdManageInit(*engine, config);
        EXPECT_EQ(activity.calls, c.call[0] ? std::vector<std::string>{c.call} : std::vector<std::string>{})
            << game::TavoType::InitAdTypeName(c.type);
        engine->Destroy(m->gameObject());
        engine->Destroy(m->tavoBridge.Get()->gameObject());
        engine->Destroy(m->tavoToolsObj.Get());
        driver.Step();
    }
}

TEST_F(AdsPlacement, ADelayedRequestWaitsInGameTime) {
    AdData r = ads_testing::Record(IT::initBanner, "late", 30);
    r.isDealyTime = true;
    r.delayTime = 2;
    Make({r});
    TavoGlobal::StartAds().CallAds("late");
    // Five real seconds pass with the game clock stopped; a 2 s delay in real time would have
    // shown the banner by then.
    engine->time().timeScale = 0;
    RunSeconds(5);
    EXPECT_EQ(activity.Count("showBanner"), 0);
    engine->time().timeScale = 1;
    // Game time has reached 1.5 s of the 2 s here, and 2.5 s after the next run.
    RunSeconds(1.5f);
    EXPECT_EQ(activity.Count("showBanner"), 0);
    RunSeconds(1);
    EXPECT_EQ(activity.Count("showBanner(30)"), 1);
}

TEST_F(AdsPlacement, TheBannerSwitchClosesTheCurrentBannerAndRefreshesTheNew) {
    AdData nb = ads_testing::Record(IT::initNativeBanner, "ban", 40);
    AdData fb = ads_testing::Record(IT::initFallsBanner, "fb", 41);
    AdData scene = ads_testing::Record(IT::initBanner, "sceneBan", 42);
    scene.isBannerRefreshForScene = true;
    scene.sceneName = "Other";
    auto& m = Make({nb, fb, scene});
    // The switch refreshes by this interval of the manager; the records set no refresh time
    // themselves.
    m.setBannerIntervalTime = 10;
    TavoGlobal::StartAds().CallRefreshBanner("ban", true);
    EXPECT_EQ(activity.Count("showNativeBanner(40)"), 1);
    // Asking for another banner closes the current one without a separate request, so at most one
    // of the two is up.
    TavoGlobal::StartAds().CallRefreshBanner("fb", true);
    EXPECT_EQ(activity.Count("closeNativeBanner(40)"), 1);
    EXPECT_EQ(activity.Count("showWaterFallBannerAd(41)"), 1);
    RunSeconds(10.1f); // the banner's own refresh
    EXPECT_EQ(activity.Count("showWaterFallBannerAd(41)"), 2);
    // False closes the banner and stops its refresh, which the following 10.1 s without a new show
    // confirm.
    TavoGlobal::StartAds().CallRefreshBanner("fb", false);
    EXPECT_EQ(activity.Count("closeWaterFallBannerAd(41)"), 1);
    RunSeconds(10.1f);
    EXPECT_EQ(activity.Count("showWaterFallBannerAd(41)"), 2);
    TavoGlobal::StartAds().CallRefreshBanner("unknown", true); // no entry: nothing at all
    // The prefix matches closes of any banner kind: one for 40 and one for 41 so far, and none
    // added by the unknown key.
    EXPECT_EQ(activity.Count("close"), 2);

    // The scene is empty, so the banner shown after loading it comes from the record whose
    // sceneName matches. The manager outlives the change of scene, as its reference is used again
    // below.
    engine->RegisterScene("Other", [](engine::Scene&) {});
    engine->LoadScene("Other");
    driver.Step(2);
    EXPECT_EQ(activity.Count("showBanner(42)"), 1);
    // Switching and refreshing off: the switch is kept but nothing is asked.
    m.isRefresh = false;
    TavoGlobal::StartAds().CallRefreshBanner("ban", true);
    // Still the single show from the start of the test.
    EXPECT_EQ(activity.Count("showNativeBanner(40)"), 1);
}

TEST_F(AdsPlacement, RewardsArePaidOnceForTheirOwnReportOnly) {
    Make({ads_testing::Record(IT::initRewardVideo, "video", 50),
          ads_testing::Record(IT::initFallsRewardVideo, "fvideo", 51)});
    int first = 0, second = 0, falls = 0;
    TavoGlobal::StartAds().CallAds("video", [&] { ++first; });
    // A placement keeps one waiting callback, so the first request's is dropped and must stay
    // unpaid even after the video completes.
    TavoGlobal::StartAds().CallAds("video", [&] { ++second; }); // replaces the first
    TavoGlobal::StartAds().CallAds("fvideo", [&] { ++falls; });
    EXPECT_EQ(activity.Count("showWaterFallRewardAd(51)"), 1);
    driver.Step(30);
    EXPECT_EQ(first + second + falls, 0); // nothing without a report
    Report("onAdComplete", "40", 77);     // a placement never requested
    Report("onAdComplete", "30", 50);     // not a reward report
    EXPECT_EQ(first + second, 0);
    Report("onAdComplete", "40", 50);
    // The same report again finds no callback waiting, so second stays at 1.
    Report("onAdComplete", "40", 50);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // The waterfall reward video reports under "140", not "40", and is paid through its own
    // callback.
    Report("onAdComplete", "140", 51);
    EXPECT_EQ(falls, 1);
    // One payment for "video" and one for "fvideo"; the repeated and mismatched reports are not
    // counted.
    EXPECT_EQ(manager->counts.rewardsPaid, 2);
    // An unknown key is logged and its callback is dropped, not run later.
    TavoGlobal::StartAds().CallAds("no such key", [&] { ++first; });
    EXPECT_TRUE(Logged("tavo:::error!!!!! the key is null"));
    driver.Step(10);
    EXPECT_EQ(first, 0);
}

TEST_F(AdsPlacement, CallbacksOfAGoneSceneAreNotCalled) {
    Make({ads_testing::Record(IT::initRewardVideo, "video", 60), [] {
              AdData i = ads_testing::Record(IT::initInterstitialAd, "i", 61);
              i.isPause = true;
              return i;
          }()});
    int rewards = 0, closes = 0;
    driver.Step();
    // Both callbacks are tied to the scene current at this moment, which is replaced before their
    // reports arrive.
    TavoGlobal::StartAds().CallAds("video", [&] { ++rewards; }).CallAds("i", [&] { ++closes; });
    engine->RegisterScene("Next", [](engine::Scene&) {});
    engine->LoadScene("Next");
    driver.Step(2);
    Report("onAdComplete", "40", 60);
    Report("onAdClose", "30", 61);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(engine->time().timeScale, 1.0f); // the hold still ends with its close
    TavoGlobal::StartAds().CallAds("video", [&] { ++rewards; });
    // The new request belongs to the new scene and is paid. The total is 1, so the old scene's
    // callback was not kept beside it.
    Report("onAdComplete", "40", 60);
    EXPECT_EQ(rewards, 1);
}

} // namespace
