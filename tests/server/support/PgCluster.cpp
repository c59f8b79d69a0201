// Cluster start-up goes through pg_cluster.sh, the same script CTest uses as its fixture.
#include "support/PgCluster.h"

#include "support/ServerProcess.h"

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace lanedash::test {

namespace {

// Strips only the end of the text. A line feed kept from the url file would land in the middle of
// the URLs that CreateDatabase builds by appending to it.
std::string Trim(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Stays empty unless this process starts a cluster of its own, so the exit handler cannot stop a
// shared one.
std::string privateDir;

void StopPrivateCluster() {
    if (privateDir.empty()) return;
    const std::string command =
        std::string(LANEDASH_PG_CLUSTER_SCRIPT) + " stop '" + privateDir + "' >/dev/null 2>&1";
    [[maybe_unused]] const int ignored = std::system(command.c_str());
}

PgCluster Start() {
    PgCluster cluster;
    // An empty variable counts as unset, and a directory without a url file falls through to a
    // private cluster.
    if (const char* shared = std::getenv("LANEDASH_TEST_PG_DIR"); shared && *shared) {
        const auto urlFile = std::filesystem::path(shared) / "url";
        if (std::filesystem::exists(urlFile)) {
            cluster.url = Trim(ReadFile(urlFile));
            cluster.logPath = (std::filesystem::path(shared) / "server.log").string();
            return cluster;
        }
    }
    privateDir = "/tmp/lanedash-server-pg-" + std::to_string(getpid());
    const std::string log = privateDir + ".log";
    const std::string command =
        std::string(LANEDASH_PG_CLUSTER_SCRIPT) + " start '" + privateDir + "' >'" + log + "' 2>&1";
    const int status = std::system(command.c_str());
    // The exit status has meaning only after a normal exit; a shell killed by a signal becomes -1
    // and ends in the exception below.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    const std::string output = ReadFile(log);
    std::filesystem::remove(log);
    // Exit code 77 is reported through whyNot with an empty url, not as an exception, and there is
    // nothing to stop later.
    if (code == 77) {
        privateDir.clear();
        cluster.whyNot = "PostgreSQL is not installed: " + Trim(output);
        return cluster;
    }
    // Registered before the failure check, so a start that failed halfway is stopped at exit too.
    std::atexit(StopPrivateCluster);
    if (code != 0) throw std::runtime_error("cannot start PostgreSQL: " + output);
    cluster.url = Trim(ReadFile(std::filesystem::path(privateDir) / "url"));
    cluster.logPath = (std::filesystem::path(privateDir) / "server.log").string();
    return cluster;
}

} // namespace

const PgCluster& SharedPgCluster() {
    // Started on the first call and shared from then on. If Start throws, the static stays
    // uninitialised and the next call tries again.
    static const PgCluster cluster = Start();
    return cluster;
}

std::string CreateDatabase(const PgCluster& cluster) {
    static std::atomic<int> counter{0};
    // The process id separates test processes on one shared cluster and the counter separates
    // calls within a process: process 4321 creates t4321_0, then t4321_1.
    const std::string name = "t" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    PGconn* conn = PQconnectdb((cluster.url + "/postgres").c_str());
    if (PQstatus(conn) != CONNECTION_OK) {
        // Copied before PQfinish, which frees the message along with the connection.
        const std::string error = PQerrorMessage(conn);
        PQfinish(conn);
        throw std::runtime_error("cannot reach the test cluster: " + error);
    }
    PGresult* result = PQexec(conn, ("CREATE DATABASE " + name).c_str());
    const bool ok = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string error = PQerrorMessage(conn);
    PQclear(result);
    PQfinish(conn);
    if (!ok) throw std::runtime_error("CREATE DATABASE failed: " + error);
    return cluster.url + "/" + name;
}

} // namespace lanedash::test
