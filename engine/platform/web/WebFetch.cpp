// The web client in the browser: each request is one fetch() in the page (lanedash_web.js), with
// the same bounds as the native client (time, reply size, request size, http and https only).
// The page answers on the main thread between frames, so a request's results are written before
// `done` is seen by the game's next poll. The browser's own rules apply on top: the server must
// answer CORS for the game's origin, and redirects are the browser's to follow.
#include <emscripten.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/platform/http/WebClient.h"

namespace engine {

struct WebRequest::State {
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    std::string error;
    std::string body;
    int status = 0;
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // bottom row first
    int id = 0;
};

namespace {

const std::string& Empty() {
    static const std::string empty;
    return empty;
}

// Requests in flight by their page-side number, with the client that started each (its count).
struct InFlight {
    std::shared_ptr<WebRequest::State> state;
    WebReplyKind kind;
    int maxImageSide;
    std::atomic<size_t>* active;
};
std::unordered_map<int, InFlight>& Running() {
    static std::unordered_map<int, InFlight> running;
    return running;
}
int nextId = 1;

} // namespace

WebRequest::WebRequest(std::string url, WebReplyKind kind, std::shared_ptr<State> state)
    : url_(std::move(url)), kind_(kind), state_(std::move(state)) {}

bool WebRequest::isDone() const {
    return state_->done.load(std::memory_order_acquire);
}
const std::string& WebRequest::error() const {
    return isDone() ? state_->error : Empty();
}
const std::string& WebRequest::text() const {
    return isDone() ? state_->body : Empty();
}
int WebRequest::status() const {
    return isDone() ? state_->status : 0;
}
void WebRequest::Cancel() {
    if (isDone() || state_->cancelled.exchange(true)) return;
    EM_ASM({ Module.lanedashFetch.cancel($0); }, state_->id);
}

TextureRef WebRequest::texture() const {
    if (texture_ || kind_ != WebReplyKind::image || !isDone() || !state_->error.empty()) return texture_;
    if (state_->width <= 0) return texture_;
    texture_ = std::make_shared<Texture>(state_->width, state_->height);
    texture_->pixels() = std::move(state_->rgba);
    texture_->name = url_;
    state_->width = state_->height = 0;
    return texture_;
}

// The page has no worker thread for us; the client keeps nothing but its bounds.
struct WebClient::Worker {};

WebClient::WebClient(WebClientConfig config) : config_(config) {}

WebClient::~WebClient() {
    // Requests still running end as "cancelled"; their handles stay valid.
    for (auto it = Running().begin(); it != Running().end();) {
        if (it->second.active != &active_) {
            ++it;
            continue;
        }
        EM_ASM({ Module.lanedashFetch.cancel($0); }, it->first);
        it->second.state->error = "cancelled";
        it->second.state->done.store(true, std::memory_order_release);
        it = Running().erase(it);
    }
}

WebRequestRef WebClient::Get(std::string_view url, WebReplyKind kind) {
    return Start(url, {}, false, kind);
}

WebRequestRef WebClient::PostForm(std::string_view url, const std::vector<WebField>& fields,
                                  WebReplyKind kind) {
    return Start(url, FormBody(fields), true, kind);
}

WebRequestRef WebClient::Start(std::string_view url, std::string body, bool post, WebReplyKind kind) {
    auto state = std::make_shared<WebRequest::State>();
    auto request = std::make_shared<WebRequest>(std::string(url), kind, state);
    auto failNow = [&](const char* reason) {
        state->error = reason;
        state->done.store(true, std::memory_order_release);
        return request;
    };
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) return failNow("not a web address");
    if (url.size() + body.size() > config_.maxRequestBytes) return failNow("request too large");
    if (url.find_first_of(std::string_view("\0\r\n ", 4)) != std::string_view::npos)
        return failNow("not a web address");

    state->id = nextId++;
    Running().emplace(state->id, InFlight{state, kind, config_.maxImageSide, &active_});
    active_ += 1;
    const std::string address(url);
    EM_ASM({ Module.lanedashFetch.start($0, UTF8ToString($1), UTF8ToString($2), $3, $4, $5, $6, $7); },
           state->id, address.c_str(), body.c_str(), post ? 1 : 0,
           static_cast<int>(config_.timeoutSeconds * 1000.0f), static_cast<double>(config_.maxReplyBytes),
           kind == WebReplyKind::image ? 1 : 0, config_.maxImageSide);
    return request;
}

} // namespace engine

// The page's answer to request `id`: the status (0: none arrived), an error text ("" on success)
// and the body (for image replies: the decoded picture, RGBA, top row first); this side frees both
// buffers.
extern "C" EMSCRIPTEN_KEEPALIVE void lanedash_fetch_done(int id, int status, char* error, char* data,
                                                         int size, int width, int height) {
    using namespace engine;
    auto it = Running().find(id);
    if (it != Running().end()) {
        InFlight f = std::move(it->second);
        Running().erase(it);
        WebRequest::State& s = *f.state;
        s.status = status;
        s.error = error ? error : "";
        const size_t bytes = data && size > 0 ? static_cast<size_t>(size) : 0u;
        if (s.error.empty() && f.kind == WebReplyKind::text) {
            s.body.assign(data ? data : "", bytes);
        } else if (s.error.empty() && width > 0 && height > 0 &&
                   bytes == size_t(width) * size_t(height) * 4) {
            // The texture convention is bottom row first.
            s.width = width;
            s.height = height;
            s.rgba.resize(bytes);
            const size_t row = size_t(width) * 4;
            for (int y = 0; y < height; ++y)
                std::memcpy(s.rgba.data() + size_t(height - 1 - y) * row, data + size_t(y) * row, row);
        } else if (s.error.empty()) {
            s.error = "damaged image";
        }
        *f.active -= 1;
        s.done.store(true, std::memory_order_release);
    }
    std::free(error);
    std::free(data);
}
