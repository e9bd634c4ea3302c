#pragma once

namespace lanes {

// ENet's process-wide set-up, held while any host of the process lives.
class EnetLibrary {
public:
    EnetLibrary();
    ~EnetLibrary();
    EnetLibrary(const EnetLibrary&) = delete;
    EnetLibrary& operator=(const EnetLibrary&) = delete;
};

} // namespace lanes
