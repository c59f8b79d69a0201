// Web requests: form posts and gets with text or image replies, performed in the background and
// polled from the main thread. Nothing here ever blocks a frame: a request is handed to the
// backend and its handle says when it has ended. A failed request reports an error and an empty
// text. `WebClient` is the interface, like the sound device: the native backend is libcurl on a
// worker thread (CurlWebClient.h), the browser's is fetch() (platform/web/FetchWebClient.h), and
// `WebClient::Open` makes the one of this build.
//
//     auto reply = GetPlatform().web()->Get("http://127.0.0.1:8723/GetScoreQz.php");
//     co_await WaitForReply(reply);
//     if (reply->error().empty()) Use(reply->text());
#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/render/Texture.h"

namespace engine {

/// Bounds of every request, so that a slow or hostile server can hold neither a request nor
/// memory for long.
struct WebClientConfig {
    float timeoutSeconds = 15.0f;       ///< whole transfer, connecting included
    float connectTimeoutSeconds = 8.0f; ///< connecting only
    size_t maxReplyBytes = 4u << 20;    ///< a longer reply fails ("reply too large")
    size_t maxRequestBytes = 64u << 10; ///< address plus form body; a longer request fails at once
    int maxImageSide = 2048;            ///< image replies wider or taller than this fail (pixels)
    int maxRedirects = 3;
    int maxConnections = 8; ///< transfers at the same time; the rest wait their turn
};

enum class WebReplyKind { text, image };

/// One form field; fields are sent URL-encoded, in the order given.
struct WebField {
    std::string name;
    std::string value;
};

/// The handle of one request. Poll `isDone()`; read the rest once it is true.
class WebRequest {
public:
    /// True once the transfer has ended, well or badly. Cheap: poll it every frame.
    bool isDone() const;
    /// After the end: empty on success, else a short reason ("HTTP 404", "timed out", ...).
    const std::string& error() const;
    /// After a successful end: the reply body (the raw bytes for image replies); otherwise empty.
    const std::string& text() const;
    /// After the end: the HTTP status, or 0 when no reply arrived.
    int status() const;
    /// Image replies after a successful end: the decoded PNG or JPEG (row 0 at the bottom), made on
    /// the first call from the main thread; otherwise null.
    TextureRef texture() const;
    const std::string& url() const { return url_; }
    WebReplyKind kind() const { return kind_; }
    /// Abandons the transfer: it ends soon after with the error "cancelled".
    void Cancel();

    /// Shared with the backend (engine/platform/http/WebTransfer.h); not for callers.
    struct State;
    WebRequest(std::string url, WebReplyKind kind, std::shared_ptr<State> state);

private:
    std::string url_;
    WebReplyKind kind_;
    std::shared_ptr<State> state_;
    mutable TextureRef texture_;
};
using WebRequestRef = std::shared_ptr<WebRequest>;

/// The web client: requests are checked against the bounds here, the same for every backend, and
/// then handed to the backend, which performs them off the frame.
class WebClient {
public:
    explicit WebClient(WebClientConfig config = {}) : config_(config) {}
    /// Backends end every transfer still running (each fails with "cancelled").
    virtual ~WebClient() = default;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// The backend of this build: libcurl on a worker thread, or fetch() in the browser.
    static std::unique_ptr<WebClient> Open(WebClientConfig config = {});

    /// Starts an HTTP GET of `url` (http or https only).
    WebRequestRef Get(std::string_view url, WebReplyKind kind = WebReplyKind::text);
    /// Starts an HTTP POST of `fields` as an URL-encoded form.
    WebRequestRef PostForm(std::string_view url, const std::vector<WebField>& fields,
                           WebReplyKind kind = WebReplyKind::text);

    const WebClientConfig& config() const { return config_; }
    /// Requests started and not yet ended.
    size_t activeCount() const { return active_.load(); }

    /// Percent-encoding of everything but letters, digits and "-._~" (a space is "%20").
    static std::string UrlEncode(std::string_view text);
    /// "name=value&name=value", each part URL-encoded, in order.
    static std::string FormBody(const std::vector<WebField>& fields);

protected:
    /// One checked request for the backend.
    struct Transfer {
        std::shared_ptr<WebRequest::State> state;
        std::string url;
        std::string body; ///< the form, for a post
        bool post = false;
        WebReplyKind kind = WebReplyKind::text;
    };
    /// Takes a request that passed the bounds (already counted in `activeCount`). The backend ends
    /// it exactly once through `WebTransfer.h`'s `EndTransfer`, on any thread.
    virtual void Begin(Transfer transfer) = 0;

    const WebClientConfig config_;
    /// Requests started and not yet ended; backends count theirs out as they end.
    std::atomic<size_t> active_{0};

private:
    WebRequestRef Start(std::string_view url, std::string body, bool post, WebReplyKind kind);
};

/// A routine wait that resumes in the first frame in which `request` has ended (a null request
/// does not wait).
inline WaitUntil WaitForReply(WebRequestRef request) {
    return WaitUntil{[request = std::move(request)] { return !request || request->isDone(); }};
}

} // namespace engine
