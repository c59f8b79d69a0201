// The ad tools: the event pool behind Schedule and ScheduleOnce, the canvas match, the ad layer's
// buttons per channel, the privacy and age panels, and the remote switch request against the
// game server's route.
#include <gtest/gtest.h>

#include <fstream>

#include "AdsSupport.h"
#include "engine/platform/http/WebClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ads/TavoBtn.h"
#include "game/ads/TavoPanel.h"
#include "game/ads/TavoTools.h"
#if LANEDASH_TEST_WITH_SERVER
#include "support/ServerProcess.h"
#endif

using game::AdData;
using game::TavoBtn;
using game::TavoGlobal;
using game::TavoTools;
using game::TavoType;
using IT = TavoType::InitAdType;

namespace {

// Drives the ad tools through the static TavoGlobal calls and through buttons, then checks what
// comes out: the fields of the TavoTools component, the calls recorded by the fixture's activity,
// and the log. Each fixture test first calls Make, with the placement records it needs, and then
// advances time itself with RunSeconds, so delays and intervals pass only as far as a test lets
// them. The canvas match and the reply parser are static functions that need no fixture. The last
// test sends a real request to a server process it starts.
class AdsTools : public ads_testing::AdsFixture {
protected:
    // Neither the object nor the component is checked for null, so a test calls this only once
    // Make has run.
    TavoTools& tools() { return *manager->tavoToolsObj.Get()->GetComponent<TavoTools>(); }
};

TEST_F(AdsTools, ScheduleKeepsTheFirstEntryOfAKeyAndOnceEntriesFreeTheirKey) {
    Make({});
    int a = 0, b = 0, once = 0;
    // The third argument is the interval and the fourth the delay. The first run comes after one
    // interval, not at once: 2 s apart gives runs at 2, 4, 6, 8 and 10 s, so five.
    TavoGlobal::Schedule(
        "k", [&] { ++a; }, 2, 0);
    TavoGlobal::Schedule(
        "k", [&] { ++b; }, 5, 0); // the key is taken: ignored
    RunSeconds(10.2f);            // a frame past the fifth: the pool adds frame times
    EXPECT_EQ(a, 5);
    // Had the second entry replaced the first or run beside it, b would be 2 by now, from runs at
    // 5 and 10 s.
    EXPECT_EQ(b, 0);
    TavoGlobal::CancelSchedule("k");

    TavoGlobal::ScheduleOnce(
        "o", [&] { ++once; }, 0, 1);
    RunSeconds(0.9f);
    EXPECT_EQ(once, 0);
    // The key is absent because the entry joins the pool only when its delay is over; the same
    // check after the run shows that it has been taken out again.
    EXPECT_FALSE(tools().eventPool.contains("o"));
    RunSeconds(0.2f); // added after its second, run in the first frame after
    EXPECT_EQ(once, 1);
    EXPECT_FALSE(tools().eventPool.contains("o"));
    RunSeconds(3);
    EXPECT_EQ(once, 1);

    // The pool runs in real time; the delay before an entry is added runs in game time.
    engine->time().timeScale = 0;
    TavoGlobal::ScheduleOnce(
        "late", [&] { ++once; }, 0, 1);
    // With game time stopped the one second of delay never passes, however long the pool itself
    // keeps running.
    RunSeconds(5);
    EXPECT_EQ(once, 1);
    engine->time().timeScale = 1;
    RunSeconds(1.1f);
    EXPECT_EQ(once, 2);
    EXPECT_EQ(a, 5);

    // An entry removed during its delay is still added when the delay ends.
    TavoGlobal::Schedule(
        "again", [&] { ++b; }, 1, 1);
    // Nothing is in the pool under this key yet, so the cancel has nothing to remove.
    TavoGlobal::CancelSchedule("again");
    // One second of delay and one of interval, and a little over.
    RunSeconds(2.1f);
    EXPECT_GE(b, 1);
    // An action that cancels itself, and one that schedules another, while the pool runs.
    TavoGlobal::Schedule(
        "self",
        [&] {
            // The increment follows the cancel, so the closure holding the reference to a must
            // outlive its own removal from the pool.
            TavoGlobal::CancelSchedule("self");
            ++a;
        },
        0.5f, 0);
    RunSeconds(2);
    // One run on top of the earlier five; without the cancel, 2 s at this interval would add about
    // four.
    EXPECT_EQ(a, 6);
}

TEST(AdsCanvas, TheToolsCanvasMatchFollowsTheLongerSide) {
    struct Case {
        float width, height, match;
    };
    // The expected values fit 1 - 1920 / longer side: 2400 gives 0.2 either way round and 3840
    // gives 0.5. The proportions alone do not decide it, as 3840x2160 has those of 1920x1080. An
    // empty screen must give 0.
    for (const Case& c : {Case{1920, 1080, 0.0f}, Case{2400, 1080, 0.2f}, Case{1080, 2400, 0.2f},
                          Case{3840, 2160, 0.5f}, Case{0, 0, 0.0f}}) {
        EXPECT_NEAR(TavoTools::CanvasMatch(c.width, c.height), c.match, 1e-6f) << c.width << "x" << c.height;
    }
}

TEST_F(AdsTools, ButtonsShowPerChannelAndPressByTheirKind) {
    auto& m = Make({ads_testing::Record(IT::initRewardVideo, "video", 80),
                    ads_testing::Record(IT::initBanner, "after", 81)});
    struct Case {
        TavoType::Channel channel;
        bool isActive;
        bool shown;
    };
    // The build is OPPO.
    const Case cases[] = {{TavoType::Channel::VIVO, false, false},
                          {TavoType::Channel::VIVO, true, true},
                          {TavoType::Channel::OPPO, false, true},
                          {TavoType::Channel::NONE, false, true}};
    for (const Case& c : cases) {
        engine->BeginBuild();
        engine::GameObject* go = engine->CreateObject("Button");
        auto* btn = go->AddComponent<TavoBtn>();
        btn->channel = c.channel;
        btn->isActive = c.isActive;
        engine->EndBuild();
        EXPECT_EQ(go->activeSelf(), c.shown) << TavoType::ChannelName(c.channel) << " " << c.isActive;
        // Only the channel decides whether a Button component is there. isActive keeps another
        // channel's object visible without making it pressable.
        EXPECT_EQ(go->GetComponent<engine::Button>() != nullptr, TavoBtn::BelongsTo(c.channel, m.channel));
    }

    // An advert button requests its placement, then its follow-up once that completes.
    engine->BeginBuild();
    auto* ad = engine->CreateObject("AdButton")->AddComponent<TavoBtn>();
    ad->btnType = TavoBtn::BtnType::AD_CLICK_EVENT;
    ad->key = "video";
    ad->callBack = "after";
    engine->EndBuild();
    ASSERT_TRUE(ad->gameObject()->GetComponent<engine::Button>()->Press());
    EXPECT_EQ(activity.Count("showRewardVideo(80)"), 1);
    // The follow-up must wait for the completion report of placement 80.
    EXPECT_EQ(activity.Count("showBanner(81)"), 0);
    Report("onAdComplete", "40", 80);
    EXPECT_EQ(activity.Count("showBanner(81)"), 1);

    // A button that comes with its screen asks whenever it is shown.
    engine->BeginBuild();
    auto* with = engine->CreateObject("Accompanying")->AddComponent<TavoBtn>();
    with->btnType = TavoBtn::BtnType::ACCOMPANYING;
    with->key = "after";
    engine->EndBuild();
    with->gameObject()->SetActive(false);
    with->gameObject()->SetActive(true);
    // One from the advert's follow-up above, one when this button was built and one when it was
    // shown again; hiding it asks for nothing.
    EXPECT_EQ(activity.Count("showBanner(81)"), 3);

    engine->BeginBuild();
    auto* more = engine->CreateObject("More")->AddComponent<TavoBtn>();
    more->btnType = TavoBtn::BtnType::MORE_GAME;
    engine->EndBuild();
    more->Click();
    EXPECT_EQ(activity.calls.back(), "jump(3)");
}

TEST_F(AdsTools, ThePrivacyAndAgePanelsAdaptToTheChannelAndClose) {
    Make({});
    engine->BeginBuild();
    auto* privacy = engine->CreateObject("Privacy")->AddComponent<TavoBtn>();
    privacy->btnType = TavoBtn::BtnType::PRIVACY;
    auto* age = engine->CreateObject("Age")->AddComponent<TavoBtn>();
    age->btnType = TavoBtn::BtnType::AGE;
    engine->EndBuild();
    privacy->Click();
    engine::GameObject* shown = tools().privacyPolicyObj.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->activeInHierarchy());
    auto* panel = shown->GetComponent<game::TavoPanel>();
    // OPPO takes the fourth configuration: its artwork, white text, its margins.
    EXPECT_EQ(panel->config.panel, panel->configs.at(3).panel);
    EXPECT_EQ(panel->content.Get()->color, (engine::Color{1, 1, 1, 1}));
    EXPECT_NE(panel->content.Get()->text().find("Privacy"), std::string::npos);
    panel->ClosePanel();
    // Closing hides the panel and keeps the object, so the pointer stays good for the comparison
    // below.
    EXPECT_FALSE(shown->activeSelf());
    privacy->Click(); // made once, shown again
    EXPECT_EQ(tools().privacyPolicyObj.Get(), shown);
    EXPECT_TRUE(shown->activeSelf());
    age->Click();
    ASSERT_NE(tools().AgeAppropriateTipsObj.Get(), nullptr);
    EXPECT_NE(tools().AgeAppropriateTipsObj.Get(), shown);
}

TEST(AdsSwitch, TheSwitchReplyIsReadFieldByField) {
    const auto res = TavoTools::ParseSwitchReply(
        R"({"code":200,"error":"","data":{"id":"open-1","switch":"1","rate":0.5,"is_free":1,"interval":30,"ad_area":"CN"}})");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->code, 200);
    EXPECT_EQ(res->data.id, "open-1");
    EXPECT_EQ(res->data.switch_, "1");
    EXPECT_FLOAT_EQ(res->data.rate, 0.5f);
    EXPECT_EQ(res->data.is_free, 1);
    // The reply holds the number 30 here, and the field keeps it as text.
    EXPECT_EQ(res->data.interval, "30");
    EXPECT_EQ(res->data.ad_area, "CN");
    // A reply without a complete object at its root gives no result at all.
    for (const char* bad : {"", "[]", "{", "null"}) EXPECT_FALSE(TavoTools::ParseSwitchReply(bad)) << bad;
    // Fields of the wrong type do not reject the reply; code and data fall back to their defaults.
    const auto odd = TavoTools::ParseSwitchReply(R"({"code":"x","data":[1],"error":5})");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->code, 0);
    EXPECT_EQ(odd->data.id, "");
}

#if LANEDASH_TEST_WITH_SERVER
TEST_F(AdsTools, TheRemoteSwitchRequestReadsTheGameServersRoute) {
    // Declared before the server, so it is destroyed after it and the directory outlasts the
    // process using it.
    lanedash::test::TempDir serverDir;
    const auto file = serverDir.Path() / "switch.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server starts.
    std::ofstream(file)
        << R"({"code":1,"error":"none","data":{"id":"from-file","product_name":"Lane Dash","rate":0.25}})";
    lanedash::test::ServerProcess server({"--data-dir", (serverDir.Path() / "data").string(), "--ads-switch",
                                          file.string(), "--rate-limit", "0"},
                                         serverDir.Path() / "server.log");
    ASSERT_NE(server.Port(), 0);
    std::unique_ptr<engine::WebClient> web = engine::WebClient::Open();
    platform->SetWebClient(web.get());
    Make({});
    EXPECT_FALSE(TavoGlobal::GetServeData("open-1")); // no address configured
    tools().switchUrl = "http://127.0.0.1:" + std::to_string(server.Port()) + "/ads/switch";
    const auto res = TavoGlobal::GetServeData("open-1");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->code, 1);
    EXPECT_EQ(res->error, "none");
    EXPECT_EQ(res->data.product_name, "Lane Dash");
    EXPECT_FLOAT_EQ(res->data.rate, 0.25f);
    tools().switchUrl = "http://127.0.0.1:" + std::to_string(server.Port()) + "/no/such/route";
    EXPECT_FALSE(TavoGlobal::GetServeData("open-1")); // a 404: no result
    EXPECT_TRUE(Logged("the switch request failed"));
    // The test owns the client and the platform holds a bare pointer to it, so it is detached
    // before web is destroyed.
    platform->SetWebClient(nullptr);
}
#endif

} // namespace
