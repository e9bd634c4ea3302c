#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// A 2D texture on the GPU: four-channel colour, or one coverage channel that shaders read as
// alpha (glyphs). Needs a current GL context for its whole life.
class GlTexture {
public:
    enum class Format { Rgba, Coverage };
    enum class Wrap { Clamp, Repeat };

    // Uploads `pixels` (row 0 first, width × height texels; empty for an uninitialised texture);
    // `mipmaps` keeps it smooth when drawn much smaller than it is.
    GlTexture(int width, int height, Format format, const std::vector<std::uint8_t>& pixels, Wrap wrap,
              bool mipmaps);
    ~GlTexture();
    GlTexture(const GlTexture&) = delete;
    GlTexture& operator=(const GlTexture&) = delete;

    unsigned id() const { return texture; }
    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    Format format() const { return textureFormat; }
    // Binds the texture to texture unit `unit`.
    void bind(int unit = 0) const;

private:
    unsigned texture = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    Format textureFormat;
};

} // namespace engine
