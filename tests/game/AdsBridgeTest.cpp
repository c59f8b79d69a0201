// The bridge's reports: parsing, the events raised, the swallowed native-banner close after a
// reward, the failure toast; and the ad configuration files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "AdsSupport.h"
#include "engine/platform/Assets.h"
#include "game/ads/TavoTools.h"

using game::AdData;
using game::CallBackInfo;
using game::TavoGlobal;
using game::TavoType;
using IT = TavoType::InitAdType;

namespace {

class AdsBridge : public ads_testing::AdsFixture {
protected:
    void SetUp() override {
        // One rewarded video under the key "video" with param 70; the reports below name it by
        // that number.
        Make({ads_testing::Record(IT::initRewardVideo, "video", 70)});
        // The three events share one callback, which keeps the event's address and so can put the
        // right name before the param.
        for (auto* e : {&bridge().NativeBannerCloseCallBack, &bridge().RewardFailCallBack,
                        &bridge().RewardCompleteCallBack})
            e->push_back([this, e](const std::string& p) { raised.push_back(Name(e) + p); });
        bridge().ShowToast.push_back([this](const std::string& msg) { toasts.push_back(msg); });
    }
    // Tells the events apart by address. Whatever is not one of the first two is called "reward:",
    // so another event added to `SetUp` needs a branch of its own here.
    std::string Name(const game::TavoBridge::Event* e) {
        return e == &bridge().NativeBannerCloseCallBack ? "bannerClose:"
               : e == &bridge().RewardFailCallBack      ? "rewardFail:"
                                                        : "reward:";
    }
    std::vector<std::string> raised, toasts;
};

TEST(AdsReport, ReportTextIsReadOnlyWhenItIsARecordOfTypeAndParam) {
    struct Case {
        std::string json;
        bool read;
        const char* type;
        const char* param;
    };
    // A whole number is read like its text, but 4.5 is not. Order and extra fields do not matter,
    // while a missing or null param does. The long entries are well-formed and still refused for
    // their length, and the 100000 open brackets must be turned down without exhausting the stack.
    const Case cases[] = {
        {R"({"type":"40","param":"12","msg":"ok"})", true, "40", "12"},
        {R"({"type":40,"param":12})", true, "40", "12"},
        {R"({"param":"12","type":"30","extra":[1,2,{"x":null}]})", true, "30", "12"},
        {R"({"type":"40"})", false, "", ""},
        {R"({"type":"40","param":null})", false, "", ""},
        {R"({"type":4.5,"param":"1"})", false, "", ""},
        {R"({"type":"40","param":"1")", false, "", ""},
        {R"(["40","1"])", false, "", ""},
        {"null", false, "", ""},
        {"", false, "", ""},
        {"\xff\xfe{", false, "", ""},
        {R"({"type":")" + std::string(100, '4') + R"(","param":"1"})", false, "", ""},
        {R"({"type":"40","param":"1","msg":")" + std::string(8000, 'x') + R"("})", false, "", ""},
        {std::string(100000, '['), false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json.substr(0, 60));
        const auto info = CallBackInfo::Parse(c.json);
        ASSERT_EQ(info.has_value(), c.read);
        // A refused report holds no value, so its fields must not be read.
        if (!info) continue;
        EXPECT_EQ(info->type, c.type);
        EXPECT_EQ(info->param, c.param);
    }
}

TEST_F(AdsBridge, ARewardSwallowsTheNextNativeBannerCloseOnly) {
    TavoGlobal::StartAds().CallAds("video", [] {});
    Report("onAdComplete", "40", 70);
    Report("onAdClose", "60", 5);
    Report("onAdClose", "60", 5);
    Report("onAdFailed", "60", 6); // a banner failure is a close, never swallowed
    // The reward for 70 uses up the first close. The second close passes through as 5, and the
    // failed banner arrives as a close with 6.
    EXPECT_EQ(raised, (std::vector<std::string>{"reward:70", "bannerClose:5", "bannerClose:6"}));
    EXPECT_FALSE(bridge().isRequestReward);
}

TEST_F(AdsBridge, ARewardFailureToastsOnlyWhileARewardedVideoIsAskedFor) {
    // The toast's wording depends on the device language, so it is fixed to keep the test
    // independent of the machine.
    platform->device().OverrideLanguage(engine::SystemLanguage::English);
    Report("onAdFailed", "40", 70); // nothing asked for
    EXPECT_TRUE(toasts.empty());
    TavoGlobal::StartAds().CallAds("video", [] {});
    EXPECT_TRUE(bridge().isRequestReward);
    // A stopped clock, as while an advert is showing; a failure has to set it running again or the
    // game would stay frozen.
    engine->time().timeScale = 0;
    Report("onAdFailed", "40", 70);
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    // Type 140 is handled as a rewarded video's failure, just like 40. A failure does not end the
    // request, so this one toasts as well.
    Report("onAdFailed", "140", 70); // still asked for: a second toast
    EXPECT_EQ(toasts,
              (std::vector<std::string>{"Advertisement request failed", "Advertisement request failed"}));
    EXPECT_EQ(raised, (std::vector<std::string>{"rewardFail:70", "rewardFail:70"}));
    platform->device().OverrideLanguage(engine::SystemLanguage::French);
    Report("onAdFailed", "40", 70);
    EXPECT_EQ(toasts.back(), "广告加载失败");
    // The toast reaches the screen through the tools object.
    std::vector<game::TavoToast*> shown;
    engine->FindObjectsOfType(shown);
    // One for each message so far: two in English and one in Chinese.
    EXPECT_EQ(shown.size(), 3u);
    Report("onAdComplete", "40", 70);
    Report("onAdFailed", "40", 70); // a reward ended the request
    EXPECT_EQ(toasts.size(), 3u);
}

TEST_F(AdsBridge, BadReportsChangeNothing) {
    int rewards = 0;
    // The request stays open through all the bad reports, so one that was wrongly accepted would
    // pay out and be counted.
    TavoGlobal::StartAds().CallAds("video", [&] { ++rewards; });
    // Among these are a number with a letter after it, one too large for 32 bits, a negative one,
    // a type that is not the reward's 40, and a text of 70000 characters.
    const std::string bad[] = {"",
                               "{",
                               "[]",
                               R"({"type":"40","param":"70x"})",
                               R"({"type":"40","param":"99999999999"})",
                               R"({"type":"41","param":"70"})",
                               R"({"type":"40","param":"-70"})",
                               std::string(70000, 'a')};
    // Eight texts under seven names make 56 messages, the last name being one that the bridge does
    // not know.
    for (const std::string& text : bad)
        for (const char* name : {"onAdReady", "onAdClose", "onAdFailed", "onAdComplete", "onAdShow",
                                 "onAdClick", "onSomethingElse"})
            platform->javaMessages().Post("SDKManager", name, text);
    // The report itself is good, but it is addressed to an object that does not exist, so it must
    // not reach the bridge by another way.
    platform->javaMessages().Post("NoSuchObject", "onAdComplete", R"({"type":"40","param":"70"})");
    // Gives posted messages frames in which to arrive; without them the zeros below would prove
    // little.
    driver.Step(2);
    EXPECT_EQ(rewards, 0);
    EXPECT_EQ(manager->counts.rewardsPaid, 0);
    EXPECT_FALSE(TavoGlobal::IsRewardAdAvaliable("video"));
    EXPECT_EQ(engine->time().timeScale, 1.0f);
    // A proper report still pays, so the bad ones neither paid nor dropped the request.
    Report("onAdComplete", "40", 70);
    EXPECT_EQ(rewards, 1);
}

TEST_F(AdsBridge, WithoutAnActivityCallsDoNothing) {
    platform->SetJavaActivity(nullptr);
    // Drops what was recorded during set-up, so that an empty list means that these two calls did
    // not reach Java.
    activity.calls.clear();
    TavoGlobal::StartAds().CallAds("video", [] {});
    TavoGlobal::MoreGame();
    EXPECT_TRUE(activity.calls.empty());
    // Without an activity the caller gets a setting with empty fields instead of a failure.
    EXPECT_EQ(bridge().getWaterFallSetting(2).adid, "");
    platform->SetJavaActivity(&activity);
    TavoGlobal::MoreGame();
    EXPECT_EQ(activity.calls.back(), "jump(3)");
    const auto setting = bridge().getWaterFallSetting(2);
    EXPECT_EQ(activity.calls.back(), "getWaterFallSetting(1,2)");
    EXPECT_EQ(setting.openid, "text");
    // The escape key is passed on to the activity, which is asked to quit.
    driver.PressKey(engine::Key::escape);
    EXPECT_EQ(activity.calls.back(), "onQuitGame()");
    EXPECT_FALSE(TavoGlobal::GetIsShow());
}

TEST(AdsConfiguration, AFileIsUsedOnlyWhenItIsAConfigurationOfItsChannel) {
    const auto oppo = TavoType::Channel::OPPO;
    struct Case {
        std::string text;
        bool used;
        // How many complaints are expected. A file can be used and still draw one, so this is
        // checked apart from `used`.
        int problems;
    };
    const std::string good = R"({"version":1,"channel":"OPPO","settings":{"isRefresh":true},"records":[)"
                             R"({"adType":"initRewardVideo","showKey":"video","adId":"a"}]})";
    // A fault in a detail, such as an unknown field, a refresh time of 0 or a negative CDTime, is
    // reported and the file is used. A wrong version, another channel, missing records, an unknown
    // adType or broken JSON rejects the whole file. Either way one complaint is made.
    const Case cases[] = {
        {good, true, 0},
        {R"({"version":1,"channel":"OPPO","records":[{"adType":"initBanner","showKey":"b","colour":"red"}]})",
         true, 1},
        {R"({"version":1,"channel":"OPPO","records":[{"adType":"initBanner","isRefresh":true,"refreshTime":0}]})",
         true, 1},
        {R"({"version":1,"channel":"OPPO","records":[{"adType":"initBanner","CDTime":-5}]})", true, 1},
        {R"({"version":2,"channel":"OPPO","records":[]})", false, 1},
        {R"({"version":1,"channel":"VIVO","records":[]})", false, 1},
        {R"({"version":1,"channel":"OPPO"})", false, 1},
        {R"({"version":1,"channel":"OPPO","records":[{"adType":"initTelevision"}]})", false, 1},
        {"{\"version\":1,", false, 1},
        {"", false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        const auto config = game::ParseAdConfiguration(c.text, oppo, problems);
        EXPECT_EQ(config.has_value(), c.used);
        // The first complaint is printed on a mismatch; the check for an empty list matters
        // because `front` must not be called on one.
        EXPECT_EQ(static_cast<int>(problems.size()), c.problems)
            << (problems.empty() ? "" : problems.front());
    }
    std::vector<std::string> problems;
    const auto config = game::ParseAdConfiguration(good, oppo, problems);
    ASSERT_TRUE(config);
    const AdData& r = config->records.at(0);
    EXPECT_EQ(r.channel, oppo);
    EXPECT_GT(r.param, 0); // made from the record, and the same every time
    EXPECT_EQ(r.param, game::ParseAdConfiguration(good, oppo, problems)->records.at(0).param);
    EXPECT_TRUE(config->settings.isRefresh);
}

TEST(AdsConfiguration, EveryShippedChannelFileReadsCleanAndCoversTheGamesPlacements) {
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(engine::AssetPath("ads"))) {
        // The file name without its extension must be a channel's name, and the file is then
        // parsed as belonging to that channel.
        const std::string name = entry.path().stem().string();
        SCOPED_TRACE(name);
        const auto channel = TavoType::ChannelFromName(name);
        ASSERT_TRUE(channel && *channel != TavoType::Channel::NONE);
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::vector<std::string> problems;
        const auto config = game::ParseAdConfiguration(text.str(), *channel, problems);
        ASSERT_TRUE(config);
        EXPECT_TRUE(problems.empty()) << problems.front();
        for (const char* key :
             {"video", "nat", "pat", "pat2", "cpat", "cpat_", "pause", "pause_", "ban", "flo"}) {
            bool found = false;
            // A placement counts as covered when some record uses the key either to show or to
            // close an advert.
            for (const AdData& r : config->records) found |= r.showKey == key || r.closeKey == key;
            EXPECT_TRUE(found) << key;
        }
        ++files;
    }
    // With an empty folder the loop would check nothing and the test would still pass.
    EXPECT_GE(files, 1);
}

class AdsStartup : public ads_testing::AdsFixture {};

TEST_F(AdsStartup, AChannelWithoutAUsableFileRunsWithAdsOffAndSaysSoOnce) {
    game::AdSetup setup;
    setup.channel = TavoType::Channel::HUAWEI; // no file ships for it
    // No manager is returned, and the channel falls back to NONE, although HUAWEI was asked for.
    EXPECT_EQ(game::TavoInit::AdManageInit(*engine, setup), nullptr);
    EXPECT_EQ(TavoGlobal::GetChannel(), TavoType::Channel::NONE);
    EXPECT_NE(TavoGlobal::Tools(), nullptr); // the panels still have their canvas
    int rewards = 0;
    TavoGlobal::StartAds().CallAds("video", [&] { ++rewards; });
    EXPECT_EQ(rewards, 1); // the game plays on as without a network
    int notices = 0;
    // Each comparison adds 1 for a line that contains the words and 0 otherwise.
    for (const std::string& l : log) notices += l.find("adverts are off") != std::string::npos;
    EXPECT_EQ(notices, 1);
}

} // namespace
