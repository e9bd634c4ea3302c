#include "engine/render/DrawList.h"

#include <array>
#include <gmock/gmock.h>

using namespace engine;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A type of its own per test, so that each starts with an empty list.
template <int N> struct Drawn { int number = N; };

TEST(DrawList, MembersKeepTheOrderTheyCameInWhateverLeaves) {
    std::array<Drawn<1>, 5> drawn{};
    for (auto& member : drawn) {
        DrawList<Drawn<1>>::add(&member);
    }
    DrawList<Drawn<1>>::remove(&drawn[0]);
    DrawList<Drawn<1>>::remove(&drawn[3]);
    EXPECT_THAT(DrawList<Drawn<1>>::members(), ElementsAre(&drawn[1], &drawn[2], &drawn[4]));
    DrawList<Drawn<1>>::remove(&drawn[4]);
    DrawList<Drawn<1>>::remove(&drawn[1]);
    DrawList<Drawn<1>>::remove(&drawn[2]);
    EXPECT_THAT(DrawList<Drawn<1>>::members(), IsEmpty());
}

// A component made where one that just left lived is listed once, at the end.
TEST(DrawList, ANewcomerAtTheAddressOfOneThatLeftIsListedOnce) {
    std::array<Drawn<2>, 2> drawn{};
    DrawList<Drawn<2>>::add(&drawn[0]);
    DrawList<Drawn<2>>::add(&drawn[1]);
    DrawList<Drawn<2>>::remove(&drawn[0]);
    DrawList<Drawn<2>>::add(&drawn[0]);
    EXPECT_THAT(DrawList<Drawn<2>>::members(), ElementsAre(&drawn[1], &drawn[0]));
    DrawList<Drawn<2>>::remove(&drawn[0]);
    DrawList<Drawn<2>>::remove(&drawn[1]);
}

} // namespace
