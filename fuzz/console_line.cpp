// The debug console's line parser, against commands of every parameter kind.
#include "engine/console/CommandRegistry.h"
#include "engine/console/CommandTokenizer.h"

#include <string>

using engine::CommandParameter;
using engine::ParameterKind;

namespace {

// Built on the first call and reused for every later input, so the inputs share one set of
// commands. The handlers do nothing, which leaves the parsing and conversion of arguments as the
// work under test.
engine::CommandRegistry& registry() {
    static engine::CommandRegistry commands = [] {
        engine::CommandRegistry made;
        const auto ignore = [](const engine::CommandArguments&) {};
        made.add("give", "an amount", {CommandParameter::integer("amount")}, ignore);
        made.add("speed", "a factor", {CommandParameter::real("factor", 1.0)}, ignore);
        // A parameter without a default followed by one with a default, so a line may stop after
        // the first.
        made.add("toggle", "a switch", {CommandParameter::boolean("on"), CommandParameter::text("why", "")},
                 ignore);
        made.add("say", "words", {CommandParameter::text("what")}, ignore);
        made.add("ids", "numbers", {CommandParameter::list("ids", ParameterKind::Integer)}, ignore);
        made.add("reals", "numbers", {CommandParameter::list("values", ParameterKind::Real)}, ignore);
        made.add("words", "texts", {CommandParameter::integer("n", 0), CommandParameter::list("rest")},
                 ignore);
        return made;
    }();
    return commands;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view line(reinterpret_cast<const char*>(data), size);
    std::string error;
    // The tokens and the error are dropped: a refused line is a normal result, and only a crash, a
    // sanitizer report or an escaping exception counts as a finding.
    engine::CommandTokenizer::split(line, error);
    registry().execute(line);
    return 0;
}
