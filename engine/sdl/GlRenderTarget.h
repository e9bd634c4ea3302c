#pragma once

#include "engine/sdl/GlTexture.h"

namespace engine {

// An off-screen picture a camera draws into (a render texture): a colour texture that raw images
// show, with a depth buffer. Needs a current GL context for its whole life.
class GlRenderTarget {
public:
    GlRenderTarget(int width, int height);
    // With `sharedDepth`, a depth renderbuffer of this size that outlives the target, instead of a
    // depth buffer of its own: pictures drawn one after the other need only one between them.
    GlRenderTarget(int width, int height, unsigned sharedDepth);
    ~GlRenderTarget();
    GlRenderTarget(const GlRenderTarget&) = delete;
    GlRenderTarget& operator=(const GlRenderTarget&) = delete;

    // Directs drawing into this target.
    void bind() const;
    const GlTexture& texture() const { return color; }
    int width() const { return color.width(); }
    int height() const { return color.height(); }

private:
    GlRenderTarget(int width, int height, unsigned depth, bool ownsDepth);

    GlTexture color;
    unsigned framebuffer = 0;
    unsigned depthBuffer = 0;
    bool ownsDepth = true;
};

} // namespace engine
