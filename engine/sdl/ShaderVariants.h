#pragma once

#include "engine/sdl/GlShader.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One program's sources compiled into variants that leave out what a draw does not use. A software
// renderer runs both sides of a branch for every pixel, so a feature behind an `if` costs each pixel
// even where it does not show; a variant without it costs nothing. Needs a current GL context for
// its whole life.
class ShaderVariants {
public:
    // `features` name the preprocessor switches of both stages, bit i of a variant's number switching
    // on features[i].
    ShaderVariants(std::string name, std::string vertexSource, std::string fragmentSource,
                   std::vector<std::string> features);

    // The program with the features whose bits are set, compiled the first time it is asked for;
    // throws as GlShader does when it does not build.
    GlShader& get(unsigned features);

    // `source` with a "#define NAME 1" line for each feature whose bit is set, placed after its
    // first line (the #version line, which must come first).
    static std::string withFeatures(std::string_view source, const std::vector<std::string>& names,
                                    unsigned features);

private:
    std::string programName;
    std::string vertex;
    std::string fragment;
    std::vector<std::string> featureNames;
    std::map<unsigned, std::unique_ptr<GlShader>> programs;
};

} // namespace engine
