#pragma once

namespace lanes {

class LobbyPanel;

// The "Play with friends" panel on a canvas of its own above the start screen: the choice of hosting
// or joining, the join form, the lobby with its five member rows, the result of a race, the notice
// line, and the banner that tells the start screen why a room ended. Its buttons and its keys
// (Enter, Escape) are bound to the panel; the panel starts hidden.
class LobbyPrefab {
public:
    static constexpr int LOBBY_SORTING_ORDER = 12;

    static LobbyPanel& build();
};

} // namespace lanes
