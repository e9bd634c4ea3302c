#include "engine/console/ConsoleLineEditor.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/sdl/SdlInputMapping.h"
#include "engine/text/Utf8.h"
#include "engine/ui/InputField.h"
#include "src/app/ConsoleInput.h"
#include "src/app/prefabs/WallPrefab.h"
#include "src/game/GameController.h"
#include "src/progression/PersistableStateController.h"
#include "src/race/PlatformWall.h"
#include "tests/e2e/HeadlessGame.h"

#include <random>
#include <string>
#include <vector>

namespace lanes::testing {
namespace {

struct HostileText {
    std::string name;
    std::string bytes;
};

std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(random() & 0xFF);
    }
    return bytes;
}

// What a keyboard, an input method or a paste could deliver, and worse.
std::vector<HostileText> hostileTexts() {
    return {
        {"64 KiB of letters", std::string(64 * 1024, 'a')},
        {"malformed UTF-8", "\xC3\x28\xA0\xA1\xE2\x28\xA1\xF0\x28\x8C\xBC\xC0\xAF\xE0\x80\xAF\xED\xA0\x80\xF4"
                            "\x90\x80\x80\xFF\xFE\xF0\x9F"},
        {"control characters", "\x01\x07\x08\x0B\x0C\x1B[31m\x7F\xC2\x85\xC2\x9B\t\r"},
        {"direction overrides", "\u202E\u2066\u2067\u2068\u2069\u200F\u061C\u202A\u202B"},
        {"zero-width characters", "\u200B\u200C\u200D\u2060\uFEFF\u00AD\uFE0F"},
        {"4 KiB of random bytes", randomBytes(4096, 13)},
    };
}

// Hostile text through the window's own entry point: SDL hands typed text over in events of at most
// 31 bytes (C strings, so never a NUL byte), each mapped as the window maps it and posted to the
// input queue; a burst of eight events arrives in one frame.
class HostileTextInput : public HeadlessGame {
protected:
    void typeAsTheWindowDoes(const std::string& bytes) {
        std::size_t sent = 0;
        for (std::size_t at = 0; at < bytes.size(); at += 31) {
            std::string piece = bytes.substr(at, 31);
            std::erase(piece, '\0');
            engine::Input::post(
                engine::InputEvent::typed(engine::SdlInputMapping::withoutConsoleKeys(piece)));
            if (++sent % 8 == 0) {
                ASSERT_TRUE(driver().frame());
            }
        }
        ASSERT_TRUE(driver().frame());
    }

    static engine::InputField& nameField() {
        engine::GameObject* found = engine::GameObject::find("PlayerNameInputField");
        EXPECT_NE(found, nullptr);
        return *found->getComponent<engine::InputField>();
    }
};

// Line breaks are allowed where a message has several lines.
bool holdsNoControlCharacter(const std::string& text, bool lineBreaks = false) {
    for (const char32_t codepoint : engine::Utf8::decode(text)) {
        if ((codepoint < 0x20 && !(lineBreaks && codepoint == U'\n')) ||
            (codepoint >= 0x7F && codepoint < 0xA0)) {
            return false;
        }
    }
    return true;
}

TEST_F(HostileTextInput, TheNameFieldKeepsAShortCleanNameWhateverIsTyped) {
    boot();
    for (const HostileText& text : hostileTexts()) {
        SCOPED_TRACE(text.name);
        engine::InputField& field = nameField();
        field.setText("");
        field.activateInputField();
        typeAsTheWindowDoes(text.bytes);
        EXPECT_LE(engine::Utf8::length(field.text()), 20u);
        EXPECT_TRUE(holdsNoControlCharacter(field.text())) << field.text();
        driver().pressKey(engine::KeyCode::Return);
        ASSERT_TRUE(driver().runUntilInputApplied());

        const std::string& stored = PersistableStateController::Instance()->PersistableState().playerName;
        EXPECT_EQ(engine::Utf8::encode(engine::Utf8::decode(stored)), stored) << "not valid UTF-8";
        EXPECT_LE(engine::Utf8::length(stored),
                  static_cast<std::size_t>(GameController::MAX_PLAYER_NAME_LENGTH));
        EXPECT_TRUE(holdsNoControlCharacter(stored));
        // A name that shows nothing is no name: the player is "Player" again.
        EXPECT_NE(engine::Utf8::trimBlankAndInvisible(stored), "");
    }
}

TEST_F(HostileTextInput, TheAnswerFieldRefusesHostileTextAndTheRightAnswerStillOpensTheWall) {
    boot();
    startRace();
    ASSERT_TRUE(runToNextWall());
    PlatformWall* wall = playerWall();
    for (const HostileText& text : hostileTexts()) {
        SCOPED_TRACE(text.name);
        engine::InputField& field = *wall->inputField;
        typeAsTheWindowDoes(text.bytes);
        EXPECT_LE(engine::Utf8::length(field.text()),
                  static_cast<std::size_t>(WallPrefab::ANSWER_CHARACTER_LIMIT));
        EXPECT_TRUE(holdsNoControlCharacter(field.text())) << field.text();
        driver().pressKey(engine::KeyCode::Return);
        ASSERT_TRUE(driver().runUntilInputApplied());
        driver().runFor(0.5f);
        ASSERT_EQ(playerWall(), wall) << "hostile text opened the wall";
    }
    answer(rightAnswerFor(*wall));
    EXPECT_NE(playerWall(), wall);
    playToFinish();
}

TEST_F(HostileTextInput, ConsoleLinesOfHostileTextAreAnsweredAndTheGamePlaysOn) {
    boot();
    driver().runFor(0.1f);
    for (const HostileText& text : hostileTexts()) {
        SCOPED_TRACE(text.name);
        log.clear();
        // The window's console line: typed text inserted as it arrives, Return ends the line and the
        // line joins the command queue.
        engine::ConsoleLineEditor line;
        for (std::size_t at = 0; at < text.bytes.size(); at += 31) {
            line.insert(engine::SdlInputMapping::withoutConsoleKeys(text.bytes.substr(at, 31)));
        }
        if (const std::optional<std::string> entered = line.submit()) {
            ConsoleInput::enqueue(*entered);
        }
        driver().runFor(0.2f);
        EXPECT_FALSE(driver().stopped());
        // Answered in lines of a few hundred bytes at most that carry no control character (nothing reaches
        // the terminal that the log is printed to but text).
        ASSERT_FALSE(log.entries().empty());
        for (const engine::LogEntry& entry : log.entries()) {
            for (std::size_t from = 0; from < entry.text.size();) {
                const std::size_t end = std::min(entry.text.find('\n', from), entry.text.size());
                EXPECT_LE(end - from, 512u) << "a line of the answer is too long";
                from = end + 1;
            }
            EXPECT_TRUE(holdsNoControlCharacter(entry.text, true)) << entry.text;
        }
    }
    startRace();
    playToFinish();
}

} // namespace
} // namespace lanes::testing
