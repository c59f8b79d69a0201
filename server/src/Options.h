// The server's settings, from flags and environment variables.
#pragma once

#include "Fields.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lanedash::server {

struct Settings {
    int port = 8723;
    std::string bind = "127.0.0.1"; ///< loopback unless deployed on purpose
    std::string dataDir;            ///< holds the SQLite file
    std::string basePath = "/";     ///< always starts and ends with "/"
    std::string databaseUrl;        ///< PostgreSQL URL; empty for SQLite in dataDir
    std::string readDatabaseUrl;    ///< optional replica the lists are refreshed from
    std::string contentDir;         ///< missions.json and challenges.json
    std::vector<std::string> tables{"useTramquest"};
    std::size_t maxBody = 4096; ///< request body bytes
    double rateLimit = 20;      ///< requests per second per address; 0 = off
    double rateBurst = 100;
    int threads = 0;                           ///< event-loop threads; 0 = one per core
    std::size_t maxConnections = 10000;        ///< open connections in all (clipped to the descriptor limit)
    std::size_t maxConnectionsPerAddress = 64; ///< open connections from one client address (IPv6: /64)
    double headerTimeout = 5;             ///< seconds from a request's first byte to the end of its header
    double bodyTimeout = 10;              ///< seconds for a request's body
    double keepAliveTimeout = 5;          ///< seconds an idle connection waits for its next request
    std::vector<std::string> corsOrigins; ///< origins whose pages may call the server from a browser
    std::string adsSwitchFile;            ///< JSON served at ads/switch; empty = 404
    std::size_t maxQueue = 20000;         ///< score posts waiting for a commit
    int writeConnections = 4;             ///< PostgreSQL: connections committing batches at once
    double listRefresh = -1; ///< seconds between list reloads; < 0 = 0 for SQLite, 2 for PostgreSQL
    std::string adminToken;  ///< empty = admin requests off
    std::string fixedDate;   ///< serve this day's content (YYYY-MM-DD) instead of today's
    std::vector<std::string> trustedProxies; ///< their X-Forwarded-For names the client
    Limits limits;

    /// The SQLite file used when no database URL is given.
    std::string SqlitePath() const;
};

struct Command {
    enum class Kind { serve, deletePlayer, exit };
    Kind kind = Kind::serve;
    int exitCode = 0;     ///< exit: what to return (0 after --help)
    std::string deviceId; ///< deletePlayer
    Settings settings;
};

/// Parses the command line; prints help or errors itself (Kind::exit).
Command ParseCommand(int argc, char** argv);

/// Whether text is an origin as browsers send it ("https://game.example", "http://127.0.0.1:8080").
bool IsValidOrigin(std::string_view origin);

/// $XDG_DATA_HOME/lanedash/server, or ~/.local/share/lanedash/server.
std::string DefaultDataDir();

} // namespace lanedash::server
