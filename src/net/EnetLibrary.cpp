/*
 * Counts the live instances so that the first sets ENet up and the last shuts it down.
 */
#include "src/net/EnetLibrary.h"

#include <enet/enet.h>
#include <stdexcept>

namespace lanes {

namespace {
int users = 0;
}

EnetLibrary::EnetLibrary() {
    if (users++ == 0 && enet_initialize() != 0) {
        // Resets the count, so a later instance tries again.
        users = 0;
        throw std::runtime_error("ENet could not be initialised");
    }
}

EnetLibrary::~EnetLibrary() {
    if (--users == 0) {
        enet_deinitialize();
    }
}

void EnetLibrary::disconnect(ENetHost* host, ENetPeer* peer, std::uint32_t waitMillis) {
    enet_peer_disconnect(peer, 0);
    ENetEvent event;
    while (enet_host_service(host, &event, waitMillis) > 0) {
        if (event.type == ENET_EVENT_TYPE_RECEIVE) {
            // ENet hands received packets over, so they must be freed here.
            enet_packet_destroy(event.packet);
        } else if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
            break;
        }
    }
}

} // namespace lanes
