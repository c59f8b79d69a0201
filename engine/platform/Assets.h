// Where the game's data files are: $LANEDASH_ASSETS, else the source tree's assets folder the
// build was made from, else "assets" beside the working folder.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

std::filesystem::path AssetsDir();
/// Full path of an asset given relative to the assets folder.
std::filesystem::path AssetPath(std::string_view relative);
/// The whole file as text, or nothing when it cannot be read.
std::optional<std::string> ReadAssetText(std::string_view relative);

}  // namespace engine
