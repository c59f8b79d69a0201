// Fills a score table with many players straight through the server's store, for the benchmark.
#include "Clock.h"
#include "Store.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

using namespace lanedash::server;

int main(int argc, char** argv) {
    StoreConfig config;
    long players = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--database-url"))
            config.postgresUrl = argv[i + 1];
        else if (!std::strcmp(argv[i], "--sqlite"))
            config.sqlitePath = argv[i + 1];
        else if (!std::strcmp(argv[i], "--players"))
            players = std::atol(argv[i + 1]);
    }
    if (players <= 0 || (config.postgresUrl.empty() && config.sqlitePath.empty())) {
        std::fprintf(stderr, "usage: server_bench_seed (--sqlite FILE | --database-url URL) --players N\n");
        return 2;
    }
    try {
        auto store = OpenStore(config);
        store->Migrate();
        const int board = store->EnsureBoard("useTramquest");
        // Fifty countries with a skew, as real players bunch up in a few.
        static const char* countries[] = {"US", "DE", "FR", "GB", "BR", "IN", "JP", "KR", "CN", "VN",
                                          "RU", "ES", "IT", "MX", "CA", "AU", "NL", "SE", "PL", "TR",
                                          "ID", "TH", "PH", "EG", "SA", "AR", "CO", "CL", "PE", "ZA",
                                          "NG", "KE", "PK", "BD", "MY", "SG", "NZ", "IE", "PT", "GR",
                                          "CZ", "HU", "RO", "UA", "BE", "AT", "CH", "DK", "NO", "FI"};
        std::mt19937_64 random(8723);
        std::geometric_distribution<int> countryPick(0.08);
        const auto start = std::chrono::steady_clock::now();
        constexpr long kBatch = 5000;
        std::vector<StoreOp> ops;
        for (long done = 0; done < players;) {
            ops.clear();
            for (long i = 0; i < kBatch && done < players; ++i, ++done) {
                StoreOp op;
                op.board = board;
                op.now = NowMicros();
                op.post = {"useTramquest",
                           "seed-" + std::to_string(done),
                           "Null",
                           "Null",
                           countries[std::min(countryPick(random), 49)],
                           static_cast<std::int64_t>(random() % 5000000),
                           static_cast<std::int64_t>(random() % 4 == 0 ? random() % 50 : 0),
                           0,
                           0};
                ops.push_back(std::move(op));
            }
            store->Apply(ops);
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf("seeded %ld players in %.1f s\n", players, seconds);
    } catch (const StoreError& error) {
        std::fprintf(stderr, "seed failed: %s\n", error.what());
        return 1;
    }
    return 0;
}
