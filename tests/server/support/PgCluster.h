// The throw-away PostgreSQL cluster of the server tests.
#pragma once

#include <string>

namespace lanedash::test {

struct PgCluster {
    std::string url;     ///< "postgresql://lanedash@127.0.0.1:PORT", empty when unavailable
    std::string whyNot;  ///< why there is none
    std::string logPath; ///< the cluster's server log
};

/// The cluster CTest started (LANEDASH_TEST_PG_DIR), or else one started for this process and
/// stopped when it exits.
const PgCluster& SharedPgCluster();

/// A new, empty database in the cluster; its URL.
std::string CreateDatabase(const PgCluster& cluster);

} // namespace lanedash::test
