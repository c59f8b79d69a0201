// The scale-out store: PostgreSQL through libpq, selected by a connection URL.
#pragma once

#include "Store.h"

namespace lanedash::server {

std::unique_ptr<Store> OpenPostgresStore(const std::string& url);

} // namespace lanedash::server
