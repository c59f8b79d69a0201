// Asset folder lookup.
#include "engine/platform/Assets.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace engine {

// Turns a relative asset name into a path or into the file's contents. ReadAssetText opens
// whatever path AssetPath chooses, and AssetPath tries the AssetsDir root before the
// GeneratedAssetsDir one. Both roots are worked out anew when asked for, so a changed environment
// variable takes effect at the next lookup.
std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("LANEDASH_ASSETS"); env && *env) return env;
#ifdef LANEDASH_SOURCE_ASSETS
    if (std::filesystem::exists(LANEDASH_SOURCE_ASSETS)) return LANEDASH_SOURCE_ASSETS;
#endif
    return std::filesystem::current_path() / "assets";
}

std::filesystem::path GeneratedAssetsDir() {
    if (const char* env = std::getenv("LANEDASH_GENERATED_ASSETS"); env && *env) return env;
#ifdef LANEDASH_GENERATED_ASSETS
    if (std::filesystem::exists(LANEDASH_GENERATED_ASSETS)) return LANEDASH_GENERATED_ASSETS;
#endif
    return std::filesystem::current_path() / "generated-assets";
}

std::filesystem::path AssetPath(std::string_view relative) {
    std::filesystem::path primary = AssetsDir() / std::string(relative);
    std::error_code ec;
    // The error_code overload makes a failed check count as absent instead of throwing.
    if (std::filesystem::exists(primary, ec)) return primary;
    std::filesystem::path generated = GeneratedAssetsDir() / std::string(relative);
    if (std::filesystem::exists(generated, ec)) return generated;
    return primary;
}

std::optional<std::string> ReadAssetText(std::string_view relative) {
    std::ifstream in(AssetPath(relative), std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    // An empty file gives an empty string, not nullopt.
    return ss.str();
}

} // namespace engine
