/*
 * Starts the game over and over on one data dir, kills it at seeded random moments and collects a
 * line for each problem found. Campaign::run settles the latest kill moment, then loops until
 * enough kills have landed, either continuing on the same data or starting from an empty dir. Each
 * run finishes in afterRun, which reads the game's error output, inspects the dir and passes the
 * record to observe. There it is compared with lastCommitted, which links one run to the next, so
 * a child must have ended and been waited for before afterRun opens its stores.
 */
#include "tools/crashtest/CrashTest.h"

#include "tools/crashtest/DataDirCheck.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fmt/format.h>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace lanes::crashtest {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Later failures are neither printed nor stored, though the campaign goes on, so a result with 40
// failures may stand for more.
constexpr std::size_t MAX_FAILURES_KEPT = 40;
constexpr auto POLL_INTERVAL = std::chrono::milliseconds(3);

// Lines of the game's own log that mean the previous kill left something the game had to repair.
constexpr const char* REPAIR_SIGNS[] = {"could not be read", "is damaged", "out of range",
                                        "cannot be opened"};

struct Child {
    pid_t pid = -1;
};

// Starts the game and returns at once; the caller has to wait for the child. If execv fails, the
// child exits with 127, which callers see as a failed run.
Child spawn(const CrashTest::Options& options, std::uint64_t runSeed, const fs::path& errorLog) {
    std::vector<std::string> words = {
        options.game.string(),   "--headless", "--autoplay", "--seed", std::to_string(runSeed), "--data-dir",
        options.dataDir.string()};
    words.insert(words.end(), options.gameArguments.begin(), options.gameArguments.end());
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int quiet = ::open("/dev/null", O_WRONLY);
        // O_TRUNC drops the previous run's output, so what is read after a run comes from that run
        // alone.
        const int errors = ::open(errorLog.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(quiet, STDOUT_FILENO);
        ::dup2(errors, STDERR_FILENO);
        ::dup2(::open("/dev/null", O_RDONLY), STDIN_FILENO);
        // These pointers lead into the strings of `words`, which must stay unchanged until execv;
        // execv also needs the closing null.
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return Child{pid};
}

std::string readText(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class Campaign {
public:
    Campaign(const CrashTest::Options& campaignOptions, std::ostream& out)
        : options(campaignOptions), progress(out), random(campaignOptions.seed),
          errorLog(campaignOptions.dataDir.string() + ".stderr") {}

    CrashTest::Result run() {
        fs::create_directories(options.dataDir);
        // A given delay saves the unkilled run. Otherwise that run also leaves the first record to
        // compare with.
        result.maxDelaySeconds = options.maxDelaySeconds ? *options.maxDelaySeconds : calibrate();
        int runs = 0;
        // Counts kills that landed, not runs: a run that ends by itself leaves the count as it was
        // and another one follows.
        while (result.kills < options.kills) {
            if (options.firstBoots) {
                firstBootKill(++runs);
                continue;
            }
            playAndKill(++runs);
            // reportedAt comes last because it stores the count it is asked about. If the run
            // after kill 100 ends by itself, the count is still 100 and no second line is printed.
            if (result.kills > 0 && result.kills % 100 == 0 && !reportedAt(result.kills)) {
                progress << fmt::format("{0} kills, {1} runs ended by themselves, {2} failures\n",
                                        result.kills, result.runsEndedByThemselves, result.failures.size())
                         << std::flush;
            }
        }
        // With no record ever read, both counts stay 0.
        if (lastCommitted) {
            result.roundsStarted = lastCommitted->roundsStarted;
            result.roundsCompleted = lastCommitted->roundsCompleted;
        }
        return result;
    }

private:
    bool reportedAt(int kills) {
        const bool already = lastReport == kills;
        lastReport = kills;
        return already;
    }

    void fail(std::string line) {
        if (result.failures.size() < MAX_FAILURES_KEPT) {
            progress << "FAIL: " << line << std::endl;
            result.failures.push_back(std::move(line));
        }
    }

    // One run to its end sets how late a kill may come.
    double calibrate() {
        const auto began = Clock::now();
        Child child = spawn(options, random(), errorLog);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fail(fmt::format("the unkilled first run failed (status {0}): {1}", status, readText(errorLog)));
        }
        afterRun(/*killed=*/false, 0);
        // The extra fifth lets kills fall up to and past the usual end: a run of 10 s gives
        // moments from 0 to 12 s, and some runs will finish first.
        return seconds * 1.2;
    }

    // The first record only sets the baseline. Later ones replace it even when they went back, so
    // a fall from 7 rounds to 5 is reported once and not again on each following read.
    void observe(const PersistableState& seen, const char* when) {
        if (lastCommitted) {
            for (const std::string& line : DataDirCheck::wentBack(*lastCommitted, seen)) {
                fail(fmt::format("after kill {0} ({1}): {2}", result.kills, when, line));
            }
            if (!(seen == *lastCommitted)) {
                ++result.recordChangesSeen;
            }
        }
        lastCommitted = seen;
    }

    void playAndKill(int runNumber) {
        std::uniform_real_distribution<double> moment(0.0, result.maxDelaySeconds);
        // Drawn before the run's seed. Both come from one generator, so changing the order of
        // draws changes what a given campaign seed plays.
        const auto delay = std::chrono::duration<double>(moment(random));
        Child child = spawn(options, random(), errorLog);
        const auto killAt = Clock::now() + std::chrono::duration_cast<Clock::duration>(delay);
        int status = 0;
        bool ended = false;
        while (Clock::now() < killAt) {
            // WNOHANG returns 0 while the child runs. Once it returns the pid, the child is reaped
            // and must not be signalled or waited for again, as the system may reuse the number.
            if (::waitpid(child.pid, &status, WNOHANG) == child.pid) {
                ended = true;
                break;
            }
            // None here means the record could not be read at this moment or is not there yet, so
            // the poll is skipped and no failure is noted.
            if (auto seen = DataDirCheck::committedRecord(options.dataDir)) {
                observe(*seen, "while running");
            }
            std::this_thread::sleep_for(POLL_INTERVAL);
        }
        if (!ended) {
            ::kill(child.pid, SIGKILL);
            ::waitpid(child.pid, &status, 0);
            ended = WIFEXITED(status); // it may have finished just before the signal
        }
        // The wait status decides, not the fact that a signal was sent: a game that finished just
        // before it counts as ended by itself. One that died of another signal, such as SIGSEGV,
        // goes to the else branch and fails.
        if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) {
            ++result.kills;
        } else {
            ++result.runsEndedByThemselves;
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                fail(fmt::format("run {0} ended with status {1}: {2}", runNumber, status,
                                 readText(errorLog).substr(0, 600)));
            }
        }
        afterRun(WIFSIGNALED(status), runNumber);
    }

    // A kill during a first boot, then a run on what it left that must play to its end.
    void firstBootKill(int runNumber) {
        fs::remove_all(options.dataDir);
        fs::create_directories(options.dataDir);
        // Has to go together with the files, or the empty dir would be reported as a lost record.
        lastCommitted.reset();
        std::uniform_real_distribution<double> moment(0.0, result.maxDelaySeconds);
        Child child = spawn(options, random(), errorLog);
        std::this_thread::sleep_for(std::chrono::duration<double>(moment(random)));
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        if (WIFSIGNALED(status)) {
            ++result.kills;
        } else {
            ++result.runsEndedByThemselves;
        }
        // Judged before the next run starts, so that the game cannot mend or hide what the kill
        // left. A record found here is also what the next run must not fall behind.
        afterRun(WIFSIGNALED(status), runNumber);
        Child next = spawn(options, random(), errorLog);
        ::waitpid(next.pid, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            fail(fmt::format("the run after first-boot kill {0} ended with status {1}: {2}", result.kills,
                             status, readText(errorLog).substr(0, 600)));
        }
        afterRun(false, runNumber);
    }

    // The child must have ended by now. `killed` changes only the wording of a failure.
    void afterRun(bool killed, int runNumber) {
        const std::string log = readText(errorLog);
        for (const char* sign : REPAIR_SIGNS) {
            if (log.find(sign) != std::string::npos) {
                fail(fmt::format("run {0} had to repair what the kill before it left: {1}", runNumber,
                                 log.substr(0, 600)));
                // One failure a run is enough, even when its log shows several signs.
                break;
            }
        }
        // With 25, the check runs at 0, 25, 50 kills and so on, and again after a run that ended
        // by itself while the count stood there. Zero or less turns it off, which also avoids a
        // division by zero.
        const bool wordCheck =
            options.checkWordDatabaseEvery > 0 && result.kills % options.checkWordDatabaseEvery == 0;
        DataDirState state = DataDirCheck::inspect(options.dataDir, wordCheck);
        for (const std::string& problem : state.problems) {
            fail(fmt::format("after kill {0}: {1}", result.kills, problem));
        }
        if (!state.record) {
            // A missing record is a failure only after one has been seen; before that, the game
            // may not have saved yet.
            if (lastCommitted) {
                fail(fmt::format("after kill {0}: the record is gone", result.kills));
            }
            return;
        }
        observe(*state.record, killed ? "after the kill" : "after the run");
    }

    // A reference, so the caller's options must outlive the campaign.
    const CrashTest::Options& options;
    std::ostream& progress;
    std::mt19937_64 random;
    fs::path errorLog;
    CrashTest::Result result;
    std::optional<PersistableState> lastCommitted;
    // No kill count equals -1, so the first report is not held back.
    int lastReport = -1;
};

} // namespace

CrashTest::Result CrashTest::run(const Options& options, std::ostream& progress) {
    return Campaign(options, progress).run();
}

} // namespace lanes::crashtest
