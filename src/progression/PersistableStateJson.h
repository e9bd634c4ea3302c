#pragma once

#include "src/progression/PersistableState.h"

#include <optional>
#include <string>

namespace lanes {

// The stored text of the player record: compact JSON, keys in field order.
class PersistableStateJson {
public:
    // The compact JSON text of `state`; text that is not valid UTF-8 is written with replacement characters.
    static std::string write(const PersistableState& state);

    // The record in `text`: keys it lacks keep their fresh-record defaults, keys the record does not
    // have are ignored, and a null counts as a missing key. None when `text` is no JSON object or a
    // field holds a value of the wrong type (or an integer beyond 32 bits).
    static std::optional<PersistableState> read(const std::string& text);
};

} // namespace lanes
