/*
 * Keeps one compiled program per feature mask: get looks the mask up and, on a miss, builds both
 * stages from sources that withFeatures gave the same defines.
 */
#include "engine/sdl/ShaderVariants.h"

#include <fmt/format.h>

namespace engine {

ShaderVariants::ShaderVariants(std::string name, std::string vertexSource, std::string fragmentSource,
                               std::vector<std::string> features)
    : programName(std::move(name)), vertex(std::move(vertexSource)), fragment(std::move(fragmentSource)),
      featureNames(std::move(features)) {}

GlShader& ShaderVariants::get(unsigned features) {
    auto found = programs.find(features);
    if (found == programs.end()) {
        auto program = std::make_unique<GlShader>(fmt::format("{0} ({1:#x})", programName, features),
                                                  withFeatures(vertex, featureNames, features),
                                                  withFeatures(fragment, featureNames, features));
        // Stored only once built, so a throwing compile leaves no entry and the next call tries
        // again. Later insertions leave returned references valid.
        found = programs.emplace(features, std::move(program)).first;
    }
    return *found->second;
}

std::string ShaderVariants::withFeatures(std::string_view source, const std::vector<std::string>& names,
                                         unsigned features) {
    const std::size_t lineEnd = source.find('\n');
    const std::size_t split = lineEnd == std::string_view::npos ? source.size() : lineEnd + 1;
    std::string result(source.substr(0, split));
    // Without this newline the first define would run on from a source's only line.
    if (lineEnd == std::string_view::npos) {
        result += '\n';
    }
    for (std::size_t bit = 0; bit < names.size(); ++bit) {
        // With three names, mask 5 (binary 101) defines names[0] and names[2].
        if ((features & (1u << bit)) != 0) {
            result += fmt::format("#define {0} 1\n", names[bit]);
        }
    }
    result += source.substr(split);
    return result;
}

} // namespace engine
