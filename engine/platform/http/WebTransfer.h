// What a web backend shares with the request handles it gives out: the request's state, written
// by the backend before it publishes `done`, so a reader who saw `done` sees the results whole.
// For backends only (CurlWebClient, FetchWebClient); callers use WebClient.h.
#pragma once

#include <atomic>
#include <string>

#include "engine/platform/http/WebClient.h"
#include "engine/platform/http/WebImage.h"

namespace engine {

struct WebRequest::State {
    std::atomic<bool> done{false};
    std::atomic<bool> cancelled{false};
    // Written by the backend before `done`, read-only afterwards.
    std::string error;
    std::string body;
    int status = 0;
    http::DecodedImage image; ///< image replies: the decoded picture
    /// The backend's number for the transfer, when it needs one.
    int id = 0;
    /// Run once by `WebRequest::Cancel` on a request still running, after `cancelled` is set (the
    /// browser aborts its fetch); null when the backend watches `cancelled` itself.
    void (*cancel)(State&) = nullptr;
};

/// Ends a request: `error` (empty on success) and `status` are stored, a failed request's body is
/// dropped, then `done` is published and the request counted out of `active`. Exactly once per
/// request, from the thread that performed it.
void EndTransfer(WebRequest::State& state, std::string error, int status, std::atomic<size_t>& active);

} // namespace engine
