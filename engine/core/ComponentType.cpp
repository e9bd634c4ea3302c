#include "engine/core/ComponentType.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

const ComponentType* ComponentType::of(const std::type_info& type) {
    // Never destroyed: components of scenes torn down at exit still look types up.
    static auto* records = new std::unordered_map<std::type_index, std::unique_ptr<ComponentType>>();
    std::unique_ptr<ComponentType>& record = (*records)[std::type_index(type)];
    if (!record) {
        record.reset(new ComponentType());
    }
    return record.get();
}

} // namespace engine
