// The HTTP face of the server: the six game scripts, the health check and the admin deletion.
// The only file that sees cpp-httplib.
#pragma once

#include "Committer.h"
#include "DailyContent.h"
#include "Log.h"
#include "Options.h"
#include "Rankings.h"
#include "RateLimiter.h"

#include <map>
#include <memory>
#include <optional>

namespace lanedash::server {

/// Everything the request handlers use; owned by the caller and outliving the HttpServer.
struct Services {
    const Settings& settings;
    std::map<std::string, int, std::less<>> boards; ///< table name -> board id
    Committer& committer;
    Rankings& rankings;
    const DailyContent& content;
    std::optional<DayNumber> fixedDay;
    RateLimiter& limiter;
    Log& log;
};

class HttpServer {
public:
    explicit HttpServer(Services& services);
    ~HttpServer();

    /// Binds the listening socket; returns the port (useful with port 0). Throws std::runtime_error.
    int Bind();
    /// Serves until Stop; returns once every connection is finished.
    void Run();
    /// Safe from any thread.
    void Stop();

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

} // namespace lanedash::server
