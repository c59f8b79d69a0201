// The ad facade: the channel NONE completes every request at once, and other channels reach the
// ad layer's objects (stand-ins here for the manager, tools and bridge of the ad layer).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "EngineFixture.h"
#include "engine/core/Log.h"
#include "game/ads/TavoGlobal.h"

using game::HttpRes;
using game::TavoAction;
using game::TavoGlobal;
using game::TavoType;

namespace {

class FakeAdManager : public engine::Behaviour<FakeAdManager>, public game::TavoAdManagerLink {
public:
    // Any channel but NONE makes the facade use the manager; one test below sets NONE to see it
    // left alone.
    TavoType::Channel channel = TavoType::Channel::OPPO;
    bool refresh = true;
    std::vector<std::string> shown, toasts, banners;
    TavoAction kept;
    int moreGames = 0;
    TavoType::Channel GetChannel() const override { return channel; }
    bool IsRefresh() const override { return refresh; }
    // Keeps the callback instead of running it, so the test decides when the reward arrives. The
    // check stops a later request without a callback, such as "nat" after "video", from wiping the
    // one that is kept.
    void ShowAD(const std::string& key, TavoAction callBack, TavoAction) override {
        shown.push_back(key);
        if (callBack) kept = std::move(callBack);
    }
    // Records the wish as a sign after the key: "ban+" to show, "ban-" to hide.
    void SetShowBannerAble(const std::string& key, bool isShow) override {
        banners.push_back(key + (isShow ? "+" : "-"));
    }
    bool IsRewardAdAvaliable(const std::string& key) const override { return key == "video"; }
    void ShowToast(const std::string& msg) override { toasts.push_back(msg); }
    void ShowMoreGame() override { ++moreGames; }
};

class FakeTools : public engine::Behaviour<FakeTools>, public game::TavoToolsLink {
public:
    std::vector<std::string> events;
    // Writes each event as one line of text, so a whole schedule can be compared at once. Interval
    // and delay are cut to whole numbers, so 0.5 would read as 0.
    void AddEvent(TavoAction, float interval, const std::string& key, bool isOnce, float delay) override {
        events.push_back(key + (isOnce ? " once " : " every ") + std::to_string(static_cast<int>(interval)) +
                         " after " + std::to_string(static_cast<int>(delay)));
    }
    void RemoveKey(const std::string& key) override { events.push_back("remove " + key); }
    // Returns the id it was given, which shows that the facade passed it through unchanged.
    std::optional<HttpRes> Request(const std::string& openId) override {
        HttpRes r;
        r.code = 200;
        r.data.id = openId;
        return r;
    }
};

class FakeBridge : public engine::Behaviour<FakeBridge>, public game::TavoBridgeLink {
public:
    bool IsShowFlag() const override { return false; }
};

class AdsFacade : public testing_support::EngineFixture {
protected:
    AdsFacade() {
        // The notice is given once and that fact outlives a single test, so it is reset here;
        // otherwise an earlier test could leave the log empty.
        TavoGlobal::ResetNotices();
        previous =
            engine::SetLogSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
    }
    // The sink holds a pointer to this fixture, so the previous one must be put back before the
    // fixture is gone.
    ~AdsFacade() override { engine::SetLogSink(previous); }
    engine::LogSink previous;
    std::vector<std::string> log;
};

TEST_F(AdsFacade, WithoutAnAdNetworkARewardRunsAtOnceAndNothingElseHappens) {
    // Taken before the first request, so the comparison further down would show any helper object
    // that the facade had made.
    const uint64_t objectsBefore = engine->createdObjectCount();
    int rewards = 0;
    TavoGlobal::StartAds().CallAds("video", [&] { ++rewards; });
    EXPECT_EQ(rewards, 1); // during the call, before any frame
    driver.Step(10);
    EXPECT_EQ(rewards, 1);

    game::TavoResolve resolve = TavoGlobal::StartAds();
    // Each call returns the object it was called on, so the chain ends at the address of
    // `resolve`; a temporary would offer no name to compare with.
    EXPECT_EQ(&resolve.CallAds("cpat").CallAds("cpat_").CallRefreshBanner("ban", true), &resolve);
    TavoGlobal::StartAds().CallAds("nat");
    TavoGlobal::ShowToast("hello");
    // This callback would raise `rewards` to 2. The count is still 1 after 120 frames, so nothing
    // is scheduled without an ad network.
    TavoGlobal::Schedule(
        "k", [&] { ++rewards; }, 1, 0);
    TavoGlobal::MoreGame();
    driver.Step(120);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(engine->createdObjectCount(), objectsBefore);
    EXPECT_FLOAT_EQ(engine::GetTime().timeScale, 1.0f);

    EXPECT_EQ(TavoGlobal::GetChannel(), TavoType::Channel::NONE);
    EXPECT_FALSE(TavoGlobal::GetIsShow());
    EXPECT_FALSE(TavoGlobal::IsRewardAdAvaliable("video"));
    EXPECT_FALSE(TavoGlobal::GetServeData("id"));
    // Said once, however many requests.
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.rfind("tavo:::", 0) == 0; }),
              1);
}

TEST_F(AdsFacade, AManagerOnTheChannelNoneIsNotAskedEither) {
    auto* manager = engine->CreateObject("TavoAdMananger")->AddComponent<FakeAdManager>();
    manager->channel = TavoType::Channel::NONE;
    int rewards = 0;
    TavoGlobal::StartAds().CallAds("video", [&] { ++rewards; });
    EXPECT_EQ(rewards, 1);
    EXPECT_TRUE(manager->shown.empty());
    // With a manager present the notice is not given, even though its channel is NONE.
    EXPECT_TRUE(log.empty());
}

TEST_F(AdsFacade, OtherChannelsHandEveryCallToTheAdLayer) {
    auto* manager = engine->CreateObject("TavoAdMananger")->AddComponent<FakeAdManager>();
    auto* tools = engine->CreateObject("TavoTools")->AddComponent<FakeTools>();
    engine->CreateObject("TavoAdBridge")->AddComponent<FakeBridge>();

    int rewards = 0;
    TavoGlobal::StartAds().CallAds("video", [&] { ++rewards; }).CallAds("nat");
    EXPECT_EQ(manager->shown, (std::vector<std::string>{"video", "nat"}));
    EXPECT_EQ(rewards, 0); // the reward waits for the Android side's report
    // Plays the part of the Android report by running the kept callback.
    manager->kept();
    EXPECT_EQ(rewards, 1);

    TavoGlobal::StartAds().CallRefreshBanner("ban", true);
    manager->refresh = false;
    TavoGlobal::StartAds().CallRefreshBanner("ban", false);
    // The second call leaves no "ban-": when the manager says that it does not refresh, the facade
    // does not pass the request on at all.
    EXPECT_EQ(manager->banners, (std::vector<std::string>{"ban+"}));

    EXPECT_EQ(TavoGlobal::GetChannel(), TavoType::Channel::OPPO);
    EXPECT_TRUE(TavoGlobal::IsRewardAdAvaliable("video"));
    // A second key with the opposite answer shows that the reply comes from the manager and is not
    // a fixed value.
    EXPECT_FALSE(TavoGlobal::IsRewardAdAvaliable("pat"));
    TavoGlobal::ShowToast("Advertisement request failed");
    EXPECT_EQ(manager->toasts, (std::vector<std::string>{"Advertisement request failed"}));
    TavoGlobal::MoreGame();
    EXPECT_EQ(manager->moreGames, 1);

    TavoGlobal::Schedule(
        "k", [] {}, 2, 0);
    TavoGlobal::ScheduleOnce(
        "j", [] {}, 0, 1);
    TavoGlobal::CancelSchedule("k");
    // The numbers arrive as interval, then delay: "k" repeats every 2 from the start, "j" runs
    // once after 1.
    EXPECT_EQ(tools->events, (std::vector<std::string>{"k every 2 after 0", "j once 0 after 1", "remove k"}));
    ASSERT_TRUE(TavoGlobal::GetServeData("open-1"));
    EXPECT_EQ(TavoGlobal::GetServeData("open-1")->data.id, "open-1");
    EXPECT_FALSE(TavoGlobal::GetIsShow());
    EXPECT_TRUE(log.empty());
}

TEST(AdsChannel, ChannelsKeepTheirValuesAndNames) {
    // The numbers are part of what must stay the same, so a channel inserted or moved in the enum
    // would fail here.
    EXPECT_EQ(static_cast<int>(TavoType::Channel::NONE), 0);
    EXPECT_EQ(static_cast<int>(TavoType::Channel::P_4399), 7);
    EXPECT_STREQ(TavoType::ChannelName(TavoType::Channel::XIAOMI), "XIAOMI");
    EXPECT_STREQ(TavoType::ChannelName(TavoType::Channel::P_233), "P_233");
    // 42 is no channel. The result must be an empty string, not null, since EXPECT_STREQ treats
    // the two as different.
    EXPECT_STREQ(TavoType::ChannelName(static_cast<TavoType::Channel>(42)), "");
}

} // namespace
