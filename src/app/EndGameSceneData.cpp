#include "src/app/EndGameSceneData.h"

#include "src/app/ConfigFile.h"
#include "src/app/SceneData.h"

#include <fmt/format.h>

namespace lanes {

namespace {

float positive(const ConfigFile& file, std::string_view field) {
    const auto value = file.get<float>(file.root(), field);
    if (!(value > 0)) {
        file.fail("", field, "must be greater than 0");
    }
    return value;
}

} // namespace

EndGameSceneData EndGameSceneData::read(const ConfigFile& file) {
    const nlohmann::json& root = file.root();
    EndGameSceneData data;
    data.endGameMovementSpeed = static_cast<int>(positive(file, "endGameMovementSpeed"));
    data.swipeSensitivity = positive(file, "swipeSensitivity");
    data.keySteeringRate = positive(file, "keySteeringRate");
    data.angleMovementBound = file.get<float>(root, "angleMovementBound");
    // Beyond a right angle the character would turn back towards the finish line.
    if (data.angleMovementBound < 0 || data.angleMovementBound >= 90) {
        file.fail("", "angleMovementBound", "must be at least 0 and below 90");
    }
    data.cylinderGap = file.get<int>(root, "cylinderGap");
    if (data.cylinderGap < 1) {
        file.fail("", "cylinderGap", "must be at least 1");
    }
    data.numberOfCylinders = file.get<int>(root, "numberOfCylinders");
    if (data.numberOfCylinders < 1) {
        file.fail("", "numberOfCylinders", "must be at least 1");
    }
    const nlohmann::json& size = file.array(root, "blockSize");
    if (size.size() != 3 || !size[0].is_number() || !size[1].is_number() || !size[2].is_number()) {
        file.fail("", "blockSize", "must be three numbers: width, thickness and length");
    }
    data.blockSize = {size[0].get<float>(), size[1].get<float>(), size[2].get<float>()};
    if (data.blockSize.x <= 0 || data.blockSize.y <= 0 || data.blockSize.z <= 0) {
        file.fail("", "blockSize", "must be greater than 0 in every direction");
    }
    data.cylinderRadius = positive(file, "cylinderRadius");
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
