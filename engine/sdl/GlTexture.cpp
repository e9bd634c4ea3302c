/*
 * Creates a texture, uploads its full-size level and, when mipmaps are wanted, adds the smaller
 * levels that MipChain computes on the CPU. The constructor works on whichever texture unit is
 * active and leaves no 2D texture bound there, so bind() has to be called before drawing.
 */
#include "engine/sdl/GlTexture.h"

#include "engine/sdl/MipChain.h"

#include <epoxy/gl.h>

namespace engine {

GlTexture::GlTexture(int width, int height, Format format, const std::vector<std::uint8_t>& pixels, Wrap wrap,
                     bool mipmaps)
    : pixelWidth(width), pixelHeight(height), textureFormat(format) {
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Coverage rows are tightly packed single bytes; colour rows are four-byte aligned anyway.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const GLint internal = format == Format::Rgba ? GL_RGBA8 : GL_R8;
    const GLenum layout = format == Format::Rgba ? GL_RGBA : GL_RED;
    // A null pointer makes the driver reserve the storage and leave its contents undefined.
    glTexImage2D(GL_TEXTURE_2D, 0, internal, width, height, 0, layout, GL_UNSIGNED_BYTE,
                 pixels.empty() ? nullptr : pixels.data());
    const GLint wrapMode = wrap == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrapMode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    if (mipmaps && !pixels.empty()) {
        const int channels = format == Format::Rgba ? 4 : 1;
        int level = 0;
        for (const MipChain::Level& smaller :
             MipChain::halvings(width, height, channels, pixels, wrap == Wrap::Repeat)) {
            // Level 0 is the picture itself, so an 8 × 4 one fills levels 1 to 3 with 4 × 2, 2 × 1
            // and 1 × 1. The mipmap filter needs the chain down to one texel.
            glTexImage2D(GL_TEXTURE_2D, ++level, internal, smaller.width, smaller.height, 0, layout,
                         GL_UNSIGNED_BYTE, smaller.pixels.data());
        }
    }
    glBindTexture(GL_TEXTURE_2D, 0);
}

GlTexture::~GlTexture() {
    glDeleteTextures(1, &texture);
}

void GlTexture::bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, texture);
}

} // namespace engine
