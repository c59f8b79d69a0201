// The HTTP transport: Boost.Beast on Asio. A few event-loop threads serve every connection, and
// each connection is bounded in time (idle, header, body and write deadlines) and in size (header
// bytes and count, body bytes whatever the transfer encoding); connections are capped in total and
// per client address. The only file that sees Beast.
#pragma once

#include "Routes.h"

#include <memory>

namespace lanedash::server {

class HttpServer {
public:
    explicit HttpServer(Services& services);
    ~HttpServer();

    /// Binds the listening socket; returns the port (useful with port 0). Throws std::runtime_error.
    int Bind();
    /// Serves until Stop; returns once every connection is finished.
    void Run();
    /// Safe from any thread: stops accepting, closes idle connections, lets requests in flight end.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace lanedash::server
