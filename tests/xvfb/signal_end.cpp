// signal_end - sends a signal to a process and says how long it took to end,
// for the tests that a signal ends a lesson promptly. The time runs from the
// signal to the process's end as the kernel reports it (a pidfd becoming
// readable), so it holds none of the test script's own delays: no forks of
// `sleep`, no polling of /proc from the shell. Nor this program's own: the
// time the kernel kept it waiting for a processor after the end had woken it
// (on a busy machine) is left out.
//
//   signal_end PID SIGNAL [TIMEOUT_MS [AGAIN_MS]]
//       sends SIGNAL (a number or a name: TERM, INT, ...) to PID, waits for it
//       to end (at most TIMEOUT_MS, default 2000) and prints the whole
//       milliseconds from the signal to the end. With AGAIN_MS the signal is
//       sent a second time that long after the first, if PID still runs
//       (a key pressed twice); the time still counts from the first.
// Exit code 0 when it ended, 1 when it still ran at the timeout (the time
// waited is printed), 2 on a usage error or when no signal could be sent.
#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "../core_wait.h"

namespace {

int64_t NowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

timespec Timeout(int64_t ns) {
    if (ns < 0) ns = 0;
    return {time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
}

int SignalNumber(const std::string& name) {
    static const struct {
        const char* name;
        int number;
    } kNames[] = {{"TERM", SIGTERM}, {"INT", SIGINT}, {"HUP", SIGHUP}, {"QUIT", SIGQUIT}, {"KILL", SIGKILL}};
    const std::string bare = name.rfind("SIG", 0) == 0 ? name.substr(3) : name;
    for (const auto& n : kNames)
        if (bare == n.name) return n.number;
    char* end = nullptr;
    const long number = std::strtol(bare.c_str(), &end, 10);
    return (end != bare.c_str() && *end == '\0' && number > 0 && number < NSIG) ? int(number) : -1;
}

// True once the process has ended (a zombie or gone): the fallback where
// pidfds are not there (kernels before 5.3).
bool Ended(pid_t pid) {
    const std::string path = "/proc/" + std::to_string(pid) + "/stat";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return true;
    char line[512] = {};
    const bool read = std::fgets(line, sizeof line, f) != nullptr;
    std::fclose(f);
    const char* close = read ? std::strrchr(line, ')') : nullptr;  // the name may hold spaces
    return close == nullptr || close[1] == '\0' || close[2] == 'Z' || close[2] == 'X';
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: signal_end PID SIGNAL [TIMEOUT_MS [AGAIN_MS]]\n");
        return 2;
    }
    const pid_t pid = pid_t(std::atol(argv[1]));
    const int sig = SignalNumber(argv[2]);
    const int64_t timeoutNs = (argc >= 4 ? std::atol(argv[3]) : 2000) * int64_t(1'000'000);
    int64_t againNs = (argc == 5 ? std::atol(argv[4]) : 0) * int64_t(1'000'000);
    if (pid <= 0 || sig < 0) {
        std::fprintf(stderr, "signal_end: bad pid or signal\n");
        return 2;
    }
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    const int64_t t0 = NowNs();
    if (kill(pid, sig) != 0) {
        std::fprintf(stderr, "signal_end: kill: %s\n", std::strerror(errno));
        return 2;
    }
    bool ended = false;
    int64_t lateNs = 0;  // waiting for a processor once the end had woken us
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        for (;;) {
            if (againNs > 0 && NowNs() >= t0 + againNs) {
                againNs = 0;
                (void)kill(pid, sig);  // when it ended meanwhile, the poll says so
            }
            const int64_t until = againNs > 0 ? t0 + againNs : t0 + timeoutNs;
            const int64_t left = until - NowNs();
            if (left <= 0 && againNs == 0) break;
            // Only the wait inside poll counts: before it, this program's own
            // wait for a processor went by while the process ran on.
            const int64_t waited = WaitedForACoreNs();
            // The second signal's moment is awaited to the microsecond, not
            // rounded up to a whole millisecond.
            const timespec wait = Timeout(left);
            const int n = againNs > 0 ? ppoll(&p, 1, &wait, nullptr)
                                      : poll(&p, 1, int((left + 999'999) / 1'000'000));
            if (n > 0) {
                lateNs = WaitedForACoreNs() - waited;
                ended = true;
                break;
            }
            if (n < 0 && errno != EINTR) break;
        }
    } else {
        while (!(ended = Ended(pid)) && NowNs() - t0 < timeoutNs) {
            if (againNs > 0 && NowNs() >= t0 + againNs) {
                againNs = 0;
                kill(pid, sig);
            }
            const timespec ms{0, 1'000'000};
            nanosleep(&ms, nullptr);
        }
    }
    const int64_t tookNs = NowNs() - t0 - lateNs;
    std::printf("%lld\n", static_cast<long long>(tookNs / 1'000'000));
    return ended ? 0 : 1;
}
