// The request handle and the bounds every request is checked against, shared by the native client
// and the browser's.
#include "engine/platform/http/WebClient.h"
#include "engine/platform/http/WebTransfer.h"

namespace engine {

namespace {
// Starts web requests and lets callers read the result once it is there. Get and PostForm both go
// through Start, which either fails the request at once or counts it in active_ and hands it to
// Begin. The handle and the transfer share one State: until done reads true the getters give empty
// values, and EndTransfer stores the results before it sets done.
const std::string& Empty() {
    static const std::string empty;
    return empty;
}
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
    // exchange lets one caller through even if two cancel together, so the hook runs at most once.
    if (isDone() || state_->cancelled.exchange(true)) return;
    if (state_->cancel) state_->cancel(*state_);
}

TextureRef WebRequest::texture() const {
    if (texture_ || kind_ != WebReplyKind::image || !isDone() || !state_->error.empty()) return texture_;
    http::DecodedImage& image = state_->image;
    if (image.width <= 0) return texture_;
    texture_ = std::make_shared<Texture>(image.width, image.height);
    // The pixels are moved out of the shared state, not copied, so texture_ must keep the result
    // for later calls.
    texture_->pixels() = std::move(image.rgba);
    texture_->name = url_;
    image = {};
    return texture_;
}

void EndTransfer(WebRequest::State& s, std::string error, int status, std::atomic<size_t>& active) {
    s.status = status;
    s.error = std::move(error);
    if (!s.error.empty()) {
        std::string().swap(s.body);
        s.image = {};
    }
    s.done.store(true, std::memory_order_release);
    --active;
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
    // A request refused here was not yet counted in active_, so it sets done itself; EndTransfer
    // would count it out.
    auto failNow = [&](const char* reason) {
        state->error = reason;
        state->done.store(true, std::memory_order_release);
        return request;
    };
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    if (!web) return failNow("not a web address");
    if (url.size() + body.size() > config_.maxRequestBytes) return failNow("request too large");
    // The length 4 is given because the set begins with a NUL, which would otherwise end it.
    if (url.find_first_of(std::string_view("\0\r\n ", 4)) != std::string_view::npos)
        return failNow("not a web address");
    // Counted before Begin, so a transfer that ends at once cannot take the count below zero.
    ++active_;
    Begin({std::move(state), std::string(url), std::move(body), post, kind});
    return request;
}

} // namespace engine
