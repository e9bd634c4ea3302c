#pragma once

namespace lanes {

class SaveFailureNotice;

// The notice that the progress cannot be saved: a banner across the top of an overlay canvas above
// every other screen, hidden until saving fails.
class SaveNoticePrefab {
public:
    // Builds the notice unless one exists already (the first scene can be loaded again).
    static SaveFailureNotice& build();
};

} // namespace lanes
