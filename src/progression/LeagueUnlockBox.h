#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <functional>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace lanes {

struct LeagueInfo;

// The announcement of a newly unlocked league on the start screen.
class LeagueUnlockBox : public engine::Component {
public:
    engine::Ref<engine::Text> description;
    engine::Ref<engine::Text> leagueTitle;
    engine::Ref<engine::Image> leagueIcon;
    // Called, in order, when the box is closed.
    std::vector<std::function<void()>> OnClose{[] {}};

    // Shows the box announcing `leagueInfo`.
    void showBox(const LeagueInfo& leagueInfo);
    // Hides the box and calls every OnClose handler (the box's button).
    void closeBox();

    // "You can now compete in the {0} league!" with the title in lower case.
    static std::string descriptionFor(const LeagueInfo& leagueInfo);
};

} // namespace lanes
