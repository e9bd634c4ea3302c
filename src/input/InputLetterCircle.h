#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Template.h"
#include "engine/math/Color.h"
#include "engine/math/Vec.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Canvas;
class Image;
class RectTransform;
} // namespace engine

namespace lanes {

class CircleLetter;

// The circle of lettered discs that the player swipes in letter-circle mode. A wall's example word
// is scattered as discs around a circle; pressing one disc and sliding over others collects their
// letters while a line follows the finger, sliding back onto the previous disc takes the last
// letter back, and lifting the finger hands the letters to the wall the player stands at.
class InputLetterCircle : public engine::Component {
public:
    // Radius of the circle the discs sit on, in canvas units.
    static constexpr float CIRCLE_RADIUS = 300;
    static constexpr float LINE_WIDTH = 50;
    static constexpr float SHUFFLE_DURATION = 0.3f;

    static engine::Ref<InputLetterCircle> instance;

    // The colour of selected discs and of the lines: the player's racer colour at each initialize.
    engine::Color selectedColor{1, 1, 1, 1};
    // Holds the discs and lines; its centre is the circle's centre.
    engine::Ref<engine::RectTransform> circleContainer;
    engine::Template<CircleLetter> circleLetterTemplate;
    engine::Template<engine::Image> lineTemplate;
    // The canvas the circle lives on.
    engine::Ref<engine::Canvas> parentCanvas;
    // The discs, in the order of the shuffled word.
    std::vector<engine::Ref<CircleLetter>> circleLetters;
    // The discs selected so far, in the order of selection (read-only to others).
    std::vector<engine::Ref<CircleLetter>> selectedLetters;
    // The line segments drawn so far, in order.
    std::vector<engine::Ref<engine::Image>> lines;
    // The segment that follows the finger, or none.
    engine::Ref<engine::Image> selectedLine;
    bool randomizeAllowed = true;
    // The letters of selectedLetters joined in order (UTF-8).
    std::string currentWord;

    // The wall the player stands at, connected by the scene builder; each may be left empty.
    // Whether the player's character stands at a wall (no: a lifted finger changes nothing).
    std::function<bool()> isAtWall;
    // The swiped word changed: the wall shows it.
    std::function<void(const std::string&)> onWordChanged;
    // A swipe with letters ended: the wall checks the word.
    std::function<void(const std::string&)> onWordSubmitted;
    // The player's racer colour, if the race has one for the player.
    std::function<std::optional<engine::Color>()> playerColor;

    // Lays out one disc per character of `word` (shuffled, spaces and signs included) around the
    // circle and shows it.
    void initialize(std::string word);
    // Destroys every disc and line, empties the lists and hides the container.
    void hideAndClear();
    // Adds a newly selected disc to the selection, pinning the following line on it.
    void letterSelected(CircleLetter& circleLetter);
    // Takes the last letter back when `circleLetter` is the second-to-last selected disc.
    void checkForDeselect(CircleLetter& circleLetter);
    // Moves the discs to one another's places at random; locked out for 0.3 seconds afterwards.
    void randomizeLetters();

    // The diameter of each of `letterCount` discs in a container `containerWidth` wide.
    static float discDiameter(float containerWidth, int letterCount);

    void awake() override;
    void start() override;
    void update() override;

private:
    void updateWord();
    // Stretches the following segment from the last selected disc to a point of the screen, or to
    // a point of the world (a disc being pinned).
    void drawLine(engine::Vec2 screenPoint);
    void drawLineTo(engine::Vec3 worldPoint);
    // The finger lifted: the letters go to the player's wall and the selection is cleared.
    void release();
    void clearSelection();
    void createFollowingLine(const CircleLetter& from);
    engine::Routine unlockShuffleAfter(float seconds);

    // The lock also ends on time when the circle was deactivated meanwhile (its routine stopped).
    double shuffleUnlockTime = 0;
};

} // namespace lanes
