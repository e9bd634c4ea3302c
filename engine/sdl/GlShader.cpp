/*
 * Compiles a vertex and a fragment source, links them into one program and feeds its uniforms. The
 * constructor sends both sources through compile() and throws with the driver's log when a step
 * fails, so an object that exists holds a linked program. The setters find their target through
 * location(), which remembers the driver's answer for each name. They write to whichever program
 * is current, so use() has to come before them.
 */
#include "engine/sdl/GlShader.h"

#include <epoxy/gl.h>
#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing null and is 0 without a log; one zeroed byte at least makes
    // that an empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetShaderInfoLog(shader, length, nullptr, text.data());
    return text.data();
}

// Link errors are kept on the program, apart from the logs of its stages, so they need their own
// queries.
std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    glGetProgramInfoLog(program, length, nullptr, text.data());
    return text.data();
}

GLuint compile(const std::string& name, GLenum stage, std::string_view source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.data();
    const auto length = static_cast<GLint>(source.size());
    // The length is passed because a string_view need not end in a null.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        // The log goes with the shader, so it is copied out before the delete.
        std::string log = shaderLog(shader);
        glDeleteShader(shader);
        throw std::runtime_error(fmt::format("shader \"{0}\": the {1} stage does not compile: {2}", name,
                                             stage == GL_VERTEX_SHADER ? "vertex" : "fragment", log));
    }
    return shader;
}

} // namespace

GlShader::GlShader(std::string name, std::string_view vertexSource, std::string_view fragmentSource)
    : shaderName(std::move(name)) {
    GLuint vertex = compile(shaderName, GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = compile(shaderName, GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        // The destructor does not run for a constructor that throws, so the finished vertex stage
        // is released by hand.
        glDeleteShader(vertex);
        throw;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached stages are only marked here; the driver frees them when the program is deleted.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked != GL_TRUE) {
        std::string log = programLog(program);
        glDeleteProgram(program);
        throw std::runtime_error(fmt::format("shader \"{0}\" does not link: {1}", shaderName, log));
    }
}

GlShader::~GlShader() {
    glDeleteProgram(program);
}

void GlShader::use() const {
    glUseProgram(program);
}

int GlShader::location(const char* uniform) {
    auto found = locations.find(uniform);
    if (found == locations.end()) {
        // A name the program lacks yields -1, which is remembered too; glUniform calls silently
        // ignore that location.
        found = locations.emplace(uniform, glGetUniformLocation(program, uniform)).first;
    }
    return found->second;
}

void GlShader::set(const char* uniform, int value) {
    glUniform1i(location(uniform), value);
}

void GlShader::set(const char* uniform, float value) {
    glUniform1f(location(uniform), value);
}

void GlShader::set(const char* uniform, Vec2 value) {
    glUniform2f(location(uniform), value.x, value.y);
}

void GlShader::set(const char* uniform, Vec3 value) {
    glUniform3f(location(uniform), value.x, value.y, value.z);
}

void GlShader::set(const char* uniform, Vec4 value) {
    glUniform4f(location(uniform), value.x, value.y, value.z, value.w);
}

void GlShader::set(const char* uniform, const Color& value) {
    glUniform4f(location(uniform), value.r, value.g, value.b, value.a);
}

void GlShader::set(const char* uniform, const Mat4& value) {
    // No transpose: glm stores matrices column by column, as OpenGL expects.
    glUniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

void GlShader::set(const char* uniform, const glm::mat3& value) {
    glUniformMatrix3fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

void GlShader::set(const char* uniform, const Vec4* values, int count) {
    // The first element is referenced to get the address, so `values` must hold at least one
    // vector; the rest must follow it contiguously.
    glUniform4fv(location(uniform), count, glm::value_ptr(values[0]));
}

} // namespace engine
