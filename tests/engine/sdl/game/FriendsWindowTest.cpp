// Play with friends in a real window under a virtual X display: a rooms server and a bot in
// processes of their own, and the game joining their room from its console, as a friend would.
#include "tests/engine/sdl/game/WindowPictures.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fmt/format.h>
#include <fstream>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sstream>
#include <string>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using namespace lanes::testing;

// A UDP port that nothing on this machine listens on now.
std::uint16_t freePort() {
    const int probe = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    bind(probe, reinterpret_cast<sockaddr*>(&address), size);
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &size);
    close(probe);
    return ntohs(address.sin_port);
}

// A program of the test running beside the game, ended by its id when the test is over.
class Background {
public:
    Background(const std::vector<std::string>& arguments, const std::filesystem::path& log) {
        child = fork();
        if (child == 0) {
            const std::string logPath = log.string();
            if (std::freopen(logPath.c_str(), "w", stdout) == nullptr) {
                _exit(126);
            }
            dup2(fileno(stdout), fileno(stderr));
            std::vector<char*> argv;
            for (const std::string& argument : arguments) {
                argv.push_back(const_cast<char*>(argument.c_str()));
            }
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Background() {
        if (child > 0) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
        }
    }
    Background(const Background&) = delete;
    Background& operator=(const Background&) = delete;

private:
    pid_t child = -1;
};

// Waits, a tenth of a second at a time and at most `tries` times, until `log` holds `text`.
bool waitForLine(const std::filesystem::path& log, const std::string& text, int tries = 100) {
    for (int i = 0; i < tries; ++i) {
        if (readAll(log).find(text) != std::string::npos) {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

class FriendsWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!hasXvfb()) {
            GTEST_SKIP() << "xvfb-run is not installed";
        }
        folder = std::filesystem::path(::testing::TempDir()) /
                 fmt::format("letterlanes-friends-{0}-{1}",
                             ::testing::UnitTest::GetInstance()->current_test_info()->name(), getpid());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        port = freePort();
    }
    void TearDown() override {
        bot.reset();
        server.reset();
        std::filesystem::remove_all(folder);
    }

    // A rooms server with the open room `room` that waits for `players` people, and a bot in it.
    void openRoomWithABot(const std::string& room, int players) {
        server = std::make_unique<Background>(
            std::vector<std::string>{LANES_SERVER_BINARY, "--port", std::to_string(port), "--open-room", room,
                                     "--players", std::to_string(players), "--walls", "2", "--loopback",
                                     "--seed", "5", "--data-dir", (folder / "server").string()},
            folder / "server.log");
        // A sanitizer build copies the word database slowly.
        ASSERT_TRUE(waitForLine(folder / "server.log", "is open", 600)) << readAll(folder / "server.log");
        bot = std::make_unique<Background>(
            std::vector<std::string>{LANES_GAME_BINARY, "--headless", "--autoplay", "--join",
                                     fmt::format("127.0.0.1:{0}", port), "--room", room, "--name", "Bo",
                                     "--seed", "3", "--frames", "3600"},
            folder / "bot.log");
        ASSERT_TRUE(waitForLine(folder / "bot.log", "(ready)", 600)) << readAll(folder / "bot.log");
    }

    // The game in a 540 × 960 window running `console` once it is up, with screenshots at the
    // given seconds of game time, for `frames` frames; the pictures it saved, in order.
    std::vector<Picture> play(const std::string& console, const std::vector<float>& seconds, int frames) {
        std::string shots;
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            shots += fmt::format(" --screenshot {0}:{1}", seconds[i],
                                 (folder / fmt::format("shot{0}.png", i)).string());
        }
        const std::filesystem::path log = folder / "game.log";
        const std::string command = fmt::format(
            "timeout 240 xvfb-run -a -s \"-screen 0 540x960x24\" {0} --window-size 540x960 --data-dir {1} "
            "--console \"{2}\"{3} --frames {4} > {5} 2>&1",
            LANES_GAME_BINARY, (folder / "data").string(), console, shots, frames, log.string());
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(log);
        std::vector<Picture> pictures;
        for (std::size_t i = 0; i < seconds.size(); ++i) {
            pictures.push_back(load(folder / fmt::format("shot{0}.png", i)));
        }
        return pictures;
    }

    std::filesystem::path folder;
    std::uint16_t port = 0;
    std::unique_ptr<Background> server;
    std::unique_ptr<Background> bot;
};

// The lobby's panel, its rows and swatches where the 540 × 960 window shows them.
constexpr Rgb PANEL{33, 38, 56};
constexpr Rgb ROBO_SWATCH{140, 158, 184};
constexpr Rgb ACCENT{242, 184, 5};
constexpr Rgb BUTTON{41, 158, 89};
constexpr int SWATCH_X = 89;
constexpr int FIRST_ROW_Y = 361;
constexpr int ROW_STEP_Y = 56;

TEST_F(FriendsWindow, TheLobbyShowsBothMembersWithTheirSkinSwatchesTheRoomAndTheReadyButton) {
    ASSERT_NO_FATAL_FAILURE(openRoomWithABot("SHOTS", 3));
    const std::vector<Picture> shots =
        play("room-join 127.0.0.1:" + std::to_string(port) + " SHOTS", {3.0f}, 300);
    ASSERT_EQ(shots.size(), 1u);
    const Picture& lobby = shots[0];
    ASSERT_EQ(lobby.width, 540) << "no picture was saved";
    EXPECT_GT(countNear(lobby, 40, 160, 500, 800, PANEL, 12), 150000) << "the dark panel fills the middle";
    for (int row = 0; row < 2; ++row) {
        const int y = FIRST_ROW_Y + row * ROW_STEP_Y;
        EXPECT_GT(countNear(lobby, SWATCH_X - 14, y - 14, SWATCH_X + 14, y + 14, ROBO_SWATCH, 30), 400)
            << "member " << row + 1 << " shows the swatch of its skin";
        EXPECT_GT(countNear(lobby, 120, y - 20, 330, y + 20, {255, 255, 255}, 60), 80) << "and its name";
    }
    const int third = FIRST_ROW_Y + 2 * ROW_STEP_Y;
    EXPECT_EQ(countNear(lobby, SWATCH_X - 14, third - 14, SWATCH_X + 14, third + 14, ROBO_SWATCH, 30), 0)
        << "nobody else is in the room";
    EXPECT_GT(countNear(lobby, 100, 230, 440, 280, ACCENT, 40), 600) << "the room's name in the title colour";
    EXPECT_GT(countNear(lobby, 130, 670, 410, 725, BUTTON, 30), 8000) << "the Ready button";
}

// The lanes' colours (game.json) on the track in front of the camera.
constexpr Rgb LANE_COLOURS[] = {{230, 159, 0}, {86, 180, 233}, {0, 158, 115}};

// True when the lower half of `picture` shows the track of at least three lanes and several racers.
bool showsTheField(const Picture& picture) {
    if (picture.width != 540) {
        return false;
    }
    for (const Rgb& lane : LANE_COLOURS) {
        if (countNear(picture, 0, 600, 540, 960, lane, 45) < 3000) {
            return false;
        }
    }
    // The racers' bodies (every racer wears the first skin here) on more than one lane.
    const int left = countNear(picture, 0, 480, 180, 800, ROBO_SWATCH, 45);
    const int middle = countNear(picture, 180, 480, 360, 800, ROBO_SWATCH, 45);
    const int right = countNear(picture, 360, 480, 540, 800, ROBO_SWATCH, 45);
    return (left > 300 ? 1 : 0) + (middle > 300 ? 1 : 0) + (right > 300 ? 1 : 0) >= 2;
}

TEST_F(FriendsWindow, ARaceWithARemotePlayerShowsTheTrackOfEveryLaneAndTheRacersOnIt) {
    ASSERT_NO_FATAL_FAILURE(openRoomWithABot("RACE", 2));
    // Moments of the run to the first wall: the earliest may come before the race on a slow
    // machine, the latest at the wall on a fast one.
    const std::vector<Picture> shots = play(
        "room-join 127.0.0.1:" + std::to_string(port) + " RACE; room-ready", {1.8f, 2.4f, 3.0f, 3.6f}, 300);
    ASSERT_EQ(shots.size(), 4u);
    EXPECT_TRUE(std::any_of(shots.begin(), shots.end(), showsTheField))
        << "no picture shows the lanes with their racers";
    EXPECT_TRUE(waitForLine(folder / "bot.log", "GO!", 10)) << "the bot raced the window's player";
}

} // namespace
