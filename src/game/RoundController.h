#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"
#include "src/game/Round.h"

#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class Text;
class TextMesh;
} // namespace engine

namespace lanes {

// The tournament: the round number, the count of players still in it (drawn per round and counted
// up or down on screen), and the full-screen banner that announces each round, behind which the
// next race is built and its countdown started.
class RoundController : public engine::Component {
public:
    // Seconds per player of a later round's count-down, so that small changes count quickly.
    static constexpr float SECONDS_PER_COUNTED_PLAYER = 0.002f;

    static engine::Ref<RoundController> instance;

    // The round banner.
    engine::Ref<engine::CanvasGroup> canvasGroup;
    // The banner's band, which opens, grows and changes colour.
    engine::Ref<engine::Image> readyBackgroundImage;
    engine::Ref<engine::Text> readyText;
    engine::Ref<engine::Text> remainingPlayersText;
    // Easing of the band's opening.
    engine::AnimationCurve cavasFadeInCurve = engine::AnimationCurve::easeInOut();
    // The colour the band turns to as it grows.
    engine::Color backgroundColor{0, 0, 1, 1};
    // The remaining-players counter over the start screen.
    engine::Ref<engine::GameObject> playerCounterContainer;
    engine::Ref<engine::TextMesh> playerCounterText;
    engine::Ref<engine::Text> playersRemainingText;
    // The standard tournament, and the longer one used while the remote switch asks for it.
    std::vector<Round> rounds;
    std::vector<Round> roundsB;
    // The band's size when the banner woke.
    engine::Vec2 readyBackgroundImageDefaultSize{0, 0};
    // 1-based number of the round being played; 0 on the start screen.
    int currentRoundNumber = 0;
    // Number of the round whose remaining count has already been drawn.
    int roundPrepared = 0;
    // Players left in the tournament, as shown.
    int remainingPlayers = 0;

    // The round list in use: `roundsB` while the remote switch useLongerTournament is on, read on
    // every call.
    const std::vector<Round>& Rounds() const;
    // The round being played (currentRoundNumber must be 1 or more).
    const Round& currentRound() const;
    // The round after the current one; the first before the tournament starts, the last while the
    // last is played.
    const Round& nextRound() const;
    int totalRounds() const;
    bool isLastRound() const;

    // Draws the next round's remaining count and counts the on-screen counter to it: over
    // `animationTime` before the first round, later at most 0.002 s per player, after `delayTime`.
    void getPlayersForUpcomingRound(float animationTime, float delayTime = 0);
    // Announces the next round; at the banner's end its race is built and its countdown starts.
    void startNextRound();
    // Announces the same round again (a revive in the last round) and replays it.
    void restartSameRound();

    // "Are you\nready?" for round 1, "Round {0}" otherwise.
    static std::string readyTextFor(int roundNumber);
    // "{0} remaining players".
    static std::string remainingPlayersTextFor(int players);

    void awake() override;
    void start() override;
    void onDisable() override;

private:
    // The results of the round before are gone at once when a round is announced.
    void hideGameOverCanvas();
    void announceRound(std::string bannerText);
    void showRemainingPlayers(int players);
    engine::Routine countPlayers(int from, int to, float animationTime, float delayTime);
    engine::Routine showBanner();
};

} // namespace lanes
