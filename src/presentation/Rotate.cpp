#include "src/presentation/Rotate.h"

#include "engine/core/GameObject.h"
#include "engine/math/Rotation.h"

namespace lanes {

void Rotate::update() {
    // A fixed turn per frame, as the decorations were tuned at sixty frames a second.
    engine::Transform& own = transform();
    own.setLocalRotation(own.localRotation() * engine::Rotation::angleAxis(speed, engine::Vec3(0, 0, -1)));
}

} // namespace lanes
