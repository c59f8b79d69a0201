// The native web backend: libcurl's multi interface on one worker thread.
#pragma once

#include <memory>

#include "engine/platform/http/WebClient.h"

namespace engine {

class CurlWebClient final : public WebClient {
public:
    explicit CurlWebClient(WebClientConfig config = {});
    /// Ends every transfer still running (each fails with "cancelled") and stops the worker.
    ~CurlWebClient() override;

private:
    struct Worker;
    void Begin(Transfer transfer) override;
    std::unique_ptr<Worker> worker_;
};

} // namespace engine
