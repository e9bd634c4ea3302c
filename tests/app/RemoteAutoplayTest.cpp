/*
 * Checks RemoteAutoplay::parseAddress against a table in which ports 1 and 65535 pass, while 0,
 * 65536, a missing host or port, a sign and trailing letters each give nullopt.
 */
#include "src/app/RemoteAutoplay.h"

#include <gtest/gtest.h>

using namespace lanes;

TEST(RemoteAutoplay, AnAddressIsAHostAndAPortOrNothing) {
    const std::pair<const char*, std::optional<std::pair<std::string, std::uint16_t>>> cases[] = {
        {"localhost:7777", std::make_pair(std::string("localhost"), std::uint16_t{7777})},
        {"192.168.1.20:1", std::make_pair(std::string("192.168.1.20"), std::uint16_t{1})},
        {"host:65535", std::make_pair(std::string("host"), std::uint16_t{65535})},
        {"host:0", std::nullopt},
        {"host:65536", std::nullopt},
        {"host:99999999999", std::nullopt},
        {"host:", std::nullopt},
        {":7777", std::nullopt},
        {"host", std::nullopt},
        {"host:77a", std::nullopt},
        {"host:-1", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        // The text is streamed because one loop runs the whole table and the values alone would
        // not tell which row failed.
        EXPECT_EQ(RemoteAutoplay::parseAddress(text), expected) << text;
    }
}
