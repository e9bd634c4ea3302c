#include "src/net/LossyLink.h"

#include <enet/enet.h>
#include <map>
#include <random>

namespace lanes {

namespace {

struct Loss {
    float share = 0;
    std::mt19937_64 random;
};

// ENet's intercept callback carries no user data, so the losses are kept by host.
std::map<ENetHost*, Loss>& losses() {
    static std::map<ENetHost*, Loss> byHost;
    return byHost;
}

int ENET_CALLBACK dropSome(ENetHost* host, ENetEvent*) {
    const auto it = losses().find(host);
    if (it == losses().end()) {
        return 0;
    }
    return std::uniform_real_distribution<float>(0, 1)(it->second.random) < it->second.share ? 1 : 0;
}

} // namespace

void LossyLink::attach(ENetHost* host, float share, std::uint64_t seed) {
    losses()[host] = Loss{share, std::mt19937_64(seed)};
    host->intercept = dropSome;
}

void LossyLink::detach(ENetHost* host) {
    losses().erase(host);
    host->intercept = nullptr;
}

} // namespace lanes
