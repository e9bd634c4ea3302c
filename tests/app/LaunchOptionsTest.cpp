/*
 * Feeds command lines to parseLaunchOptions and checks the outcome: either an exit code with a
 * message, or options with no exit code. The parse helper builds argv and captures both output
 * streams, so tests look at one string. The multisample test also sets an environment variable,
 * which is process-wide and has to be cleared again.
 */
#include "src/app/LaunchOptions.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

using namespace lanes;

namespace {

struct Parsed {
    ParsedLaunch launch;
    std::string output;
};

// Takes the words by value, since argv needs writable characters that live through the call. The
// pointers are collected after the program name is inserted, because the insertion moves the
// strings.
Parsed parse(std::vector<std::string> words) {
    words.insert(words.begin(), "letterlanes");
    std::vector<char*> argv;
    for (std::string& word : words) {
        argv.push_back(word.data());
    }
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    // The output is filled in afterwards, as the captured text is complete only once the call has
    // returned.
    Parsed parsed{parseLaunchOptions(static_cast<int>(argv.size()), argv.data()), {}};
    parsed.output = ::testing::internal::GetCapturedStdout();
    parsed.output += ::testing::internal::GetCapturedStderr();
    return parsed;
}

struct Refused {
    std::vector<std::string> words;
    // A piece of the message that says what is wrong.
    std::string says;
};

class RefusedOptionTest : public ::testing::TestWithParam<Refused> {};

} // namespace

TEST_P(RefusedOptionTest, EndsTheRunWithAReadableMessage) {
    const Parsed parsed = parse(GetParam().words);
    // Stops here when there is no exit code, as the next line dereferences it.
    ASSERT_TRUE(parsed.launch.exitCode.has_value());
    EXPECT_NE(*parsed.launch.exitCode, 0);
    EXPECT_NE(parsed.output.find(GetParam().says), std::string::npos) << parsed.output;
    EXPECT_LT(parsed.output.size(), 400u) << "no number hundreds of digits long: " << parsed.output;
}

// 18446744073709551616 is one more than an unsigned 64-bit seed can hold. /dev/zero is a device
// and /tmp a folder, so those rows show that an existing path is not enough.
INSTANTIATE_TEST_SUITE_P(
    Options, RefusedOptionTest,
    ::testing::Values(
        Refused{{"--data-dir", ""}, "folder name is empty"},
        Refused{{"--seed", "-1"}, "\"-1\" is not a whole number from 0 to 18446744073709551615"},
        Refused{{"--seed", "18446744073709551616"}, "is not a whole number"},
        Refused{{"--seed", ""}, "\"\" is not a whole number"},
        Refused{{"--seed", "12abc"}, "is not a whole number"},
        Refused{{"--frames", "0"}, "\"0\" is not a whole number from 1 to 9223372036854775807"},
        Refused{{"--frames", "-5"}, "is not a whole number from 1"},
        Refused{{"--frames", "99999999999999999999999"}, "is not a whole number from 1"},
        Refused{{"--frames", "1e3"}, "is not a whole number"},
        Refused{{"--remote-config", "/dev/zero"}, "not a readable regular file"},
        Refused{{"--remote-config", "/tmp"}, "not a readable regular file"},
        Refused{{"--join", "localhost:7777", "--room", "FRIENDS"}, "needs --headless --autoplay"},
        Refused{{"--headless", "--autoplay", "--join", "localhost:7777"}, "--room CODE"}));

TEST(LaunchOptionsTest, TheLargestSeedAndFrameCountAreTakenExactly) {
    const Parsed parsed = parse({"--seed", "18446744073709551615", "--frames", "9223372036854775807"});
    ASSERT_FALSE(parsed.launch.exitCode.has_value()) << parsed.output;
    EXPECT_EQ(parsed.launch.options.seed, 18446744073709551615ull);
    EXPECT_EQ(parsed.launch.options.frames, 9223372036854775807ll);
}

TEST(LaunchOptionsTest, ForcedMultisamplesAreAWholeNumberFromZeroToSixteenOrTheRunEndsSayingSo) {
    struct Case {
        const char* value;
        std::optional<int> samples;
        bool refused;
    };
    // An empty value counts as not set and gives no sample count, while "0" is a real count of
    // zero.
    const Case cases[] = {
        {"", std::nullopt, false},
        {"0", 0, false},
        {"4", 4, false},
        {"16", 16, false},
        {"17", std::nullopt, true},
        {"-2", std::nullopt, true},
        {"lots", std::nullopt, true},
        {"4x", std::nullopt, true},
        {" 4", std::nullopt, true},
        {"99999999999", std::nullopt, true},
    };
    // The destructor clears the variable also when an ASSERT leaves the test early, so later tests
    // in the process do not see it.
    struct Unset {
        ~Unset() { unsetenv("LANES_MULTISAMPLES"); }
    } unsetAtTheEnd;
    for (const Case& c : cases) {
        // The 1 lets each row overwrite the value of the row before.
        setenv("LANES_MULTISAMPLES", c.value, 1);
        const Parsed parsed = parse({"--headless", "--frames", "1"});
        ASSERT_EQ(parsed.launch.exitCode.has_value(), c.refused) << c.value << ": " << parsed.output;
        if (c.refused) {
            EXPECT_NE(*parsed.launch.exitCode, 0) << c.value;
            EXPECT_NE(parsed.output.find("LANES_MULTISAMPLES"), std::string::npos) << parsed.output;
            EXPECT_NE(parsed.output.find("is not a whole number from 0 to 16"), std::string::npos)
                << parsed.output;
        } else {
            EXPECT_EQ(parsed.launch.options.multisamples, c.samples) << c.value;
        }
    }
}

TEST(LaunchOptionsTest, AHeadlessRunWithNothingToEndItKeepsTheGamesPace) {
    struct Case {
        std::vector<std::string> words;
        bool paced;
    };
    // A frame limit or autoplay drops the pacing; the last row shows that --realtime brings it
    // back despite the limit.
    const Case cases[] = {
        {{"--headless"}, true},
        {{"--headless", "--frames", "10"}, false},
        {{"--headless", "--autoplay"}, false},
        {{"--headless", "--frames", "10", "--realtime"}, true},
    };
    for (const Case& c : cases) {
        const Parsed parsed = parse(c.words);
        ASSERT_FALSE(parsed.launch.exitCode.has_value()) << parsed.output;
        // The word count tells the rows apart, as each has a different one.
        EXPECT_EQ(parsed.launch.options.realtime, c.paced) << c.words.size();
    }
}
