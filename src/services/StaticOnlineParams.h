#pragma once

#include "src/services/NorvikOnlineParam.h"

#include <array>
#include <functional>

namespace lanes {

// Every remote parameter the game reads, with its default text. Switches are read with
// NorvikUtils::On; integers with NorvikUtils::OnlineParametersIntByNorvikSDK and the fallback
// named beside them, which applies when the text does not parse.
class StaticOnlineParams {
public:
    // On: a race uses the current league's minimum completion rate; off: 1.0.
    static inline const NorvikOnlineParam DifficultyLadder{"DifficultyLadder", "on"};
    // On: the longer tournament.
    static inline const NorvikOnlineParam useLongerTournament{"useLongerTournament", "off"};
    // Onboarding levels are used while the completed-round count is below it.
    static inline const NorvikOnlineParam RaceNewDuration{"RaceNewDuration", "12"};
    static constexpr int RaceNewDurationFallback = 0;
    // 1 selects the first onboarding level list, anything else the second.
    static inline const NorvikOnlineParam onBoardingLevelDatabase{"onBoardingLevelDatabase", "1"};
    static constexpr int onBoardingLevelDatabaseFallback = 0;
    // Start bias of the one-time-offer frequency.
    static inline const NorvikOnlineParam SkinFrequencyStartBias{"SkinFrequencyStartBias", "1"};
    static constexpr int SkinFrequencyStartBiasFallback = 2;
    // Rounds between one-time offers.
    static inline const NorvikOnlineParam RoundIntervalToShowSkin{"RoundIntervalToShowSkin", "2"};
    static constexpr int RoundIntervalToShowSkinFallback = 4;
    // Completed-level count of the level-milestone attribution event.
    static inline const NorvikOnlineParam Adjust_level_x{"Adjust_level_x", "1"};
    static constexpr int Adjust_level_xFallback = 0;
    // On: a notice panel before each interstitial.
    static inline const NorvikOnlineParam InterTip{"InterTip", "off"};

    // All of the above, for listings such as the debug console's.
    static std::array<std::reference_wrapper<const NorvikOnlineParam>, 8> all() {
        return {DifficultyLadder,       useLongerTournament,     RaceNewDuration, onBoardingLevelDatabase,
                SkinFrequencyStartBias, RoundIntervalToShowSkin, Adjust_level_x,  InterTip};
    }
};

} // namespace lanes
