#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"

#include <string>

namespace engine {

// Draws a flat picture in the scene, tinted by `color` and its material's "_Color".
class SpriteRenderer : public Renderer {
public:
    SpriteRenderer() { DrawList<SpriteRenderer>::add(this); }
    ~SpriteRenderer() override { DrawList<SpriteRenderer>::remove(this); }
    SpriteRenderer(const SpriteRenderer&) = delete;
    SpriteRenderer& operator=(const SpriteRenderer&) = delete;

    // Name of the picture; empty draws a plain rectangle.
    std::string sprite;
    Color color = Color::white();
    // Size in the object's own units.
    Vec2 size{1, 1};
    bool flipX = false;
    bool flipY = false;
};

} // namespace engine
