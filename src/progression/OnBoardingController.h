#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "src/progression/OnBoardingLevel.h"
#include "src/progression/OnBoardingLevelDatabase.h"
#include "src/words/Category.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lanes {

// Decides whether a race is one of the new player's tutorial races and, if so, supplies its start
// letter and categories in place of the random draw. Two level lists exist; a remote parameter
// chooses between them.
class OnBoardingController : public engine::Component {
public:
    // What a tutorial race is built from.
    struct OnBoardingInfo {
        char startLetter = 0;
        // Empty when the level cannot be built from the word database (the race is then drawn
        // normally).
        std::vector<Category> categories;
    };

    static engine::Ref<OnBoardingController> instance;

    std::shared_ptr<const OnBoardingLevelDatabase> onBoardingLevelDatabase1;
    std::shared_ptr<const OnBoardingLevelDatabase> onBoardingLevelDatabase2;
    // Index of the level of the current tutorial race.
    std::int32_t levelIndex = 0;
    OnBoardingLevel level;

    // True while the record's completed races are below the remote RaceNewDuration.
    bool shouldUseOnBoarding() const;
    // Chooses the level for the race about to start from the record's started races and returns its
    // upper-case start letter and its categories. A level that names a category the database lacks
    // (or a list without levels) gives no categories, with a warning naming the id.
    OnBoardingInfo startOnBoarding();
    // The list in use: the first while the remote onBoardingLevelDatabase is 1, else the second.
    std::shared_ptr<const OnBoardingLevelDatabase> onBoardingLevelDatabase() const;

    void awake() override;

private:
    std::vector<Category> fetchCategories(const OnBoardingLevel& chosen) const;
};

} // namespace lanes
