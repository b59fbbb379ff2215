// pacing_bench - how the lessons' pacing runs on the desktop backend, on the
// real clock, in a real window (run by bench/desktop.sh under Xvfb):
//
//   pause  Pause(n) for n in 1, 10 and 200, started at random moments: how
//          late each ended (ms) against its end by the lessons' clock, the
//          start of the hundredth n + 1 after the one it began in, and the
//          same for clock_nanosleep to that instant, the floor
//   wipe   wipe styles 0 and 1 over a full picture: ms per step, and the CPU
//          share of one core this program and the X server (XVFB_PID) used,
//          from the scheduler's run times (to the nanosecond, not in ticks)
//   wake   how often a second the program's threads woke during a Pause(300),
//          besides the wake-up that ends it (the time slices that
//          /proc/self/task/*/schedstat counts)
//   audio  after a tone, with the speaker off: how often a second the threads
//          of the audio device woke (SDL's file audio driver into /dev/null,
//          which writes as a sound card is fed), and all threads during a
//          Pause(300) then
//
// Prints "NAME VALUE" lines: pauseN_median, pauseN_worst, sleepN_median,
// sleepN_worst (N = 1, 10, 200), wipe0_step, wipe1_step, wipe_cpu,
// xserver_cpu, pause_wakeups, audio_wakeups, pause_wakeups_after_tone.
//
//   pacing_bench audio   only the audio figures, on the audio driver SDL
//                        chooses itself (a sound server, or ALSA), with
//                        audio_driver NAME ("none" when no device opened)
//   pacing_bench prompt  the double beep, then a page's prompt: prints
//                        "audio_driver NAME" and "ready" once the beep's
//                        track has had its time, then waits for a key (the
//                        caller counts the wake-ups from outside)
#include "console/keyboard.h"
#include "console/speaker.h"
#include "console/terminal.h"
#include "graph/graph.h"
#include "runtime/pacing.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

double NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

double CpuMs();  // this program's, likewise (below)

// The time all threads of another process have run, in ms, from the
// scheduler's own count (/proc/PID/task/*/schedstat), or -1.
double ProcessCpuMs(const char* pid) {
    if (!pid) return -1;
    const std::string tasks = std::string("/proc/") + pid + "/task";
    DIR* d = opendir(tasks.c_str());
    if (!d) return -1;
    long long total = 0;
    while (const dirent* t = readdir(d)) {
        if (t->d_name[0] == '.') continue;
        long long run = 0;
        std::ifstream(tasks + "/" + t->d_name + "/schedstat") >> run;
        total += run;
    }
    closedir(d);
    return double(total) / 1e6;
}

double CpuMs() {
    static const std::string self = std::to_string(getpid());
    return ProcessCpuMs(self.c_str());
}

int64_t RealNs() {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return int64_t(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

void SleepUntilRealNs(int64_t ns) {
    timespec at{time_t(ns / 1'000'000'000), long(ns % 1'000'000'000)};
    while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &at, nullptr) == EINTR) {
    }
}

// Context switches so far of this program's threads whose names start with
// `prefix` (SDL names its audio threads "SDLAudio...").
long ThreadSwitches(const std::string& prefix) {
    long total = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    while (const dirent* t = readdir(tasks)) {
        if (t->d_name[0] == '.') continue;
        const std::string dir = std::string("/proc/self/task/") + t->d_name;
        std::string name;
        std::getline(std::ifstream(dir + "/comm"), name);
        if (name.rfind(prefix, 0) != 0) continue;
        std::ifstream status(dir + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                total += std::atol(line.substr(line.find(':') + 1).c_str());
    }
    closedir(tasks);
    return total;
}

// Time slices run so far by all of this program's threads: each wake-up
// starts one.
long TimeSlices() {
    long total = 0;
    DIR* tasks = opendir("/proc/self/task");
    if (!tasks) return -1;
    while (const dirent* t = readdir(tasks)) {
        if (t->d_name[0] == '.') continue;
        long long run = 0, wait = 0, slices = 0;
        std::ifstream(std::string("/proc/self/task/") + t->d_name + "/schedstat") >> run >> wait >> slices;
        total += long(slices);
    }
    closedir(tasks);
    return total;
}

// Wake-ups a second of all threads during a Pause(300), besides the one that
// ends it (the main thread's slice that reads the count after the pause).
double PauseWakeups() {
    const long s0 = TimeSlices();
    const double t0 = NowMs();
    Pause(300);
    const long s1 = TimeSlices();
    return s0 < 0 ? -1.0 : (s1 - s0 - 1) * 1000.0 / (NowMs() - t0);
}

void Report(const char* name, std::vector<double> v) {
    std::sort(v.begin(), v.end());
    std::printf("%s_median %.2f\n%s_worst %.2f\n", name, v[v.size() / 2], name, v.back());
}

// A tone opens the device; a second after it the speaker has long been off.
// Then two seconds of a page waiting, and a pause.
void AudioFigures() {
    Sound(440);
    Pause(100);  // the device opens meanwhile
    Sound(440);
    Pause(20);
    NoSound();
    Pause(100);
    const long s0 = ThreadSwitches("SDLAudio");
    const double a0 = NowMs();
    Pause(200);
    const long s1 = ThreadSwitches("SDLAudio");
    std::printf("audio_wakeups %.1f\n", s0 < 0 ? -1.0 : (s1 - s0) * 1000.0 / (NowMs() - a0));
    std::printf("pause_wakeups_after_tone %.2f\n", PauseWakeups());
}

}  // namespace

int main(int argc, char** argv) {
    const std::string task = argc > 1 ? argv[1] : "";
    const bool audioOnly = task == "audio" || task == "prompt";
    if (!audioOnly) {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    }
    if (RegisterDriver(EgaVgaDriver) < 0) return 1;
    int driver = Detect, mode = 0;
    InitGraph(driver, mode, "");
    if (GraphResult() != grOk) return 1;
    // The new window's first frames and events (mapping, exposure, the
    // switch to full screen) come in its first moments; the pauses are
    // measured after them, as a lesson's are.
    PresentFrame();
    Pause(50);
    if (task == "prompt") {
        SoundRight();
        Pause(60);  // the track's time, a quarter of a second, has passed
        const char* driver = SDL_GetCurrentAudioDriver();
        std::printf("audio_driver %s\nready\n", driver ? driver : "none");
        std::fflush(stdout);
        ReadKey();
        CloseGraph();
        Halt(0);
    }
    if (audioOnly) {
        AudioFigures();
        // No driver left: no device opened, and SDL's audio was shut down.
        const char* driver = SDL_GetCurrentAudioDriver();
        std::printf("audio_driver %s\n", driver ? driver : "none");
        CloseGraph();
        Halt(0);
    }
    // The lessons' clock counts hundredths of the time of day: a Pause(n)
    // begun in one hundredth ends, by that clock, at the start of the
    // hundredth n + 1 later. Each starts at a random moment clear of a
    // hundredth's edges, so that the reading it begins from is the one the
    // end is reckoned from here.
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int64_t> into(500'000, 9'000'000);
    constexpr int64_t kCenti = 10'000'000;
    for (int n : {1, 10, 200}) {
        std::vector<double> pause, sleep;
        const int samples = n >= 100 ? 8 : 24;
        for (int i = 0; i < samples; ++i) {
            for (bool floor : {false, true}) {
                const int64_t now = RealNs();
                SleepUntilRealNs(now - now % kCenti + kCenti + into(rng));
                const int64_t begun = RealNs();
                const int64_t end = begun - begun % kCenti + int64_t(n + 1) * kCenti;
                if (floor) {
                    SleepUntilRealNs(end);
                } else {
                    Pause(static_cast<uint16_t>(n));
                }
                (floor ? sleep : pause).push_back(double(RealNs() - end) / 1e6);
            }
        }
        Report(("pause" + std::to_string(n)).c_str(), pause);
        Report(("sleep" + std::to_string(n)).c_str(), sleep);
    }

    const char* xpid = std::getenv("XVFB_PID");
    double cpu = 0, xcpu = 0, wall = 0;
    for (int style : {0, 1}) {
        SetFillStyle(SolidFill, 14);
        Bar(0, 0, GetMaxX(), GetMaxY());
        PresentFrame();
        Pause(10);
        const int steps = (GetMaxY() + 9) / 10;
        const double c0 = CpuMs(), x0 = ProcessCpuMs(xpid), t0 = NowMs();
        WipeScreen(style);
        const double t = NowMs() - t0;
        cpu += CpuMs() - c0;
        xcpu += ProcessCpuMs(xpid) - x0;
        wall += t;
        std::printf("wipe%d_step %.2f\n", style, t / steps);
    }
    std::printf("wipe_cpu %.2f\n", 100.0 * cpu / wall);
    if (xpid) std::printf("xserver_cpu %.2f\n", 100.0 * xcpu / wall);

    std::printf("pause_wakeups %.2f\n", PauseWakeups());

    AudioFigures();
    CloseGraph();
    Halt(0);
}
