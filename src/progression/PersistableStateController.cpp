/*
 * Keeps the single player record in memory and moves it to and from PlayerPrefs as JSON text.
 * Create installs a controller and loads it at once; later changes to the record reach storage
 * only through Save. Load ends with a fresh record when nothing is stored or the text is
 * unreadable, and otherwise with the parsed record after range correction.
 */
#include "src/progression/PersistableStateController.h"

#include "engine/core/Log.h"
#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "src/progression/PersistableStateJson.h"
#include "src/progression/RecordValues.h"

#include <fmt/format.h>

namespace lanes {

std::unique_ptr<PersistableStateController> PersistableStateController::instance;

PersistableStateController* PersistableStateController::Instance() {
    return instance.get();
}

void PersistableStateController::Create() {
    // An earlier controller is destroyed here, so references to its record must not be kept across
    // this call.
    instance.reset(new PersistableStateController());
    instance->Load();
}

void PersistableStateController::resetForTests() {
    instance.reset();
}

void PersistableStateController::Save() {
    engine::PlayerPrefs::setString(PERSISTABLE_STATE_KEY, PersistableStateJson::write(state));
}

void PersistableStateController::Load() {
    const std::string text = engine::PlayerPrefs::getString(PERSISTABLE_STATE_KEY, "");
    if (text.empty()) {
        // The lanes:: prefix is needed because the class's own PersistableState() hides the type's
        // name.
        state = lanes::PersistableState();
        return;
    }
    std::optional<lanes::PersistableState> loaded = PersistableStateJson::read(text);
    if (!loaded) {
        keepUnreadable(text);
        state = lanes::PersistableState();
        return;
    }
    state = std::move(*loaded);
    // Corrections apply to the record in memory; Load itself does not save them.
    for (const std::string& correction : RecordValues::clampLoaded(state)) {
        engine::Log::warning(
            fmt::format("The stored player record held a value out of range: {}.", correction));
    }
}

// Left under the record's own key, the text would be copied again at every start and overwritten by
// the first save; moved to a key of its own it survives for someone to look at.
void PersistableStateController::keepUnreadable(const std::string& text) {
    const std::string base =
        fmt::format("{}.unreadable-{}", PERSISTABLE_STATE_KEY, engine::Paths::keptAsideTimeStamp());
    std::string key = base;
    // If the base key is taken, it tries the suffixes -2, -3 and so on, so text kept earlier is
    // not overwritten.
    for (int n = 2; engine::PlayerPrefs::hasKey(key); ++n) {
        key = fmt::format("{}-{}", base, n);
    }
    // The copy is written before the original is deleted, so the text is under at least one key
    // throughout.
    engine::PlayerPrefs::setString(key, text);
    engine::PlayerPrefs::deleteKey(PERSISTABLE_STATE_KEY);
    engine::Log::warning(fmt::format(
        "The stored player record could not be read; kept it under \"{}\" and started afresh.", key));
}

} // namespace lanes
