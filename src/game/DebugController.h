#pragma once

#include "engine/console/CommandParameter.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace engine {
class CommandArguments;
class CommandRegistry;
} // namespace engine

namespace lanes {

// The debug console's commands for testers: jumping to parts of a race, forcing the next race's
// letter and categories, changing the player record and switching answer correction. The commands
// are registered with the console's registry while this scene object exists; most leave one-shot
// values in PlayerPrefs that the next race consumes, or change the record and reload the scene.
// Bad arguments are refused with a message or clamped to what the record can hold.
class DebugController : public engine::Component {
public:
    static engine::Ref<DebugController> instance;

    // Preference keys the commands leave for the next race.
    static constexpr const char* START_LETTER_KEY = "DEBUG_startLetter";
    static constexpr const char* CATEGORIES_KEY = "DEBUG_categories";
    static constexpr const char* CATEGORY_IDS_KEY = "DEBUG_categoryIds";
    static constexpr const char* AUTO_CORRECT_KEY = "DEBUG_autoCorrectOn";
    // Categories a forced race asks for.
    static constexpr int FORCED_CATEGORY_COUNT = 4;
    // Longest example word recorded by the finish-line jumps.
    static constexpr int SKIP_WORD_MAX_LENGTH = 12;
    // Distance in front of the first wall (or the finish line) where the jumps place the player.
    static constexpr float WALL_APPROACH_DISTANCE = 4;
    static constexpr float FINISH_APPROACH_DISTANCE = 3;

    // Every command this controller registers, in the order of the console's table.
    static std::vector<std::string> commandNames();

    // Registers the commands with the console's registry (when there is one).
    void awake() override;
    // Removes them again.
    void onDestroy() override;

private:
    using Handler = void (DebugController::*)(const engine::CommandArguments&);
    // One command: its name, the description help shows, its typed parameters and its handler.
    struct Command {
        const char* name;
        const char* description;
        std::vector<engine::CommandParameter> parameters;
        Handler handler;
    };

    // Every command, in the order of the console's table.
    static const std::vector<Command>& commands();

    void registerCommands(engine::CommandRegistry& registry);

    void skipToFirstWall(const engine::CommandArguments&);
    void skipToFinishLineAsLast(const engine::CommandArguments&);
    void skipToFinishLine(const engine::CommandArguments&);
    void winAllRounds(const engine::CommandArguments&);
    void showOneTimeOfferIfPossible(const engine::CommandArguments&);
    void toggleHideButtonsForRecording(const engine::CommandArguments&);
    void skipToFinishLineWithOneLetter(const engine::CommandArguments&);
    void checkPossibleCategories(const engine::CommandArguments&);
    void pauseAI(const engine::CommandArguments&);
    void resumeAI(const engine::CommandArguments&);
    void toggleResolution(const engine::CommandArguments&);
    void setCharacterModel(const engine::CommandArguments&);
    void setStartLetter(const engine::CommandArguments&);
    void setStartLetterAndCategories(const engine::CommandArguments&);
    void setCategoriesManually(const engine::CommandArguments&);
    void setBonusText(const engine::CommandArguments&);
    void unlockAll(const engine::CommandArguments&);
    void skipWall(const engine::CommandArguments&);
    void giveDiamonds(const engine::CommandArguments&);
    void setBestPosition(const engine::CommandArguments&);
    void setSkipBoostersAmount(const engine::CommandArguments&);
    void toggleAutoCorrect(const engine::CommandArguments&);
    void clearPlayerPrefs(const engine::CommandArguments&);

    // The race jumps: the round number moved on, the level and its display cleared and a race for
    // `players` prepared; false (nothing else to do) when the scene cannot hold a race.
    bool prepareSkippedRace(int players, bool cleanDisplay);
    // Starts the prepared race and hides the start screen at once.
    void startSkippedRace();
    // Draws `count` categories as a forced race would and records their example words as typed.
    void recordDrawnWords(int count);

    // A command other than clearPlayerPrefs disarms the confirmation it waits for.
    bool clearArmed = false;
};

} // namespace lanes
