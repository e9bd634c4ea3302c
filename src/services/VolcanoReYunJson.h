#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace lanes {

// The body of one publisher event: its name and its values, kept in the order they were added.
struct VolcanoReYunJson {
    std::string eventname;
    nlohmann::ordered_json values = nlohmann::ordered_json::object();

    // The values as the publisher's event call takes them: "[" + the JSON object + "]".
    std::string ToJson() const { return "[" + values.dump() + "]"; }
};

} // namespace lanes
