// The routes other parts of the game need: CORS for the browser build, and the ad layer's switch.
#include "support/RawHttp.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace lanedash::test {
namespace {

using namespace std::chrono_literals;

// Checks two optional server features by starting servers with and without their options and
// comparing whole HTTP replies. CORS headers must follow the configured origins exactly, and the
// ads switch must serve its file, follow edits and keep the last good version. Args builds the
// common command line, and Exchange sends one raw request on a connection of its own, so no
// request depends on the one before. Bad option values are tried with RunServerCommand, where a
// non-zero exit code is the expected result.
class BrowserAndAdsTest : public testing::Test {
protected:
    std::vector<std::string> Args(std::vector<std::string> extra) const {
        std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string(), "--rate-limit", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    }
    // Whether the send worked is not checked here; a failure shows up in the reply that the caller
    // compares.
    std::string Exchange(int port, const std::string& request) {
        RawConnection connection(port);
        connection.Send(request);
        return connection.ReadReply(5s);
    }
    // Replaces the old content. The temporary stream is destroyed at the end of the statement, so
    // the file is flushed and closed when Write returns.
    void Write(const std::filesystem::path& path, const std::string& text) { std::ofstream(path) << text; }
    TempDir dir;
};

// An empty origin leaves the header out altogether, as a client that is not a browser would.
std::string PostRequest(const std::string& path, const std::string& body, const std::string& origin) {
    std::string request = "POST " + path + " HTTP/1.1\r\nHost: x\r\n";
    if (!origin.empty()) request += "Origin: " + origin + "\r\n";
    return request + "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " +
           std::to_string(body.size()) + "\r\n\r\n" + body;
}

TEST_F(BrowserAndAdsTest, CorsAnswersConfiguredOriginsOnly) {
    // The option is given twice to show that the values add up and the second does not replace the
    // first.
    ServerProcess server(
        Args({"--cors-origin", "https://play.example", "--cors-origin", "http://127.0.0.1:8080"}),
        dir.Path() / "server.log");
    ASSERT_NE(server.Port(), 0);
    const std::string list = "table=useTramquest&limit=30";
    const std::string score =
        "table=useTramquest&idUser=web&name=Null&avatar=Null&score=5&country=Null&win=0&lose="
        "0&fail=0";
    struct Case {
        const char* what;
        std::string request;
        int status;
        std::string allowOrigin; ///< expected Access-Control-Allow-Origin, "" for none
    };
    // Left without the blank line that ends a header, so that each case can add its Origin first.
    const std::string preflight =
        "OPTIONS /PostScoreQz.php HTTP/1.1\r\nHost: x\r\nAccess-Control-Request-Method: "
        "POST\r\nAccess-Control-Request-Headers: content-type\r\n";
    // An unknown origin still gets 200: CORS is enforced by the browser, and the server's part is
    // only to leave the permission header out. The look-alike begins with a configured origin, so
    // a prefix comparison would let it through. Refusals carry the header too, since without it a
    // page could not read the error.
    const Case cases[] = {
        {"list from a configured origin", PostRequest("/GetScoreQz.php", list, "https://play.example"), 200,
         "https://play.example"},
        {"the other configured origin", PostRequest("/GetScoreQz.php", list, "http://127.0.0.1:8080"), 200,
         "http://127.0.0.1:8080"},
        {"score post from a configured origin",
         PostRequest("/PostScoreQz.php", score, "https://play.example"), 200, "https://play.example"},
        {"an origin that is not configured", PostRequest("/GetScoreQz.php", list, "https://evil.example"),
         200, ""},
        {"a configured origin's look-alike",
         PostRequest("/GetScoreQz.php", list, "https://play.example.evil"), 200, ""},
        {"no origin (the native game)", PostRequest("/GetScoreQz.php", list, ""), 200, ""},
        {"preflight from a configured origin", preflight + "Origin: https://play.example\r\n\r\n", 204,
         "https://play.example"},
        {"preflight from another origin", preflight + "Origin: https://evil.example\r\n\r\n", 204, ""},
        {"preflight of an unknown path",
         "OPTIONS /other.php HTTP/1.1\r\nHost: x\r\nOrigin: https://play.example\r\n\r\n", 404,
         "https://play.example"},
        {"a refusal still carries the header",
         PostRequest("/PostScoreQz.php", "score=x", "https://play.example"), 400, "https://play.example"},
    };
    for (const Case& c : cases) {
        const std::string reply = Exchange(server.Port(), c.request);
        EXPECT_EQ(StatusOf(reply), c.status) << c.what << "\n" << reply;
        EXPECT_EQ(HeaderOf(reply, "Access-Control-Allow-Origin"), c.allowOrigin) << c.what << "\n" << reply;
        // Expected on every reply, with or without permission, because the answer depends on
        // Origin and a cache must not hand one origin's copy to another.
        EXPECT_EQ(HeaderOf(reply, "Vary"), "Origin") << c.what;
        // Methods and headers are announced only for a preflight that succeeded from a configured
        // origin. The unknown path has its origin allowed but answers 404, so it must not carry
        // them.
        const bool preflightAllowed = StatusOf(reply) == 204 && !c.allowOrigin.empty();
        EXPECT_EQ(HeaderOf(reply, "Access-Control-Allow-Methods"), preflightAllowed ? "POST" : "") << c.what;
        EXPECT_EQ(HeaderOf(reply, "Access-Control-Allow-Headers"), preflightAllowed ? "Content-Type" : "")
            << c.what;
    }
    // Without the setting nobody gets CORS headers.
    ServerProcess plain(Args({}), dir.Path() / "plain.log");
    const std::string reply =
        Exchange(plain.Port(), PostRequest("/GetScoreQz.php", list, "https://play.example"));
    EXPECT_EQ(StatusOf(reply), 200);
    EXPECT_EQ(HeaderOf(reply, "Access-Control-Allow-Origin"), "");
    EXPECT_EQ(HeaderOf(reply, "Vary"), "");

    // In order: no scheme, a path, another scheme, no host, a space in the host, a port that is
    // not a number, and the wildcard. Each must stop the server from starting.
    for (const char* bad : {"play.example", "https://play.example/game", "ftp://play.example", "https://",
                            "https://a b", "https://play.example:80x", "*"}) {
        auto args = Args({"--port", "0", "--cors-origin", bad});
        EXPECT_NE(RunServerCommand(args).exitCode, 0) << bad;
    }
}

TEST_F(BrowserAndAdsTest, AdsSwitchServesItsFileAndKeepsTheLastGoodEdit) {
    const auto file = dir.Path() / "switch.json";
    const std::string first =
        R"({"code": 0, "data": {"switch": "1", "rate": 0.5, "is_free": 0}, "error": ""})";
    // Written before any server starts, because a missing switch file stops the start.
    Write(file, first);
    const std::string get = "GET /game/ads/switch?id=openid-1&value=3 HTTP/1.1\r\nHost: x\r\n\r\n";
    {
        // Without the ads option the route does not exist, even under the right base path. The
        // block ends this server before the next one uses the same data directory.
        ServerProcess off(Args({"--base-path", "/game"}), dir.Path() / "off.log");
        EXPECT_EQ(StatusOf(Exchange(off.Port(), get)), 404);
    }
    ServerProcess server(Args({"--base-path", "/game", "--ads-switch", file.string()}),
                         dir.Path() / "server.log");
    ASSERT_NE(server.Port(), 0);
    std::string reply = Exchange(server.Port(), get);
    EXPECT_EQ(StatusOf(reply), 200);
    // The file is passed on byte for byte, spacing included, not parsed and written out again.
    EXPECT_EQ(BodyOf(reply), first);
    EXPECT_EQ(HeaderOf(reply, "Content-Type"), "application/json");

    const std::pair<std::string, int> others[] = {
        {"GET /game/ads/switch HTTP/1.1\r\nHost: x\r\n\r\n", 200},           // no query
        {"GET /game/ads/switch?id=%zz HTTP/1.1\r\nHost: x\r\n\r\n", 400},    // broken escape
        {"GET /game/ads/switch?id=1&id=2 HTTP/1.1\r\nHost: x\r\n\r\n", 400}, // repeated field
        {"GET /ads/switch HTTP/1.1\r\nHost: x\r\n\r\n", 404},                // outside the base path
        {PostRequest("/game/ads/switch", "id=1", ""), 404},                  // not a post
    };
    for (const auto& [request, status] : others)
        EXPECT_EQ(StatusOf(Exchange(server.Port(), request)), status) << request;

    // An operator's edit is served within a couple of seconds; a broken one is not served.
    const std::string second = R"({"code": 0, "data": {"switch": "0"}, "error": ""})";
    // Puts the edit in a later second than the first write, so the two modification times differ
    // even when counted in whole seconds.
    std::this_thread::sleep_for(1100ms);
    Write(file, second);
    bool changed = false;
    // Asks up to 30 times, 100 ms apart, and stops at the first reply with the new text, so a
    // quick reload does not cost the full three seconds.
    for (int i = 0; i < 30 && !changed; ++i, std::this_thread::sleep_for(100ms))
        changed = BodyOf(Exchange(server.Port(), get)) == second;
    EXPECT_TRUE(changed);
    std::this_thread::sleep_for(1100ms);
    // JSON that breaks off in the middle, like a file caught half-written.
    Write(file, R"({"code": 0, "data": )");
    std::this_thread::sleep_for(1500ms);
    // The wait has given the server time to look at the broken file, and the previous version must
    // still be served.
    EXPECT_EQ(BodyOf(Exchange(server.Port(), get)), second);
    EXPECT_EQ(server.Terminate(), 0);
    // Shows that the broken edit was noticed and refused, and not just missed; otherwise the
    // unchanged reply above would prove little.
    EXPECT_NE(ReadFile(dir.Path() / "server.log").find("event=ads_switch_refused"), std::string::npos);

    // A switch file that cannot be served stops the start.
    const auto broken = dir.Path() / "broken.json";
    const auto large = dir.Path() / "large.json";
    const auto list = dir.Path() / "list.json";
    Write(broken, "{\"code\": ");
    // Valid JSON, so its size of just over 20,000 bytes is the only thing wrong with it.
    Write(large, "{\"pad\": \"" + std::string(20000, 'x') + "\"}");
    // Also valid JSON, but an array at the top level where an object is expected.
    Write(list, "[1, 2]");
    for (const auto& path : {broken, large, list, dir.Path() / "missing.json"})
        EXPECT_NE(RunServerCommand(Args({"--port", "0", "--ads-switch", path.string()})).exitCode, 0) << path;
}

} // namespace
} // namespace lanedash::test
