/*
 * Turns the opponents config into a database of opponent templates. aiDatabase reads the required
 * entry and then the behaviours list, passing each to behaviour(), which checks the waits, picks
 * the template by kind and wraps it in a shared pointer. No opponent is created at that point:
 * each template keeps its numbers captured by value and builds the named object with its AI
 * component only when it is run with a parent.
 */
#include "src/app/prefabs/OpponentPrefabs.h"

#include "engine/core/GameObject.h"
#include "src/app/ConfigFile.h"
#include "src/race/AIDatabase.h"
#include "src/race/AIRandom.h"
#include "src/race/AISticky.h"

#include <fmt/format.h>

namespace lanes {

namespace {

std::shared_ptr<const engine::Template<AI>> behaviour(const ConfigFile& file, const nlohmann::json& entry,
                                                      const std::string& where) {
    const auto kind = file.get<std::string>(entry, "kind", where);
    const auto minWait = file.get<float>(entry, "minWaitTime", where);
    const auto maxWait = file.get<float>(entry, "maxWaitTime", where);
    // A negative minimum or a reversed range is refused: 0.5 to 0.2 fails, while equal waits such
    // as 0.3 and 0.3 pass.
    if (minWait < 0 || maxWait < minWait) {
        file.fail(where, "maxWaitTime", "must be at least minWaitTime, and both at least 0");
    }
    if (kind == "random") {
        return std::make_shared<const engine::Template<AI>>(
            OpponentPrefabs::randomTemplate(minWait, maxWait));
    }
    if (kind == "sticky") {
        const auto stickiness = file.getOr<float>(entry, "stickiness", 0.2f, where);
        return std::make_shared<const engine::Template<AI>>(
            OpponentPrefabs::stickyTemplate(minWait, maxWait, stickiness));
    }
    // The function ends here without a value to return, so it relies on fail throwing.
    file.fail(where, "kind", fmt::format("is neither \"random\" nor \"sticky\" ('{0}')", kind));
}

} // namespace

engine::Template<AI> OpponentPrefabs::randomTemplate(float minWaitTime, float maxWaitTime) {
    return engine::Template<AI>([minWaitTime, maxWaitTime](engine::Transform* parent) -> AI& {
        // The g format drops trailing zeros, so waits of 0.5 and 1 give "AIRandom 0.5-1".
        engine::GameObject& object =
            engine::GameObject::create(fmt::format("AIRandom {0:g}-{1:g}", minWaitTime, maxWaitTime), parent);
        auto& ai = object.addComponent<AIRandom>();
        ai.minWaitTime = minWaitTime;
        ai.maxWaitTime = maxWaitTime;
        return ai;
    });
}

engine::Template<AI> OpponentPrefabs::stickyTemplate(float minWaitTime, float maxWaitTime, float stickiness) {
    return engine::Template<AI>([minWaitTime, maxWaitTime, stickiness](engine::Transform* parent) -> AI& {
        engine::GameObject& object =
            engine::GameObject::create(fmt::format("AISticky {0:g}-{1:g}", minWaitTime, maxWaitTime), parent);
        auto& ai = object.addComponent<AISticky>();
        ai.minWaitTime = minWaitTime;
        ai.maxWaitTime = maxWaitTime;
        ai.stickiness = stickiness;
        return ai;
    });
}

std::shared_ptr<AIDatabase> OpponentPrefabs::aiDatabase(const ConfigFile& opponents) {
    auto database = std::make_shared<AIDatabase>();
    database->requiredAi = behaviour(opponents, opponents.member(opponents.root(), "required"), "required");
    const nlohmann::json& list = opponents.array(opponents.root(), "behaviours");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // The index goes into the location text, so an error in the third entry is reported at
        // behaviours[2].
        database->ais.push_back(behaviour(opponents, list[i], fmt::format("behaviours[{0}]", i)));
    }
    return database;
}

} // namespace lanes
