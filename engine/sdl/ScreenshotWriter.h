#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Writes pictures of the window to PNG files.
class ScreenshotWriter {
public:
    // Writes `rgba` (width × height pixels of four bytes, top row first) as a PNG at `path`,
    // making its folder when missing. On failure returns the reason (naming the path); empty on
    // success.
    static std::string writePng(const std::filesystem::path& path, int width, int height,
                                const std::vector<std::uint8_t>& rgba);
};

} // namespace engine
