/*
 * Checks how EndGameSceneData::read treats edited values in the bonus stage's config. Cases take
 * the shipped endgame.json, swap one value through a JSON pointer, dump the document and read that
 * text, so parsing is tested along with the range checks. Two outcomes are kept apart: a number
 * out of range keeps the default and logs one warning, while a wrong kind of value or a missing
 * key throws ConfigError. The tests need the source tree, as the file is found through
 * LANES_SOURCE_DIR.
 */
#include "src/app/EndGameSceneData.h"

#include "engine/core/Log.h"
#include "src/app/ConfigFile.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

namespace lanes {
namespace {

// The shipped endgame.json with one value replaced, as a designer's edit would leave it.
nlohmann::json shippedWith(const std::string& pointer, const nlohmann::json& value) {
    std::ifstream in(std::filesystem::path(LANES_SOURCE_DIR) / "assets/config/endgame.json");
    nlohmann::json document = nlohmann::json::parse(std::string(std::istreambuf_iterator<char>(in), {}));
    // An empty JSON pointer means the whole document, so assigning through it would replace
    // everything by `value`. Callers pass "" to get the shipped document unchanged.
    if (!pointer.empty()) {
        document[nlohmann::json::json_pointer(pointer)] = value;
    }
    return document;
}

EndGameSceneData readText(const std::string& text) {
    return EndGameSceneData::read(ConfigFile::fromText("endgame.json", text));
}

struct OutOfRange {
    std::string pointer;
    nlohmann::json value; // written into the file as JSON text, so 1e300 is a number the file holds
    std::function<double(const EndGameSceneData&)> field;
    // Must be written as the field's type holds it: 0.1f widened to double is not 0.1, and the
    // test compares exactly.
    double kept;
    // May be just a piece of the message, such as the key and the value.
    std::string warning;
};

// Values out of their field's range, among them numbers that no int or float can hold (converting
// those was undefined behaviour): the default stays, and one warning names the file and the key.
TEST(EndGameSceneDataTest, ANumberOutOfRangeKeepsTheDefaultWithAWarningNamingTheKey) {
    const auto speed = [](const EndGameSceneData& d) { return d.endGameMovementSpeed; };
    const auto gap = [](const EndGameSceneData& d) { return d.cylinderGap; };
    const auto cylinders = [](const EndGameSceneData& d) { return d.numberOfCylinders; };
    const auto angle = [](const EndGameSceneData& d) { return d.angleMovementBound; };
    // The rows aim at different limits: 3e9 is too large for a 32-bit int, 18446744073709551615 is
    // the largest unsigned 64-bit number, 1e39 is above the largest float (about 3.4e38), 65 is
    // one past the bound, and 2.5 is in range but not whole.
    const std::vector<OutOfRange> cases = {
        {"/endGameMovementSpeed", 3e9, speed, 6,
         "endgame.json: endGameMovementSpeed is 3000000000.0, not a whole number greater than 0; the bonus "
         "stage uses 6"},
        {"/endGameMovementSpeed", -6, speed, 6, "endGameMovementSpeed is -6,"},
        {"/numberOfCylinders", 1e30, cylinders, 6,
         "endgame.json: numberOfCylinders is 1e+30, not a whole number from 1 to 64; the bonus stage uses 6"},
        {"/numberOfCylinders", 65, cylinders, 6, "numberOfCylinders is 65,"},
        {"/numberOfCylinders", 0, cylinders, 6, "numberOfCylinders is 0,"},
        {"/cylinderGap", 2.5, gap, 10, "cylinderGap is 2.5, not a whole number from 1 to 1000;"},
        {"/cylinderGap", 18446744073709551615u, gap, 10, "cylinderGap is 18446744073709551615,"},
        {"/blockSize/1", 1e300, [](const EndGameSceneData& d) { return d.blockSize.y; }, 0.1f,
         "endgame.json: blockSize[1] is 1e+300, not a number greater than 0; the bonus stage uses 0.1"},
        // Too small for a float: it would read as 0.
        {"/blockSize/0", 1e-50, [](const EndGameSceneData& d) { return d.blockSize.x; }, 1.2f,
         "blockSize[0] is 1e-50,"},
        {"/blockSize/2", -1.6, [](const EndGameSceneData& d) { return d.blockSize.z; }, 1.6f,
         "blockSize[2] is -1.6,"},
        {"/swipeSensitivity", 0, [](const EndGameSceneData& d) { return d.swipeSensitivity; }, 1,
         "swipeSensitivity is 0, not a number greater than 0; the bonus stage uses 1"},
        {"/keySteeringRate", 1e39, [](const EndGameSceneData& d) { return d.keySteeringRate; }, 1.5f,
         "keySteeringRate is 1e+39,"},
        {"/cylinderRadius", -1e308, [](const EndGameSceneData& d) { return d.cylinderRadius; }, 1.5f,
         "cylinderRadius is -1e+308,"},
        {"/angleMovementBound", 90, angle, 70,
         "angleMovementBound is 90, not a number of degrees from 0 to below 90; the bonus stage uses 70"},
        {"/angleMovementBound", -0.5, angle, 70, "angleMovementBound is -0.5,"},
    };
    for (const OutOfRange& c : cases) {
        SCOPED_TRACE(c.pointer + " = " + c.value.dump());
        // A fresh capture for each row, so that the count of one entry below does not include
        // warnings from earlier rows.
        engine::LogCapture log;
        const EndGameSceneData data = readText(shippedWith(c.pointer, c.value).dump());
        EXPECT_EQ(c.field(data), c.kept);
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.warning));
        // Also catches a second message for the same value or a warning about an untouched field.
        EXPECT_EQ(log.entries().size(), 1u);
    }
}

// The bounds themselves are usable values and are read as they stand, without a word in the log.
TEST(EndGameSceneDataTest, NumbersAtTheEdgesOfTheirRangesAreKept) {
    // No expected value is listed, since the value written must come back.
    struct Edge {
        std::string pointer;
        nlohmann::json value;
        std::function<double(const EndGameSceneData&)> field;
    };
    // The upper bound of the angle is not itself allowed (90 is refused above), so 89.5 stands for
    // it; 64 and 1000 are the bounds themselves.
    const std::vector<Edge> cases = {
        {"/angleMovementBound", 0, [](const EndGameSceneData& d) { return d.angleMovementBound; }},
        {"/angleMovementBound", 89.5, [](const EndGameSceneData& d) { return d.angleMovementBound; }},
        {"/numberOfCylinders", 1, [](const EndGameSceneData& d) { return d.numberOfCylinders; }},
        {"/numberOfCylinders", 64, [](const EndGameSceneData& d) { return d.numberOfCylinders; }},
        {"/cylinderGap", 1000, [](const EndGameSceneData& d) { return d.cylinderGap; }},
        {"/endGameMovementSpeed", 1, [](const EndGameSceneData& d) { return d.endGameMovementSpeed; }},
        {"/blockSize/1", 0.001, [](const EndGameSceneData& d) { return d.blockSize.y; }},
    };
    for (const Edge& c : cases) {
        SCOPED_TRACE(c.pointer + " = " + c.value.dump());
        engine::LogCapture log;
        const EndGameSceneData data = readText(shippedWith(c.pointer, c.value).dump());
        // Both sides are narrowed to float, because 0.001 read into a float field differs from the
        // double in the JSON value.
        EXPECT_FLOAT_EQ(static_cast<float>(c.field(data)), c.value.get<float>());
        EXPECT_TRUE(log.entries().empty());
    }
}

// What is no number at all, a missing key or a malformed list still stops the boot naming the field.
TEST(EndGameSceneDataTest, AValueOfTheWrongKindIsAnErrorNamingTheFileAndTheField) {
    struct Malformed {
        std::string pointer;
        nlohmann::json value;
        std::string error;
    };
    // A braced list of plain values becomes a JSON array, so {1.2, 0.1} is a list one number
    // short. The string "6" shows that text is not converted to a number.
    const std::vector<Malformed> cases = {
        {"/endGameMovementSpeed", "6", "endgame.json: field 'endGameMovementSpeed' must be a number"},
        {"/cylinderGap", true, "endgame.json: field 'cylinderGap' must be a number"},
        {"/blockSize", {1.2, 0.1}, "endgame.json: field 'blockSize' must be three numbers"},
        {"/blockSize", {1.2, nullptr, 1.6}, "endgame.json: field 'blockSize[1]' must be a number"},
        {"/blockSize", 1.2, "endgame.json: field 'blockSize' must be a list"},
        {"/cylinderColors", nlohmann::json::array(),
         "endgame.json: field 'cylinderColors' must hold at least one colour"},
    };
    for (const Malformed& c : cases) {
        SCOPED_TRACE(c.pointer + " = " + c.value.dump());
        try {
            readText(shippedWith(c.pointer, c.value).dump());
            // Reached only when nothing was thrown; without it a row that reads without an error
            // would pass unnoticed.
            ADD_FAILURE() << "read without an error";
        } catch (const ConfigError& error) {
            EXPECT_NE(std::string(error.what()).find(c.error), std::string::npos) << error.what();
        }
    }
    // The null is not used, as the pointer is empty.
    nlohmann::json missing = shippedWith("", nullptr);
    missing.erase("numberOfCylinders");
    EXPECT_THROW(readText(missing.dump()), ConfigError);
}

// The shipped file reads as it stands, with nothing out of range.
TEST(EndGameSceneDataTest, TheShippedFileIsReadAsWrittenWithoutWarnings) {
    engine::LogCapture log;
    const EndGameSceneData data = readText(shippedWith("", nullptr).dump());
    // These repeat numbers of the shipped file, so a change of those values there has to be made
    // here too.
    EXPECT_EQ(data.numberOfCylinders, 6);
    EXPECT_EQ(data.cylinderGap, 10);
    EXPECT_FLOAT_EQ(data.blockSize.z, 1.6f);
    EXPECT_EQ(data.cylinderColors.size(), 5u);
    EXPECT_TRUE(log.entries().empty());
}

} // namespace
} // namespace lanes
