#include "src/net/EnetLibrary.h"

#include <enet/enet.h>
#include <stdexcept>

namespace lanes {

namespace {
int users = 0;
}

EnetLibrary::EnetLibrary() {
    if (users++ == 0 && enet_initialize() != 0) {
        users = 0;
        throw std::runtime_error("ENet could not be initialised");
    }
}

EnetLibrary::~EnetLibrary() {
    if (--users == 0) {
        enet_deinitialize();
    }
}

} // namespace lanes
