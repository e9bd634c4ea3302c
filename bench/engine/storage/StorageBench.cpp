// How long a durable preference write takes. Each write is its own committed transaction, already
// handed to the operating system when it returns, so it survives the game being killed right after.
// Besides the usual per-iteration time, each benchmark reports the median, 99th percentile and worst
// single write in microseconds. The data dir is a fresh directory under the working directory (a real
// disk, unlike a RAM-backed /tmp); LANES_BENCH_DIR picks another place.

#include "engine/storage/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SecurePrefs.h"

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A record-sized JSON text, like the player record written after every change.
const std::string RECORD_TEXT =
    "{\"playerName\":\"Player\",\"lettersAvailable\":\"BCDFGHJKLMNPRSTW\",\"diamonds\":1250,"
    "\"currentCharacter\":\"Robot\",\"unlockedCharacters\":[\"Robot\",\"Cat\",\"Ninja\"],\"bestPosition\":12,"
    "\"roundsStarted\":140,\"roundsCompleted\":97,\"wallsCompleted\":812,\"tournamentIndex\":3,"
    "\"hasNotificationOnStart\":false,\"skipBoostersAmount\":2,\"endGamesStarted\":90,"
    "\"oneTimeOfferCharactersShown\":[\"Cat\"],\"skipBoostersUsed\":7,\"oneTimeOffersShown\":3}";

class BenchDataDir {
public:
    BenchDataDir() {
        const char* base = std::getenv("LANES_BENCH_DIR");
        dir = std::filesystem::path(base ? base : ".") / ("storage-bench-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        engine::Paths::setDataDir(dir);
    }
    ~BenchDataDir() {
        engine::Paths::setDataDir(dir.string() + "-closed");
        std::filesystem::remove_all(dir);
    }
    const std::filesystem::path& path() const { return dir; }

private:
    std::filesystem::path dir;
};

// Times every call of `write` on its own and adds the median, p99 and worst case as counters.
template <typename Write> void timeWrites(benchmark::State& state, Write&& write) {
    std::vector<double> micros;
    micros.reserve(100000);
    int n = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        write(n++);
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(micros.begin(), micros.end());
    const auto at = [&](double q) {
        return micros[static_cast<std::size_t>(q * static_cast<double>(micros.size() - 1))];
    };
    state.counters["median_us"] = at(0.5);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = micros.back();
}

void PlayerPrefsSetInt(benchmark::State& state) {
    BenchDataDir data;
    engine::PlayerPrefs::setInt("warm-up", 0);
    timeWrites(state, [](int n) { engine::PlayerPrefs::setInt("wallsCompleted", n); });
}

void PlayerPrefsSetRecordText(benchmark::State& state) {
    BenchDataDir data;
    engine::PlayerPrefs::setInt("warm-up", 0);
    std::string text = RECORD_TEXT;
    timeWrites(state, [&](int n) {
        text[40] = static_cast<char>('A' + n % 26);
        engine::PlayerPrefs::setString("PersistableStateKey", text);
    });
}

void PlayerPrefsGetString(benchmark::State& state) {
    BenchDataDir data;
    engine::PlayerPrefs::setString("PersistableStateKey", RECORD_TEXT);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::PlayerPrefs::getString("PersistableStateKey"));
    }
}

void SecurePrefsSetInt(benchmark::State& state) {
    BenchDataDir data;
    engine::SecurePrefs::setInt("warm-up", 0);
    timeWrites(state, [](int n) { engine::SecurePrefs::setInt("Norvik_LAUNCH_COUNT", n); });
}

// For comparison: the same upsert with a flush to the disk on every commit (synchronous=FULL), which
// would also survive a power cut. This is the price the prefs do not pay.
void SqliteUpsertWithFlushPerCommit(benchmark::State& state) {
    BenchDataDir data;
    std::filesystem::create_directories(data.path());
    SQLite::Database db((data.path() / "full.db").string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
    db.exec("PRAGMA journal_mode = WAL");
    db.exec("PRAGMA synchronous = FULL");
    db.exec("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)");
    SQLite::Statement upsert(db, "INSERT INTO prefs (key, kind, value) VALUES ('k', 'int', ?) "
                                 "ON CONFLICT (key) DO UPDATE SET value = excluded.value");
    timeWrites(state, [&](int n) {
        upsert.reset();
        upsert.bind(1, n);
        upsert.exec();
    });
}

} // namespace

BENCHMARK(PlayerPrefsSetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayerPrefsSetRecordText)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlayerPrefsGetString)->Unit(benchmark::kMicrosecond);
BENCHMARK(SecurePrefsSetInt)->Unit(benchmark::kMicrosecond);
BENCHMARK(SqliteUpsertWithFlushPerCommit)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
