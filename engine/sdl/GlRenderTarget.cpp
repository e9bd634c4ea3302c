/*
 * Joins a colour texture and a depth renderbuffer into one framebuffer. Both public constructors
 * pass through the private one, which notes whether the depth buffer belongs to this target; only
 * then is it deleted here. Construction ends with the window's framebuffer bound, so bind must be
 * called before drawing into the target.
 */
#include "engine/sdl/GlRenderTarget.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <stdexcept>

namespace engine {

namespace {

unsigned newDepthBuffer(int width, int height) {
    unsigned depth = 0;
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    return depth;
}

} // namespace

GlRenderTarget::GlRenderTarget(int width, int height)
    : GlRenderTarget(width, height, newDepthBuffer(width, height), true) {}

GlRenderTarget::GlRenderTarget(int width, int height, unsigned sharedDepth)
    : GlRenderTarget(width, height, sharedDepth, false) {}

// The colour texture is a member and exists before the body runs, so its id can be attached at
// once.
GlRenderTarget::GlRenderTarget(int width, int height, unsigned depth, bool ownsDepthBuffer)
    : color(width, height, GlTexture::Format::Rgba, {}, GlTexture::Wrap::Clamp, false), depthBuffer(depth),
      ownsDepth(ownsDepthBuffer) {
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color.id(), 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // The destructor does not run for a constructor that throws, so the GL objects are freed
        // here. A shared depth buffer stays with its owner.
        if (ownsDepth) {
            glDeleteRenderbuffers(1, &depthBuffer);
        }
        glDeleteFramebuffers(1, &framebuffer);
        throw std::runtime_error(fmt::format(
            "render texture of {0}x{1}: the framebuffer is incomplete ({2:#x})", width, height, status));
    }
}

GlRenderTarget::~GlRenderTarget() {
    if (ownsDepth) {
        glDeleteRenderbuffers(1, &depthBuffer);
    }
    glDeleteFramebuffers(1, &framebuffer);
}

void GlRenderTarget::bind() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

} // namespace engine
