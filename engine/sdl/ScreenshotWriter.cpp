/*
 * Checks the picture's size, makes the target folder and encodes the PNG, stopping at the first
 * step that fails and returning its reason.
 */
#include "engine/sdl/ScreenshotWriter.h"

#include <fmt/format.h>
#include <stb_image_write.h>
#include <system_error>

namespace engine {

std::string ScreenshotWriter::writePng(const std::filesystem::path& path, int width, int height,
                                       const std::vector<std::uint8_t>& rgba) {
    // The product is taken in size_t so that large sizes do not overflow int; 10x10 pixels need
    // exactly 400 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return fmt::format("screenshot {0}: {1}x{2} pixels do not match {3} bytes", path.string(), width,
                           height, rgba.size());
    }
    // A bare file name has no parent, and an empty path cannot be created as a folder.
    if (path.has_parent_path()) {
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            return fmt::format("screenshot {0}: cannot make its folder: {1}", path.string(), error.message());
        }
    }
    if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
        return fmt::format("screenshot {0}: the file cannot be written", path.string());
    }
    return {};
}

} // namespace engine
