// lanedash-sounds: writes the game's synthesised sounds and their manifest into a folder.
// Usage: lanedash-sounds OUTPUT_FOLDER. Deterministic: the same bytes on every run.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SoundSet.h"
#include "engine/audio/WavFile.h"

namespace {

// Writes beside the target and renames, so a build stopped half-way never leaves a torn file.
bool WriteFile(const std::filesystem::path& path, const void* data, size_t size) {
    std::filesystem::path temp = path;
    temp += ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "cannot create %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    size_t total = 0;
    for (const sounds::SoundRecipe& recipe : sounds::SoundRecipes()) {
        engine::AudioClip clip;
        clip.name = recipe.name;
        clip.sampleRate = sounds::kRate;
        clip.channels = 1;
        clip.samples = sounds::Synthesize(recipe);
        std::vector<uint8_t> bytes = engine::EncodeWav(clip);
        if (!WriteFile(dir / recipe.file, bytes.data(), bytes.size())) {
            std::fprintf(stderr, "cannot write %s\n", (dir / recipe.file).string().c_str());
            return 1;
        }
        total += bytes.size();
    }
    // The manifest goes last: the build takes it as the sign that the whole set is there.
    std::string manifest = sounds::Manifest();
    if (!WriteFile(dir / "sounds.json", manifest.data(), manifest.size())) {
        std::fprintf(stderr, "cannot write the manifest\n");
        return 1;
    }
    std::printf("lanedash-sounds: %zu sounds, %zu bytes in %s\n", sounds::SoundRecipes().size(), total,
                dir.string().c_str());
    return 0;
}
