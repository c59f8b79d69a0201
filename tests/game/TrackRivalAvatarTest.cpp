// A rival's avatar comes from an address any player can post: whatever the bytes, the rival panel
// shows the picture when it is one, and the default avatar otherwise.
#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <thread>

#include "TrackFixture.h"
#include "engine/platform/Platform.h"
#include "engine/platform/http/CurlWebClient.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <stb/stb_image_write.h>

using game::Modules;

namespace {

// Encodes a w by h image with all four channels of every pixel at 90. The encoder hands its output
// to the callback, which appends it to `out` through the context pointer.
std::string Png(int w, int h) {
    std::string out;
    std::vector<uint8_t> pixels(static_cast<size_t>(w * h * 4), 90);
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

std::string PngClaiming100Megapixels() {
    std::string png = Png(1, 1);
    // Width and height are the first fields of the header chunk, which starts at byte 16.
    const char side[4] = {0, 0, 0x27, 0x10}; // 10000
    // The length is passed explicitly because `side` starts with zero bytes and would otherwise
    // read as an empty string. Replacing four bytes with four keeps every later offset in place.
    // Big-endian 0x2710 is 10000, so both sides together claim 10000 * 10000 pixels.
    png.replace(16, 4, side, 4);
    png.replace(20, 4, side, 4);
    return png; // its checksum no longer matches either: refused whichever check comes first
}

class TrackRivalAvatarTest : public track_testing::TrackFixture {
protected:
    void SetUp() override {
        BuildPool({{"R0", 100}, {"R1", 100}}, {{"R0", "R1"}});
        MakeTrack({0});
        engine::Engine& e = *engine;
        panel = e.CreateObject("PanelHighScoreNow");
        avatar = e.CreateObject("Avatar", &panel->transform())->AddComponent<engine::Image>();
        e.CreateObject("TextHighScore", &panel->transform())->AddComponent<engine::Text>();
        Modules.panelHighScoreNow = panel;
        Modules.textHighScore = e.CreateObject("Distance")->AddComponent<engine::Text>();
        Modules.textScorePlay = e.CreateObject("Score")->AddComponent<engine::Text>();
        // A distinct, non-null sprite, so showing the default can be told apart from showing
        // nothing.
        Modules.iconAvatarNull = std::make_shared<engine::Sprite>();
        track->ResetTerrain();
        Modules.statusGame = game::StatusGame::play;
        Modules.speedGame = 1;
        track->numEditSpeed = 0;
        // Far out of reach, so no rival is passed while the track settles.
        Modules.totalScoreNow = 1e6f;
        driver.RunSeconds(1);

        // The handler reads `bytes` when a request arrives, so one address serves a different body
        // for each case.
        server.Get("/avatar", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(bytes, "image/png");
        });
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        platform->SetWebClient(&web);
    }
    void TearDown() override {
        // Stopping the server lets `listen_after_bind` return; without that the join would never
        // finish.
        server.stop();
        thread.join();
        // `web` is destroyed with this fixture, so the platform must let go of it first.
        platform->SetWebClient(nullptr);
    }
    /// Passes a rival whose next one has the avatar `bytes`, and waits for its download.
    engine::SpriteRef PassRivalWithAvatar(const std::string& avatarBytes) {
        bytes = avatarBytes;
        const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/avatar";
        // The rival to beat now is at the back of the three lists. Passing it brings up the entry
        // before it, which carries the download address.
        Modules.fbHighScore = {Modules.scorePlayer + 200, Modules.scorePlayer + 100};
        Modules.fbAvatarEnemy = {url, "Null"};
        Modules.fbNameEnemy = {"bo", "ann"};
        Modules.totalScoreNow = Modules.scorePlayer + 100;
        // Cleared so that a sprite left by the previous case cannot pass for this one's result.
        avatar->sprite = nullptr;
        // One frame at this speed scores 150: past the rival at +100, short of the one at +200.
        track->numEditSpeed = 150 / driver.frameSeconds();
        driver.Step();
        track->numEditSpeed = 0;
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The transfer runs in real time, so each step is paired with a short sleep. The
        // five-second limit ends the wait without failing; the caller then checks whatever sprite
        // is there.
        while (engine->runningRoutineCount() > 0 && std::chrono::steady_clock::now() < until) {
            driver.Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        driver.RunSeconds(0.5f); // past the download debounce for the next case
        return avatar->sprite;
    }

    engine::GameObject* panel = nullptr;
    engine::Image* avatar = nullptr;
    engine::CurlWebClient web;
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::string bytes;
};

TEST_F(TrackRivalAvatarTest, AnythingButAPictureShowsTheDefaultAvatar) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"the Huffman table reproducer", std::string("\xff\xd8\xff\xc4\x14\x00\x01\xff\x10", 9)},
        {"a PNG claiming 100 megapixels", PngClaiming100Megapixels()},
        {"a picture too large for an avatar", Png(2049, 1)},
        {"a web page", "<html>no</html>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PassRivalWithAvatar(c.bytes), Modules.iconAvatarNull);
    }
    // Run last on the same fixture, so it also shows that refused downloads do not block a later
    // good one.
    const engine::SpriteRef shown = PassRivalWithAvatar(Png(4, 4));
    ASSERT_TRUE(shown);
    EXPECT_NE(shown, Modules.iconAvatarNull) << "a real picture is shown";
    EXPECT_EQ(shown->texture->width(), 4);
}

} // namespace
