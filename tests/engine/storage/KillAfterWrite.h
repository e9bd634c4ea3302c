#pragma once

#include <csignal>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace engine::testing {

// Runs `write` in a child process and kills the child with SIGKILL the moment `write` has returned,
// the way a player's phone or a crash would end the game. True when the child was indeed killed
// then (not earlier, by a failure of its own). The caller must not have the stores open.
inline bool killAfterWrite(const std::function<void()>& write) {
    int done[2];
    if (pipe(done) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(done[0]);
        // The child must never fall back into the test runner, whatever happens.
        try {
            write();
        } catch (...) {
            _exit(3);
        }
        const char ready = 'w';
        if (::write(done[1], &ready, 1) != 1) {
            _exit(2);
        }
        for (;;) {
            pause();
        }
    }
    close(done[1]);
    char ready = 0;
    const bool wrote = read(done[0], &ready, 1) == 1;
    close(done[0]);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    return wrote && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

} // namespace engine::testing
