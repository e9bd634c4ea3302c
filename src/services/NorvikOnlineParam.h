#pragma once

#include <string>

namespace lanes {

// A remote parameter: the member name in the remote configuration and the text used without it.
struct NorvikOnlineParam {
    std::string Key;
    std::string DefaultValue;
};

} // namespace lanes
