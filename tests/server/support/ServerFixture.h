// A test fixture that runs lanedash-server against a fresh database of either backend.
#pragma once

#include "support/Http.h"
#include "support/PgCluster.h"
#include "support/ServerProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace lanedash::test {

enum class Backend { sqlite, postgres };

inline void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::sqlite ? "sqlite" : "postgres");
}

inline std::string BackendName(const testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::sqlite ? "Sqlite" : "Postgres";
}

class ServerFixture : public testing::TestWithParam<Backend> {
protected:
    void SetUp() override {
        if (GetParam() == Backend::postgres) {
            const PgCluster& cluster = SharedPgCluster();
            if (cluster.url.empty()) GTEST_SKIP() << cluster.whyNot;
            databaseUrl = CreateDatabase(cluster);
        }
    }

    /// Arguments that point a server (or the delete command) at this test's database.
    std::vector<std::string> StoreArgs() const {
        std::vector<std::string> args{"--data-dir", (dir.Path() / "data").string()};
        if (!databaseUrl.empty()) args.insert(args.end(), {"--database-url", databaseUrl});
        return args;
    }

    /// (Re)starts the server with the test's database and these extra flags; rate limiting is off
    /// unless the flags turn it on, so tests may post as fast as they like.
    void Start(std::vector<std::string> extra = {}) {
        server.reset();
        std::vector<std::string> args = StoreArgs();
        args.insert(args.end(), {"--rate-limit", "0"});
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<ServerProcess>(args, LogPath());
        ASSERT_NE(server->Port(), 0);
    }

    int Port() const { return server->Port(); }
    std::filesystem::path LogPath() const { return dir.Path() / "server.log"; }

    TempDir dir;
    std::string databaseUrl;
    std::unique_ptr<ServerProcess> server;
};

} // namespace lanedash::test
