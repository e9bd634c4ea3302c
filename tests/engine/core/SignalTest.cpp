/*
 * Checks the delivery rules of a signal: listeners run in connection order on each emit, one added
 * during an emit first runs in the next, and disconnectAll removes them. Listeners append to a
 * local list or set a local value, which is then compared.
 */
#include "engine/core/Signal.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

TEST(SignalTest, ListenersHearEveryEmitInTheOrderTheyConnected) {
    engine::Signal<int, const std::string&> finished;
    std::vector<std::string> heard;
    finished.connect(
        [&](int place, const std::string& name) { heard.push_back(fmt::format("a{}{}", place, name)); });
    finished.connect(
        [&](int place, const std::string& name) { heard.push_back(fmt::format("b{}{}", place, name)); });
    finished.emit(1, "You");
    finished.emit(2, "Mi");
    EXPECT_EQ(heard, (std::vector<std::string>{"a1You", "b1You", "a2Mi", "b2Mi"}));
}

TEST(SignalTest, AListenerConnectedDuringAnEmitWaitsForTheNextOne) {
    engine::Signal<> opened;
    std::vector<char> heard;
    opened.connect([&] {
        heard.push_back('a');
        // Limits the nested connect to the first call. Without it the second emit would connect
        // another listener, and later emits would push 'b' more than once.
        if (heard.size() == 1) {
            opened.connect([&] { heard.push_back('b'); });
        }
    });
    opened.emit();
    EXPECT_EQ(heard, std::vector<char>{'a'});
    opened.emit();
    EXPECT_EQ(heard, (std::vector<char>{'a', 'a', 'b'}));
}

TEST(SignalTest, AnEmitWithoutListenersDoesNothingAndDisconnectingSilencesIt) {
    engine::Signal<int> reached;
    EXPECT_FALSE(reached.connected());
    reached.emit(3);
    int last = 0;
    reached.connect([&](int wall) { last = wall; });
    EXPECT_TRUE(reached.connected());
    reached.emit(2);
    EXPECT_EQ(last, 2);
    reached.disconnectAll();
    reached.emit(5);
    // Still the 2 from the earlier emit, as the 5 found no listener.
    EXPECT_EQ(last, 2);
    EXPECT_FALSE(reached.connected());
}

} // namespace
