#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

// A picture a camera draws into instead of the screen, shown elsewhere by its name (a raw image's
// texture). Each has a name of its own; the renderer finds it by that name while it exists.
class RenderTexture {
public:
    // A new render texture of `width` by `height` pixels with a depth buffer of `depthBits` bits.
    static std::shared_ptr<RenderTexture> create(int width, int height, int depthBits = 16);
    // The live render texture of that name, or nullptr.
    static std::shared_ptr<RenderTexture> find(std::string_view name);

    ~RenderTexture();
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    const std::string& name() const { return textureName; }
    int width() const { return pixelWidth; }
    int height() const { return pixelHeight; }
    int depthBits() const { return depthBufferBits; }

private:
    RenderTexture(std::string name, int width, int height, int depthBits);

    std::string textureName;
    int pixelWidth;
    int pixelHeight;
    int depthBufferBits;
};

} // namespace engine
