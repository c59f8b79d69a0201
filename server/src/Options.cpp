// Command line and environment.
#include "Options.h"

// GCC 12 at -O2 sees a null dereference inside CLI11's string splitting that cannot happen.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wnull-dereference"
#include <CLI/CLI.hpp>
#pragma GCC diagnostic pop

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace lanedash::server {

#ifndef LANEDASH_SERVER_DEFAULT_CONTENT_DIR
// Unless the build defines another folder, the content is looked for in "data" relative to the
// working directory.
#define LANEDASH_SERVER_DEFAULT_CONTENT_DIR "data"
#endif

// XDG_DATA_HOME wins over HOME, and a variable that is set but empty counts as unset. With
// neither, the folder is relative, so it depends on the directory the server is started from.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return std::string(xdg) + "/lanedash/server";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/lanedash/server";
    return "lanedash-server-data";
}

std::string Settings::SqlitePath() const {
    return dataDir + "/lanedash-server.sqlite3";
}

namespace {

// Gives the path a slash at both ends: "" and "/" become "/", "game" becomes "/game/". The first
// step leaves the path non-empty, which the call to back() in the second relies on.
std::string NormaliseBasePath(std::string path) {
    if (path.empty() || path.front() != '/') path.insert(path.begin(), '/');
    if (path.back() != '/') path.push_back('/');
    return path;
}

// Throws a CLI11 error for an unreadable file, so ParseCommand must call it inside its try block
// to report it like a bad option. Trailing white space is cut because editors end a file with a
// line feed, which would otherwise become part of the token; leading space is kept.
std::string ReadToken(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw CLI::ValidationError("--admin-token-file", "cannot read " + file);
    std::stringstream text;
    text << in.rdbuf();
    std::string token = text.str();
    while (!token.empty() && std::isspace(static_cast<unsigned char>(token.back()))) token.pop_back();
    return token;
}

} // namespace

bool IsValidOrigin(std::string_view origin) {
    // What a browser sends: a scheme, "://", a host and perhaps a port; no path, no user, no space.
    std::string_view rest;
    // The scheme is compared case-sensitively, in the lower case browsers send.
    if (origin.starts_with("http://"))
        rest = origin.substr(7);
    else if (origin.starts_with("https://"))
        rest = origin.substr(8);
    else
        return false;
    // 253 characters for the longest host name, plus 6 for a colon and five port digits.
    if (rest.empty() || rest.size() > 253 + 6) return false;
    // The last colon separates the port, because an IPv6 host has colons of its own: "[::1]:8080"
    // splits into "[::1]" and "8080".
    const auto colon = rest.rfind(':');
    const std::string_view host = colon == std::string_view::npos ? rest : rest.substr(0, colon);
    if (host.empty()) return false;
    // A slash, an "@" or a space is not in this set, which is what turns away a path or a user
    // name.
    for (char c : host)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '[' && c != ']' &&
            c != ':')
            return false;
    if (colon != std::string_view::npos) {
        const std::string_view port = rest.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        for (char c : port)
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

// Each option is bound to a field of the settings, so parsing writes straight into the result. A
// value on the command line wins over its environment variable, which wins over the default.
// Checks that CLI11 is not given per option, such as table names and origins, run after the parse.
// Errors do not leave as exceptions when they are CLI11 parse errors: they come back as a command
// of kind exit.
Command ParseCommand(int argc, char** argv) {
    Command command;
    Settings& s = command.settings;
    // Defaults computed here must be in place before the options are added, since each option
    // captures its field's value then to show it in the help.
    s.dataDir = DefaultDataDir();
    s.contentDir = LANEDASH_SERVER_DEFAULT_CONTENT_DIR;
    std::string tokenFile;

    CLI::App app{
        "lanedash-server: scores, country/world/multiplayer lists and the daily mission and challenge "
        "of Lane Dash, over HTTP form posts."};
    // Set before the subcommand is added, which inherits it: main options may then also follow the
    // subcommand, as in "delete-player ID --data-dir DIR".
    app.fallthrough();
    app.option_defaults()->always_capture_default();
    app.add_option("--port", s.port, "TCP port; 0 picks a free one (printed at start)")
        ->envname("LANEDASH_PORT")
        ->check(CLI::Range(0, 65535));
    app.add_option("--bind", s.bind, "address to listen on")->envname("LANEDASH_BIND");
    app.add_option("--data-dir", s.dataDir, "folder of the SQLite database")->envname("LANEDASH_DATA_DIR");
    app.add_option("--base-path", s.basePath, "path the scripts are served under")
        ->envname("LANEDASH_BASE_PATH");
    app.add_option("--database-url", s.databaseUrl,
                   "PostgreSQL connection URL (postgresql://...); SQLite when empty")
        ->envname("LANEDASH_DATABASE_URL");
    app.add_option("--read-database-url", s.readDatabaseUrl, "PostgreSQL replica the lists are read from")
        ->envname("LANEDASH_READ_DATABASE_URL");
    app.add_option("--content-dir", s.contentDir, "folder with missions.json and challenges.json")
        ->envname("LANEDASH_CONTENT_DIR");
    // The delimiter lets one argument or the environment variable carry several names: "a,b" gives
    // two tables.
    app.add_option("--tables", s.tables, "score tables the game may post to")
        ->delimiter(',')
        ->envname("LANEDASH_TABLES");
    // The upper bound is 1 MiB (1 << 20 = 1048576). HttpServer hands the value to its parser as
    // the body limit and answers 413 beyond it.
    app.add_option("--max-body", s.maxBody, "largest request body, bytes")
        ->envname("LANEDASH_MAX_BODY")
        ->check(CLI::Range(256, 1 << 20));
    app.add_option("--rate-limit", s.rateLimit, "requests per second per client address; 0 turns it off")
        ->envname("LANEDASH_RATE_LIMIT")
        ->check(CLI::Range(0.0, 1e9));
    app.add_option("--rate-burst", s.rateBurst, "requests an idle address may send at once")
        ->envname("LANEDASH_RATE_BURST")
        ->check(CLI::Range(1.0, 1e9));
    // For 0, HttpServer::Bind counts the cores in the process's affinity mask, so a server pinned
    // to two cores gets two threads.
    app.add_option("--threads", s.threads, "event-loop threads serving every connection; 0 = one per core")
        ->envname("LANEDASH_THREADS")
        ->check(CLI::Range(0, 4096));
    app.add_option("--max-connections", s.maxConnections,
                   "open connections in all; more are answered 503 (clipped to the descriptor limit)")
        ->envname("LANEDASH_MAX_CONNECTIONS")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--max-connections-per-address", s.maxConnectionsPerAddress,
                   "open connections from one client address (IPv6: per /64); more are answered 429")
        ->envname("LANEDASH_MAX_CONNECTIONS_PER_ADDRESS")
        ->check(CLI::Range(1, 1000000));
    // HttpServer also uses this as the wait for the first byte on a fresh connection, then starts
    // it anew for the header. It is converted to whole milliseconds, so the lowest value, 0.1,
    // gives 100 ms.
    app.add_option("--header-timeout", s.headerTimeout,
                   "seconds a client has from a request's first byte to the end of its header")
        ->envname("LANEDASH_HEADER_TIMEOUT")
        ->check(CLI::Range(0.1, 600.0));
    app.add_option("--body-timeout", s.bodyTimeout, "seconds a client has to send a request's body")
        ->envname("LANEDASH_BODY_TIMEOUT")
        ->check(CLI::Range(0.1, 600.0));
    // Applies only once a connection has had a request answered; before that the header timeout
    // covers the wait.
    app.add_option("--keep-alive-timeout", s.keepAliveTimeout,
                   "seconds an idle connection is kept open for the next request")
        ->envname("LANEDASH_KEEP_ALIVE_TIMEOUT")
        ->check(CLI::Range(0.1, 600.0));
    app.add_option(
           "--cors-origin", s.corsOrigins,
           "origin (scheme://host[:port]) whose pages may call the server from a browser (repeatable)")
        ->delimiter(',')
        ->envname("LANEDASH_CORS_ORIGINS");
    app.add_option("--ads-switch", s.adsSwitchFile,
                   "JSON file served at BASE/ads/switch for the ad layer's remote switch; none = 404")
        ->envname("LANEDASH_ADS_SWITCH");
    app.add_option("--max-queue", s.maxQueue, "score posts waiting for a commit before more are refused")
        ->envname("LANEDASH_MAX_QUEUE")
        ->check(CLI::Range(1, 1000000));
    app.add_option("--write-connections", s.writeConnections,
                   "PostgreSQL: connections committing batches of posts at once (SQLite writes on one)")
        ->envname("LANEDASH_WRITE_CONNECTIONS")
        ->check(CLI::Range(1, 64));
    app.add_option("--list-refresh", s.listRefresh,
                   "seconds between reloads of the lists from the database, for several servers on one "
                   "database (default: 0 on SQLite, 2 on PostgreSQL)")
        ->envname("LANEDASH_LIST_REFRESH");
    // Only the file's name is stored here, in a local variable; the token itself is read after the
    // parse.
    app.add_option("--admin-token-file", tokenFile,
                   "file holding the bearer token of admin requests (or LANEDASH_ADMIN_TOKEN); none = off")
        ->envname("LANEDASH_ADMIN_TOKEN_FILE");
    app.add_option("--fixed-date", s.fixedDate,
                   "serve the daily content of this day (YYYY-MM-DD), for testing")
        ->envname("LANEDASH_FIXED_DATE");
    app.add_option("--trusted-proxy", s.trustedProxies,
                   "load balancer address whose X-Forwarded-For names the client (repeatable)")
        ->delimiter(',')
        ->envname("LANEDASH_TRUSTED_PROXIES");

    // The device id is required only when the subcommand is given; without it the server's options
    // stand alone.
    CLI::App* erase = app.add_subcommand("delete-player", "delete every score of one device id, then exit");
    erase->add_option("device", command.deviceId, "the device id (the game's idUser)")->required();

    // The checks after the parse stay inside this block so that their ValidationError, a kind of
    // ParseError, takes the same way out as a mistyped option.
    try {
        app.parse(argc, argv);
        // Done after the parse so that a default, an environment value and an argument all end up
        // in the same form.
        s.basePath = NormaliseBasePath(s.basePath);
        // A named file takes precedence: the environment variable is then not looked at, even if
        // the file cannot be read.
        if (!tokenFile.empty())
            s.adminToken = ReadToken(tokenFile);
        else if (const char* token = std::getenv("LANEDASH_ADMIN_TOKEN"))
            s.adminToken = token;
        // The length is checked after trimming, and an empty token passes because it means admin
        // requests are off.
        if (!s.adminToken.empty() && s.adminToken.size() < 16)
            throw CLI::ValidationError("admin token", "must be at least 16 characters");
        for (const auto& table : s.tables)
            if (!IsValidTableName(table))
                throw CLI::ValidationError("--tables", "not a table name: " + table);
        if (s.tables.empty()) throw CLI::ValidationError("--tables", "at least one table");
        for (const auto& origin : s.corsOrigins)
            if (!IsValidOrigin(origin))
                throw CLI::ValidationError("--cors-origin",
                                           "not an origin (scheme://host[:port]): " + origin);
        // Both spellings of the scheme are accepted; an empty URL skips the check because it
        // selects SQLite.
        if (!s.databaseUrl.empty() && !s.databaseUrl.starts_with("postgresql://") &&
            !s.databaseUrl.starts_with("postgres://"))
            throw CLI::ValidationError("--database-url", "must start with postgresql://");
    } catch (const CLI::ParseError& error) {
        command.kind = Command::Kind::exit;
        // Prints the error, or the help text when --help was asked for, and returns the matching
        // exit code, 0 for help. The settings may be half filled at this point, so a caller has to
        // look at the kind before using them.
        command.exitCode = app.exit(error);
        return command;
    }
    // Without the subcommand the kind keeps the value Command starts with.
    if (erase->parsed()) command.kind = Command::Kind::deletePlayer;
    return command;
}

} // namespace lanedash::server
