#pragma once

#include <cstdint>

typedef struct _ENetHost ENetHost;

namespace lanes {

// Makes a host's link lossy, as a bad network is: a share of the datagrams it receives is dropped
// before ENet sees them (seeded, so a run repeats). Tests and measurements use it; main thread only.
class LossyLink {
public:
    // Drops `share` (0 to 1) of what `host` receives from now on.
    static void attach(ENetHost* host, float share, std::uint64_t seed);
    // The host receives everything again; called before the host is destroyed.
    static void detach(ENetHost* host);
};

} // namespace lanes
