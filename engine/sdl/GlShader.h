#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vec.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// A linked OpenGL program of one vertex and one fragment stage, with its uniform locations looked
// up once. Needs a current GL context for its whole life.
class GlShader {
public:
    // Compiles and links; throws std::runtime_error naming `name` and the driver's log when a
    // stage does not compile or the program does not link.
    GlShader(std::string name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlShader();
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;

    // Makes this the program that draws.
    void use() const;
    unsigned id() const { return program; }

    // Uniform setters for the program in use; a name the program lacks is ignored.
    void set(const char* uniform, int value);
    void set(const char* uniform, float value);
    void set(const char* uniform, Vec2 value);
    void set(const char* uniform, Vec3 value);
    void set(const char* uniform, Vec4 value);
    void set(const char* uniform, const Color& value);
    void set(const char* uniform, const Mat4& value);
    void set(const char* uniform, const glm::mat3& value);
    // An array of vectors starting at the uniform's first element.
    void set(const char* uniform, const Vec4* values, int count);

private:
    int location(const char* uniform);

    std::string shaderName;
    unsigned program = 0;
    std::unordered_map<std::string, int> locations;
};

} // namespace engine
