// lanedash-server entry point; everything lives in lanedash_server_lib so tests can drive it.
#include "ServerMain.h"

int main(int argc, char** argv) {
    return lanedash::server::ServerMain(argc, argv);
}
