#pragma once

#include <cstdint>

typedef struct _ENetHost ENetHost;
typedef struct _ENetPeer ENetPeer;

namespace lanes {

// ENet's process-wide set-up, held while any host of the process lives.
class EnetLibrary {
public:
    EnetLibrary();
    ~EnetLibrary();
    EnetLibrary(const EnetLibrary&) = delete;
    EnetLibrary& operator=(const EnetLibrary&) = delete;

    // Asks `peer` of `host` to close the line and waits up to `waitMillis` for its answer,
    // throwing away whatever arrives meanwhile.
    static void disconnect(ENetHost* host, ENetPeer* peer, std::uint32_t waitMillis);
};

} // namespace lanes
