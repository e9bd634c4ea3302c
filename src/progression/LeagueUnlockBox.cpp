/*
 * Fills the box's texts and icon from one league and shows it, then on closing hides it and runs
 * the handlers. The text and image references must be set before showBox uses them.
 */
#include "src/progression/LeagueUnlockBox.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "src/progression/LeagueInfo.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace lanes {

std::string LeagueUnlockBox::descriptionFor(const LeagueInfo& leagueInfo) {
    std::string lower = leagueInfo.title;
    // The lambda takes unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return fmt::format("You can now compete in the {0} league!", lower);
}

void LeagueUnlockBox::showBox(const LeagueInfo& leagueInfo) {
    gameObject().setActive(true);
    description->text = descriptionFor(leagueInfo);
    leagueTitle->text = leagueTitleText(leagueInfo);
    leagueIcon->sprite = leagueInfo.icon;
    leagueIcon->color = leagueInfo.iconColor;
}

void LeagueUnlockBox::closeBox() {
    // Hidden before the handlers run, so one that shows the box again leaves it showing.
    gameObject().setActive(false);
    // A handler may add another while the box closes; only those present now are called.
    const auto handlers = OnClose;
    for (const auto& handler : handlers) {
        if (handler) {
            handler();
        }
    }
}

} // namespace lanes
