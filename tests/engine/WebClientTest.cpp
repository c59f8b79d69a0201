// Web requests against a real HTTP server on loopback: gets and form posts, text and image
// replies, every failure giving an error and an empty text, the bounds, cancelling, and a routine
// waiting for a reply.
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "EngineFixture.h"
#include "engine/platform/http/CurlWebClient.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

using namespace engine;

namespace {

// The lambda captures nothing, because stb takes a plain function pointer; the string travels
// through `ctx` instead. stb may hand over the file in pieces, so each piece is appended. The
// vector must hold w * h * 4 bytes, a row being w * 4 bytes long.
std::string Png(int w, int h, const std::vector<uint8_t>& rgbaTopFirst) {
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) {
            static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size);
        },
        &out, w, h, 4, rgbaTopFirst.data(), w * 4);
    return out;
}

// A loopback server with the endpoints the tests need. "/slow" holds its reply until the test
// lets go (or five seconds pass), so no test waits on a real clock longer than it must.
class LoopbackServer {
public:
    // All routes are registered before the listening thread starts, and the constructor returns
    // once the server reports that it is running, so a test may send a request straight away.
    LoopbackServer() {
        server.Get("/text", [](const httplib::Request&, httplib::Response& r) {
            r.set_content("hello;world", "text/plain");
        });
        // Sends back the content type, a bar and the raw body, so that one comparison checks both
        // what was sent and how it was labelled.
        server.Post("/echo", [](const httplib::Request& q, httplib::Response& r) {
            r.set_content(q.get_header_value("Content-Type") + "|" + q.body, "text/plain");
        });
        server.Get("/missing", [](const httplib::Request&, httplib::Response& r) {
            r.status = 404;
            r.set_content("no such page", "text/plain");
        });
        server.Get("/big", [](const httplib::Request&, httplib::Response& r) {
            r.set_content(std::string(3000, 'x'), "text/plain");
        });
        server.Get("/bigstream", [](const httplib::Request&, httplib::Response& r) {
            // The provider is called again with a growing offset: six chunks of 500 bytes at
            // offsets 0 to 2500, then `done` at 3000. A chunked reply announces no length, so the
            // client can find it too large only by counting what arrives.
            r.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset >= 3000) {
                    sink.done();
                    return true;
                }
                std::string chunk(500, 'y');
                sink.write(chunk.data(), chunk.size());
                return true;
            });
        });
        server.Get("/redirect",
                   [](const httplib::Request&, httplib::Response& r) { r.set_redirect("/text"); });
        server.Get("/slow", [this](const httplib::Request&, httplib::Response& r) {
            // At most 500 sleeps of 10 ms, hence five seconds; a raised `release` is noticed
            // within about one sleep.
            for (int i = 0; i < 500 && !release; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            r.set_content("late", "text/plain");
        });
        // Replies with whatever `image` holds when the request arrives. It is read on a server
        // thread, so tests set it before they send and change it again only after the reply is
        // done.
        server.Get("/image", [this](const httplib::Request&, httplib::Response& r) {
            r.set_content(image, "image/png");
        });
        // Binding comes first, on this thread, so that `port` is known before `Url` can be called.
        port = server.bind_to_any_port("127.0.0.1");
        thread = std::thread([this] { server.listen_after_bind(); });
        while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LoopbackServer() {
        // Raised before the stop, so that a "/slow" handler still sleeping ends soon; otherwise
        // shutting down could take up to its full five seconds.
        release = true;
        server.stop();
        thread.join();
    }
    std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port) + path;
    }

    httplib::Server server;
    // Atomic because the destructor writes it on the test's thread while a handler may be reading
    // it on a server thread.
    std::atomic<bool> release{false};
    std::string image;
    int port = 0;
    std::thread thread;
};

// A loopback port that was free a moment ago: nothing listens there.
int FreePort() {
    // The zeroed address leaves the port at 0, which asks the system to choose one. `getsockname`
    // reads the choice back, and closing the socket leaves the port without a listener. The result
    // is in host byte order, ready to be put into a URL.
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// Polls every millisecond until the request is done or the time is up. The state is read once more
// at the end, so a request that finishes right on the deadline still counts as done.
bool WaitDone(const WebRequestRef& r, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r->isDone() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return r->isDone();
}

class WebClientTest : public ::testing::Test {
protected:
    // Declared before `web`, so it is destroyed after it: the client goes away while its server is
    // still running.
    LoopbackServer server;
    // Each bound lies just within reach of a test: 2000 reply bytes against the 3000 of "/big",
    // half a second against the five of "/slow", a side of 64 against an image 65 wide, and 1000
    // request bytes against a path of 1200 letters.
    CurlWebClient web{[] {
        WebClientConfig c;
        c.maxReplyBytes = 2000;
        c.timeoutSeconds = 0.5f;
        c.maxImageSide = 64;
        c.maxRequestBytes = 1000;
        return c;
    }()};
};

TEST_F(WebClientTest, AGetReturnsTheReplyText) {
    WebRequestRef r = web.Get(server.Url("/text"));
    ASSERT_TRUE(WaitDone(r));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->status(), 200);
    EXPECT_EQ(r->text(), "hello;world");
    // Read right after `isDone` turned true, so a request must have left the count by the time it
    // reports that it is done.
    EXPECT_EQ(web.activeCount(), 0u);

    // The client follows the redirect by itself: the text is that of "/text", not of the
    // redirecting reply.
    WebRequestRef moved = web.Get(server.Url("/redirect"));
    ASSERT_TRUE(WaitDone(moved));
    EXPECT_EQ(moved->text(), "hello;world");
}

TEST_F(WebClientTest, AFormPostSendsItsFieldsEncodedInOrder) {
    // A space becomes %20 rather than a plus sign, and the separators & and = are escaped inside
    // values. Other letters are encoded byte by byte from UTF-8, so "à" gives %C3%A0. An empty
    // value keeps its name and equals sign.
    EXPECT_EQ(WebClient::FormBody({{"name", "A B&C=D"}, {"score", "12"}, {"city", "Hà Nội"}, {"empty", ""}}),
              "name=A%20B%26C%3DD&score=12&city=H%C3%A0%20N%E1%BB%99i&empty=");
    WebRequestRef r = web.PostForm(server.Url("/echo"), {{"table", "scores"}, {"name", "Zoë"}});
    ASSERT_TRUE(WaitDone(r));
    EXPECT_EQ(r->error(), "");
    EXPECT_EQ(r->text(), "application/x-www-form-urlencoded|table=scores&name=Zo%C3%AB");
}

TEST_F(WebClientTest, EveryFailureGivesAnErrorAndAnEmptyText) {
    const int closedPort = FreePort();
    struct Case {
        std::string url;
        std::string error;
        // 0 means that the case leaves the status unchecked.
        int status;
    };
    const Case cases[] = {
        {server.Url("/missing"), "HTTP 404", 404},
        {server.Url("/big"), "reply too large", 0},         // announced length
        {server.Url("/bigstream"), "reply too large", 200}, // no length given: cut while reading
        {server.Url("/slow"), "timed out", 0},
        {"http://127.0.0.1:" + std::to_string(closedPort) + "/x", "could not connect", 0},
        {"ftp://127.0.0.1/x", "not a web address", 0},
        {"", "not a web address", 0},
        {server.Url("/text with space"), "not a web address", 0},
        {server.Url("/" + std::string(1200, 'a')), "request too large", 0},
    };
    for (const Case& c : cases) {
        WebRequestRef r = web.Get(c.url);
        ASSERT_TRUE(WaitDone(r)) << c.url;
        EXPECT_EQ(r->error(), c.error) << c.url;
        EXPECT_EQ(r->text(), "") << c.url;
        if (c.status) {
            EXPECT_EQ(r->status(), c.status) << c.url;
        }
    }
    EXPECT_EQ(web.activeCount(), 0u);
}

TEST_F(WebClientTest, AnImageReplyBecomesATextureWithTheBottomRowFirst) {
    // Top row: red, green; bottom row: blue, white.
    server.image = Png(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255});
    WebRequestRef r = web.Get(server.Url("/image"), WebReplyKind::image);
    ASSERT_TRUE(WaitDone(r));
    ASSERT_EQ(r->error(), "");
    TextureRef t = r->texture();
    ASSERT_TRUE(t);
    EXPECT_EQ(r->texture(), t); // made once
    ASSERT_EQ(t->width(), 2);
    ASSERT_EQ(t->height(), 2);
    // The source gives the top row first; the texture holds the rows swapped but each row still
    // left to right: blue, white, then red, green.
    const std::vector<uint8_t> bottomFirst = {0,   0, 255, 255, 255, 255, 255, 255,
                                              255, 0, 0,   255, 0,   255, 0,   255};
    EXPECT_EQ(t->pixels(), bottomFirst);

    struct Case {
        std::string bytes;
        const char* error;
    };
    // The table is filled while `server.image` still holds the 2 x 2 picture, before the loop
    // overwrites it. Half of that file still begins like a PNG, so it is reported as damaged
    // rather than as no image.
    const Case bad[] = {
        {"<html>not an image</html>", "not a PNG or JPEG image"},
        {Png(65, 1, std::vector<uint8_t>(65 * 4, 7)), "image too large"},
        {server.image.substr(0, server.image.size() / 2), "damaged image"},
    };
    for (const Case& c : bad) {
        server.image = c.bytes;
        WebRequestRef b = web.Get(server.Url("/image"), WebReplyKind::image);
        ASSERT_TRUE(WaitDone(b));
        EXPECT_EQ(b->error(), c.error);
        EXPECT_FALSE(b->texture());
        EXPECT_EQ(b->text(), "");
    }
}

TEST_F(WebClientTest, CancellingOrClosingTheClientEndsARequestAtOnce) {
    // With the fixture's limit of half a second, the request could end as "timed out" before the
    // cancelling was seen.
    CurlWebClient patient; // its own, longer time-out
    WebRequestRef r = patient.Get(server.Url("/slow"));
    EXPECT_FALSE(r->isDone());
    r->Cancel();
    // One second is well below the five that "/slow" may hold its reply, so passing shows that
    // cancelling does not wait for the server.
    ASSERT_TRUE(WaitDone(r, 1));
    EXPECT_EQ(r->error(), "cancelled");

    // Declared outside the block so that the request outlives its client. It is checked without
    // any waiting, so the client's destructor must have ended it before returning.
    WebRequestRef pending;
    {
        CurlWebClient closing;
        pending = closing.Get(server.Url("/slow"));
    }
    ASSERT_TRUE(pending->isDone());
    EXPECT_EQ(pending->error(), "cancelled");
    EXPECT_EQ(pending->text(), "");
}

class Fetcher : public Behaviour<Fetcher> {
public:
    // `url` and `web` are read by the routine that `Start` launches, so the test sets them before
    // its first step. The placeholder differs from the expected reply and from the empty text of a
    // failure, which lets the loop below tell when the routine has resumed.
    std::string url, result = "<waiting>";
    WebClient* web = nullptr;
    void Start() override { StartRoutine(Fetch()); }
    Routine Fetch() {
        WebRequestRef r = web->Get(url);
        co_await WaitForReply(r);
        result = r->text();
    }
};

class WebRoutineTest : public testing_support::EngineFixture {
protected:
    LoopbackServer server;
    CurlWebClient web;
};

TEST_F(WebRoutineTest, ARoutineResumesInTheFrameAfterItsReplyArrived) {
    auto* f = engine->CreateObject("fetcher")->AddComponent<Fetcher>();
    f->web = &web;
    f->url = server.Url("/text");
    // The reply comes over a real socket, so the loop is bounded by the real clock; stepping a
    // fixed number of frames could finish before the reply arrived.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (f->result == "<waiting>" && std::chrono::steady_clock::now() < until) {
        driver.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(f->result, "hello;world");
}

} // namespace
