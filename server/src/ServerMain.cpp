// Start-up, the delete-player command, list refreshing for shared databases, and clean shutdown.
#include "ServerMain.h"

#include "AdsSwitch.h"
#include "Committer.h"
#include "DailyContent.h"
#include "HttpServer.h"
#include "Log.h"
#include "Options.h"
#include "Rankings.h"
#include "RateLimiter.h"
#include "Store.h"

#include <csignal>
#include <pthread.h>
#include <sys/resource.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

namespace lanedash::server {

namespace {

// Parses a command, then either erases one player and exits or serves until a signal arrives.
// Serving runs in a fixed order: the store is opened and migrated, the in-memory lists are loaded
// from it, and only then is it handed to the committer and the HTTP server started. Rankings is
// shared by the refresher, the committer and the request side, so it is declared before them.
// Locals die in reverse order, which ends the HTTP server before the committer it posts to, and
// both before the lists and the log.
StoreConfig ConfigFor(const Settings& settings, const std::string& url) {
    StoreConfig config;
    config.postgresUrl = url;
    if (url.empty()) {
        std::filesystem::create_directories(settings.dataDir);
        // Replacing the mode, not adding to it, also takes group and other access away from a
        // folder that already existed.
        std::filesystem::permissions(settings.dataDir, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        config.sqlitePath = settings.SqlitePath();
    }
    return config;
}

// Gives exit code 2 for a malformed id and 0 otherwise, even when no row matched. Store errors
// pass through to ServerMain, which turns them into 1.
int DeletePlayer(const Command& command) {
    if (!IsValidDeviceId(command.deviceId)) {
        std::cerr << "lanedash-server: not a device id\n";
        return 2;
    }
    auto store = OpenStore(ConfigFor(command.settings, command.settings.databaseUrl));
    // Needed even for a single erase: the SQLite store prepares its statements at the end of
    // Migrate, and Apply uses them.
    store->Migrate();
    StoreOp op;
    op.kind = StoreOp::Kind::erase;
    op.device = command.deviceId;
    const auto results = store->Apply({&op, 1});
    // SQLite's Apply returns before the data is on disk. Without this a power cut could bring the
    // player back after the deletion was reported.
    store->Sync();
    std::cout << "deleted " << results[0].erased << " score row(s)\n";
    return 0;
}

// Several servers on one database each see only their own posts; this reloads the lists from the
// database (or its replica) on a period so every server shows every player.
class ListRefresher {
public:
    ListRefresher(std::unique_ptr<Store> store, Rankings& rankings, std::vector<int> boards, double seconds,
                  Log& log)
        : store(std::move(store)), rankings(rankings), boards(std::move(boards)), period(seconds), log(log) {
        // Started in the body, when every member Run touches has been initialised.
        thread = std::thread([this] { Run(); });
    }
    // The flag is set under the mutex, so Run cannot check it, miss the notification and sleep on
    // for a period. The join waits for a reload already under way.
    ~ListRefresher() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        wake.notify_all();
        thread.join();
    }

private:
    void Run() {
        std::unique_lock lock(mutex);
        // wait_for returns the predicate's value: false when the period has run out, so the lists
        // are reloaded, and true once stopping is set, which ends the loop. The period counts from
        // the end of a reload: with 2 s and a reload of 0.5 s, one starts every 2.5 s.
        while (!wake.wait_for(lock, period, [&] { return stopping; })) {
            // Released during the queries so the destructor can set stopping meanwhile; the next
            // wait then returns at once.
            lock.unlock();
            try {
                for (int board : boards) rankings.Load(board, *store);
            } catch (const StoreError& error) {
                log.Event("list_refresh_failed", error.what());
            }
            lock.lock();
        }
    }

    std::unique_ptr<Store> store;
    Rankings& rankings;
    std::vector<int> boards;
    std::chrono::duration<double> period;
    Log& log;
    std::mutex mutex;
    std::condition_variable wake;
    bool stopping = false;
    std::thread thread;
};

// Every connection is a descriptor: take all the process may have, and keep the connection cap
// below it with room for the database, the log and the refusals in flight.
std::size_t ConnectionCapFor(std::size_t wanted, Log& log) {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return wanted;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
        // Read again because raising the limit may have failed; the sums below must use the limit
        // in force.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    const std::size_t reserve = 128;
    // A limit of 1024 leaves 896 connections. At 256 or below half is used instead, 256 giving
    // 128, which also keeps the unsigned subtraction from wrapping round.
    const std::size_t fits = limit.rlim_cur > reserve * 2 ? static_cast<std::size_t>(limit.rlim_cur) - reserve
                                                          : static_cast<std::size_t>(limit.rlim_cur) / 2;
    if (wanted <= fits) return wanted;
    log.Event("connection_cap_lowered", "--max-connections " + std::to_string(wanted) +
                                            " exceeds the descriptor limit; using " + std::to_string(fits));
    return fits;
}

int Serve(const Settings& requested) {
    Log log;
    // A copy, so that the services below see the lowered cap and not the one asked for.
    Settings settings = requested;
    settings.maxConnections = ConnectionCapFor(settings.maxConnections, log);
    std::optional<DayNumber> fixedDay;
    if (!settings.fixedDate.empty()) {
        fixedDay = ParseIsoDate(settings.fixedDate);
        if (!fixedDay) {
            log.Event("start_failed", "--fixed-date is not a YYYY-MM-DD date");
            return 2;
        }
    }
    try {
        // Loaded before the store is opened, so a content error ends the start with no database
        // created or migrated.
        const DailyContent content = DailyContent::Load(settings.contentDir);
        auto store = OpenStore(ConfigFor(settings, settings.databaseUrl));
        store->Migrate();
        std::map<std::string, int, std::less<>> boards;
        std::vector<int> boardIds;
        Rankings rankings;
        for (const auto& table : settings.tables) {
            const int id = store->EnsureBoard(table);
            boards[table] = id;
            boardIds.push_back(id);
            rankings.Load(id, *store);
        }
        const bool postgres = !settings.databaseUrl.empty();
        // A negative setting picks the default, 2 s for PostgreSQL and none for SQLite; zero turns
        // refreshing off.
        const double refresh = settings.listRefresh >= 0 ? settings.listRefresh : (postgres ? 2.0 : 0.0);
        std::unique_ptr<ListRefresher> refresher;
        if (postgres && refresh > 0) {
            const std::string& url =
                settings.readDatabaseUrl.empty() ? settings.databaseUrl : settings.readDatabaseUrl;
            // The refresher gets a connection of its own, used by its thread alone. ConfigFor is
            // not needed, as the URL cannot be empty here.
            refresher =
                std::make_unique<ListRefresher>(OpenStore({url, ""}), rankings, boardIds, refresh, log);
        }
        CommitterSettings commitSettings;
        commitSettings.maxQueue = settings.maxQueue;
        std::vector<std::unique_ptr<Store>> writeStores;
        // The migrated store is the first writer and the variable is null from here on. The loop
        // counts from 1 for that reason: a setting of 4 opens three more. SQLite keeps this single
        // one.
        writeStores.push_back(std::move(store));
        // More connections commit at once: each waits for its own flush, not for the others'.
        if (postgres)
            for (int i = 1; i < settings.writeConnections; ++i)
                writeStores.push_back(OpenStore(ConfigFor(settings, settings.databaseUrl)));
        Committer committer(std::move(writeStores), rankings, boardIds, commitSettings,
                            [&log](const std::string& error) { log.Event("store_error", error); });
        RateLimiter limiter(settings.rateLimit, settings.rateBurst);
        std::unique_ptr<AdsSwitch> adsSwitch;
        if (!settings.adsSwitchFile.empty())
            adsSwitch = std::make_unique<AdsSwitch>(settings.adsSwitchFile, [&log](const std::string& error) {
                log.Event("ads_switch_refused", error);
            });
        Services services{settings, boards,  committer, rankings,       content,
                          fixedDay, limiter, log,       adsSwitch.get()};
        Rooms rooms;
        services.rooms = &rooms;
        HttpServer http(services);
        // Binding comes before the signal thread starts: an exception that destroyed a joinable
        // thread would end the process before the handlers below could log it.
        const int port = http.Bind();

        std::atomic<bool> finished{false};
        std::thread signals([&] {
            sigset_t set;
            sigemptyset(&set);
            sigaddset(&set, SIGTERM);
            sigaddset(&set, SIGINT);
            const timespec step{0, 200 * 1000 * 1000};
            while (!finished) {
                // Waits at most 0.2 s at a time, so the thread also notices finished when Run
                // returns without a signal, and the join below stays short.
                const int signal = sigtimedwait(&set, nullptr, &step);
                if (signal == SIGTERM || signal == SIGINT) {
                    log.Event("stopping", signal == SIGTERM ? "SIGTERM" : "SIGINT");
                    http.Stop();
                    return;
                }
            }
        });
        log.Event("listening",
                  settings.bind + ":" + std::to_string(port) + (postgres ? " postgresql" : " sqlite"));
        std::printf("lanedash-server listening on http://%s:%d%s\n", settings.bind.c_str(), port,
                    settings.basePath.c_str());
        // Output to a pipe or file is buffered in blocks; without the flush a process waiting for
        // this line might not see it.
        std::fflush(stdout);
        http.Run();
        finished = true;
        signals.join();
        // Leaving scope stops, in order: the refresher, the HTTP side (all answered), and the
        // committer, which first stores what is still queued.
    } catch (const ContentError& error) {
        log.Event("start_failed", error.what());
        return 1;
    } catch (const StoreError& error) {
        log.Event("start_failed", error.what());
        return 1;
    } catch (const AdsSwitchError& error) {
        log.Event("start_failed", error.what());
        return 1;
    } catch (const std::exception& error) {
        log.Event("start_failed", error.what());
        return 1;
    }
    // Logged once the try block's objects are destroyed, so the committer has already ended.
    log.Event("stopped");
    return 0;
}

} // namespace

int ServerMain(int argc, char** argv) {
    // Signals are taken by one thread with sigtimedwait; every thread started later inherits the mask.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    sigaddset(&set, SIGINT);
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of killing
    // the process.
    std::signal(SIGPIPE, SIG_IGN);

    const Command command = ParseCommand(argc, argv);
    switch (command.kind) {
    case Command::Kind::exit:
        return command.exitCode;
    case Command::Kind::deletePlayer:
        try {
            return DeletePlayer(command);
        } catch (const std::exception& error) {
            std::cerr << "lanedash-server: " << error.what() << "\n";
            return 1;
        }
    case Command::Kind::serve:
        return Serve(command.settings);
    }
    return 1;
}

} // namespace lanedash::server
