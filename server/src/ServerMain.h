// Runs lanedash-server: parses the command line, opens the store, serves until SIGTERM.
#pragma once

namespace lanedash::server {

int ServerMain(int argc, char** argv);

} // namespace lanedash::server
