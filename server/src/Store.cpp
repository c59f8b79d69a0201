// Picks the store implementation for a configuration.
#include "Store.h"

#include "PostgresStore.h"
#include "SqliteStore.h"

namespace lanedash::server {

std::unique_ptr<Store> OpenStore(const StoreConfig& config) {
    if (!config.postgresUrl.empty()) return OpenPostgresStore(config.postgresUrl);
    return OpenSqliteStore(config.sqlitePath);
}

} // namespace lanedash::server
