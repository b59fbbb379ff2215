// xvfb_demo - a small program on lessonkit and the desktop backend, driven by
// tests/xvfb/xvfb_test.sh under Xvfb.
//
// It starts graphics like a lesson (RegisterDriver, InitGraph with Detect),
// draws a white frame round the whole screen (colour 15) and a yellow bar in
// the middle (colour 14), then runs the mode named by its argument:
//
//   keys   reads keys until Enter; after CloseGraph prints "keys: C C ..."
//          (the codes read, Enter included) and exits 0
//   wipe   waits for Enter, wipes the screen with 64 Bar + PresentFrame steps,
//          prints "wipe: STEPS steps CENTIS centis", waits for Enter, exits 0
//   sound  plays 440 Hz for 20 hundredths, 10 of silence, 880 Hz for 10, timed
//          by the clock; prints "sound: CENTIS centis" and exits 0
//   buzz   over and over: prints "buzz", sounds a wrong try's buzz, pauses
//          for 30 hundredths (until a signal ends it)
//   beep   the same with "beep" and a right answer's double beep
//   clock  pauses for 1 s (the lessons' Pause), then polls KeyPressed for
//          1 s; prints "clock: P %" and "keypressed: P %" (CPU share of each)
//          and exits 0
//
// When graphics cannot start it prints "Graphics error: MESSAGE" and exits 1.

#include "console/clock.h"
#include "console/keyboard.h"
#include "console/speaker.h"
#include "console/terminal.h"
#include "graph/graph.h"
#include "runtime/pacing.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

long Centis() {
    int h, m, s, c;
    GetTime(h, m, s, c);
    return ((h * 60L + m) * 60L + s) * 100L + c;
}

double CpuSeconds() {
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    return ru.ru_utime.tv_sec + ru.ru_stime.tv_sec + (ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) / 1e6;
}

std::string Fixed(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "keys";

    if (RegisterDriver(EgaVgaDriver) < 0) {
        WriteLine("EGA/VGA: " + GraphErrorMsg(GraphResult()));
        Halt(1);
    }
    int driver = Detect, gmode = 0;
    InitGraph(driver, gmode, "");
    const int code = GraphResult();
    if (code != grOk) {
        WriteLine("Graphics error: " + GraphErrorMsg(code));
        Halt(1);
    }

    SetColor(15);
    Rectangle(0, 0, GetMaxX(), GetMaxY());
    SetFillStyle(SolidFill, 14);
    Bar(GetMaxX() / 4, GetMaxY() / 4, GetMaxX() * 3 / 4, GetMaxY() * 3 / 4);

    if (mode == "keys") {
        std::string codes;
        for (;;) {
            const int k = static_cast<unsigned char>(ReadKey());
            codes += (codes.empty() ? "" : " ") + std::to_string(k);
            if (k == 13) break;
        }
        CloseGraph();
        WriteLine("keys: " + codes);
        Halt(0);
    }
    if (mode == "wipe") {
        WaitForEnter();
        SetFillStyle(SolidFill, 0);
        const int steps = 64;
        const long start = Centis();
        for (int i = 1; i <= steps; ++i) {
            Bar(0, 0, GetMaxX(), (GetMaxY() + 1) * i / steps - 1);
            PresentFrame();
        }
        const long took = Centis() - start;
        WaitForEnter();
        CloseGraph();
        WriteLine("wipe: " + std::to_string(steps) + " steps " + std::to_string(took) + " centis");
        Halt(0);
    }
    if (mode == "sound") {
        const long start = Centis();
        Sound(440);
        Pause(20);
        NoSound();
        Pause(10);
        Sound(880);
        Pause(10);
        NoSound();
        const long took = Centis() - start;
        CloseGraph();
        WriteLine("sound: " + std::to_string(took) + " centis");
        Halt(0);
    }
    if (mode == "buzz" || mode == "beep") {
        for (;;) {
            WriteLine(mode);
            if (mode == "buzz") {
                SoundWrong();
            } else {
                SoundRight();
            }
            Pause(30);
        }
    }
    if (mode == "clock") {
        double cpu0 = CpuSeconds();
        Pause(100);
        const double clockCpu = CpuSeconds() - cpu0;
        cpu0 = CpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(1)) {
            if (KeyPressed()) ReadKey();
        }
        const double keyCpu = CpuSeconds() - cpu0;
        CloseGraph();
        WriteLine("clock: " + Fixed(clockCpu * 100) + " %");
        WriteLine("keypressed: " + Fixed(keyCpu * 100) + " %");
        Halt(0);
    }
    CloseGraph();
    WriteLine("unknown mode " + mode);
    Halt(2);
}
