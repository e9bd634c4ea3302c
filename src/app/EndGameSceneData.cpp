#include "src/app/EndGameSceneData.h"

#include "engine/core/Log.h"
#include "src/app/ConfigFile.h"
#include "src/app/SceneData.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace lanes {

namespace {

// The numbers a field accepts: from `low` to `high` (each bound included unless said otherwise),
// whole numbers only for a count.
struct Range {
    double low;
    double high;
    bool lowIncluded = true;
    bool highIncluded = true;
    bool whole = false;
    std::string_view says;

    bool holds(double number) const {
        return std::isfinite(number) && (lowIncluded ? number >= low : number > low) &&
               (highIncluded ? number <= high : number < high) && (!whole || std::trunc(number) == number);
    }
};

constexpr double FLOAT_MAX = std::numeric_limits<float>::max();

constexpr Range POSITIVE{0, FLOAT_MAX, false, true, false, "a number greater than 0"};
constexpr Range ANGLE{0, 90, true, false, false, "a number of degrees from 0 to below 90"};
// The speed is whole units per second, held in an int.
constexpr Range SPEED{1, std::numeric_limits<int>::max(), true, true, true, "a whole number greater than 0"};
// A course of at most 64 cylinders at most 1000 units apart: the builder's offsets (index times gap)
// stay far inside an int and exact in a float, and the course is built in one frame.
constexpr Range GAP{1, 1000, true, true, true, "a whole number from 1 to 1000"};
constexpr Range CYLINDERS{1, 64, true, true, true, "a whole number from 1 to 64"};

// A number outside its field's range is a slip the bonus stage can do without: the field keeps its
// default and the log names the file and the key. A value that is no number at all stays an error.
template <class T>
T number(const ConfigFile& file, const nlohmann::json& value, std::string_view key, const Range& range,
         T fallback) {
    if (!value.is_number()) {
        file.fail("", key, "must be a number");
    }
    // Any JSON number converts to a double without undefined behaviour; the range check comes
    // before the conversion to the field's own type.
    // A number too small for a float (1e-50) reads as 0, so the check is made on what is kept too.
    const double read = value.get<double>();
    if (!range.holds(read) || !range.holds(static_cast<double>(static_cast<T>(read)))) {
        engine::Log::warning(fmt::format("{0}: {1} is {2}, not {3}; the bonus stage uses {4}",
                                         file.fileName(), key, value.dump(), range.says, fallback));
        return fallback;
    }
    return static_cast<T>(read);
}

template <class T> T number(const ConfigFile& file, std::string_view key, const Range& range, T fallback) {
    return number(file, file.member(file.root(), key), key, range, fallback);
}

} // namespace

EndGameSceneData EndGameSceneData::read(const ConfigFile& file) {
    const nlohmann::json& root = file.root();
    EndGameSceneData data;
    data.endGameMovementSpeed = number(file, "endGameMovementSpeed", SPEED, data.endGameMovementSpeed);
    data.swipeSensitivity = number(file, "swipeSensitivity", POSITIVE, data.swipeSensitivity);
    data.keySteeringRate = number(file, "keySteeringRate", POSITIVE, data.keySteeringRate);
    // Beyond a right angle the character would turn back towards the finish line.
    data.angleMovementBound = number(file, "angleMovementBound", ANGLE, data.angleMovementBound);
    data.cylinderGap = number(file, "cylinderGap", GAP, data.cylinderGap);
    data.numberOfCylinders = number(file, "numberOfCylinders", CYLINDERS, data.numberOfCylinders);
    const nlohmann::json& size = file.array(root, "blockSize");
    if (size.size() != 3) {
        file.fail("", "blockSize", "must be three numbers: width, thickness and length");
    }
    data.blockSize = {number(file, size[0], "blockSize[0]", POSITIVE, data.blockSize.x),
                      number(file, size[1], "blockSize[1]", POSITIVE, data.blockSize.y),
                      number(file, size[2], "blockSize[2]", POSITIVE, data.blockSize.z)};
    data.cylinderRadius = number(file, "cylinderRadius", POSITIVE, data.cylinderRadius);
    const nlohmann::json& colors = file.array(root, "cylinderColors");
    data.cylinderColors.clear();
    for (std::size_t i = 0; i < colors.size(); ++i) {
        const auto parsed = engine::Color::fromHex(colors[i].is_string() ? colors[i].get<std::string>() : "");
        if (!parsed) {
            file.fail("", fmt::format("cylinderColors[{0}]", i),
                      "must be a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        }
        data.cylinderColors.push_back(*parsed);
    }
    if (data.cylinderColors.empty()) {
        file.fail("", "cylinderColors", "must hold at least one colour");
    }
    data.blockColor = SceneData::color(file, root, "blockColor");
    data.letterColor = SceneData::color(file, root, "letterColor");
    data.endJumpVerticalPullBackCurve = SceneData::curve(file, root, "endJumpVerticalPullBackCurve");
    data.cylinderAppearCurve = SceneData::curve(file, root, "cylinderAppearCurve");
    data.shineScaleCurve = SceneData::curve(file, root, "shineScaleCurve");
    data.shineColorCurve = SceneData::curve(file, root, "shineColorCurve");
    data.labelBobCurve = SceneData::curve(file, root, "labelBobCurve");
    data.bonusTextAppearCurve = SceneData::curve(file, root, "bonusTextAppearCurve");
    return data;
}

} // namespace lanes
