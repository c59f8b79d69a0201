// The embedded default store: one SQLite file in WAL mode, every commit synced before it returns.
#pragma once

#include "Store.h"

namespace lanedash::server {

std::unique_ptr<Store> OpenSqliteStore(const std::string& path);

} // namespace lanedash::server
