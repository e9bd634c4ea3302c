/*
 * Parses JSON from a file or a text and hands out its members by name. What goes wrong here ends
 * as a ConfigError: load() goes through loadPath(), parse errors are wrapped with the name of the
 * source, and array() builds on member(), which reports through fail().
 */
#include "src/app/ConfigFile.h"

#include "engine/storage/Paths.h"

#include <fmt/format.h>
#include <fstream>

namespace lanes {

ConfigFile ConfigFile::load(std::string_view name) {
    return loadPath(engine::Paths::packageDir() / "assets" / "config" / std::string(name));
}

ConfigFile ConfigFile::loadPath(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw ConfigError(fmt::format("{0}: cannot be opened", path.string()));
    }
    try {
        // The arguments after the stream mean: no callback, throw on errors, ignore comments.
        return ConfigFile(path.filename().string(), nlohmann::json::parse(in, nullptr, true, true));
    } catch (const nlohmann::json::exception& error) {
        // A syntax error, and also a number too large for any type (out_of_range), which is no
        // parse_error but must name the file all the same.
        throw ConfigError(fmt::format("{0}: not valid JSON ({1})", path.string(), error.what()));
    }
}

ConfigFile ConfigFile::fromText(std::string_view name, std::string_view text) {
    try {
        return ConfigFile(std::string(name), nlohmann::json::parse(text, nullptr, true, true));
    } catch (const nlohmann::json::exception& error) {
        throw ConfigError(fmt::format("{0}: not valid JSON ({1})", name, error.what()));
    }
}

const nlohmann::json& ConfigFile::member(const nlohmann::json& node, std::string_view field,
                                         std::string_view where) const {
    // find() on a list or a number just yields end(), so without this check the field would be
    // reported as missing.
    if (!node.is_object()) {
        fail(where, field, "is inside something that is not an object");
    }
    auto found = node.find(std::string(field));
    if (found == node.end()) {
        fail(where, field, "is missing");
    }
    // The reference points into `node` and is good only while that document lives.
    return *found;
}

const nlohmann::json& ConfigFile::array(const nlohmann::json& node, std::string_view field,
                                        std::string_view where) const {
    const nlohmann::json& value = member(node, field, where);
    if (!value.is_array()) {
        fail(where, field, "must be a list");
    }
    return value;
}

void ConfigFile::fail(std::string_view where, std::string_view field, std::string_view problem) const {
    // Field `length` at `rounds[2]` is reported as `rounds[2].length`, and at the root as plain
    // `length`.
    const std::string path = where.empty() ? std::string(field) : fmt::format("{0}.{1}", where, field);
    throw ConfigError(fmt::format("{0}: field '{1}' {2}", name, path, problem));
}

} // namespace lanes
