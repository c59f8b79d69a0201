// The browser's web backend: each request is one fetch() in the page (lanedash_web.js).
#pragma once

#include "engine/platform/http/WebClient.h"

namespace engine {

class FetchWebClient final : public WebClient {
public:
    explicit FetchWebClient(WebClientConfig config = {}) : WebClient(config) {}
    /// Requests still running end as "cancelled"; their handles stay valid.
    ~FetchWebClient() override;

private:
    void Begin(Transfer transfer) override;
};

} // namespace engine
