// pacing_bench - how the lessons' pacing runs on the desktop backend, on the
// real clock, in a real window (run by bench/desktop.sh under Xvfb):
//
//   pause  Pause(n) for n in 0, 3, 6, 20, 50, started at random moments: how
//          much longer than n hundredths each lasted (ms), and the same for
//          clock_nanosleep of n hundredths, the floor
//   wipe   wipe styles 0 and 1 over a full picture: ms per step, and the CPU
//          share of one core this program and the X server (XVFB_PID) used
//   wake   how often a second the program's threads woke during a Pause(300),
//          besides the wake-up that ends it (the time slices that
//          /proc/self/task/*/schedstat counts)
//   audio  after a tone, with the speaker off: how often a second the threads
//          of the audio device woke (SDL's file audio driver into /dev/null,
//          which writes as a sound card is fed), and all threads during a
//          Pause(300) then
//
// Prints "NAME VALUE" lines: pause_median, pause_worst, sleep_median,
// sleep_worst, wipe0_step, wipe1_step, wipe_cpu, xserver_cpu, pause_wakeups,
// audio_wakeups, pause_wakeups_after_tone.
//
//   pacing_bench audio   only the audio figures, on the audio driver SDL
//                        chooses itself (a sound server, or ALSA), with
//                        audio_driver NAME ("none" when no device opened)
#include "console/speaker.h"
#include "console/terminal.h"
#include "graph/graph.h"
#include "runtime/pacing.h"

#include <SDL.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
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

double CpuMs() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return (ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) * 1e3 + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e3;
}

// utime + stime of another process in ms, or -1.
double ProcessCpuMs(const char* pid) {
    if (!pid) return -1;
    std::ifstream f(std::string("/proc/") + pid + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    const size_t close = s.rfind(')');
    if (close == std::string::npos) return -1;
    std::vector<std::string> fields;
    std::string field;
    for (size_t i = close + 2; i <= s.size(); ++i) {
        if (i == s.size() || s[i] == ' ') {
            fields.push_back(field);
            field.clear();
        } else {
            field += s[i];
        }
    }
    if (fields.size() < 13) return -1;
    return (std::atof(fields[11].c_str()) + std::atof(fields[12].c_str())) * 1e3 / double(sysconf(_SC_CLK_TCK));
}

void SleepMs(double ms) {
    timespec d{time_t(ms / 1e3), long((ms - 1e3 * time_t(ms / 1e3)) * 1e6)};
    clock_nanosleep(CLOCK_MONOTONIC, 0, &d, nullptr);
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
    const bool audioOnly = argc > 1 && std::string(argv[1]) == "audio";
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
    if (audioOnly) {
        AudioFigures();
        // No driver left: no device opened, and SDL's audio was shut down.
        const char* driver = SDL_GetCurrentAudioDriver();
        std::printf("audio_driver %s\n", driver ? driver : "none");
        CloseGraph();
        Halt(0);
    }
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> phase(0.0, 10.0);

    std::vector<double> pause, sleep;
    for (int n : {0, 3, 6, 20, 50}) {
        for (int i = 0; i < 24; ++i) {
            SleepMs(phase(rng));
            double t0 = NowMs();
            Pause(static_cast<uint16_t>(n));
            pause.push_back(NowMs() - t0 - 10.0 * n);
            SleepMs(phase(rng));
            t0 = NowMs();
            SleepMs(10.0 * n);
            sleep.push_back(NowMs() - t0 - 10.0 * n);
        }
    }
    Report("pause", pause);
    Report("sleep", sleep);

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
