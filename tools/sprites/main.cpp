// lanedash-sprites: paints the sprite atlas and writes it with its index into a folder.
// Usage: lanedash-sprites OUTPUT_FOLDER. Deterministic: the same picture on every run.
#include <cstdio>
#include <string>

#include "engine/ui/SpriteFactory.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lanedash-sprites OUTPUT_FOLDER\n");
        return 2;
    }
    std::string error;
    if (!engine::SpriteFactory().Save(argv[1], &error)) {
        std::fprintf(stderr, "lanedash-sprites: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
