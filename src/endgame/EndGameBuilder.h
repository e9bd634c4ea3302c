#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"

#include <vector>

namespace lanes {

class EndGameCylinder;

// Lays out the row of multiplier cylinders beyond the end of the lanes: one every `cylinderGap`
// units along the track, each on a side of the lanes drawn at random, x2, x3 ... and a wide black
// x10 last. The cylinders live in the track's level container and go with it.
class EndGameBuilder : public engine::Component {
public:
    // Cylinders stand this far beyond the outer lanes at most.
    static constexpr float SIDE_MARGIN = 2;
    static constexpr float LAST_CYLINDER_WIDENING = 1.5f;
    static constexpr int LAST_MULTIPLIER = 10;
    static constexpr float RISE_INTERVAL = 0.1f;

    static engine::Ref<EndGameBuilder> instance;

    engine::Template<EndGameCylinder> endGameCylinderTemplate;
    // Colours of the ordinary cylinders, used in turn.
    std::vector<engine::Color> cylinderColors;
    int cylinderGap = 10;
    int numberOfCylinders = 6;

    // The cylinders of the current course, nearest first (gone ones turn null with the level).
    const std::vector<engine::Ref<EndGameCylinder>>& endGameCylinders() const { return cylinders; }

    // Builds a new course after the track's measures and starts every cylinder's rise, 0.1 s apart.
    void buildEndSegment();
    // The last cylinder of the course (the x10), or nullptr when there is none.
    EndGameCylinder* getLastCylinder() const;
    // Distance along the track from the end of the lanes' last tiles to the centre of cylinder i.
    float cylinderOffset(int index) const;

    void awake() override;

private:
    std::vector<engine::Ref<EndGameCylinder>> cylinders;
};

} // namespace lanes
