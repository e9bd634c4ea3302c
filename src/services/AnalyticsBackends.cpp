#include "src/services/AnalyticsBackends.h"

#include <vector>

namespace lanes {

namespace {

std::vector<std::shared_ptr<AnalyticsBackend>>& backends() {
    static std::vector<std::shared_ptr<AnalyticsBackend>> list;
    return list;
}

} // namespace

void AnalyticsBackends::add(std::shared_ptr<AnalyticsBackend> backend) {
    if (backend) {
        backends().push_back(std::move(backend));
    }
}

void AnalyticsBackends::clear() {
    backends().clear();
}

bool AnalyticsBackends::installed() {
    return !backends().empty();
}

void AnalyticsBackends::send(const AnalyticsEvent& event) {
    // A back end added while an event is delivered (none does so today) must not invalidate the loop.
    const auto current = backends();
    for (const auto& backend : current) {
        backend->send(event);
    }
}

} // namespace lanes
