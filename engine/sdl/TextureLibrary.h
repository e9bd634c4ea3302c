#pragma once

#include "engine/sdl/GlRenderTarget.h"
#include "engine/sdl/GlTexture.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class RenderTexture;

// Every texture the window draws with, by name: the render textures cameras draw into and the
// pictures drawn by code (ProceduralTextures). Needs a current GL context for its whole life.
class TextureLibrary {
public:
    TextureLibrary();
    ~TextureLibrary();
    TextureLibrary(const TextureLibrary&) = delete;
    TextureLibrary& operator=(const TextureLibrary&) = delete;

    // The texture of that name: a live render texture's picture, else a drawn picture, else
    // nullptr (an empty or unknown name).
    const GlTexture* find(std::string_view name);
    // The GPU side of a render texture, made (or remade at a new size) on first use.
    GlRenderTarget& targetFor(const RenderTexture& texture);
    // Lets go of the GPU sides of render textures that no longer exist.
    void forgetDeadTargets();

private:
    std::map<std::string, std::unique_ptr<GlTexture>, std::less<>> drawn;
    std::map<std::string, std::unique_ptr<GlRenderTarget>, std::less<>> targets;
};

} // namespace engine
