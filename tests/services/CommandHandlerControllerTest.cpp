/*
 * Checks the console controller: that there is one instance which stays in place across scene
 * loads, and that commands registered from a type with static functions run from typed lines. A
 * line goes to execute(), which splits it, converts the arguments and calls the handler; the
 * handler's static total shows what ran.
 */
#include "src/services/CommandHandlerController.h"

#include "engine/console/CommandArguments.h"
#include "engine/core/EngineLoop.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "tests/support/ServicesState.h"

#include <gtest/gtest.h>

namespace lanes {
namespace {

// Static handlers in the shape RegisterCommandHandler expects.
struct CountingCommands {
    // RegisterCommandHandler receives the type and no object, so the total has to be static.
    static inline int total = 0;
    static void registerCommands(engine::CommandRegistry& registry) {
        // The 1 is the default amount, used when the line gives no argument.
        registry.add("addToTotal", "Add to the total", {engine::CommandParameter::integer("amount", 1)},
                     [](const engine::CommandArguments& arguments) { total += arguments.getInt("amount"); });
    }
};

// Two empty scenes, the first one loaded.
class CommandHandlerControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::ServicesState::reset();
        engine::SceneManager::registerScene(0, "Test", [](engine::Scene&) {});
        engine::SceneManager::registerScene(1, "Other", [](engine::Scene&) {});
        engine::SceneManager::loadSceneImmediately(0);
        // The static total would otherwise carry over from one test to the next within the
        // process.
        CountingCommands::total = 0;
    }
    void TearDown() override { testing::ServicesState::reset(); }

    static void frame() { engine::EngineLoop::tick(1.0f / 60); }
};

TEST_F(CommandHandlerControllerTest, TheControllerIsMadeOnceAndOutlivesSceneLoads) {
    EXPECT_EQ(CommandHandlerController::Instance(), nullptr);
    CommandHandlerController::Create();
    CommandHandlerController* first = CommandHandlerController::Instance();
    ASSERT_NE(first, nullptr);
    CommandHandlerController::Create();
    EXPECT_EQ(CommandHandlerController::Instance(), first);

    engine::SceneManager::loadScene(1);
    // The tick comes before the check so that a load put off to the next frame has happened by
    // then.
    frame();
    EXPECT_EQ(CommandHandlerController::Instance(), first);
}

TEST_F(CommandHandlerControllerTest, RegisteredStaticHandlersRunFromConsoleLines) {
    CommandHandlerController::Create();
    CommandHandlerController& console = *CommandHandlerController::Instance();
    console.RegisterCommandHandler<CountingCommands>();
    // Two commands in one line: 4 is added first, then the default 1, which makes 5.
    EXPECT_TRUE(console.execute("addToTotal 4; addToTotal").ok);
    EXPECT_EQ(CountingCommands::total, 5);

    engine::LogCapture log;
    // "many" is no integer, so the line fails with a warning that names the command, and the total
    // stays at 5.
    EXPECT_FALSE(console.execute("addToTotal many").ok);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "addToTotal"));
    EXPECT_EQ(CountingCommands::total, 5);
}

} // namespace
} // namespace lanes
