// Where the game's data files are: $LANEDASH_ASSETS, else the source tree's assets folder the
// build was made from, else "assets" beside the working folder. Files made at build time (the
// synthesised sounds) live in a second, generated root: $LANEDASH_GENERATED_ASSETS, else the
// build tree's generated-assets folder, else "generated-assets" beside the working folder.
// A relative asset path is looked up in the assets folder first, then in the generated root.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::filesystem::path AssetsDir();
/// The root of the assets made at build time (see the file comment for the order).
std::filesystem::path GeneratedAssetsDir();
/// Full path of an asset given relative to the assets folder: the first of the assets folder and
/// the generated root that holds it, else the path in the assets folder.
std::filesystem::path AssetPath(std::string_view relative);
/// The whole file as text, or nothing when it cannot be read.
std::optional<std::string> ReadAssetText(std::string_view relative);

} // namespace engine
