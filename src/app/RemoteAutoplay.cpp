/*
 * Runs the built-in player as a network client without building a scene. The address is parsed,
 * the random stream seeded and the word database opened before connecting; a loop then ticks the
 * bot with measured time until it finishes, fails or reaches the frame limit. The bot's exit code
 * becomes the run's.
 */
#include "src/app/RemoteAutoplay.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/storage/Paths.h"
#include "src/app/RemoteRaceBot.h"
#include "src/app/WholeNumber.h"
#include "src/words/DataService.h"
#include "src/words/DatabaseController.h"

#include <chrono>
#include <cstdio>
#include <thread>

namespace lanes {

std::optional<std::pair<std::string, std::uint16_t>> RemoteAutoplay::parseAddress(const std::string& text) {
    // The last colon splits, so "a:b:7000" gives host "a:b" and port 7000. A missing host or port
    // is refused, and so is port 0.
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) {
        return std::nullopt;
    }
    const auto port =
        wholeNumber(std::string_view(text).substr(colon + 1), std::uint16_t{1}, std::uint16_t{65535});
    if (!port) {
        return std::nullopt;
    }
    return std::make_pair(text.substr(0, colon), *port);
}

RemoteRaceBot::Vocabulary RemoteAutoplay::packagedVocabulary() {
    auto& words = engine::GameObject::create("DatabaseController").addComponent<DatabaseController>();
    words.useDataService(DataService::openFile(engine::Paths::packageDir() / "assets" / "words.db"));
    // The lambda captures nothing and looks the controller up at each call, so it yields an empty
    // list once the instance is gone.
    return [](const RaceCategory& category, char letter) {
        std::vector<std::string> known;
        if (!DatabaseController::instance) {
            return known;
        }
        const auto entries = DatabaseController::instance->getCategoryEntriesOfTier(
            Category{category.id, category.title, {}, {}}, letter, EntryTier::Everyday);
        // A lookup without a result becomes an empty list.
        for (const CategoryEntry& entry : entries.value_or(std::vector<CategoryEntry>{})) {
            known.push_back(entry.Entry);
        }
        return known;
    };
}

int RemoteAutoplay::run(const LaunchOptions& options) {
    const auto address = parseAddress(options.join.value_or(""));
    if (!address) {
        std::fprintf(stderr, "letterlanes: --join takes HOST:PORT\n");
        return 1;
    }
    // The same seed feeds the engine's stream and the bot; without --seed it comes from the clock
    // and differs between runs.
    const std::uint64_t seed = options.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    engine::Random::initState(seed);
    const RemoteRaceBot::Vocabulary vocabulary = packagedVocabulary();

    NetClient client;
    if (!client.connect(address->first, address->second)) {
        // A host name is at most 253 characters; a longer text is cut rather than echoed whole.
        constexpr int SHOWN = 253;
        std::fprintf(stderr, "letterlanes: cannot resolve %.*s%s\n", SHOWN, address->first.c_str(),
                     address->first.size() > SHOWN ? "..." : "");
        return 1;
    }
    // Declared after client, so the bot is destroyed first.
    RemoteRaceBot bot(client, options.room, options.playerName, BotProfile::forSkill(options.skill), seed,
                      vocabulary);
    bot.onLine = [](const std::string& text) {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
    };
    // The bot acts at the game's frame rate in real time: the server's race runs on its own clock.
    constexpr auto FRAME = std::chrono::microseconds(16667);
    auto last = std::chrono::steady_clock::now();
    std::int64_t frames = 0;
    while (bot.state() != RemoteRaceBot::State::Finished && bot.state() != RemoteRaceBot::State::Failed) {
        // Tested before the tick, so --frames 3 gives exactly three ticks.
        if (options.frames && frames >= *options.frames) {
            std::printf("Stopped after %lld frames.\n", static_cast<long long>(frames));
            break;
        }
        std::this_thread::sleep_for(FRAME);
        // A sleep may overrun, so the bot gets the time that really passed: 20 ms if the sleep
        // took 20. beginFrame must precede tick, which reads this frame's delta.
        const auto now = std::chrono::steady_clock::now();
        engine::Time::beginFrame(std::chrono::duration<float>(now - last).count());
        last = now;
        bot.tick(engine::Time::unscaledDeltaTime());
        ++frames;
    }
    client.disconnect();
    return bot.exitCode();
}

} // namespace lanes
