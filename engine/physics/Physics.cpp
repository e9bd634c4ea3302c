#include "engine/physics/Physics.h"

#include "engine/core/EngineLoop.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {
namespace {

using PairKey = std::pair<std::uint64_t, std::uint64_t>;

// One collider as seen by the sweep of one step.
struct Entry {
    Bounds box;
    Collider* collider = nullptr;
    std::uint64_t id = 0;
    const GameObject* object = nullptr;
    bool participating = false;
    bool trigger = false;
    bool bodyResolved = false;
    const Rigidbody* body = nullptr;
};

struct BeganPair {
    PairKey key;
    Ref<Collider> first;
    Ref<Collider> second;
};

struct World {
    std::vector<Collider*> colliders;
    // Every collider, in the order of the last step's sweep: most colliders keep their place from
    // step to step, so sorting again costs little. Rebuilt when colliders come or go.
    std::vector<Entry> entries;
    bool entriesStale = true;
    int lastAxis = -1;
    // Buffers kept between steps so that a steady race allocates nothing per step.
    std::vector<std::size_t> nextTrigger; // per sorted entry: the first participating trigger from it on
    std::vector<PairKey> previous;        // sorted
    std::vector<PairKey> current;
    std::vector<BeganPair> began;
    std::vector<Component*> receivers;
};

// Never destroyed: colliders of scenes torn down at exit still unregister safely.
World& world() {
    static World* instance = new World();
    return *instance;
}

const Rigidbody* bodyOf(Entry& entry) {
    if (!entry.bodyResolved) {
        entry.body = entry.collider->attachedRigidbody();
        entry.bodyResolved = true;
    }
    return entry.body;
}

// The axis along which the boxes' centres spread most, so that the sweep along it meets few
// boxes that are far apart on the other axes (the track runs along z, its lanes along x).
int sweepAxis(const std::vector<Entry>& entries) {
    Vec3 sum{0, 0, 0};
    Vec3 sumSquares{0, 0, 0};
    std::size_t count = 0;
    for (const Entry& entry : entries) {
        if (!entry.participating) {
            continue;
        }
        ++count;
        const Vec3 c = entry.box.center();
        sum += c;
        sumSquares += c * c;
    }
    const float n = static_cast<float>(std::max<std::size_t>(count, 1));
    const Vec3 variance = sumSquares / n - (sum / n) * (sum / n);
    if (variance.x >= variance.y && variance.x >= variance.z) {
        return 0;
    }
    return variance.y >= variance.z ? 1 : 2;
}

// Entries for the colliders of the registry, without their ids (which only Physics can read).
void rebuildEntries(World& w) {
    w.entries.clear();
    for (Collider* collider : w.colliders) {
        w.entries.push_back(
            Entry{Bounds{}, collider, 0, &collider->gameObject(), false, false, false, nullptr});
    }
    w.entriesStale = false;
    w.lastAxis = -1;
}

void refreshEntries(World& w) {
    for (Entry& entry : w.entries) {
        const Collider& collider = *entry.collider;
        entry.participating = collider.participates();
        entry.bodyResolved = false;
        entry.body = nullptr;
        if (entry.participating) {
            entry.box = collider.worldBounds();
            entry.trigger = collider.isTrigger;
        }
    }
}

// Insertion sort: the order of the last step is nearly right, since few colliders move far in a
// step, so this is close to one pass over the entries.
template <class Less> void sortNearlySorted(std::vector<Entry>& entries, Less less) {
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (!less(entries[i], entries[i - 1])) {
            continue;
        }
        Entry moving = entries[i];
        std::size_t j = i;
        for (; j > 0 && less(moving, entries[j - 1]); --j) {
            entries[j] = entries[j - 1];
        }
        entries[j] = moving;
    }
}

void sortAlong(World& w, int axis) {
    // Colliders that sit out keep the box of their last step, so the order stays a total one.
    const auto less = [axis](const Entry& a, const Entry& b) {
        return a.box.min[axis] < b.box.min[axis] || (a.box.min[axis] == b.box.min[axis] && a.id < b.id);
    };
    if (axis == w.lastAxis) {
        sortNearlySorted(w.entries, less);
    } else {
        std::sort(w.entries.begin(), w.entries.end(), less);
        w.lastAxis = axis;
    }
}

// Sweep and prune: after sorting by the lower edge on one axis, a box can only overlap the boxes
// that start before its upper edge on that axis.
void findOverlaps(World& w) {
    // The axis only decides how fast the sweep is, not what it finds, so it is chosen again only
    // when the colliders change (which every scene load and most spawned objects do).
    const int axis = w.lastAxis >= 0 ? w.lastAxis : sweepAxis(w.entries);
    sortAlong(w, axis);
    w.current.clear();
    w.began.clear();
    // Only pairs with a trigger count, and triggers are few: a solid box looks at the triggers
    // ahead of it alone.
    const std::size_t count = w.entries.size();
    w.nextTrigger.resize(count + 1);
    w.nextTrigger[count] = count;
    for (std::size_t k = count; k-- > 0;) {
        const Entry& entry = w.entries[k];
        w.nextTrigger[k] = entry.participating && entry.trigger ? k : w.nextTrigger[k + 1];
    }
    for (std::size_t i = 0; i < count; ++i) {
        Entry& a = w.entries[i];
        if (!a.participating) {
            continue;
        }
        const auto after = [&](std::size_t j) { return a.trigger ? j : w.nextTrigger[j]; };
        for (std::size_t j = after(i + 1); j < count && w.entries[j].box.min[axis] < a.box.max[axis];
             j = after(j + 1)) {
            Entry& b = w.entries[j];
            if (!b.participating || (!a.trigger && !b.trigger) || a.object == b.object ||
                !a.box.intersects(b.box)) {
                continue;
            }
            const Rigidbody* bodyA = bodyOf(a);
            if (bodyA != nullptr && bodyA == bodyOf(b)) {
                continue;
            }
            Entry& first = a.id < b.id ? a : b;
            Entry& second = a.id < b.id ? b : a;
            const PairKey key{first.id, second.id};
            w.current.push_back(key);
            if (!std::binary_search(w.previous.begin(), w.previous.end(), key)) {
                w.began.push_back(
                    BeganPair{key, Ref<Collider>(first.collider), Ref<Collider>(second.collider)});
            }
        }
    }
    std::sort(w.current.begin(), w.current.end());
    std::sort(w.began.begin(), w.began.end(),
              [](const BeganPair& a, const BeganPair& b) { return a.key < b.key; });
    w.previous.swap(w.current);
}

void sendTo(World& w, const GameObject& receiver, Collider& other) {
    // A callback may add components to the receiver, so the list is copied before calling.
    w.receivers.clear();
    for (const auto& component : receiver.components()) {
        w.receivers.push_back(component.get());
    }
    for (Component* component : w.receivers) {
        if (component->isActiveAndEnabled() && !component->isDestroyPending()) {
            component->onTriggerEnter(other);
        }
    }
}

void notify(World& w, Collider& self, Collider& other) {
    const GameObject& object = self.gameObject();
    sendTo(w, object, other);
    const Rigidbody* body = self.attachedRigidbody();
    if (body != nullptr && &body->gameObject() != &object) {
        sendTo(w, body->gameObject(), other);
    }
}

// Whether the ray meets the box at all (from inside too) before `maxDistance`: a cheap test that
// spares the exact shape test for far colliders.
bool rayReachesBox(const Vec3& origin, const Vec3& direction, const Bounds& box, float maxDistance) {
    float enter = 0;
    float exit = maxDistance;
    for (int axis = 0; axis < 3; ++axis) {
        if (direction[axis] == 0) {
            if (origin[axis] < box.min[axis] || origin[axis] > box.max[axis]) {
                return false;
            }
            continue;
        }
        float nearT = (box.min[axis] - origin[axis]) / direction[axis];
        float farT = (box.max[axis] - origin[axis]) / direction[axis];
        if (nearT > farT) {
            std::swap(nearT, farT);
        }
        enter = std::max(enter, nearT);
        exit = std::min(exit, farT);
        if (enter > exit) {
            return false;
        }
    }
    return true;
}

bool onLayer(const Collider& collider, int layerMask) {
    const int layer = collider.gameObject().layer();
    return layer >= 0 && layer < 32 && (static_cast<unsigned>(layerMask) & (1u << layer)) != 0;
}

} // namespace

std::optional<RaycastHit> Physics::raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                                           int layerMask, QueryTriggerInteraction triggers) {
    const float length = glm::length(direction);
    if (!(length > 0) || !(maxDistance >= 0)) {
        return std::nullopt;
    }
    const Vec3 unit = direction / length;
    std::optional<RaycastHit> nearest;
    for (const Collider* collider : world().colliders) {
        if (!collider->participates() || !onLayer(*collider, layerMask) ||
            (collider->isTrigger && triggers == QueryTriggerInteraction::Ignore)) {
            continue;
        }
        const float reach = nearest ? nearest->distance : maxDistance;
        if (!rayReachesBox(origin, unit, collider->worldBounds(), reach)) {
            continue;
        }
        if (auto hit = collider->raycast(origin, unit, reach);
            hit && (!nearest || hit->distance < nearest->distance)) {
            nearest = hit;
        }
    }
    return nearest;
}

void Physics::simulateStep() {
    World& w = world();
    if (w.entriesStale) {
        rebuildEntries(w);
        for (Entry& entry : w.entries) {
            entry.id = entry.collider->id;
        }
    }
    refreshEntries(w);
    findOverlaps(w);
    for (const BeganPair& pair : w.began) {
        // An earlier callback of this step may have switched one of the two off.
        Collider* first = pair.first.get();
        Collider* second = pair.second.get();
        if (first == nullptr || second == nullptr || !first->participates() || !second->participates()) {
            continue;
        }
        notify(w, *first, *second);
        notify(w, *second, *first);
    }
    w.began.clear();
}

void Physics::attachToEngineLoop() {
    EngineLoop::addFixedStepHook([] { Physics::simulateStep(); });
}

void Physics::reset() {
    World& w = world();
    w.previous.clear();
    w.current.clear();
    w.began.clear();
}

std::size_t Physics::overlapCount() {
    return world().previous.size();
}

std::size_t Physics::colliderCount() {
    return world().colliders.size();
}

void Physics::add(Collider& collider) {
    World& w = world();
    collider.registryIndex = w.colliders.size();
    w.colliders.push_back(&collider);
    w.entriesStale = true;
}

void Physics::remove(Collider& collider) {
    World& w = world();
    const std::size_t index = collider.registryIndex;
    if (index >= w.colliders.size() || w.colliders[index] != &collider) {
        return;
    }
    // Order in the registry does not matter: callbacks are ordered by collider id.
    w.colliders[index] = w.colliders.back();
    w.colliders[index]->registryIndex = index;
    w.colliders.pop_back();
    w.entriesStale = true;
}

} // namespace engine
