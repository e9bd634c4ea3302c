#pragma once

#include "tests/progression/ProgressionFixture.h"

namespace lanes::testing {

// The game flow's tests start from the progression tests' empty scene: a fresh record, a data dir of
// its own, time at zero and a seeded random stream.
class GameTestFixture : public ProgressionFixture {};

} // namespace lanes::testing
