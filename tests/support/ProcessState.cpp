/*
 * Runs its three resets from the bottom up, so the player record is reset on already clean
 * services.
 */
#include "tests/support/ProcessState.h"

#include "src/progression/PersistableStateController.h"
#include "src/words/ListHelper.h"
#include "tests/support/ServicesState.h"

namespace lanes::testing {

void ProcessState::reset() {
    ServicesState::reset();
    PersistableStateController::resetForTests();
    ListHelper::reset();
}

} // namespace lanes::testing
