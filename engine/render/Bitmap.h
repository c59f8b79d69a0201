// Plain RGBA8 pictures in memory, and PNG files: screenshots and the render tests' probes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

struct Bitmap {
    int width = 0, height = 0;
    /// width × height × 4 bytes, row 0 at the top (as in a PNG file).
    std::vector<uint8_t> rgba;

    Bitmap() = default;
    Bitmap(int w, int h)
        : width(w > 0 ? w : 0), height(h > 0 ? h : 0), rgba(static_cast<size_t>(width) * height * 4) {}
    /// The pixel at column `x`, row `y` from the top; coordinates outside are clamped to the edge
    /// (an empty image gives transparent black).
    Rgba8 At(int x, int y) const;
    /// The same with `y` counted from the bottom, as screen positions are.
    Rgba8 AtScreen(int x, int yFromBottom) const { return At(x, height - 1 - yFromBottom); }
    /// Turns the rows upside down (GPU read-backs start at the bottom).
    void FlipRows();
};

/// Writes `image` as a PNG; false (with the reason in `error`) when it cannot.
bool WritePng(const std::filesystem::path& path, const Bitmap& image, std::string* error = nullptr);
/// Reads any PNG as RGBA8; nothing when the file is missing or not a picture.
std::optional<Bitmap> ReadPng(const std::filesystem::path& path);

} // namespace engine
