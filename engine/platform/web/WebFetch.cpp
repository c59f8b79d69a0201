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

#include "engine/platform/http/WebTransfer.h"
#include "engine/platform/web/FetchWebClient.h"

namespace engine {

namespace {

// Requests in flight by their page-side number, with the client that started each (its count).
struct InFlight {
    std::shared_ptr<WebRequest::State> state;
    WebReplyKind kind;
    std::atomic<size_t>* active;
};
std::unordered_map<int, InFlight>& Running() {
    static std::unordered_map<int, InFlight> running;
    return running;
}
int nextId = 1;

void CancelFetch(WebRequest::State& state) {
    EM_ASM({ Module.lanedashFetch.cancel($0); }, state.id);
}

} // namespace

FetchWebClient::~FetchWebClient() {
    for (auto it = Running().begin(); it != Running().end();) {
        if (it->second.active != &active_) {
            ++it;
            continue;
        }
        CancelFetch(*it->second.state);
        EndTransfer(*it->second.state, "cancelled", 0, active_);
        it = Running().erase(it);
    }
}

void FetchWebClient::Begin(Transfer transfer) {
    WebRequest::State& state = *transfer.state;
    state.id = nextId++;
    state.cancel = &CancelFetch;
    Running().emplace(state.id, InFlight{transfer.state, transfer.kind, &active_});
    EM_ASM({ Module.lanedashFetch.start($0, UTF8ToString($1), UTF8ToString($2), $3, $4, $5, $6, $7); },
           state.id, transfer.url.c_str(), transfer.body.c_str(), transfer.post ? 1 : 0,
           static_cast<int>(config_.timeoutSeconds * 1000.0f), static_cast<double>(config_.maxReplyBytes),
           transfer.kind == WebReplyKind::image ? 1 : 0, config_.maxImageSide);
}

std::unique_ptr<WebClient> WebClient::Open(WebClientConfig config) {
    return std::make_unique<FetchWebClient>(config);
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
        std::string reason = error ? error : "";
        const size_t bytes = data && size > 0 ? static_cast<size_t>(size) : 0u;
        if (reason.empty() && f.kind == WebReplyKind::text) {
            s.body.assign(data ? data : "", bytes);
        } else if (reason.empty() && width > 0 && height > 0 && bytes == size_t(width) * size_t(height) * 4) {
            // The texture convention is bottom row first.
            http::DecodedImage& image = s.image;
            image.width = width;
            image.height = height;
            image.rgba.resize(bytes);
            const size_t row = size_t(width) * 4;
            for (int y = 0; y < height; ++y)
                std::memcpy(image.rgba.data() + size_t(height - 1 - y) * row, data + size_t(y) * row, row);
        } else if (reason.empty()) {
            reason = "damaged image";
        }
        EndTransfer(s, std::move(reason), status, *f.active);
    }
    std::free(error);
    std::free(data);
}
