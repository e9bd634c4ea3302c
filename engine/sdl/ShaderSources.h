#pragma once

namespace engine {

// The GLSL sources of the window's programs (OpenGL 3.3 core).
class ShaderSources {
public:
    // Copies of a mesh, lit or unlit, each with its colour, texture placement and split colour,
    // under up to MAX_LIGHTS lights.
    static const char* const MESH_VERTEX;
    static const char* const MESH_FRAGMENT;
    // Flat quads: interface graphics with outlines and fills, glyphs, particles.
    static const char* const QUAD_VERTEX;
    static const char* const QUAD_FRAGMENT;
    // The sky: a gradient from the ground colour below the horizon to the sky tint above.
    static const char* const SKY_VERTEX;
    static const char* const SKY_FRAGMENT;

    static constexpr int MAX_LIGHTS = 4;
};

} // namespace engine
