// Runs a writing command again and again, ending it at a different point each
// time, so that a test can check that what the command leaves behind is always
// exactly the state before it or exactly the state after it.
#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>

namespace pixora::test {

struct crash_run {
    long long point = 0;  // the sync point it was ended at; 0 for a timed kill
    bool ended = false;   // true when it was killed, false when it finished
    int exit_status = 0;  // its exit status when it finished
};

// Runs `command` through the shell with PIXORA_CRASH_AT_SYNC=1, 2, ... until a
// run finishes without reaching the point. `reset` puts the files back before
// each run; `check` looks at them after it. Returns the number of points.
inline long long crash_at_every_sync_point(const std::string& command,
                                           const std::function<void()>& reset,
                                           const std::function<void(const crash_run&)>& check,
                                           long long limit = 2000) {
    for (long long n = 1; n <= limit; ++n) {
        reset();
        const std::string line =
            "PIXORA_CRASH_AT_SYNC=" + std::to_string(n) + " exec " + command + " >/dev/null 2>&1";
        const int raw = std::system(line.c_str());
        crash_run r;
        r.point = n;
        r.ended = WIFSIGNALED(raw) ? WTERMSIG(raw) == SIGKILL
                                   : WIFEXITED(raw) && WEXITSTATUS(raw) == 128 + SIGKILL;
        r.exit_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        check(r);
        if (!r.ended) {
            return n - 1;
        }
    }
    return limit;
}

// Starts `command` (argv[0] and its arguments as one shell line) `runs` times
// and kills each run with SIGKILL after a random delay of up to `max_delay`.
inline void kill_at_random_times(const std::string& command, int runs,
                                 std::chrono::milliseconds max_delay, unsigned seed,
                                 const std::function<void()>& reset,
                                 const std::function<void(const crash_run&)>& check) {
    std::mt19937 rng(seed);
    std::uniform_int_distribution<long long> delay(0, max_delay.count() * 1000);
    for (int i = 0; i < runs; ++i) {
        reset();
        const pid_t child = ::fork();
        if (child == 0) {
            ::execl("/bin/sh", "sh", "-c", ("exec " + command + " >/dev/null 2>&1").c_str(),
                    static_cast<char*>(nullptr));
            ::_exit(127);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delay(rng)));
        ::kill(child, SIGKILL);
        int raw = 0;
        ::waitpid(child, &raw, 0);
        crash_run r;
        r.ended = WIFSIGNALED(raw) && WTERMSIG(raw) == SIGKILL;
        r.exit_status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        check(r);
    }
}

}  // namespace pixora::test
