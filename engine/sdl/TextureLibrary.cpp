/*
 * Looks textures up by name in two maps: render targets made by targetFor, and generated pictures
 * cached on first request. A live render texture wins over a picture of the same name. Pointers
 * from find belong to the library.
 */
#include "engine/sdl/TextureLibrary.h"

#include "engine/render/RenderTexture.h"
#include "engine/sdl/ProceduralTextures.h"

#include <algorithm>

namespace engine {

TextureLibrary::TextureLibrary() = default;
TextureLibrary::~TextureLibrary() = default;

const GlTexture* TextureLibrary::find(std::string_view name) {
    if (name.empty()) {
        return nullptr;
    }
    // A target whose render texture has died is passed over here, even before forgetDeadTargets
    // erases it.
    if (auto target = targets.find(name); target != targets.end() && RenderTexture::find(name)) {
        return &target->second->texture();
    }
    auto found = drawn.find(name);
    if (found == drawn.end()) {
        std::unique_ptr<GlTexture> texture;
        if (std::optional<TextureImage> image = ProceduralTextures::generate(name)) {
            texture = std::make_unique<GlTexture>(image->width, image->height, GlTexture::Format::Rgba,
                                                  image->rgba, GlTexture::Wrap::Repeat, true);
        }
        // An unknown name is remembered too, so it is not looked up again every frame.
        found = drawn.emplace(std::string(name), std::move(texture)).first;
    }
    return found->second.get();
}

GlRenderTarget& TextureLibrary::targetFor(const RenderTexture& texture) {
    // Comparing the clamped size keeps a 0 by 0 texture on one 1 by 1 target instead of remaking
    // it each call.
    const int width = std::max(texture.width(), 1);
    const int height = std::max(texture.height(), 1);
    auto found = targets.find(texture.name());
    if (found == targets.end() || found->second->width() != width || found->second->height() != height) {
        auto target = std::make_unique<GlRenderTarget>(width, height);
        // Replacing the entry destroys the old target, so earlier references to it dangle.
        found = targets.insert_or_assign(texture.name(), std::move(target)).first;
    }
    return *found->second;
}

void TextureLibrary::forgetDeadTargets() {
    std::erase_if(targets, [](const auto& entry) { return RenderTexture::find(entry.first) == nullptr; });
}

} // namespace engine
